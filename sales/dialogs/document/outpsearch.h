#pragma once
// Finding a sales document for the form output: the search dialog outpsfmt ("客戶銷貨查詢處理"),
// its result list lookoutp ("銷貨單據瀏覽") and the browse window lookoutpbrs ("客戶銷貨資料瀏覽").
// All three hand the chosen number back in ctradeno (globals) and as their answer.
#include <QDate>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <memory>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/controls/keyfield.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/search/hitlist.h"
#include "forms/framework/search/pagedquery.h"
#include "masters/masterdialogs.h"

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::sales {

// What the search dialog's boxes hold on OK.
struct OutpCriteria {
  QString tradeno;
  QDate from, to;
  QString ctmno;
  QStringList keys;  // the three custom keys, as typed
};

class OutpSearch {
 public:
  // The number handed back: padded or cut to 10 characters.
  static QString number(const QString& typed);
  static QString quitAnswer();  // "NOSHOW" and four blanks
  // A custom key keeps a row when its trimmed text occurs in the field, letter case counting.
  static bool keyPasses(const QString& field, const QString& key);
  // The data-group switch: a blank group passes; else the trimmed group must occur in the list.
  static bool groupPasses(const QString& dtgno, bool groupsOn, const QString& groupList);

  // The result table: documents dated from .. to (both included), of the customer when one is
  // given, of the user's data groups, passing the custom keys; by date, then number. Fields:
  // tradeno, tradedate, ctmno, ctmname, recpno, udfkey1-3, tamount, tax, monthsec.
  static std::unique_ptr<db::Cursor> results(db::Database& db, const OutpCriteria& c, QString* error = nullptr);
  // The same list read a page at a time (the date range over the page order of outp).
  static std::unique_ptr<forms::PagedQuery> resultPages(db::Database& db, const OutpCriteria& c,
                                                        QString* error = nullptr);

  // The browse list as lookoutpbrs shows it, from a list the caller prepared (every outp field
  // with ctmname, salesname, casename, deptname): the date as its shown text, the tax kind as
  // "三聯", "二聯" or "零稅"; a field the list lacks stays blank.
  static std::unique_ptr<db::Cursor> browseRows(const db::Cursor& list);
  // The same list read from outp, the names from their masters (a master not there: blank).
  static std::unique_ptr<db::Cursor> browseRows(db::Database& db, QString* error = nullptr);
  // The same list read a page at a time in the order of each sort (the browse window's), the
  // names looked up for the rows of each page.
  static std::unique_ptr<forms::SortedPages> browsePages(db::Database& db, QString* error = nullptr);
  // An empty list of the browse's fields.
  static std::unique_ptr<db::Cursor> browseList();
  static QString taxKindText(int taxmark);
};

// lookoutp over the caller's selected result table: the picked number padded to 10, or
// ctradeno unchanged when quit. With `pages`, the table holds the pages read so far and the list
// reads on from them as it scrolls.
QString runResultList(forms::FormSet* caller, forms::PagedQuery* pages = nullptr);
// The list's adjust picture (lookadjust "1"): its hook in the adjust window, or a message when
// there is none.
void editResultListHook(forms::FormSet* list);
forms::HitListDef resultListDef();

// Registers by name: outpsfmt (answers the number, "NOSHOW    " when quit), lookoutp (over the
// caller's selected table), lookoutpbrs (request.value: ctradeno in; request.extra[0]: the alias
// of the list the caller prepared, else its selected cursor; answers the number or "").
void registerOutpSearch();

// The pieces its classes share.
namespace outpparts {
QString trimmed(const QString& s);
}  // namespace outpparts

}  // namespace sp::sales
