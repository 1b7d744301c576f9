#pragma once
// Cash receipts on both backends for the search, browse and print windows: customers, a
// salesperson, a project and a department, bank accounts and cheques, sales documents, returns
// and five receipts, with the cash receipt form stood in for by a bare form set.
#include <QAbstractButton>

#include "forms/framework/screens/formset.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/settings/settingnames.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/values.h"
#include "receivables/cashreceipts/cashsearch.h"
#include "schema/ck_builder.h"
#include "schema/ga_builder.h"
#include "support/programfixture.h"

namespace sp::receivables::test {

inline QString u8(const char* s) { return QString::fromUtf8(s); }
// Built from text, so an amount such as 10.125 never passes through a binary double.
inline QVariant dec(const char* s) { return QVariant::fromValue(db::Decimal::fromString(QLatin1String(s))); }

class CashFixture : public sp::test::ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(QDate(2024, 5, 20));
    // A fatal assertion inside startProgram returns from that function only, so without this check
    // the setup would go on without a running program.
    if (HasFatalFailure()) return;
    frame::setting::putStored(frame::setting::amtdec.id, QStringLiteral("2"));
    frame::globals().xsyspath = QStringLiteral(STOREPOS_SOURCE_DIR "/rpt");
    QString err;
    ASSERT_TRUE(schema::_indexga(*db_, {}, &err)) << err.toStdString();
    ASSERT_TRUE(schema::_indexck(*db_, {}, &err)) << err.toStdString();
    // The case, dept, account and checkin tables are also filled below but are not in this list,
    // so they must already exist by then.
    createTables({"outp", "outback", "cashin", "cashtra", "cashtrb", "ctm", "sales"});
    registerCashSearch();
    add("ctm", {{"ctmno", "C1"}, {"ctmname", u8("甲公司")}});
    add("ctm", {{"ctmno", "C2"}, {"ctmname", u8("乙商行")}});
    add("sales", {{"salesno", "S1"}, {"salesname", u8("王小明")}});
    add("case", {{"caseno", "P1"}, {"casename", u8("專案一")}});
    add("dept", {{"deptno", "D1"}, {"deptname", u8("業務部")}});
    add("account", {{"accno", "A1"}, {"accname", u8("第一商業銀行股份有限公司台北分行")}});
    add("outp", {{"tradeno", "T01"},
                 {"tradedate", QDate(2024, 5, 2)},
                 {"tamount", dec("105.5")},
                 {"moneypay", dec("60")},
                 {"discount", dec("5")}});
    add("outp",
        {{"tradeno", "T02"}, {"tradedate", QDate(2024, 5, 3)}, {"tamount", dec("200")}, {"moneypay", dec("100")}});
    add("outback", {{"tradeno", "B01"},
                    {"tradedate", QDate(2024, 5, 4)},
                    {"tamount", dec("30")},
                    {"otradeno", "T02"},
                    {"salcno", "O1"}});
    // Months run against the numbers on purpose of order: sorted by month the receipts come K005,
    // K004, K003, K001, K002, so a sort that falls back to the number shows up.
    receipt("K001", QDate(2024, 5, 20), "C1", "175.38", "1411");
    receipt("K002", QDate(2024, 5, 18), "C2", "20", "1412");
    receipt("K003", QDate(2024, 5, 20), "C9", "30", "1410");  // customer not on file
    receipt("K004", QDate(2024, 5, 20), "C2", "40", "1409");
    receipt("K005", QDate(2024, 5, 19), "C1", "50", "1408");
    // The three tpay values of K001 add up to 65.25 + 100 + 10.125 = 175.375, which is its total
    // of 175.38 at two decimals; the tdis of 5 is not part of it.
    add("cashtra", {{"cashino", "K001"}, {"tradeno", "T01"}, {"tpay", dec("65.25")}, {"tdis", dec("5")}});
    add("cashtra", {{"cashino", "K001"}, {"tradeno", "T02"}, {"tpay", dec("100")}});
    add("cashtra", {{"cashino", "K001"}, {"tradeno", "T09"}, {"tpay", dec("10.125")}});  // document deleted since
    add("checkin", {{"cashino", "K001"},
                    {"checkno", "CH1"},
                    {"amount", dec("50")},
                    {"cashdate", QDate(2024, 6, 30)},
                    {"paybank", u8("台灣銀行")},
                    {"accno", "A1"},
                    {"outplace", true}});
    add("cashtrb", {{"cashino", "K005"}, {"tradeno", "B01"}, {"cashmark", true}});
    opener_ = std::make_unique<forms::FormSet>(QStringLiteral("cashin"), u8("收款沖帳資料維護"));
    opener_->declareProperty(QStringLiteral("cCashino"), QString());
    ASSERT_TRUE(opener_->start());
  }
  void TearDown() override {
    // TearDown also runs when SetUp stopped early; opener_ is then null and the reset does
    // nothing.
    opener_.reset();
    stopProgram();
  }
  // The one total fills both totpay and cashpay.
  void receipt(const char* no, const QDate& d, const char* ctmno, const char* total, const char* month) {
    add("cashin", {{"cashino", no},
                   {"datadate", d},
                   {"ctmno", ctmno},
                   {"totpay", dec(total)},
                   {"cashpay", dec(total)},
                   {"curtype", "NTD"},
                   {"exrate", dec("1")},
                   {"salesno", "S1"},
                   {"caseno", "P1"},
                   {"deptno", "D1"},
                   {"monthsec", month},
                   {"remark", u8("備註 ")}});
  }
  QString cashino() const { return opener_->prop(QStringLiteral("cCashino")).toString(); }
  // The rows a pick grid lists, column `col` trimmed.
  static QStringList column(QWidget* m, int col) {
    QStringList out;
    auto* g = m->findChild<forms::PickGrid*>();
    if (!g) return out;
    // Counts only the rows the model has loaded, so a paged list must be scrolled to its end
    // first.
    for (int r = 0; r < g->model()->rowCount(); ++r)
      out << db::toText(g->model()->data(g->model()->index(r, col), Qt::DisplayRole)).trimmed();
    return out;
  }
  static void click(QWidget* m, const char* button) { later(m->findChild<QAbstractButton*>(QLatin1String(button))); }

  std::unique_ptr<forms::FormSet> opener_;
};

}  // namespace sp::receivables::test
