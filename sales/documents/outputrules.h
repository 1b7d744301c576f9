#pragma once
// The decisions of the sales document form that need no window: why an edit is refused and
// with what words, the defaults of a new document, which print window a document goes to, the
// import file a save may erase, and the two rights checks of its side buttons.
#include <QDate>
#include <QString>
#include <optional>

#include "forms/framework/screens/rights.h"

namespace sp::sales {

inline constexpr char kOutputCaption[] = "客戶銷貨資料管理系統";

inline constexpr char kMsgNoHit[] = "S 查無資料";
inline constexpr char kMsgBrowsingOnly[] = "S 此功能在查詢狀態下才可以使用";
inline constexpr char kMsgNoRight[] = "S 使用權限不足,不可使用此功能";
inline constexpr char kMsgNoCustomerRight[] = "W無此權限查詢客戶檔,請洽資訊管理人員!";
inline constexpr char kMsgContinue[] = "Y存檔完成,是否繼續";

struct ChangeRefusal {
  QString message;           // empty: allowed
  bool closingDate = false;  // refused by the closing date (logged with its own mark)
  bool refused() const { return !message.isEmpty(); }
};

// Edit of the stored document: on or before the closing date, then a consignment sales or
// stock-take document it belongs to. `closing` as the settings hold it (null: none);
// `shownClosing` how the form shows it. (The save service refuses a delete the same way.)
ChangeRefusal editRefusal(const QDate& tradedate, const QDate& closing, const QString& shownClosing,
                          const QString& upno, const QString& ctmgkno);

// The print window of a document by outprintmode: "D" and "F" the receipt printers, anything
// else the layouts; `layoutsToSecond` (the form's hook switch) sends the layouts to poutput2.
QString printWindow(QChar outprintmode, bool layoutsToSecond);
// Whether the print window takes the back mark as its second argument.
bool printTakesBackMark(const QString& window);

// The file a saved import may erase: `name` must be a bare file name (no folder part, no "..")
// and `folder` a folder; nullopt otherwise.
std::optional<QString> importFileToErase(const QString& folder, const QString& name);

// The advance-receipt button: only while browsing, and with login on only with the first right of
// menu entry (7, 1). Empty when allowed.
QString advanceReceiptRefusal(forms::EditState state);
// The customer-master button: with login on a rights string of entry (1, 1) starting with "0"
// refuses. Empty when allowed.
QString customerMasterRefusal();

// The header of a new document.
struct NewDocument {
  QDate tradedate;
  std::optional<int> taxmark;  // nullopt: left for the customer fill-in
  QString curtype;             // homecur, "NTD" when blank
  QString erpuser, dtgno;
  QString retailCustomer;  // retailon "1": the retail customer's code
  QString monthsec;        // and today's billing month
};
NewDocument newDocument(const QDate& today, QChar datemode);

}  // namespace sp::sales
