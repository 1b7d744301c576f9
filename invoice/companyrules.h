#pragma once
// The invoice issuers' rules: the check-digit methods and print formats, and TAX's code lists.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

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

}  // namespace sp::invoice
