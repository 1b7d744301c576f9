#pragma once
// recpseq: the purchased invoice-number ranges "發票購買設定管理系統". One record per issuer,
// period and machine, with its triplicate and duplicate ranges. The serial is counted at save
// (a preview at 新增) or typed, and checked again inside the save's transaction; the ranges and
// months are checked before anything is written (purchaserules.h).
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/screens.h"

namespace sp::invoice {

class RecpseqScreen : public forms::RecordScreen {
  Q_OBJECT
 public:
  explicit RecpseqScreen(QWidget* parent = nullptr);

  // The company name shown beside 公司代號.
  QString companyName() const;
  // What the lists of the two rows offer now.
  QStringList trackItems(int kind) const;  // 3 or 2
  // True when the duplicate row is shown (rfixmark 0).
  bool duplicateShown() const;

  // The steps the boxes run when left; public for the tests.
  void companyLeft();
  void firstMonthLeft();

 protected:
  bool setup() override;
  void build() override;
  void created() override;
  void onNew() override;
  void onEdit() override;
  bool beforeSave() override;

 private:
  db::Cursor* rec() const;
  void save();
  void search();
  void browse();
  void goToSerial(const QString& serial);
  void followMerge();
  void showCompany();
  // The company row of the code (its busitypeno and name); false when there is none.
  bool findCompany(const QString& code, QString* name, QString* busitype) const;
  // The tracks of one kind; only those of the period `month` when it is not null.
  QStringList tracks(int kind, const QString* month) const;
  void narrowTracks(forms::ComboBox* list, int kind, bool narrow);

  // build()'s declaration and wiring steps.
  forms::SideButton calendar(const QString& name, const QString& box);
  forms::Section recordFields();
  forms::Section rangeFields();
  void connectCompany();
  void connectMonthsAndMerge();
  void connectTracks();

  // The controls of one range row (三聯 or 二聯).
  struct RangeRow {
    forms::Label* label = nullptr;
    forms::ComboBox* track = nullptr;
    forms::TextBox *init = nullptr, *last = nullptr, *now = nullptr, *date = nullptr;
    forms::CommandButton* calendar = nullptr;
  };
  RangeRow& range(int kind);  // 3 or 2
  const RangeRow& range(int kind) const;
  // The duplicate row's controls, hidden while the ranges are merged.
  QList<QWidget*> duplicateRow() const;

  forms::KeyField* serial_ = nullptr;
  forms::TextBox* company_ = nullptr;
  forms::TextBox* companyName_ = nullptr;
  forms::TextBox* firstMonth_ = nullptr;
  forms::CheckBox* merged_ = nullptr;
  RangeRow ranges_[2];
  bool counted_ = false;
};

// Registers the screen recpseq with its search dialog, browse and pick windows and its adjust window.
void registerRecpseqScreens();

}  // namespace sp::invoice
