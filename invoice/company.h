#pragma once
// company "公司資料建立系統": the invoice issuers of GA, one row each, in code order. Its windows:
// the pick window seekcompany (the picker of every issuer-code field), the search dialog
// companysfmt, the browse window lookcompanybrs and the adjust window scr_company.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "forms/framework/formlayout.h"
#include "forms/framework/screens.h"

namespace sp::db {
class Database;
}

namespace sp::invoice {

inline constexpr char kMsgCompanyNoFormat[] = "W發票格式 或 檢查碼 沒有選擇，請先選擇";

// A code list of TAX: (code, name) in code order.
using CodeList = QList<QPair<QString, QString>>;

class CompanyRules {
 public:
  // The check-digit methods and the print formats, in code order (the code is the position).
  static const QStringList& checkDigitMethods();
  static const QStringList& printFormats();
  // taxarea, busitype or tpay of TAX; empty when the table is missing.
  static CodeList codeList(db::Database& d, const QString& table);
  static QString nameOf(const CodeList& list, const QString& code);
  // The save needs a method and a format (0 is none).
  static bool canSave(int chkrpno, int recpform) { return chkrpno > 0 && recpform > 0; }
};

// A drop-down list bound to one field: the stored value is the chosen entry's code.
class CodeCombo : public forms::ComboBox {
  Q_OBJECT
 public:
  // numeric: the field holds the entry's position (1 ...); else the code of `codes`.
  CodeCombo(const QString& alias, const QString& field, bool numeric, QWidget* parent = nullptr);
  void setEntries(const QStringList& captions, const QStringList& codes);
  QString code() const;
  void refreshFromData() override;
  void flushToData() override;

 private:
  QString alias_, field_;
  bool numeric_;
  QStringList codes_;
};

class CompanyScreen : public forms::RecordScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "company";  // its name in the screen registry
  explicit CompanyScreen(QWidget* parent = nullptr);
  forms::KeyField* codeField() const { return code_; }
  CodeCombo* checkDigit() const { return chk_; }
  CodeCombo* printFormat() const { return form_; }
  void showCode(const QString& code);
  void search();
  void browse();

 protected:
  bool setup() override;
  void build() override;

 private:
  void save();
  void showNames();
  forms::KeyField* code_ = nullptr;
  CodeCombo *area_ = nullptr, *kind_ = nullptr, *pay_ = nullptr, *chk_ = nullptr, *form_ = nullptr;
  forms::TextBox *areaName_ = nullptr, *kindName_ = nullptr, *payName_ = nullptr;
  CodeList areas_, kinds_, pays_;
};

// A calendar key for the date field dateName of the form: while adding or editing it opens
// "萬年曆" and the picked day becomes the field's date; in other states it is disabled.
forms::SideButton calendarButton(forms::FormSet* form, const QString& name, const QString& dateName);

void registerCompany();

}  // namespace sp::invoice
