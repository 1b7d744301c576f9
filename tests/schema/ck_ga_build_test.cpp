// Building GA, ST and CK on each backend, and what the cheque and company views do with rows:
// joins across databases, the receipt number of the current cash receipt at each requery, one
// row changed of two cheques with one number, and a receipt with its cheques saved whole or not at all.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "build_check.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/savetransaction.h"
#include "platform/db/values.h"
#include "schema/ck_builder.h"
#include "schema/ck_tables.h"
#include "schema/ga_builder.h"
#include "schema/st_builder.h"
#include "support/dbfixture.h"

using namespace sp;

namespace {

// Rebuilds GA, ST and CK in the fixture's database before each test, then adds rows straight to
// the tables and reads them back through the registered views. Views take their parameters from
// small lambdas that capture local variables by reference, so a test changes the variable or moves
// the header cursor, calls requery() and compares the new rows. The parameterised tests run once
// for each backend the suite is instantiated with. The last test opens no database and checks only
// how a tag key is composed.
class Companion : public test::DbFixture {
 protected:
  void SetUp() override {
    DbFixture::SetUp();
    // A fatal assertion ends only the function it stands in, so a failure in the base set-up would
    // otherwise carry on here and use db_.
    if (HasFatalFailure()) return;
    QString err;
    // The builders share one signature, so their addresses can be looped over; the first that
    // fails ends the set-up with its error text.
    for (auto build : {&schema::_indexga, &schema::_indexst, &schema::_indexck})
      ASSERT_TRUE(build(*db_, {}, &err)) << err.toStdString();
  }

  int count(db::Database& d, const char* db, const char* table) {
    return d.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(d.qualified(db, table))).toInt();
  }
  // Returns a table-buffered cursor that the caller owns. Without `err` a failed open is recorded
  // as a test failure; with `err` the caller expects to handle it, so nothing is recorded and the
  // text is handed back. Either way the result can be null, so callers assert on it before use.
  std::unique_ptr<db::Cursor> open(const char* view, const db::ParamSource& params, QString* err = nullptr) {
    QString e;
    auto c = db::Cursor::openView(*db_, *db::Registry::instance().view(view), params, db::Buffering::Table, &e);
    if (err) *err = e;
    EXPECT_TRUE(c || err) << view << ": " << e.toStdString();
    return c;
  }
  // Walks the whole cursor and leaves it at the end, so a test that edits a row afterwards must
  // first go back with first().
  static QStringList column(db::Cursor& c, const char* name) {
    QStringList out;
    for (c.first(); !c.eof(); c.next()) out << c.text(name);
    return out;
  }
};

// The set-up has already built the three databases without a listener, so these builds run over
// existing ones and must announce the same steps.
TEST_P(Companion, BuildsEveryTableAndViewWithTheMessagesInOrder) {
  QStringList ck, ga;
  QString err;
  ASSERT_TRUE(schema::_indexga(
      *db_, [&](const QString& s) { ga << s; }, &err))
      << err.toStdString();
  ASSERT_TRUE(schema::_indexck(
      *db_, [&](const QString& s) { ck << s; }, &err))
      << err.toStdString();
  EXPECT_EQ(
      ga, QStringList({"Creating database...", "Creating table COMPANY...", "Creating table CASE...",
                       "Creating table DEPT...", "Creating view COMPANY_SV...", "Creating view CASE_SV...",
                       "Creating view CASE_V...", "Creating view DEPT_SV...", "Creating view DEPT_V...", "Finished."}));
  EXPECT_EQ(ck, QStringList({"Creating database...",
                             "Creating table ACCOUNT...",
                             "Creating table CHECKIN...",
                             "Creating table CHECKOUT...",
                             "Creating table BANKIO...",
                             "Creating table BKIOITEM...",
                             "Creating table PCASEQNO...",
                             "Creating table PCASHIO...",
                             "Creating table PCASHITEM...",
                             "Creating view ACCOUNT_SV...",
                             "Creating view ACCOUNT_V...",
                             "Creating view CHECKIN_V...",
                             "Creating view CHECKIN_SV...",
                             "Creating view CHECKOUT_V...",
                             "Creating view CHECKOUT_SV...",
                             "Creating view BANKIO_SV...",
                             "Creating view BANKIO_V...",
                             "Creating view BKIOITEM_V...",
                             "Creating view CHECKISV_V...",
                             "Creating view PCASHIO_V...",
                             "Creating view PCASHITEM_V...",
                             "Creating view PCASHIO_SV...",
                             "Finished."}));
  test::expectTablesAsDefined(*db_, "CK");
  test::expectTablesAsDefined(*db_, "GA");

  // Every view runs on the empty databases with its parameters blank.
  db::ParamSource blank = [](const QString&) -> std::optional<QVariant> { return QVariant(QString()); };
  // A blank value is an answer, unlike nullopt, which says that the parameter is not defined. Each
  // view therefore has to open here, whatever it asks for.
  for (const char* d : {"CK", "GA"})
    for (const db::ViewDef* v : db::Registry::instance().views(d)) {
      auto c = db::Cursor::openView(*db_, *v, blank, db::Buffering::Row, &err);
      ASSERT_TRUE(c) << v->name.toStdString() << ": " << err.toStdString();
      // Compares what the backend's query returned with the definition, so a column lost or
      // doubled in the SELECT shows up even without rows.
      EXPECT_EQ(c->columnCount(), v->columns.size());
      EXPECT_EQ(c->count(), 0);
    }

  // A build over data leaves every table empty; ST is not CK's and keeps its rows.
  add("account", {{"accno", "B01"}});
  add("checkin", {{"checkno", "X1"}});
  add("dept", {{"deptno", "01"}});
  add("ctm", {{"ctmno", "C1"}});
  ASSERT_TRUE(schema::_indexck(*db_, {}, &err));
  ASSERT_TRUE(schema::_indexga(*db_, {}, &err));
  // Counts cannot be negative, so a sum of 0 proves each of the three tables empty.
  EXPECT_EQ(count(*db_, "CK", "account") + count(*db_, "CK", "checkin") + count(*db_, "GA", "dept"), 0);
  EXPECT_EQ(count(*db_, "ST", "ctm"), 1);
}

// Rows go in out of order (R002 before R001, P1/Z9 before P2/A1), so the expected lists can only
// come from the views' own ordering.
TEST_P(Companion, ChequeListsJoinTheMainDatabaseAndKeepChequesWithoutACustomer) {
  add("ctm", {{"ctmno", "C1"}, {"ctmname", "好吃餐廳股份有限公司"}, {"shortname", "好吃"}});
  add("sup", {{"supno", "S1"}, {"supname", "大大食品"}, {"shortname", "大大"}});
  add("checkin", {{"cashino", "R002"}, {"checkno", "K2"}, {"ctmno", "C9"}});  // customer gone
  add("checkin", {{"cashino", "R001"}, {"checkno", "K1"}, {"ctmno", "C1"}});
  add("checkin", {{"cashino", "R003"}, {"checkno", "K3"}, {"ctmno", ""}});
  add("checkout", {{"cashino", "P1"}, {"checkno", "Z9"}, {"supno", "S1"}});
  add("checkout", {{"cashino", "P2"}, {"checkno", "A1"}, {"supno", "S7"}});
  QString key;
  // `key` is captured by reference and read at each query: assigning it changes nothing until
  // requery(). The same source serves both seek lists below.
  db::ParamSource params = [&](const QString& n) -> std::optional<QVariant> {
    if (n == "pkeyvalue") return key;
    return std::nullopt;
  };
  auto in = open("checkin_sv", params);
  ASSERT_TRUE(in);
  EXPECT_EQ(column(*in, "cashino"), QStringList({"R001", "R002", "R003"}));
  // R002 names a customer that has no row and R003 names none. Both must stay in the list with
  // blank names; a join that demanded a match would leave R001 alone.
  EXPECT_EQ(column(*in, "ctmname"), QStringList({"好吃餐廳股份有限公司", "", ""}));
  EXPECT_EQ(column(*in, "shortname"), QStringList({"好吃", "", ""}));
  key = "R002";
  ASSERT_TRUE(in->requery());
  EXPECT_EQ(column(*in, "cashino"), QStringList({"R002", "R003"}));

  // Both lists share the key, so it is cleared before the second one opens; otherwise that list
  // would start at "R002".
  key = "";
  auto out = open("checkout_sv", params);
  ASSERT_TRUE(out);
  EXPECT_EQ(column(*out, "checkno"), QStringList({"A1", "Z9"}));  // by cheque number, across documents
  EXPECT_EQ(column(*out, "supname"), QStringList({"", "大大食品"}));
  EXPECT_EQ(column(*out, "shortname"), QStringList({"", "大大"}));
  key = "B";
  ASSERT_TRUE(out->requery());
  // The key is compared with the cheque number: A1 sorts before "B" and drops out, Z9 stays.
  // Compared with the document number, P1 and P2 would both remain.
  EXPECT_EQ(column(*out, "checkno"), QStringList({"Z9"}));
  // A seek list writes nothing back.
  out->first();
  out->setValue("paybank", "X");
  EXPECT_FALSE(out->save());
}

TEST_P(Companion, ReceiptChequesFollowTheCurrentReceiptAtEachRequery) {
  for (const char* no : {"R001", "R002"}) add("cashin", {{"cashino", no}});
  add("checkin", {{"cashino", "R002"}, {"checkno", "B2"}, {"amount", QVariant::fromValue(db::Decimal(200))}});
  add("checkin", {{"cashino", "R002"}, {"checkno", "A2"}});
  add("checkin", {{"cashino", "0000"}, {"checkno", "P1"}});  // an advance receipt's cheque
  add("checkin", {{"cashino", ""}, {"checkno", "N1"}});
  QString err;
  auto cashin = open("cashin_v", {});
  ASSERT_TRUE(cashin && cashin->count() == 2);
  // Reads the receipt cursor's current row when the view asks, so `cashin` has to outlive every
  // query made through this source.
  db::ParamSource params = [&](const QString& n) -> std::optional<QVariant> {
    if (n == "cashin_v.cashino") return cashin->value("cashino");
    return std::nullopt;
  };
  auto cheques = open("checkin_v", params);
  ASSERT_TRUE(cheques);
  EXPECT_EQ(cheques->count(), 0);  // R001 has none
  cashin->next();
  EXPECT_EQ(cheques->count(), 0);  // until the view is queried again
  ASSERT_TRUE(cheques->requery());
  // B2 was added first, so the view itself puts the cheques in number order.
  EXPECT_EQ(column(*cheques, "checkno"), QStringList({"A2", "B2"}));
  cashin->append();  // a new receipt, its number still blank: the cheques stored without one
  ASSERT_TRUE(cheques->requery());
  EXPECT_EQ(column(*cheques, "checkno"), QStringList({"N1"}));
  // The new receipt is never saved: the parameter comes from the buffered row, which is why an
  // edit not yet in the table already selects P1.
  cashin->setValue("cashino", "0000");
  ASSERT_TRUE(cheques->requery());
  EXPECT_EQ(column(*cheques, "checkno"), QStringList({"P1"}));

  // Nothing defines the cash-out and second receipt cursors: those views are empty, not broken.
  for (const char* v : {"checkout_v", "checkisv_v"}) {
    auto c = open(v, params);
    ASSERT_TRUE(c) << v;
    EXPECT_EQ(c->count(), 0) << v;
  }
  // A line view whose header is missing is a mistake of its screen and says so.
  EXPECT_FALSE(open("pcashitem_v", params, &err));
  EXPECT_TRUE(err.contains("pcashio_v.tradeno")) << err.toStdString();
}

// The two rows agree in receipt and cheque number and differ only in amount, so the key columns of
// either view match both. An update that relied on those columns alone would change two rows.
TEST_P(Companion, OfTwoChequesWithOneNumberAnEditChangesOneRow) {
  for (int amount : {100, 300})
    add("checkin", {{"cashino", "R1"}, {"checkno", "SAME"}, {"amount", QVariant::fromValue(db::Decimal(amount))}});
  QString number = "R1";
  db::ParamSource params = [&](const QString& n) -> std::optional<QVariant> {
    // Answers for both receipt cursors, so one source serves both views of the loop.
    if (n == "cashin_v.cashino" || n == "cashisv_v.cashino") return number;
    return std::nullopt;
  };
  for (const char* view : {"checkin_v", "checkisv_v"}) {
    SCOPED_TRACE(view);
    auto c = open(view, params);
    ASSERT_TRUE(c && c->count() == 2);
    // Picks the row by amount, the one field that tells the two apart.
    ASSERT_TRUE(c->locate([](const db::Cursor& x) { return x.num("amount") == db::Decimal(300); }));
    // Stores the view's own name, so the second pass proves its own write and cannot succeed on
    // the value left by the first.
    c->setValue("paybank", view);
    QString err;
    ASSERT_TRUE(c->save(false, &err)) << err.toStdString();
    // Reads the table afresh, ordered by amount: the 100 cheque comes first and the edited 300 one
    // second.
    auto back = db::Cursor::openTable(*db_, "checkin", db::Buffering::Row, &err, {}, {}, {"amount"});
    ASSERT_TRUE(back && back->count() == 2);
    EXPECT_EQ(back->text("paybank"), "");  // the other cheque of the same number is untouched
    back->next();
    EXPECT_EQ(back->num("amount"), db::Decimal(300));
    EXPECT_EQ(back->text("paybank"), QString::fromLatin1(view));
  }
  // A look-up by cheque number finds the first of them in tag order.
  auto first = db::Cursor::openByKey(*db_, "checkin", "checkno", "SAME", nullptr);
  // Both rows match the key, and the cursor stands on the one added first.
  ASSERT_TRUE(first && first->count() == 2);
  EXPECT_EQ(first->num("amount"), db::Decimal(100));
}

TEST_P(Companion, ReceiptWithTwoChequesIsSavedWholeOrLeavesNothing) {
  // The receipt screen's save: the receipt in ST, its cheques in CK, one transaction.
  auto save = [&](db::Database& d, const char* number, const std::function<void()>& midway) {
    QString err;
    // The condition matches no row, which gives an empty cursor to append to without loading any
    // receipts.
    auto receipt = db::Cursor::openTable(d, "cashin", db::Buffering::Table, &err, "1 = 0");
    db::ParamSource params = [&](const QString& n) -> std::optional<QVariant> {
      if (n == "cashin_v.cashino") return QString::fromLatin1(number);
      return std::nullopt;
    };
    auto cheques =
        db::Cursor::openView(d, *db::Registry::instance().view("checkin_v"), params, db::Buffering::Table, &err);
    if (!receipt || !cheques) return false;
    receipt->append();
    receipt->setValue("cashino", number);
    receipt->setValue("checkpay", db::Decimal(500));
    // The amounts 200 and 300 add up to the 500 entered as checkpay. Each cheque carries the
    // receipt's number, the only link between the two databases.
    for (auto [no, amount] : {std::pair{"K1", 200}, {"K2", 300}}) {
      cheques->append();
      cheques->setValue("cashino", number);
      cheques->setValue("checkno", no);
      cheques->setValue("amount", db::Decimal(amount));
      cheques->setValue("outchk", 1);
    }
    // Up to here both cursors have only buffered their rows; run() writes them. The receipt holds
    // one new row, the cheques two.
    db::SaveTransaction tx(d);
    tx.addCursor(receipt.get(), false);
    tx.addCursor(cheques.get(), true);
    // An empty std::function tests false, so a save without a midway step adds no work and goes
    // straight on to the commit.
    if (midway)
      tx.addWork([&] {
        midway();
        return true;
      });
    return tx.run().ok;
  };

  // The child makes its own connection, because one opened before fork() must not be used from two
  // processes. It leaves through _exit(), which runs no destructors or exit handlers, so nothing
  // gets to roll back or close the transaction in an orderly way.
  pid_t kid = fork();
  if (kid == 0) {
    QString err;
    auto d = tdb_->connect(&err);
    if (!d) _exit(2);
    save(*d, "CRASH", [] { _exit(0); });  // dies with both tables written, before the commit
    // Reached only if save() came back without running the midway step. Code 2 means no
    // connection, 3 this case, and 0 that the process died at the intended point.
    _exit(3);
  }
  int status = 0;
  waitpid(kid, &status, 0);
  // Without this check the empty tables below would prove nothing, since a child that failed early
  // leaves them empty too.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  QString err;
  auto other = tdb_->connect(&err);
  ASSERT_TRUE(other) << err.toStdString();
  EXPECT_EQ(count(*other, "ST", "cashin"), 0);
  EXPECT_EQ(count(*other, "CK", "checkin"), 0);

  ASSERT_TRUE(save(*other, "R001", {}));
  // Counted through db_ although `other` did the saving: the rows must be committed for a second
  // connection to see them.
  EXPECT_EQ(count(*db_, "ST", "cashin"), 1);
  EXPECT_EQ(count(*db_, "CK", "checkin"), 2);
}

TEST_P(Companion, CompanyListsStartAtTheKeyAndVoucherLinesGoByLineNumber) {
  for (const char* no : {"P2", "P1", "Q1"}) add("case", {{"caseno", no}, {"casename", "專案"}});
  add("dept", {{"deptno", "02"}});
  add("dept", {{"deptno", "01"}});
  // Added as 2, 1.5, 1. The tag key rounds 1.5 to 2 and could not separate those lines, so the
  // order expected at the end has to come from the number itself.
  for (const char* line : {"2", "1.5", "1"})
    add("pcashitem", {{"tradeno", "V1"}, {"line_no", QVariant::fromValue(db::Decimal::fromString(line))}});
  add("pcashio", {{"tradeno", "V1"}});
  QString key;
  auto pcashio = open("pcashio_v", {});
  ASSERT_TRUE(pcashio && pcashio->count() == 1);
  db::ParamSource params = [&](const QString& n) -> std::optional<QVariant> {
    if (n == "pkeyvalue") return key;
    if (n == "pcashio_v.tradeno") return pcashio->value("tradeno");
    return std::nullopt;
  };
  auto cases = open("case_sv", params);
  ASSERT_TRUE(cases);
  EXPECT_EQ(column(*cases, "caseno"), QStringList({"P1", "P2", "Q1"}));
  key = "P2";
  ASSERT_TRUE(cases->requery());
  EXPECT_EQ(column(*cases, "caseno"), QStringList({"P2", "Q1"}));
  auto caseV = open("case_v", params);
  // The key is still "P2", yet all three cases appear: the edit view takes no starting key.
  ASSERT_TRUE(caseV && caseV->count() == 3);
  caseV->first();
  caseV->setValue("casename", "新專案");
  ASSERT_TRUE(caseV->save());
  // Departments are numbered "01" and "02", which sort before "P2"; with the old key the list
  // would be empty.
  key = "";
  auto depts = open("dept_sv", params);
  ASSERT_TRUE(depts);
  EXPECT_EQ(column(*depts, "deptno"), QStringList({"01", "02"}));
  auto lines = open("pcashitem_v", params);
  ASSERT_TRUE(lines);
  EXPECT_EQ(column(*lines, "line_no"), QStringList({"1", "1.5", "2"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, Companion, ::testing::ValuesIn(test::backends()),
                         [](const auto& info) { return std::string(test::backendName(info.param)); });

TEST(CompanionKeys, VoucherLineKeyRoundsTheLineNumberToTenCharacters) {
  schema::registerCk();
  const db::TableDef& t = *db::Registry::instance().table("pcashitem", "CK");
  const db::TagDef& tag = *t.tag("pcashitemn");
  auto key = [&](const char* line) {
    // Stands in for a record: tradeno is fixed and any other field asked for gets the line number
    // under test.
    return db::tagKey(t, tag, [&](const QString& f) -> QVariant {
      if (f == "tradeno") return QStringLiteral("V1");
      return QVariant::fromValue(db::Decimal::fromString(line));
    });
  };
  // "V1" is padded to ten characters, then the number is right-aligned in ten more: nine spaces
  // and "2".
  EXPECT_EQ(key("2.0"), "V1        " + QString(9, ' ') + "2");
  EXPECT_EQ(key("2.4"), key("2.0"));
  // Halves round up here, 2.5 to 3, while 2.4 falls to 2. Distinct lines can therefore share one
  // key.
  EXPECT_EQ(key("2.5"), key("3.0"));
  EXPECT_NE(key("2.4"), key("2.5"));
  // The length stays at 10 + 10 whatever the number of digits shown.
  EXPECT_EQ(key("1234.5").size(), 20);
}

}  // namespace
