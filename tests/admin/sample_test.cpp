// The sample data as "載入範例" loads it: a small restaurant that can sell from the ordering screen
// on the day it is loaded (catalogue tiles, the machine's warehouse, the discount goods, the
// invoice range of that day's period) with a week of bills behind it that agree with stock and
// totals; loading it again gives the same data. Then a cashier sells on it from the real screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QTest>

#include "admin/carryoversample.h"
#include "admin/sampleday.h"
#include "admin/structureupdate.h"
#include "forms/framework/inputs/goodstile.h"
#include "frame/menus/screens.h"
#include "frame/settings/settingscatalog.h"
#include "invoice/invoice.h"
#include "masters/masters.h"
#include "platform/db/cursor.h"
#include "platform/text/literals.h"
#include "pos/orderingscreen.h"
#include "pos/parts/paypart.h"
#include "pos/pos.h"
#include "pos/widgets/paypanel.h"
#include "reports/daily/dailyreports.h"
#include "reports/daily/salesdayreport.h"
#include "sales/documents/documentmoney.h"
#include "schema/builder.h"
#include "support/programfixture.h"

using namespace sp;

namespace {

namespace st = frame::setting;

using sp::text::U;

// A leap-year day after which the week runs back over the month's end, in the second month of
// its invoice period.
const QDate kLoadDay(2024, 3, 1);

class SampleTest : public test::ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(kLoadDay);
    if (HasFatalFailure()) return;
    schema::registerAll();
    for (const schema::DatabaseBuild& b : schema::databaseBuilds()) {
      QString err;
      ASSERT_TRUE(b.build(*db_, {}, &err)) << b.database.toStdString() << ": " << err.toStdString();
    }
    QString err;
    ASSERT_TRUE(admin::makeSample(QStringLiteral(STOREPOS_SOURCE_DIR "/admin/smp/sample.json"),
                                  file(QStringLiteral("SMP")), &err))
        << err.toStdString();
  }
  void TearDown() override { stopProgram(); }

  void load() {
    admin::StructureUpdate su(*db_, folder());
    QString msg;
    ASSERT_TRUE(su.run(QStringLiteral("SMP\\"), &msg)) << msg.toStdString();
    EXPECT_EQ(msg, U("S資料結構更新完成"));
  }
  QVariant value(const QString& sql, const QVariantList& binds = {}) { return db_->scalar(sql, binds); }
  QString t(const char* database, const char* name) {
    return db_->qualified(QLatin1String(database), QLatin1String(name));
  }
  qlonglong count(const char* database, const char* name, const QString& where = QStringLiteral("1 = 1"),
                  const QVariantList& binds = {}) {
    return value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(t(database, name), where), binds).toLongLong();
  }
  // A key or button by its caption, as a cashier touches it.
  static void press(QWidget* root, const char* caption) {
    for (auto* b : root->findChildren<QAbstractButton*>())
      if (b->accessibleName() == QString::fromUtf8(caption)) {
        ASSERT_TRUE(b->isEnabled()) << caption;
        QTest::mouseClick(b, Qt::LeftButton);
        return;
      }
    ADD_FAILURE() << "no key " << caption;
  }
  // Everything stored of the bills, lines, receipts and stock, one text per row, to compare loads.
  QStringList snapshot() {
    QStringList out;
    const struct {
      const char *database, *table, *columns, *order;
    } tables[] = {
        {"ST", "outp",
         "tradeno, tradedate, tradetime, schno, salesno, ctmno, idno, stno, taxmark, amount, tax, tamount, cashpay, "
         "crdpay, retcash",
         "tradeno"},
        {"ST", "opitem", "tradeno, line_no, goodno, tradeqty, saleprice, cost", "tradeno, line_no"},
        {"ST", "cashin", "cashino, ctmno, datadate, totpay", "cashino"},
        {"ST", "goods", "goodno, quantity, lastout", "goodno"},
        {"ST", "dgoods", "stno, goodno, quantity", "stno, goodno"},
        {"TAX", "recpseq",
         "tradeno, datadate, brecpmoth, erecpmoth, rphead3, init3, final3, nowcount3, rphead2, init2, final2, "
         "nowcount2, machno",
         "tradeno"},
    };
    for (const auto& x : tables) {
      QList<QVariantList> rows;
      EXPECT_TRUE(db_->select(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                  .arg(QLatin1String(x.columns), t(x.database, x.table), QLatin1String(x.order)),
                              {}, &rows))
          << db_->lastError().toStdString();
      for (const QVariantList& r : rows) {
        QStringList cells;
        for (const QVariant& v : r) cells << v.toString();
        out << cells.join(QLatin1Char('|'));
      }
    }
    return out;
  }
};

TEST(SampleDayRules, InvoicePeriodOfTheLoadDay) {
  const struct {
    QDate day;
    const char *first, *second;
  } cases[] = {{{2024, 1, 1}, "11301", "11302"},
               {{2024, 2, 29}, "11301", "11302"},
               {{2024, 3, 1}, "11303", "11304"},
               {{2024, 12, 31}, "11311", "11312"},
               {{2025, 6, 15}, "11405", "11406"}};
  for (const auto& c : cases) {
    const auto [first, second] = admin::SampleDay::invoicePeriod(c.day);
    EXPECT_EQ(first, QLatin1String(c.first)) << c.day.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(second, QLatin1String(c.second)) << c.day.toString(Qt::ISODate).toStdString();
  }
}

TEST_P(SampleTest, LoadsAStoreThatCanSellWithAWeekOfBillsAndLoadsTheSameTwice) {
  load();
  if (HasFatalFailure()) return;

  // The settings point at the sample, and the settings file keeps them.
  const QString till = st::text(st::tillno), disc = st::text(st::discgoodno), serial = st::text(st::recpsetno);
  EXPECT_EQ(till, U("01"));
  EXPECT_EQ(st::text(st::retailctm), U("000001"));
  frame::globals() = frame::Globals{};
  ASSERT_EQ(frame::restoreSettings(frame::globals()), frame::SettingsReadStatus::Ok);
  EXPECT_EQ(st::text(st::tillno), till);
  EXPECT_EQ(st::text(st::discgoodno), disc);
  EXPECT_EQ(st::text(st::recpsetno), serial);
  // The till bills as the week was billed: walk-in guests on 二聯 at menu price, invoices on the
  // issuer's form from the range.
  EXPECT_EQ(st::taxDefault(), st::TaxDefault::Duplicate);
  EXPECT_EQ(st::invoicePrinting(), st::InvoicePrinting::DotMatrix);
  frame::globals().xtoday = kLoadDay;

  EXPECT_EQ(count("ST", "stock", QStringLiteral("stno = ?"), {till}), 1);
  // One discount goods serves the checkout's discount line and the sales document's "%" button.
  EXPECT_EQ(disc, QString::fromUtf8(sales::kDiscountGoods));
  EXPECT_EQ(count("ST", "goods", QStringLiteral("goodno = ?"), {disc}), 1);
  EXPECT_EQ(count("ST", "ctm", QStringLiteral("idno <> ''")), 1);
  EXPECT_EQ(count("GA", "company"), 1);
  EXPECT_EQ(count("ST", "possch"), 2);
  EXPECT_EQ(count("ST", "sales"), 2);
  EXPECT_GE(count("ST", "desk"), 3);

  // Two catalogue tabs whose every filled tile is a goods item with a price.
  EXPECT_EQ(count("ST", "posgset"), 2);
  int tiles = 0;
  for (int n = 1; n <= 30; ++n) {
    const QString slot = QStringLiteral("goodno%1").arg(n);
    tiles += count("ST", "posgset", QStringLiteral("%1 <> ''").arg(slot));
    EXPECT_EQ(count("ST", "posgset",
                    QStringLiteral("%1 <> '' AND %1 NOT IN (SELECT goodno FROM %2 WHERE listprice > 0)")
                        .arg(slot, t("ST", "goods"))),
              0)
        << slot.toStdString();
  }
  EXPECT_GE(tiles, 10);

  // The range of the load day's period, both kinds, on the machine, untouched yet.
  ASSERT_EQ(count("TAX", "recpseq"), 1);
  EXPECT_EQ(
      count("TAX", "recpseq",
            QStringLiteral("tradeno = ? AND brecpmoth = '11303' AND erecpmoth = '11304' AND machno = ? AND clsmark = 0 "
                           "AND rfixmark = 0 AND datadate = ? AND nowcount3 = '' AND nowcount2 = '' AND "
                           "rphead3 <> '' AND init3 < final3 AND rphead2 <> '' AND init2 < final2"),
            {serial, till, kLoadDay.toString(Qt::ISODate)}),
      1);
  EXPECT_EQ(count("TAX", "rphitem", QStringLiteral("monthno = '11304'")), 2);

  // A week of bills before the load day, none on it, each as the checkout stores it.
  const QString from = kLoadDay.addDays(-7).toString(Qt::ISODate), to = kLoadDay.addDays(-1).toString(Qt::ISODate);
  const qlonglong bills = count("ST", "outp");
  EXPECT_EQ(bills, 31);
  EXPECT_EQ(count("ST", "outp", QStringLiteral("tradedate BETWEEN ? AND ?"), {from, to}), bills);
  EXPECT_EQ(value(QStringLiteral("SELECT COUNT(DISTINCT tradedate) FROM %1").arg(t("ST", "outp"))).toInt(), 7);
  EXPECT_EQ(
      count("ST", "outp", QStringLiteral("stno <> ? OR machno <> ? OR tradeno = '' OR schno = '' OR salesno = ''"),
            {till, till}),
      0);
  EXPECT_EQ(value(QStringLiteral("SELECT COUNT(DISTINCT tradeno) FROM %1").arg(t("ST", "outp"))).toLongLong(), bills);
  // Totals: lines sum to the amount, tax only on triplicate bills, the payment covers the TOTAL.
  EXPECT_EQ(count("ST", "outp",
                  QStringLiteral(
                      "amount <> (SELECT SUM(l.tradeqty * l.saleprice / 1000) FROM %1 l WHERE l.tradeno = %2.tradeno)")
                      .arg(t("ST", "opitem"), t("ST", "outp"))),
            0);
  EXPECT_EQ(count("ST", "outp",
                  QStringLiteral("tamount <> amount + tax OR cashpay + crdpay - retcash <> tamount OR retcash < 0")),
            0);
  EXPECT_EQ(count("ST", "outp", QStringLiteral("taxmark = 1 AND (tax = 0 OR idno = '')")), 0);
  EXPECT_EQ(count("ST", "outp", QStringLiteral("taxmark <> 1 AND tax <> 0")), 0);
  EXPECT_GT(count("ST", "outp", QStringLiteral("taxmark = 1")), 0);
  EXPECT_GT(count("ST", "outp", QStringLiteral("crdpay > 0")), 0);
  EXPECT_GT(count("ST", "outp", QStringLiteral("retcash > 0")), 0);
  EXPECT_EQ(count("ST", "cashin"), bills);
  // Stock: what the goods and the machine's warehouse hold is the opening stock less the week's sales.
  EXPECT_EQ(
      count("ST", "goods",
            QStringLiteral("initqty > 0 AND quantity <> initqty - (SELECT COALESCE(SUM(l.tradeqty), 0) FROM %1 l WHERE "
                           "l.goodno = %2.goodno)")
                .arg(t("ST", "opitem"), t("ST", "goods"))),
      0);
  EXPECT_EQ(count("ST", "dgoods",
                  QStringLiteral("quantity <> (SELECT g.quantity FROM %1 g WHERE g.goodno = %2.goodno) OR stno <> ?")
                      .arg(t("ST", "goods"), t("ST", "dgoods")),
                  {till}),
            0);
  EXPECT_LT(value(QStringLiteral("SELECT SUM(quantity) FROM %1").arg(t("ST", "goods"))).toLongLong(),
            value(QStringLiteral("SELECT SUM(initqty) FROM %1").arg(t("ST", "goods"))).toLongLong());

  // Loaded again on the same day: the same data, not twice of it.
  const QStringList first = snapshot();
  load();
  EXPECT_EQ(snapshot(), first);
  EXPECT_EQ(count("ST", "outp"), bills);
  EXPECT_EQ(count("TAX", "recpseq"), 1);
  EXPECT_EQ(count("TAX", "rphitem"), 2);
  EXPECT_EQ(st::text(st::recpsetno), serial);
}

// A plan that cannot be sold stops the load before anything is replaced or pointed at.
TEST_P(SampleTest, APlanThatCannotBeSoldChangesNothing) {
  QFile plan(file(QStringLiteral("SMP/") + QLatin1String(admin::kSamplePlanFile)));
  ASSERT_TRUE(plan.open(QIODevice::ReadOnly));
  QByteArray text = plan.readAll();
  plan.close();
  ASSERT_TRUE(text.contains("\"B003\""));
  text.replace("\"B003\"", "\"NOPE\"");
  ASSERT_TRUE(plan.open(QIODevice::WriteOnly | QIODevice::Truncate));
  plan.write(text);
  plan.close();
  add("goods", {{"goodno", QStringLiteral("OLD")}});
  const QString till = st::text(st::tillno);

  admin::StructureUpdate su(*db_, folder());
  QString msg;
  EXPECT_FALSE(su.run(QStringLiteral("SMP\\"), &msg));
  EXPECT_TRUE(msg.startsWith(U("W資料結構更新失敗,原資料未變動:"))) << msg.toStdString();
  EXPECT_TRUE(msg.contains(QStringLiteral("NOPE"))) << msg.toStdString();
  EXPECT_EQ(count("ST", "goods"), 1);
  EXPECT_EQ(count("ST", "outp"), 0);
  EXPECT_EQ(count("TAX", "recpseq"), 0);
  EXPECT_EQ(st::text(st::tillno), till);
  EXPECT_FALSE(QFile::exists(frame::settingsFilePath()));
}

// With the invoice database linked to the invoice program, the sample brings no range of its own
// and leaves the machine's purchase serial alone; the store and its week still come.
TEST_P(SampleTest, WithTheInvoiceDatabaseLinkedTheSampleBringsNoRange) {
  st::put(st::taxlink, '1');
  const QString serial = st::text(st::recpsetno);
  const QChar device = st::flag(st::invprintmode);
  load();
  if (HasFatalFailure()) return;
  EXPECT_EQ(count("TAX", "recpseq"), 0);
  EXPECT_EQ(count("TAX", "rphitem"), 0);
  EXPECT_EQ(st::text(st::recpsetno), serial);
  EXPECT_EQ(st::flag(st::invprintmode), device) << "no range of the sample's to issue from";
  EXPECT_EQ(st::taxDefault(), st::TaxDefault::Duplicate);
  EXPECT_EQ(st::text(st::tillno), U("01"));
  EXPECT_EQ(count("ST", "outp"), 31);
}

// A cashier on the sample, with the settings the load made: the ordering screen opens without
// the set-up warnings, shows the sample's goods on its tiles, and sells a walk-in bill of 215 for
// 215 on 二聯 with an invoice number from the sample's range; the daily sales report finds the
// sample's week.
TEST_P(SampleTest, ACashierSellsOnTheSampleAndTheDailyReportFindsItsWeek) {
  load();
  if (HasFatalFailure()) return;
  masters::registerMastersScreens();
  invoice::registerInvoiceScreens();
  pos::registerPosScreens();
  frame::globals().xsyspath = QStringLiteral(STOREPOS_SOURCE_DIR "/rpt");  // the issuer's invoice form

  shown.clear();
  auto* s = qobject_cast<pos::OrderingScreen*>(
      frame::ScreenRegistry::instance().open(QString::fromLatin1(pos::OrderingScreen::kName), frame::MenuPair{3, 1}));
  ASSERT_TRUE(s);
  for (const char* warning : {"機號在庫別基本資料中未建立,請檢查", "折扣代號,未在貨品基本資料建立,請檢查"})
    EXPECT_FALSE(shown.contains(U(warning))) << warning;
  EXPECT_TRUE(shown.isEmpty()) << shown.join(U("|")).toStdString();
  s->activateWindow();
  QApplication::setActiveWindow(s);

  EXPECT_EQ(s->tab(1)->text().trimmed(), U("飲料"));
  EXPECT_EQ(s->tab(2)->text().trimmed(), U("餐點"));
  EXPECT_EQ(s->tile(1)->goodNo.trimmed(), U("A001"));
  QTest::mouseClick(s->tab(2), Qt::LeftButton);
  // 雞腿便當 95, 排骨便當 90, 燙青菜 30.
  for (int n : {1, 2, 6}) {
    forms::GoodsTile* tile = s->tile(n);
    QWidget* touch = tile->childAt(tile->rect().center());
    QTest::mouseClick(touch ? touch : tile, Qt::LeftButton, {}, touch ? touch->rect().center() : tile->rect().center());
  }
  ASSERT_EQ(s->bill().lineCount(), 3);
  EXPECT_EQ(s->boxText(U("Getkey8")), U("01"));
  EXPECT_EQ(s->boxText(U("Getkey11")), U("二聯"));
  EXPECT_EQ(s->boxText(U("Stextbox3")), U("215"));  // the menu price, tax inside

  press(s, "結帳");
  pos::PayPanel* p = pos::payPanel(*s);
  ASSERT_TRUE(p);
  for (const char* k : {"2", "1", "5", "現金"}) press(p, k);
  shown.clear();
  press(p, "確認");
  // The invoice goes to the issuer's form on the printer; a machine without one says so, after the save.
  for (const QString& m : shown) EXPECT_TRUE(m.contains(U("印表機"))) << m.toStdString();

  QString err;
  auto sold = db::Cursor::openTable(*db_, QStringLiteral("outp"), db::Buffering::Row, &err,
                                    QStringLiteral("\"tradedate\" = ?"), {kLoadDay.toString(Qt::ISODate)});
  ASSERT_TRUE(sold) << err.toStdString();
  ASSERT_EQ(sold->count(), 1);
  sold->first();
  QStringList stored;
  for (const char* f : {"taxmark", "amount", "tax", "tamount", "cashpay", "retcash"})
    stored << sold->num(QLatin1String(f)).toString();
  EXPECT_EQ(stored.join(U(" ")).toStdString(), "2 215 0 215 215 0");
  // The first number of the duplicate range, logged and counted on the purchase record.
  QList<QVariantList> range;
  ASSERT_TRUE(
      db_->select(QStringLiteral("SELECT rphead2, init2, nowcount2 FROM %1").arg(t("TAX", "recpseq")), {}, &range));
  ASSERT_EQ(range.size(), 1);
  const QString first = range[0][0].toString().trimmed() + range[0][1].toString().trimmed();
  EXPECT_EQ(sold->text(QStringLiteral("recpno")).trimmed(), first);
  EXPECT_EQ(range[0][2].toString().trimmed(), range[0][1].toString().trimmed());
  EXPECT_EQ(count("TAX", "recplog", QStringLiteral("recpno = ?"), {first}), 1);

  // 每日銷售日報: every bill of each day of the sample's week, the new one on the load day.
  frame::Workspace& ws = frame::defaultWorkspace();
  qlonglong reported = 0;
  for (int back = 7; back >= 0; --back) {
    const QDate day = kLoadDay.addDays(-back);
    reports::ReportOutput out = reports::SalesDayReport::run(ws, {day, QString(), U("Z")});
    ASSERT_FALSE(out.failed()) << out.error.toStdString();
    ASSERT_TRUE(out.rows) << day.toString(Qt::ISODate).toStdString();
    const qlonglong stored = count("ST", "outp", QStringLiteral("tradedate = ?"), {day.toString(Qt::ISODate)});
    EXPECT_GT(stored, 0);
    EXPECT_EQ(out.rows->count(), stored) << day.toString(Qt::ISODate).toStdString();
    reported += out.rows->count();
  }
  EXPECT_EQ(reported, 32);
}

INSTANTIATE_TEST_SUITE_P(Backends, SampleTest, ::testing::ValuesIn(test::backends()), test::backendParam);

}  // namespace
