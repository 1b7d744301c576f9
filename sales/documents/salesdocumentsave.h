#pragma once
// Save and delete of a sales document, on the form's workspace: the header view `outp_v`, the
// lines `opitem_v` and, when open, the component lines `opitembl_v`.
//
// Save: the refusals, the totals, commission, the credit and stock checks, then one transaction
// over ST and GA that takes the number (adding), writes the header and the lines, posts stock
// (the stored version taken back against the current one), the shipped quantities of customer
// orders, the used credit, the project row and the component lines. A save that fails rolls
// back whole: the number goes back with it and the entry stays in the cursors as it was typed,
// so the user can save again.
//
// Delete: the same postings with no current version, after its own refusals; a document with
// money written off against it cannot be deleted until its receipts are.
//
//   SalesDocumentSave saver(ws, copies);               // copies taken when the form opened
//   const DocumentSaveResult r = saver.save(adding);
//   for (const QString& m : r.messages) msgbox(m);     // in order: warnings, then the refusal
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/db/decimal.h"
#include "sales/documents/documentmoney.h"
#include "sales/documents/salesnumbering.h"
#include "schema/balances.h"

namespace sp::frame {
class Workspace;
}
namespace sp::db {
class Cursor;
}

namespace sp::sales {

// Messages of the save and delete.
inline constexpr char kMsgSaveFailed[] = "S存檔不成功,請重存!";
inline constexpr char kMsgTooManyLines[] = "S 銷貨明細輸入筆數超過系統限制筆數,故不可存檔";
inline constexpr char kMsgNoSalesperson[] = "W未輸入業務代號,故不可存檔";
inline constexpr char kMsgCreditRefused[] = "S 使用額度大於信用額度,不可出貨";
inline constexpr char kMsgCreditWarned[] = "S 使用額度大於信用額度";
inline constexpr char kMsgWrittenOff[] = "S 此單據已有收款沖帳,請先刪除收款單";
inline constexpr char kMsgConfirmDelete[] = "Y確定刪除本筆資料";
// Change-log marks around a save or delete.
inline constexpr char kMarkStart[] = "START";
inline constexpr char kMarkCommit[] = "COMMIT";
inline constexpr char kMarkRevert[] = "REVERT";
inline constexpr char kMarkAbort[] = "ABORT";
inline constexpr char kMarkBeforeClosing[] = "小於關帳日";

// "S日期小於關帳日(" + the closing date as the screen shows dates + ")無法存檔" / ")無法刪除".
QString closingDateMessage(const QDate& closing, bool deleting);
// The stock check's messages for one line.
QString stockMissingMessage(const QString& goodno, bool batch, bool component);
QString stockShortMessage(const QString& goodno, const db::Decimal& stock, bool batch, bool component);

// What the form hands over besides its cursors: the copies it took when it opened and its hook
// switches.
struct DocumentSaveOptions {
  NumberCopies copies = NumberCopies::current();
  bool pcalmark = false;   // commission on save
  bool pkeysales = false;  // a salesperson is required
  // The workspace's alias names, as the form opened them.
  QString header = QStringLiteral("outp_v");
  QString lines = QStringLiteral("opitem_v");
  QString components = QStringLiteral("opitembl_v");  // optional
  // After a commit the views are read again and the header placed on the saved document.
  bool requery = true;
};

// The settings a save or a delete reads: read() at each call, or the values a caller passes.
struct SaveSettings {
  QDate closing;     // closingdate: documents dated on or before it stay as they are
  int maxLines = 0;  // maxlines, 0 for no limit
  schema::CreditRule creditCheck = schema::CreditRule::Unchecked;  // creditcheck
  bool batchStock = false;                                         // batchstockon "1": stock kept by batch as well
  bool stockCheck = false;       // stockcheck "1": no line may sell more than the stock
  bool renumber = false;         // renumberlines "1": the lines numbered 1, 2, 3 on save
  bool projectByNumber = false;  // caseon and casebybill "1": the project code is the number
  MoneyRules money;
  static SaveSettings read();
};

struct DocumentSaveResult {
  enum class Outcome {
    Saved,    // committed (deleted)
    Refused,  // a check refused: nothing written, the entry as it is (the state unchanged)
    Failed,   // rolled back: nothing written, the entry as it was typed, the number given back
    Aborted,  // delete: the user answered No
  };
  Outcome outcome = Outcome::Refused;
  bool ok() const { return outcome == Outcome::Saved; }
  // To show, in order: warnings that let the save go on (credit with creditcheck "2"), then
  // the refusal or failure (every stock shortage is one message).
  QStringList messages;
  QString tradeno;  // the number stored (taken while adding) or deleted
  QString error;    // why the transaction failed, for the log
};

class SalesDocumentSave {
 public:
  explicit SalesDocumentSave(frame::Workspace& ws, DocumentSaveOptions options = {});

  // Save of the header's current document: `adding` for a new one (state 1), else editing (3).
  DocumentSaveResult save(bool adding, const SaveSettings& settings = SaveSettings::read());

  // Delete of the header's current (stored) document. `confirm` asks kMsgConfirmDelete after
  // the refusals (none: yes).
  DocumentSaveResult remove(const std::function<bool()>& confirm = {},
                            const SaveSettings& settings = SaveSettings::read());

  // The refusals of a delete alone (closing date, consignment, money written off); empty when
  // the document may be deleted.
  QString deleteRefusal(const SaveSettings& settings = SaveSettings::read());

 private:
  db::Cursor* header() const;
  db::Cursor* lines() const;
  db::Cursor* components() const;
  void log(const QString& tradeno, const QString& cmd, const QString& mark, const QString& note = {}) const;

  frame::Workspace& ws_;
  DocumentSaveOptions options_;
};

}  // namespace sp::sales
