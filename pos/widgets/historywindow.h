#pragma once
// lookoutph, "客戶歷史銷售瀏覽視窗": every stored sales line of a customer (the ordering
// screen's bills and the back office's documents alike) with its document's invoice number and
// tax ID and the goods name, by document number, then line number. A customer such as the
// retail one has a very long list: it is read a page at a time as the grid scrolls.
#include <QString>
#include <QVariant>

#include "forms/framework/screens/formset.h"
#include "forms/framework/search/pickers.h"
#include "pos/widgets/historymodel.h"

class QTableView;

namespace sp::forms {
class CommandButton;
}

namespace sp::pos {

class HistoryWindow : public forms::FormSet {
  Q_OBJECT
 public:
  static constexpr char kName[] = "lookoutph";
  HistoryWindow(forms::FormSet* caller, const QString& ctmno);

  QTableView* grid() const { return grid_; }
  HistoryModel* model() const { return model_; }

  // Opens the window modally over the customer's list; nothing is handed back.
  static QVariant run(const forms::PickRequest& request);

 protected:
  void build() override;

 private:
  forms::FormSet* caller_;
  QString code_;
  QTableView* grid_ = nullptr;
  HistoryModel* model_ = nullptr;
  forms::CommandButton *ok_ = nullptr, *quit_ = nullptr;
};

}  // namespace sp::pos
