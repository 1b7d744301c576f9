#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <memory>

#include "forms/framework/screens/formset.h"
#include "schema/held_orders.h"

namespace sp::forms {
class PickGrid;
}

namespace sp::pos {

// lookdeskstatus "桌況資料瀏覽視窗": modal, over a snapshot of the board.
class DeskStatusWindow : public forms::FormSet {
  Q_OBJECT
 public:
  DeskStatusWindow(const QList<schema::DeskState>& rows, forms::FormSet* caller);
  ~DeskStatusWindow() override;
  forms::PickGrid* pickGrid() const { return grid_; }
  db::Cursor* board() const { return board_.get(); }

  // The row's 明細 and 取回 keys.
  void details(int row);
  void takeBack(int row);
  // The held key chosen with 取回; "NOSHOW" otherwise.
  QString answer() const { return keyValue().toString(); }

  static QString run(const QList<schema::DeskState>& rows, forms::FormSet* caller);

 private:
  std::unique_ptr<db::Cursor> board_;
  forms::PickGrid* grid_ = nullptr;
};

}  // namespace sp::pos
