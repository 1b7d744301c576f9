// Finding a cash receipt: the search dialog's three answers (a number, ten blanks, "NOSHOW"
// and four blanks), its date and customer search through the result list, the pick list of the
// number fields, and the browse of every receipt with its sorts, colours and quick find.
#include <QComboBox>
#include <QMap>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include "cashsearch_fixture.h"
#include "forms/framework/search/pickers.h"
#include "frame/procedures/format.h"
#include "platform/text/big5.h"
#include "receivables/advances/preoutsearch.h"
#include "receivables/cashreceipts/cashsearchdialog.h"
#include "receivables/cashreceipts/lookcashin.h"
#include "receivables/cashreceipts/receiptbrowse.h"
#include "support/fitcheck.h"
#include "support/queryplan.h"

namespace sp::receivables::test {
namespace {

class CashSearchTest : public CashFixture {
 protected:
  QString search() {
    opener_->setProp(QStringLiteral("cCashino"), QString());
    const auto answer = forms::openPicker(QStringLiteral("cashinsfmt"), {opener_.get(), {}, 5, 20, {}});
    EXPECT_TRUE(answer);
    EXPECT_EQ(answer->toString(), cashino());
    return cashino();
  }
  static CashSearchDialog* dialog(QWidget* m) { return qobject_cast<CashSearchDialog*>(m); }
};

TEST_P(CashSearchTest, TheSearchAnswersANumberBlanksOrNoshow) {
  // A number typed goes back as it is, padded, without a search; the other fields close.
  driveModals({on("cashinsfmt", [](QWidget* m) {
    CashSearchDialog* d = dialog(m);
    sp::test::expectFitsSmallScreen(d, QStringLiteral("cashinsfmt"));
    d->numberField()->box()->setText(QStringLiteral("K005"));
    d->numberLeft();
    EXPECT_FALSE(d->customerField()->isEnabled());
    EXPECT_FALSE(d->fromBox()->isEnabled());
    EXPECT_EQ(d->customerField()->box()->text(), QStringLiteral("C1"));
    EXPECT_EQ(d->customerName()->text(), u8("甲公司"));
    EXPECT_EQ(d->fromBox()->rangeValue().toDate(), QDate(2024, 5, 19));
    EXPECT_EQ(d->toBox()->rangeValue().toDate(), QDate(2024, 5, 19));
    d->numberField()->box()->clear();
    EXPECT_TRUE(d->customerField()->isEnabled());
    EXPECT_TRUE(d->toBox()->isEnabled());
    d->numberField()->box()->setText(QStringLiteral("K003"));
    click(m, "Command1");
  })});
  EXPECT_EQ(search(), QStringLiteral("K003      "));
  EXPECT_EQ(stepsLeft(), 0u);

  // Quit abandons the search.
  driveModals({pressIn("cashinsfmt", "Command2")});
  EXPECT_EQ(search(), QStringLiteral("NOSHOW    "));

  // OK as it opens lists the receipts of today whose customer is on file; the pick goes back.
  QStringList listed;
  driveModals({pressIn("cashinsfmt", "Command1"), on("lookcashin", [&](QWidget* m) {
                 listed = column(m, 0);
                 auto* g = m->findChild<forms::PickGrid*>();
                 g->grid()->setCurrentIndex(g->model()->index(1, 2));
                 QMetaObject::invokeMethod(g->grid(), "doubleClicked", Qt::QueuedConnection,
                                           Q_ARG(QModelIndex, g->model()->index(1, 2)));
               })});
  EXPECT_EQ(search(), QStringLiteral("K004      "));
  EXPECT_EQ(listed, (QStringList{"K001", "K004"}));

  // Quitting the result list leaves ten blanks.
  driveModals({pressIn("cashinsfmt", "Command1"), pressIn("lookcashin", "Command2")});
  EXPECT_EQ(search(), QStringLiteral("          "));
  EXPECT_EQ(stepsLeft(), 0u);
}

TEST_P(CashSearchTest, TheDateAndCustomerSearch) {
  struct Case {
    QDate from, to;
    const char* ctmno;
    QStringList found;
  };
  const Case cases[] = {
      {QDate(2024, 5, 1), QDate(2024, 5, 31), "", {"K002", "K005", "K001", "K004"}},  // by date, then number
      {QDate(2024, 5, 1), QDate(2024, 5, 31), "C1", {"K005", "K001"}},
      {QDate(2024, 5, 19), QDate(2024, 5, 18), "", {}},    // start after end
      {QDate(2024, 5, 20), QDate(2024, 5, 20), "C9", {}},  // a customer not on file is never found by date
  };
  for (const Case& c : cases) {
    QString err;
    auto hits = searchReceipts(*db_, c.from, c.to, QLatin1String(c.ctmno), &err);
    ASSERT_TRUE(hits) << err.toStdString();
    QStringList got;
    for (bool m = hits->first(); m; m = hits->next()) got << hits->text(QStringLiteral("cashino"));
    EXPECT_EQ(got, c.found) << c.ctmno;
  }
  // An empty result still opens the list, and a customer not on file is refused by its field.
  QStringList listed{"x"};
  driveModals({on("cashinsfmt",
                  [](QWidget* m) {
                    CashSearchDialog* d = dialog(m);
                    d->fromBox()->setRangeValue(QDate(2024, 5, 21));
                    d->customerField()->box()->setText(QStringLiteral("C1"));
                    d->showCustomerName();
                    EXPECT_EQ(d->customerName()->text(), u8("甲公司"));
                    click(m, "Command1");
                  }),
               on("lookcashin", [&](QWidget* m) {
                 listed = column(m, 0);
                 click(m, "Command1");  // OK on an empty list chooses nothing
                 click(m, "Command2");
               })});
  EXPECT_EQ(search(), QStringLiteral("          "));
  EXPECT_TRUE(listed.isEmpty());
}

// More receipts than one page: the list opens with the first page and shows the rest as it
// scrolls, by date then number, of the customer asked for, and a pick beyond the first page
// answers its own number.
TEST_P(CashSearchTest, TheResultListReadsOnAsItScrolls) {
  const int n = 6 * 200 + 50;
  const QDate first(2024, 7, 1);
  QMap<QPair<QDate, QString>, QString> expected;
  ASSERT_TRUE(db_->begin());
  for (int i = 0; i < n; ++i) {
    const QString no = QStringLiteral("R%1").arg((i * 137) % n, 4, 10, QLatin1Char('0'));
    const QDate day = first.addDays(i % 3);
    const QString ctm = i % 4 == 0 ? QStringLiteral("C2") : QStringLiteral("C1");
    ASSERT_TRUE(db_->exec(QStringLiteral("INSERT INTO %1 (\"cashino\", \"datadate\", \"ctmno\") VALUES (?, ?, ?)")
                              .arg(db_->qualified(QStringLiteral("ST"), QStringLiteral("cashin"))),
                          {no, day.toString(Qt::ISODate), ctm}))
        << db_->lastError().toStdString();
    if (ctm == QLatin1String("C1") && day <= first.addDays(1)) expected.insert({day, no}, no);
  }
  ASSERT_TRUE(db_->commit());
  const QStringList want = expected.values();
  ASSERT_GT(want.size(), 2 * 200);
  QStringList listed;
  int firstRows = 0;
  driveModals({on("cashinsfmt",
                  [&](QWidget* m) {
                    CashSearchDialog* d = dialog(m);
                    d->fromBox()->setRangeValue(first);
                    d->toBox()->setRangeValue(first.addDays(1));
                    d->customerField()->box()->setText(QStringLiteral("C1"));
                    click(m, "Command1");
                  }),
               on("lookcashin", [&](QWidget* m) {
                 auto* g = m->findChild<forms::PickGrid*>();
                 ASSERT_TRUE(g);
                 firstRows = g->model()->rowCount();
                 for (int last = -1; g->model()->rowCount() != last;) {
                   last = g->model()->rowCount();
                   g->grid()->scrollToBottom();
                   QCoreApplication::processEvents();
                 }
                 listed = column(m, 0);
                 g->grid()->setCurrentIndex(g->model()->index(200 + 30, 0));
                 click(m, "Command1");
               })});
  EXPECT_EQ(search(), cashinoText(want.value(200 + 30)));
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_LT(firstRows, want.size()) << "the list opens with its first page";
  EXPECT_EQ(listed, want);
}

TEST_P(CashSearchTest, ThePickListStartsAtTheTypedNumber) {
  QStringList listed;
  driveModals({on("seekcashin", [&](QWidget* m) {
    EXPECT_EQ(m->windowTitle(), u8("收款沖帳查詢"));
    listed = column(m, 0);
    EXPECT_EQ(column(m, 3).value(0), QString());  // K003's customer is missing: the row stays
    EXPECT_EQ(column(m, 4).value(1), QStringLiteral("40.00"));
    click(m, "Command1");
  })});
  auto answer = forms::openPicker(QStringLiteral("seekcashin"), {opener_.get(), QStringLiteral("K003"), 5, 20, {}});
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->toString(), QStringLiteral("K003      "));
  EXPECT_EQ(listed, (QStringList{"K003", "K004", "K005"}));
  driveModals({pressIn("seekcashin", "Command2")});
  answer = forms::openPicker(QStringLiteral("seekcashin"), {opener_.get(), QString(), 5, 20, {}});
  EXPECT_EQ(answer->toString(), QStringLiteral("NOSHOW"));
}

TEST_P(CashSearchTest, TheBrowseSortsMarksAndFinds) {
  QString err;
  auto list = receiptBrowseList(*db_, &err);
  ASSERT_TRUE(list) << err.toStdString();
  ASSERT_EQ(list->count(), 5);
  ASSERT_TRUE(list->first());
  EXPECT_EQ(list->text("casename"), u8("專案一"));
  EXPECT_EQ(list->text("deptname"), u8("業務部"));
  EXPECT_EQ(list->text("salesname"), u8("王小明"));
  ASSERT_TRUE(list->go(2));
  EXPECT_EQ(list->text("ctmname"), QString());  // K003: the customer is missing

  ReceiptBrowse w(ReceiptBrowse::rowsOf(*list), opener_.get());
  ASSERT_TRUE(w.start());
  EXPECT_EQ(w.windowTitle(), u8("應收沖帳資料瀏覽"));
  EXPECT_EQ(w.pickGrid()->model()->columnCount(), 14);
  EXPECT_EQ(w.sortChooser()->currentText(), u8("沖帳序號"));
  auto columnOf = [&](int c) {
    QStringList out;
    for (int r = 0; r < w.pickGrid()->model()->rowCount(); ++r)
      out << db::toText(w.pickGrid()->model()->value(r, c)).trimmed();
    return out;
  };
  struct Sort {
    int index;
    int column;
    QStringList order;
  };
  // The sorted column's values, top down.
  for (const Sort& s :
       {Sort{3, 3, {"", u8("乙商行"), u8("乙商行"), u8("甲公司"), u8("甲公司")}},            // blank first, then Big5
        Sort{1, 1, {"0113.05.18", "0113.05.19", "0113.05.20", "0113.05.20", "0113.05.20"}},  // as shown
        Sort{4, 4, {"1408", "1409", "1410", "1411", "1412"}}}) {
    w.sortChooser()->setCurrentIndex(s.index);
    emit w.sortChooser()->activated(s.index);
    EXPECT_EQ(columnOf(s.column), s.order) << s.index;
    EXPECT_EQ(w.sortColumn(), s.column);
    EXPECT_EQ(w.headerColour(s.column), QColor(236, 236, 255));
    EXPECT_EQ(w.cellColour(s.column), QColor(128, 255, 128));
    EXPECT_EQ(w.headerColour(0), QColor(236, 233, 216));
    EXPECT_EQ(w.cellColour(0), QColor(255, 255, 255));
    EXPECT_EQ(w.pickGrid()->grid()->currentIndex().column(), s.column);
  }
  // Quick find in the month order: the equal key, else the nearest that follows, else past the end.
  for (auto [typed, row] : {std::pair{"1410", 2}, std::pair{"1410x", 3}, std::pair{"1413", -1}}) {
    w.findText(QLatin1String(typed));
    EXPECT_EQ(w.pickGrid()->grid()->currentIndex().row(), row) << typed;
  }
  EXPECT_EQ(columnOf(0).value(2), QStringLiteral("K003"));
  // Past the end the pick hands back ten blanks.
  QMetaObject::invokeMethod(w.pickGrid()->okButton(), "click", Qt::QueuedConnection);
  w.exec();
  EXPECT_EQ(cashino(), QStringLiteral("          "));

  // Through the picker: the opener's list, a pick by Enter in the number column; quit leaves cCashino.
  opener_->ws().adopt(receiptBrowseList(*db_), QStringLiteral("brs"));
  opener_->setProp(QStringLiteral("cTfileBrs"), QStringLiteral("brs"));
  driveModals({on("lookcashibrs", [](QWidget* m) {
    auto* g = m->findChild<forms::PickGrid*>();
    g->grid()->setCurrentIndex(g->model()->index(3, 0));
    QTest::keyClick(g->grid(), Qt::Key_Return);
  })});
  forms::openPicker(QStringLiteral("lookcashibrs"), {opener_.get(), {}, 5, 20, {}});
  EXPECT_EQ(cashino(), QStringLiteral("K004      "));
  driveModals({pressIn("lookcashibrs", "Command2")});
  forms::openPicker(QStringLiteral("lookcashibrs"), {opener_.get(), {}, 5, 20, {}});
  EXPECT_EQ(cashino(), QStringLiteral("K004      "));
  EXPECT_EQ(stepsLeft(), 0u);
}

// With many more receipts than a page, the browses of every receipt (lookcashibrs, lookpreoutbrs,
// seekpreout) open with a page, and each sort lists, and each quick find finds, what the list of
// every receipt in memory does, dates by their shown text; each page a range of an index.
TEST_P(CashSearchTest, TheBrowsesOfEveryReceiptReadAPageAtATime) {
  createTables({"preout"});
  add("ctm", {{"ctmno", "C3"}, {"ctmname", u8("甲公司")}, {"attention", u8("林先生")}});
  const int n = 2 * 200 + 33;
  ASSERT_TRUE(db_->begin());
  for (int i = 0; i < n; ++i) {
    const QString no = QStringLiteral("M%1").arg((i * 97) % n, 4, 10, QLatin1Char('0'));
    const QString day = QDate(2024, 3, 1).addDays((i * 5) % 31).toString(Qt::ISODate);
    // C9 and the blank code are no customer (until C9 is added below); C3 has C1's name.
    const QString ctm = QStringList{"C1", "C2", "C9", "C3", ""}[i % 5];
    const QString month = QStringLiteral("14%1").arg(i % 7, 2, 10, QLatin1Char('0'));
    for (const auto& [table, fields, values] :
         {std::tuple{"cashin", "cashino, datadate, ctmno, monthsec", QVariantList{no, day, ctm, month}},
          std::tuple{"preout", "cashino, datadate, ctmno, salcno, checkno, cashdate",
                     QVariantList{no, day, ctm, QStringLiteral("O%1").arg(i % 13), QStringLiteral("K%1").arg(i % 17),
                                  QDate(2024, 6, 1).addDays(i % 9).toString(Qt::ISODate)}}}) {
      QStringList marks(values.size(), QStringLiteral("?"));
      ASSERT_TRUE(db_->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(db_->qualified(QStringLiteral("ST"), QLatin1String(table)), QLatin1String(fields),
                                     marks.join(QStringLiteral(", "))),
                            values))
          << db_->lastError().toStdString();
    }
  }
  ASSERT_TRUE(db_->commit());
  // Then changes of either table that the name sorts must follow: a customer removed that
  // receipts name, one added whose code receipts held, a receipt moved to a code of no customer
  // and one removed.
  for (const char* table : {"cashin", "preout"}) {
    const QString t = db_->qualified(QStringLiteral("ST"), QLatin1String(table));
    ASSERT_TRUE(db_->exec(QStringLiteral("UPDATE %1 SET \"ctmno\" = 'C7' WHERE \"cashino\" = 'M0001'").arg(t)));
    ASSERT_TRUE(db_->exec(QStringLiteral("DELETE FROM %1 WHERE \"cashino\" = 'M0002'").arg(t)));
  }
  ASSERT_TRUE(db_->exec(QStringLiteral("DELETE FROM %1 WHERE \"ctmno\" = 'C2'")
                            .arg(db_->qualified(QStringLiteral("ST"), QStringLiteral("ctm")))));
  add("ctm", {{"ctmno", "C9"}, {"ctmname", u8("乙公司")}, {"attention", u8("陳小姐")}});
  const QStringList known{"C1", "C3", "C9"};
  struct Window {
    const char* name;
    std::function<std::unique_ptr<masters::BrowseWindow>()> open;
    std::function<std::unique_ptr<db::Cursor>()> every;  // every row, in memory
    bool shownDates;
  };
  const Window windows[] = {
      {"lookcashibrs", [&] { return std::make_unique<ReceiptBrowse>(receiptBrowsePages(*db_), opener_.get()); },
       [&] { return ReceiptBrowse::rowsOf(*receiptBrowseList(*db_)); }, true},
      {"lookpreoutbrs", [&] { return receiptBrowser(opener_.get(), false); }, [&] { return allReceipts(*db_); }, true},
      {"seekpreout", [&] { return receiptBrowser(opener_.get(), true); }, [&] { return allReceipts(*db_); }, false}};
  for (const Window& win : windows) {
    SCOPED_TRACE(win.name);
    auto w = win.open();
    ASSERT_TRUE(w && w->start());
    w->show();
    forms::CursorModel* m = w->pickGrid()->model();
    QTableView* g = w->pickGrid()->grid();
    EXPECT_EQ(m->rowCount(), 200) << "one page";
    const auto& sorts = w->browseSpec().sorts;
    const auto& columns = w->browseSpec().columns;
    auto keyText = [&](const QVariant& v) {
      return win.shownDates && v.typeId() == QMetaType::QDate ? frame::dateText(v.toDate()) : db::toText(v).trimmed();
    };
    // Every row as the grid scrolls to either end: its number and its key in the sort.
    auto listed = [&](int keyColumn) {
      for (int last = -1; m->rowCount() != last;) {
        last = m->rowCount();
        g->scrollToTop();
        QCoreApplication::processEvents();
        g->scrollToBottom();
        QCoreApplication::processEvents();
      }
      QList<QStringList> out;
      for (int r = 0; r < m->rowCount(); ++r)
        out << QStringList{db::toText(m->value(r, 0)).trimmed(), keyText(m->value(r, keyColumn))};
      return out;
    };
    auto every = win.every();
    ASSERT_TRUE(every);
    for (int s = 0; s < sorts.size(); ++s) {
      SCOPED_TRACE(sorts[s].first.toStdString());
      w->sortChooser()->setCurrentIndex(s);
      emit w->sortChooser()->activated(s);
      EXPECT_EQ(m->rowCount(), 200);
      // The list in memory sorted as the window sorts it, equal keys by number (names: the
      // receipts of no customer, blank, first; equal names by customer code).
      const QString field = sorts[s].second;
      const bool name = field == QLatin1String("ctmname") || field == QLatin1String("attention");
      int keyColumn = 0;
      for (int c = 0; c < columns.size(); ++c)
        if (columns[c].field == field) keyColumn = c;
      every->setOrder({field, QStringLiteral("cashino")});
      QList<QStringList> want;
      QHash<QString, QByteArray> nameKey;  // by number: known or not, the name, the customer code
      for (bool more = every->first(); more; more = every->next()) {
        const QString no = every->text(QStringLiteral("cashino")).trimmed(), ctm = every->text(QStringLiteral("ctmno"));
        want << QStringList{no, keyText(every->value(field))};
        nameKey.insert(no,
                       (known.contains(ctm) ? "1" : "0") + text::toBig5(want.last().last()) + '\1' + text::toBig5(ctm));
      }
      if (name)
        std::stable_sort(want.begin(), want.end(), [&](const QStringList& a, const QStringList& b) {
          return nameKey.value(a.first()) < nameKey.value(b.first());
        });
      EXPECT_EQ(listed(keyColumn), want);
      // The quick find: the first row whose key is the text or after it.
      QString typed = want[n / 2 + 7].last();
      typed.chop(1);
      const auto at = std::find_if(want.begin(), want.end(),
                                   [&](const QStringList& r) { return text::toBig5(r.last()) >= text::toBig5(typed); });
      w->findText(typed);
      ASSERT_TRUE(g->currentIndex().isValid()) << typed.toStdString();
      const int row = g->currentIndex().row();
      EXPECT_EQ(keyText(m->value(row, keyColumn)), at->last()) << typed.toStdString();
      EXPECT_EQ(db::toText(m->value(row, 0)).trimmed(), at->first()) << typed.toStdString();
      if (row > 0) {
        EXPECT_LT(text::toBig5(keyText(m->value(row - 1, keyColumn))), text::toBig5(typed));
      }
      EXPECT_LT(m->rowCount(), n);
    }
  }

  // Each page of a sort by the receipt's own fields is a range of an index in its order.
  const bool pg = !db_->isSqlite();
  if (pg) {
    ASSERT_TRUE(db_->exec("SET enable_sort = off"));
    ASSERT_TRUE(db_->exec("SET enable_seqscan = off"));
  }
  struct Pages {
    std::unique_ptr<forms::SortedPages> pages;
    QString table, alias;
    QList<int> sorts;  // the customer's name and contact are no fields of the receipt
  };
  Pages all[] = {{receiptBrowsePages(*db_), "cashin", "c", {0, 1, 2, 4}},
                 {receiptBrowsePages(*db_, {"cashino", "datadate", "ctmno", "salcno", "checkno", "cashdate"}, true),
                  "preout",
                  "t",
                  {0, 1, 2, 3, 4, 5}},
                 {receiptBrowsePages(*db_, {"cashino", "ctmname", "attention"}, true), "preout", "t", {0}}};
  for (Pages& p : all) {
    forms::PagedQuery& q = p.pages->query;
    for (int sort : p.sorts) {
      q.keys = p.pages->orders[sort].keys;
      q.restart();
      QVariantList b;
      QStringList statements{q.nextPageQuery(&b)};
      QList<QVariantList> binds{b};
      q.startAt(q.keysWhere(p.alias + QStringLiteral(".\"cashino\" = ?"), {QStringLiteral("M0100")}));
      statements << q.nextPageQuery(&b);
      binds << b;
      statements << q.pageBeforeQuery(&b);
      binds << b;
      for (int k = 0; k < statements.size(); ++k) {
        const QString plan = sp::test::queryPlan(*db_, statements[k], binds[k]);
        const std::string what =
            QStringLiteral("%1 sort %2 #%3\n%4").arg(p.table).arg(sort).arg(k).arg(plan).toStdString();
        if (pg) {
          EXPECT_FALSE(plan.contains("Sort")) << what;
          EXPECT_TRUE(plan.contains(QRegularExpression(
              QStringLiteral("Index (Only )?Scan( Backward)? using %1_\\w+ on %1 %2").arg(p.table, p.alias))))
              << what;
        } else {
          EXPECT_FALSE(plan.contains("TEMP B-TREE")) << what;
          EXPECT_TRUE(plan.contains(QRegularExpression(
              QStringLiteral("%1 %2 USING INDEX %3_").arg(k > 0 ? "SEARCH" : "SCAN", p.alias, p.table))))
              << what;
        }
      }
    }
  }
  // The name and contact sorts read along the customers' (name, code) index and each customer's
  // receipts along (ctmno, cashino).
  for (Pages& p : all) {
    forms::PagedQuery& q = p.pages->query;
    for (int sort = 0; sort < p.pages->orders.size(); ++sort) {
      const forms::SortedPages::Order& o = p.pages->orders[sort];
      if (!o.walk) continue;
      q.keys = o.keys;
      const QVariantList sample{1, u8("甲公司"), QStringLiteral("C1"), QStringLiteral("M0100"), 2};
      for (const auto& [sql, b] : o.walk->statements(q, sample)) {
        const QString plan = sp::test::queryPlan(*db_, sql, b);
        const std::string what =
            QStringLiteral("%1 sort %2\n%3\n%4").arg(p.table).arg(sort).arg(sql, plan).toStdString();
        if (sql.contains(p.table + QStringLiteral("__strays_ctmno"))) {
          sp::test::expectStrayCodesRead(plan, pg, what);
          continue;
        }
        if (pg) {
          // The codes of no customer: a step through the distinct codes, each looked up.
          if (!sql.startsWith("WITH")) {
            EXPECT_FALSE(plan.contains("Hash")) << what;
          }
          EXPECT_TRUE(plan.contains(QRegularExpression(
              QStringLiteral("Index (Only )?Scan( Backward)? using %1_\\w+ on %1 %2").arg(p.table, p.alias))))
              << what;
          // Only a batch of customers, read along their index, is sorted with its receipts.
          if (sql.contains("JOIN")) {
            EXPECT_TRUE(plan.contains(
                QRegularExpression("Limit[^\\n]*\\n *-> +Index (Only )?Scan( Backward)? using ctm__\\w+ on ctm x")))
                << what;
          } else {
            EXPECT_FALSE(plan.contains(QRegularExpression("(^|> +)Sort"))) << what;
          }
        } else {
          EXPECT_FALSE(plan.contains("TEMP B-TREE")) << what;
          EXPECT_TRUE(plan.contains(
              QRegularExpression(QStringLiteral("SEARCH %1 USING (COVERING )?INDEX %2_").arg(p.alias, p.table))))
              << what;
          // The customers drive the read: their index is the outer loop.
          if (sql.contains("JOIN")) {
            EXPECT_TRUE(plan.startsWith(QStringLiteral("SCAN x USING COVERING INDEX ctm__")) ||
                        plan.startsWith(QStringLiteral("SEARCH x USING COVERING INDEX ctm__")))
                << what;
          }
        }
      }
    }
  }
  if (pg) {
    db_->exec("RESET enable_sort");
    db_->exec("RESET enable_seqscan");
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, CashSearchTest, ::testing::ValuesIn(sp::test::backends()), sp::test::backendParam);

}  // namespace
}  // namespace sp::receivables::test
