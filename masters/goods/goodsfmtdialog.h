#pragma once
// goodsfmt, "貨品資料查詢選擇": the goods code itself, or criteria (name, spec, supplier, maker's
// item number, barcode, category, the shown custom fields C1 .. C15) searched over goods; one
// hit is the answer, several open lookgood. The answer is the caller's cGoodno.
#include <QString>
#include <functional>

#include "forms/framework/buttons.h"
#include "forms/framework/formlayout.h"
#include "forms/framework/formset.h"
#include "forms/framework/inputs.h"
#include "forms/framework/keyfield.h"
#include "forms/framework/pickers.h"
#include "masters/goods/goodssearch.h"

namespace sp::masters {

// The terms as SQL over goods, every typed value bound: name and spec as typed patterns ("%" and
// "_" the only wildcards, case-sensitive), the equalities, the custom fields' prefixes.
QString goodsConditionSql(const db::Database& db, const QList<GoodsCondition>& conditions, QVariantList* binds);

struct GoodsSearchResult {
  QString goodno;   // what cGoodno gets
  QString message;  // "W查無此資料" when nothing matched
  int hits = 0;     // the hits of the first page read (0, 1, or more); -1 when the search could not run
};
// The goods meeting every term, whole rows in code order, read a page at a time into a cursor of
// the workspace: the code of the only hit, or openList over the cursor (then selected) when there
// are several, which reads on as its grid scrolls; the cursor is closed whatever way it ends.
GoodsSearchResult searchGoods(frame::Workspace& ws, const QList<GoodsCondition>& conditions,
                              const std::function<QString()>& openList);

class GoodsSearchDialog : public forms::FormSet {
  Q_OBJECT
 public:
  explicit GoodsSearchDialog(forms::FormSet* caller);

  // The caller's cGoodno as the dialog leaves it (20 blanks until OK finds something).
  QString code() const { return code_; }
  forms::KeyField* codeField() const { return code_f_; }
  forms::KeyField* supplierField() const { return sup_f_; }
  forms::LabeledText* nameBox() const { return name_; }
  forms::LabeledText* specBox() const { return spec_; }
  forms::LabeledText* itemNoBox() const { return item_; }
  forms::LabeledText* barcodeBox() const { return barcode_; }
  forms::ComboBox* categoryBox() const { return kind_; }
  forms::LabeledText* customBox(int k) const { return custom_[k - 1]; }  // C1 .. C15
  forms::CommandButton* okButton() const { return ok_; }
  forms::CommandButton* quitButton() const { return quit_; }
  // The box widget of the enabling rule's order (code, six criteria, C1 .. C15).
  QWidget* box(int n) const;
  int columnsShown() const { return columns_; }
  GoodsSearchCriteria criteria() const;

  static QString run(forms::FormSet* caller);

 protected:
  bool setup() override;
  void build() override;
  void created() override;

 private:
  void makeFields();
  forms::Section fieldColumns() const;
  void makeButtons();
  void connectEnabling();
  void changed(int box, const QString& text);
  void onOk();
  void onQuit();

  forms::FormSet* caller_;
  QString code_ = QString(20, QLatin1Char(' '));
  forms::KeyField *code_f_ = nullptr, *sup_f_ = nullptr;
  forms::LabeledText *name_ = nullptr, *spec_ = nullptr, *item_ = nullptr, *barcode_ = nullptr;
  forms::ComboBox* kind_ = nullptr;
  forms::LabeledText* custom_[15] = {};
  forms::CommandButton *ok_ = nullptr, *quit_ = nullptr;
  QStringList kinds_;
  int columns_ = 1;
};

}  // namespace sp::masters
