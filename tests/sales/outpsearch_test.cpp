// Finding a sales document on both backends: the search's result table (dates, customer, data
// groups, custom keys), the search dialog with its result list as the form opens them by name,
// and the browse window's sorts, quick find and answers.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTableView>

#include "forms/framework/search/hitlist.h"
#include "forms/framework/search/pickers.h"
#include "frame/procedures/format.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/text/big5.h"
#include "sales/dialogs/document/outpbrowse.h"
#include "sales/dialogs/document/outpsearch.h"
#include "sales/dialogs/document/outpsearchdialog.h"
#include "sales/documents/salessettle.h"
#include "support/fitcheck.h"
#include "support/programfixture.h"
#include "support/queryplan.h"
#include "support/typing.h"

namespace sp::sales {
namespace {

const QString kBlank10(10, QLatin1Char(' '));

class OutpSearchTest : public sp::test::ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(QDate(2024, 5, 20));
    createTables({"outp", "ctm"});
    add("ctm", {{"ctmno", "C1"}, {"ctmname", "王大明"}});
    add("ctm", {{"ctmno", "C2"}, {"ctmname", "李小華"}});
    doc("S0003", QDate(2024, 5, 20), "C2", "xxABxx", "");
    doc("S0001", QDate(2024, 5, 20), "C1", "ab", "");
    doc("S0002", QDate(2024, 5, 19), "C1", "AB", "G2");
    doc("S0004", QDate(2023, 1, 15), "C9", "", "");
    doc("S0005", QDate(2024, 2, 1), "C1", "", "");
    registerSettleDialogs();
    form_ = std::make_unique<forms::FormSet>(QStringLiteral("output"), QStringLiteral("客戶銷貨資料管理系統"));
    ASSERT_TRUE(form_->start());
  }
  void TearDown() override {
    form_.reset();
    stopProgram();
  }
  void doc(const char* no, const QDate& date, const char* ctm, const char* key1, const char* group) {
    add("outp", {{"tradeno", no},
                 {"tradedate", date},
                 {"ctmno", ctm},
                 {"udfkey1", QString::fromUtf8(key1)},
                 {"dtgno", group},
                 {"tamount", QVariant::fromValue(db::Decimal(100))}});
  }
  QStringList found(const OutpCriteria& c) {
    QString err;
    auto r = OutpSearch::results(db(), c, &err);
    EXPECT_TRUE(r) << err.toStdString();
    QStringList out;
    for (bool more = r && r->first(); more; more = r->next()) out << r->text("tradeno").trimmed();
    return out;
  }
  static OutpCriteria range(const QDate& from, const QDate& to, const QString& ctm = {}, const QString& key = {}) {
    OutpCriteria c;
    c.from = from;
    c.to = to;
    c.ctmno = ctm;
    c.keys = {key, {}, {}};
    return c;
  }
  std::unique_ptr<forms::FormSet> form_;
};

TEST_P(OutpSearchTest, ResultTable) {
  const QDate d20(2024, 5, 20), d19(2024, 5, 19);
  struct Case {
    const char* name;
    OutpCriteria c;
    QStringList want;
  };
  for (const Case& k :
       {Case{"today, every customer, by number", range(d20, d20), {"S0001", "S0003"}},
        Case{"by date, then number", range(d19, d20), {"S0002", "S0001", "S0003"}},
        Case{"one customer", range(d19, d20, "C1"), {"S0002", "S0001"}},
        Case{"first date after the second", range(d20, d19), {}},
        Case{"custom key AB keeps AB, drops ab", range(d19, d20, {}, "AB"), {"S0002", "S0003"}},
        Case{"a key is trimmed", range(d19, d20, {}, " ab "), {"S0001"}},
        Case{"a customer not on file keeps its document", range(QDate(2023, 1, 1), QDate(2023, 12, 31)), {"S0004"}}}) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(found(k.c), k.want);
  }
  QString err;
  auto r = OutpSearch::results(db(), range(d20, d20), &err);
  ASSERT_TRUE(r && r->first());
  EXPECT_EQ(r->text("ctmname"), "王大明");

  frame::globals().xdtgmark = 1;
  frame::globals().xdtglist = QStringLiteral("G1");
  EXPECT_EQ(found(range(d19, d20)), (QStringList{"S0001", "S0003"})) << "another data group is left out";
  auto all = OutpSearch::browseRows(db(), &err);
  ASSERT_TRUE(all) << err.toStdString();
  QStringList browsed;
  for (bool more = all->first(); more; more = all->next()) browsed << all->text("tradeno").trimmed();
  EXPECT_EQ(browsed, (QStringList{"S0001", "S0003", "S0004", "S0005"})) << "the browse leaves it out too";
  EXPECT_TRUE(OutpSearch::groupPasses("  ", true, "G1"));
}

TEST_P(OutpSearchTest, TypedNumberSkipsTheListAndQuitAnswersNoShow) {
  driveModals({on("outpsfmt", [](QWidget* m) {
    auto* d = qobject_cast<OutpSearchDialog*>(m);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), "客戶銷貨查詢處理");
    EXPECT_FALSE(d->keyField(1)->isVisibleTo(d)) << "hidden without a hook";
    sp::test::expectFitsSmallScreen(d, QStringLiteral("outpsfmt"));
    d->activateWindow();
    QApplication::processEvents();
    sp::test::typeInto(d->numberField()->box(), QStringLiteral("S0002"));
    EXPECT_EQ(d->customerField()->box()->text(), "C1");
    EXPECT_EQ(d->customerName()->box()->text(), "王大明");
    EXPECT_EQ(d->fromField()->box()->text(), frame::dateText(QDate(2024, 5, 19)));
    EXPECT_FALSE(d->customerField()->isEnabled());
    later(d->okButton());
  })});
  EXPECT_EQ(forms::openPicker("outpsfmt", {form_.get(), {}, 5, 20, {}}).value_or("none").toString(), "S0002     ");
  EXPECT_EQ(frame::globals().ctradeno, "S0002     ");
  EXPECT_EQ(stepsLeft(), 0u);

  driveModals({pressIn("outpsfmt", "Command2")});
  EXPECT_EQ(forms::openPicker("outpsfmt", {form_.get(), {}, 5, 20, {}}).value_or("none").toString(), "NOSHOW    ");
}

TEST_P(OutpSearchTest, ResultListPicksOrQuitsToABlankNumber) {
  // OK at once lists today's documents; the list's quit hands back the blank number.
  QStringList listed;
  driveModals({pressIn("outpsfmt", "Command1"), on("lookoutp", [&](QWidget* m) {
                 auto* l = qobject_cast<forms::HitList*>(m);
                 ASSERT_TRUE(l);
                 EXPECT_EQ(l->windowTitle(), "銷貨單據瀏覽");
                 sp::test::expectFitsSmallScreen(l, QStringLiteral("lookoutp"));
                 for (int r = 0; r < l->showGrid()->model()->rowCount(); ++r)
                   listed << l->showGrid()->model()->value(r, 0).toString().trimmed();
                 later(l->showGrid()->quitButton());
               })});
  EXPECT_EQ(forms::openPicker("outpsfmt", {form_.get(), {}, 5, 20, {}}).value_or("none").toString(), kBlank10);
  EXPECT_EQ(listed, (QStringList{"S0001", "S0003"}));
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_FALSE(form_->cursor("outpsfmt_hits")) << "the result table is gone";

  // A pick hands back its number; a double-click in a custom-key column picks nothing.
  bool stayedOpen = false;
  driveModals({pressIn("outpsfmt", "Command1"), on("lookoutp", [&](QWidget* m) {
                 auto* l = qobject_cast<forms::HitList*>(m);
                 QTableView* g = l->showGrid()->grid();
                 emit g->doubleClicked(l->showGrid()->model()->index(0, 6));
                 stayedOpen = l->isVisible();
                 g->setCurrentIndex(l->showGrid()->model()->index(1, 0));
                 later(l->showGrid()->okButton());
               })});
  EXPECT_EQ(forms::openPicker("outpsfmt", {form_.get(), {}, 5, 20, {}}).value_or("none").toString(), "S0003     ");
  EXPECT_TRUE(stayedOpen);

  // An empty period: OK on the empty list is the blank number too.
  driveModals({on("outpsfmt",
                  [](QWidget* m) {
                    auto* d = qobject_cast<OutpSearchDialog*>(m);
                    d->fromField()->box()->setText(frame::dateText(QDate(2020, 1, 1)));
                    d->toField()->box()->setText(frame::dateText(QDate(2020, 1, 2)));
                    later(d->okButton());
                  }),
               pressIn("lookoutp", "Command1")});
  EXPECT_EQ(forms::openPicker("outpsfmt", {form_.get(), {}, 5, 20, {}}).value_or("none").toString(), kBlank10);
}

// More documents than one page: the list opens with the first page and shows the rest as it
// scrolls, by date then number and through the customer and the data groups, and a pick beyond
// the first page answers its own number.
TEST_P(OutpSearchTest, ResultListReadsOnAsItScrolls) {
  const int n = 6 * 200 + 50;
  const QDate first(2025, 3, 1);
  QMap<QPair<QDate, QString>, QString> expected;
  ASSERT_TRUE(db().begin());
  for (int i = 0; i < n; ++i) {
    const QString no = QStringLiteral("T%1").arg((i * 137) % n, 4, 10, QLatin1Char('0'));
    const QDate day = first.addDays(i % 3);
    const QString ctm = i % 4 == 0 ? QStringLiteral("C2") : QStringLiteral("C1");
    const QString group = i % 5 == 0 ? QStringLiteral("G2") : i % 2 ? QStringLiteral("G1") : QStringLiteral(" ");
    ASSERT_TRUE(db().exec(
        QStringLiteral("INSERT INTO %1 (\"tradeno\", \"tradedate\", \"ctmno\", \"dtgno\") VALUES (?, ?, ?, ?)")
            .arg(db().qualified(QStringLiteral("ST"), QStringLiteral("outp"))),
        {no, day.toString(Qt::ISODate), ctm, group}))
        << db().lastError().toStdString();
    if (ctm == QLatin1String("C1") && group != QLatin1String("G2") && day <= first.addDays(1))
      expected.insert({day, no}, no);
  }
  ASSERT_TRUE(db().commit());
  frame::globals().xdtgmark = 1;
  frame::globals().xdtglist = QStringLiteral("G1");
  const QStringList want = expected.values();
  ASSERT_GT(want.size(), 2 * 200);
  QStringList listed, names;
  int firstRows = 0;
  driveModals({on("outpsfmt",
                  [&](QWidget* m) {
                    auto* d = qobject_cast<OutpSearchDialog*>(m);
                    d->fromField()->box()->setText(frame::dateText(first));
                    d->toField()->box()->setText(frame::dateText(first.addDays(1)));
                    d->customerField()->box()->setText(QStringLiteral("C1"));
                    later(d->okButton());
                  }),
               on("lookoutp", [&](QWidget* m) {
                 auto* l = qobject_cast<forms::HitList*>(m);
                 ASSERT_TRUE(l);
                 forms::CursorModel* model = l->showGrid()->model();
                 QTableView* g = l->showGrid()->grid();
                 firstRows = model->rowCount();
                 for (int last = -1; model->rowCount() != last;) {
                   last = model->rowCount();
                   g->scrollToBottom();
                   QCoreApplication::processEvents();
                 }
                 for (int r = 0; r < model->rowCount(); ++r) {
                   listed << model->value(r, 0).toString().trimmed();
                   names << model->value(r, 3).toString().trimmed();
                 }
                 g->setCurrentIndex(model->index(200 + 30, 0));
                 later(l->showGrid()->okButton());
               })});
  EXPECT_EQ(forms::openPicker("outpsfmt", {form_.get(), {}, 5, 20, {}}).value_or("none").toString(),
            OutpSearch::number(want.value(200 + 30)));
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_LT(firstRows, want.size()) << "the list opens with its first page";
  EXPECT_EQ(listed, want);
  EXPECT_EQ(names, QStringList(want.size(), QStringLiteral("王大明"))) << "each page has its customer's name";
  EXPECT_FALSE(form_->cursor("outpsfmt_hits")) << "the result table is gone";
}

TEST_P(OutpSearchTest, BrowseSortsByTheShownDateAndFindsTheNearest) {
  frame::globals().dateMode = frame::DateMode::Mdy;
  auto numbers = [](OutpBrowse* w) {
    QStringList out;
    for (int r = 0; r < w->pickGrid()->model()->rowCount(); ++r)
      out << w->pickGrid()->model()->value(r, 0).toString().trimmed();
    return out;
  };
  auto choose = [](OutpBrowse* w, int i) {
    w->sortChooser()->setCurrentIndex(i);
    emit w->sortChooser()->activated(i);
  };
  auto find = [](OutpBrowse* w, const QString& t) {
    w->quickFind()->setText(t);
    emit w->quickFind()->editingFinished();
  };
  driveModals({on("stdforms", [&](QWidget* m) {
    auto* w = qobject_cast<OutpBrowse*>(m);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "客戶銷貨資料瀏覽");
    EXPECT_EQ(w->pickGrid()->model()->columnCount(), 19);
    EXPECT_EQ(numbers(w), (QStringList{"S0001", "S0002", "S0003", "S0004", "S0005"}));
    EXPECT_EQ(w->pickGrid()->grid()->currentIndex().row(), 2) << "on the document of ctradeno";
    choose(w, 1);
    EXPECT_EQ(w->sortColumn(), 1);
    // 01/15/2023 before 02/01/2024 before 05/19/2024: the text's order, not the calendar's.
    // Equal dates keep the number order.
    EXPECT_EQ(numbers(w), (QStringList{"S0004", "S0005", "S0002", "S0001", "S0003"}));
    EXPECT_EQ(w->pickGrid()->grid()->currentIndex(), w->pickGrid()->model()->index(4, 1)) << "back on ctradeno";
    EXPECT_EQ(w->pickGrid()->model()->value(0, 3).toString().trimmed(), "");
    EXPECT_EQ(w->pickGrid()->model()->value(1, 3).toString().trimmed(), "王大明");
    EXPECT_EQ(w->pickGrid()->model()->value(1, 7).toString().trimmed(), "零稅");
    find(w, QStringLiteral("05/2"));
    EXPECT_EQ(w->ctradeno(), "S0001");
    find(w, QStringLiteral("12"));
    EXPECT_EQ(w->ctradeno(), "") << "beyond the last key";
    later(w->pickGrid()->okButton());
  })});
  EXPECT_EQ(
      forms::openPicker("lookoutpbrs", {form_.get(), QStringLiteral("S0003"), 5, 20, {}}).value_or("none").toString(),
      "");
  EXPECT_EQ(stepsLeft(), 0u);

  driveModals({on("stdforms", [](QWidget* m) {
    auto* w = qobject_cast<OutpBrowse*>(m);
    QTableView* g = w->pickGrid()->grid();
    emit g->doubleClicked(w->pickGrid()->model()->index(4, 3));
  })});
  EXPECT_EQ(forms::openPicker("lookoutpbrs", {form_.get(), QString(), 5, 20, {}}).value_or("none").toString(), "S0005");
  driveModals({on("stdforms", [](QWidget* m) { later(qobject_cast<OutpBrowse*>(m)->pickGrid()->quitButton()); })});
  EXPECT_EQ(
      forms::openPicker("lookoutpbrs", {form_.get(), QStringLiteral("S0001"), 5, 20, {}}).value_or("none").toString(),
      "");
  EXPECT_EQ(frame::globals().ctradeno, "");
}

TEST_P(OutpSearchTest, HookShowsTheCustomKeysAndTheListCanBeAdjusted) {
  QDir(folder()).mkpath(QStringLiteral("prg"));
  QFile hook(file(QStringLiteral("prg/Scr_outpsfmt")));
  ASSERT_TRUE(hook.open(QIODevice::WriteOnly));
  hook.write("udfkey1.visible = .T.\n");
  hook.close();
  frame::setting::put(frame::setting::lookadjust, '1');
  QStringList listed;
  driveModals({on("outpsfmt",
                  [](QWidget* m) {
                    auto* d = qobject_cast<OutpSearchDialog*>(m);
                    ASSERT_TRUE(d);
                    EXPECT_TRUE(d->keyField(1)->isVisibleTo(d));
                    EXPECT_FALSE(d->keyField(2)->isVisibleTo(d));
                    d->keyField(1)->box()->setText(QStringLiteral("AB"));
                    later(d->okButton());
                  }),
               on("lookoutp", [&](QWidget* m) {
                 auto* l = qobject_cast<forms::HitList*>(m);
                 for (int r = 0; r < l->showGrid()->model()->rowCount(); ++r)
                   listed << l->showGrid()->model()->value(r, 0).toString().trimmed();
                 auto* adjust = l->findChild<QAbstractButton*>(QStringLiteral("Command3"));
                 ASSERT_TRUE(adjust);
                 EXPECT_EQ(adjust->toolTip(), "調整劃面");
                 adjust->click();
                 later(l->showGrid()->okButton());
               })});
  EXPECT_EQ(forms::openPicker("outpsfmt", {form_.get(), {}, 5, 20, {}}).value_or("none").toString(), "S0003     ");
  EXPECT_EQ(listed, QStringList{"S0003"}) << "today's documents whose first key holds AB";
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith("欄位名稱調整檔(")) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].endsWith("Scr_lookoutp),不存在")) << shown[0].toStdString();
}

// Many more documents than a page: the browse opens on the document of ctradeno with the page
// before it and the page from it, reads on in both directions as it is scrolled, and each sort's
// order, quick find and the names shown are those of the whole list.
TEST_P(OutpSearchTest, BrowseReadsAPageAtATimeInEverySort) {
  struct Doc {
    QString no, date, ctm, month, recp;
  };
  // C9 and the blank code are no customer: a blank name, at the top of the name sort; C4 has
  // C2's name and C5 a blank one.
  const QStringList codes{"C1", "C2", "C3", "C9", "", "C4", "C5"};
  QMap<QString, QString> customers{{"C1", "王大明"}, {"C2", "李小華"}, {"C3", "陳一"}, {"C4", "李小華"}, {"C5", ""}};
  add("ctm", {{"ctmno", "C3"}, {"ctmname", "陳一"}});
  add("ctm", {{"ctmno", "C4"}, {"ctmname", "李小華"}});
  add("ctm", {{"ctmno", "C5"}, {"ctmname", ""}});
  ASSERT_TRUE(
      db().exec(QStringLiteral("DELETE FROM %1").arg(db().qualified(QStringLiteral("ST"), QStringLiteral("outp")))));
  const int n = 3 * 200 + 77;
  QList<Doc> docs;
  ASSERT_TRUE(db().begin());
  for (int i = 0; i < n; ++i) {
    const QDate day = QDate(2024, 1, 1).addDays((i * 7) % 40);
    const Doc d{QStringLiteral("T%1").arg((i * 241) % n, 4, 10, QLatin1Char('0')), frame::dateText(day), codes[i % 7],
                QStringLiteral("14%1").arg(i % 5, 2, 10, QLatin1Char('0')),
                QStringLiteral("R%1").arg(i % 97, 3, 10, QLatin1Char('0'))};
    docs << d;
    ASSERT_TRUE(
        db().exec(QStringLiteral("INSERT INTO %1 (\"tradeno\", \"tradedate\", \"ctmno\", \"monthsec\", \"recpno\") "
                                 "VALUES (?, ?, ?, ?, ?)")
                      .arg(db().qualified(QStringLiteral("ST"), QStringLiteral("outp"))),
                  {d.no, day.toString(Qt::ISODate), d.ctm, d.month, d.recp}))
        << db().lastError().toStdString();
  }
  ASSERT_TRUE(db().commit());
  // Each sort's key of a document; equal keys in number order; in the name sort the documents
  // of no customer first, equal names by customer code.
  const std::function<QString(const Doc&)> keyOf[] = {
      [](const Doc& d) { return d.no; },    [](const Doc& d) { return d.date; },
      [](const Doc& d) { return d.ctm; },   [&](const Doc& d) { return customers.value(d.ctm); },
      [](const Doc& d) { return d.month; }, [](const Doc& d) { return d.recp; }};
  auto inOrder = [&](int sort) {
    QList<Doc> out = docs;
    std::stable_sort(out.begin(), out.end(), [&](const Doc& a, const Doc& b) {
      auto key = [&](const Doc& d) {
        const QByteArray k = text::toBig5(keyOf[sort](d));
        if (sort != 3) return std::pair{k, QByteArray()};
        const bool known = customers.contains(d.ctm);
        return std::pair{QByteArray(known ? "1" : "0") + k, text::toBig5(d.ctm)};
      };
      const auto ka = key(a), kb = key(b);
      return ka != kb ? ka < kb : text::toBig5(a.no) < text::toBig5(b.no);
    });
    return out;
  };

  const QString start = inOrder(0)[n - 3].no;  // near the end of the list
  OutpBrowse w(OutpSearch::browsePages(db()), form_.get(), start);
  ASSERT_TRUE(w.start());
  w.show();
  forms::CursorModel* m = w.pickGrid()->model();
  QTableView* g = w.pickGrid()->grid();
  auto cell = [&](int r, int c) { return m->value(r, c).toString().trimmed(); };
  auto current = [&] { return g->currentIndex().isValid() ? cell(g->currentIndex().row(), 0) : QString(); };
  EXPECT_EQ(current(), start);
  EXPECT_LE(m->rowCount(), 2 * 200 + 3) << "the page before and the page from the document, not the list";
  // Scrolled to either end until no more rows come: the whole list, the current row kept.
  auto everyRow = [&] {
    for (int last = -1; m->rowCount() != last;) {
      last = m->rowCount();
      g->scrollToTop();
      QCoreApplication::processEvents();
      g->scrollToBottom();
      QCoreApplication::processEvents();
    }
    QList<QStringList> rows;
    for (int r = 0; r < m->rowCount(); ++r) rows << QStringList{cell(r, 0), cell(r, 1), cell(r, 3)};
    return rows;
  };
  auto expected = [&](int sort) {
    QList<QStringList> rows;
    for (const Doc& d : inOrder(sort)) rows << QStringList{d.no, d.date, customers.value(d.ctm)};
    return rows;
  };
  EXPECT_EQ(everyRow(), expected(0));
  EXPECT_EQ(current(), start) << "reading back kept the current row";

  for (int sort = 0; sort < 6; ++sort) {
    SCOPED_TRACE(sort);
    const QString was = w.ctradeno();  // blank after a quick find past the last row
    w.sortChooser()->setCurrentIndex(sort);
    emit w.sortChooser()->activated(sort);
    EXPECT_EQ(current(), was.isEmpty() ? inOrder(sort).first().no : was) << "back on ctradeno";
    EXPECT_LT(m->rowCount(), n);
    EXPECT_EQ(everyRow(), expected(sort));
    // The quick find: the first row whose key is the text or after it, in the whole list.
    const QList<Doc> list = inOrder(sort);
    const Doc& mid = list[n / 2 + 11];
    QString typed = keyOf[sort](mid);
    typed.chop(1);
    const auto at = std::find_if(list.begin(), list.end(),
                                 [&](const Doc& d) { return text::toBig5(keyOf[sort](d)) >= text::toBig5(typed); });
    w.quickFind()->setText(typed);
    emit w.quickFind()->editingFinished();
    EXPECT_EQ(current(), at->no) << typed.toStdString();
    EXPECT_EQ(w.ctradeno(), at->no);
    EXPECT_LT(m->rowCount(), n);
    w.quickFind()->setText(keyOf[sort](list.last()) + QLatin1Char('~'));
    emit w.quickFind()->editingFinished();
    EXPECT_EQ(current(), QString()) << "past the last row";
    EXPECT_EQ(cell(m->rowCount() - 1, 0), list.last().no);
  }

  // The name sort after each kind of change to the documents and the customers: the documents
  // of no customer stay first, however they came to be.
  auto table = [&](const char* name) { return db().qualified(QStringLiteral("ST"), QLatin1String(name)); };
  // A statement over {outp}, {ctm} and the side table of the codes of no customer, {side}.
  auto run = [&](QString sql, const QVariantList& binds) {
    sql.replace(QStringLiteral("{outp}"), table("outp"))
        .replace(QStringLiteral("{ctm}"), table("ctm"))
        .replace(QStringLiteral("{side}"), table("outp__strays_ctmno"));
    ASSERT_TRUE(db().exec(sql, binds)) << db().lastError().toStdString();
  };
  auto newDoc = [&](const QString& no, const QString& code) {
    run(QStringLiteral("INSERT INTO {outp} (\"tradeno\", \"tradedate\", \"ctmno\") VALUES (?, '2024-01-01', ?)"),
        {no, code});
    docs << Doc{no, frame::dateText(QDate(2024, 1, 1)), code, QString(), QString()};
  };
  auto recode = [&](int i, const QString& code) {
    run(QStringLiteral("UPDATE {outp} SET \"ctmno\" = ? WHERE \"tradeno\" = ?"), {code, docs[i].no});
    docs[i].ctm = code;
  };
  auto firstOf = [&](const QString& code) {
    return static_cast<int>(std::find_if(docs.begin(), docs.end(), [&](const Doc& d) { return d.ctm == code; }) -
                            docs.begin());
  };
  // The codes of no customer and how many documents hold each, from the documents themselves.
  auto strays = [&] {
    QMap<QString, qlonglong> out;
    for (const Doc& d : docs)
      if (!customers.contains(d.ctm)) ++out[d.ctm];
    return out;
  };
  auto sideTable = [&] {
    QList<QVariantList> rows;
    EXPECT_TRUE(db().select(QStringLiteral("SELECT c, n FROM %1").arg(table("outp__strays_ctmno")), {}, &rows))
        << db().lastError().toStdString();
    QMap<QString, qlonglong> out;
    for (const QVariantList& r : rows) out[r.value(0).toString()] = r.value(1).toLongLong();
    return out;
  };
  auto byName = [&] {
    w.sortChooser()->setCurrentIndex(3);
    emit w.sortChooser()->activated(3);
    return everyRow();
  };
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const Change changes[] = {
      {"a document of a customer not on file", [&] { newDoc(QStringLiteral("T9001"), QStringLiteral("C7")); }},
      {"that customer added",
       [&] {
         run(QStringLiteral("INSERT INTO {ctm} (\"ctmno\", \"ctmname\") VALUES ('C7', '周七')"), {});
         customers.insert(QStringLiteral("C7"), QStringLiteral("周七"));
       }},
      {"a customer removed that documents still name",
       [&] {
         run(QStringLiteral("DELETE FROM {ctm} WHERE \"ctmno\" = 'C3'"), {});
         customers.remove(QStringLiteral("C3"));
       }},
      {"a customer's code changed",
       [&] {
         run(QStringLiteral("UPDATE {ctm} SET \"ctmno\" = 'C9' WHERE \"ctmno\" = 'C5'"), {});
         customers.remove(QStringLiteral("C5"));
         customers.insert(QStringLiteral("C9"), QString());
       }},
      {"documents' codes changed to no customer's and to a customer's",
       [&] {
         recode(firstOf(QStringLiteral("C1")), QStringLiteral("C8"));
         recode(firstOf(QStringLiteral("")), QStringLiteral("C2"));
       }},
      {"the one document of a code removed, and another",
       [&] {
         run(QStringLiteral("DELETE FROM {outp} WHERE \"ctmno\" = 'C8'"), {});
         docs.removeAt(firstOf(QStringLiteral("C8")));
         run(QStringLiteral("DELETE FROM {outp} WHERE \"tradeno\" = ?"), {docs[firstOf(QStringLiteral("C3"))].no});
         docs.removeAt(firstOf(QStringLiteral("C3")));
       }},
      {"a document of a blank code", [&] { newDoc(QStringLiteral("T9002"), QStringLiteral("")); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.make();
    EXPECT_EQ(byName(), expected(3));
    EXPECT_EQ(sideTable(), strays());
  }
  EXPECT_EQ(strays().keys(), (QStringList{"", "C3", "C5"}));
  // A re-index makes the side table again from the two tables.
  run(QStringLiteral("DELETE FROM {side}"), {});
  ASSERT_TRUE(db().rebuildIndexes(*db().tableDef(QStringLiteral("outp"))));
  EXPECT_EQ(sideTable(), strays());

  // Data made before the side table: the walk finds the same codes itself.
  run(QStringLiteral("DROP TABLE {side}"), {});
  OutpBrowse old(OutpSearch::browsePages(db()), form_.get(), QString());
  ASSERT_TRUE(old.start());
  old.show();
  m = old.pickGrid()->model();
  g = old.pickGrid()->grid();
  old.sortChooser()->setCurrentIndex(3);
  emit old.sortChooser()->activated(3);
  EXPECT_EQ(everyRow(), expected(3));
}

// The codes of no customer follow either table made again or dropped: a table made anew counts
// them from the other, and a table dropped takes the side table and the other's triggers along,
// so that neither table's writes fail on it.
TEST_P(OutpSearchTest, CodesOfNoCustomerFollowEitherTableMadeAgainOrDropped) {
  const QString side = db().qualified(QStringLiteral("ST"), QStringLiteral("outp__strays_ctmno"));
  auto strays = [&] {
    QList<QVariantList> rows;
    EXPECT_TRUE(db().select(QStringLiteral("SELECT c, n FROM %1 ORDER BY c").arg(side), {}, &rows))
        << db().lastError().toStdString();
    QStringList out;
    for (const QVariantList& r : rows)
      out << QStringLiteral("%1:%2").arg(r.value(0).toString()).arg(r.value(1).toInt());
    return out;
  };
  auto sideThere = [&] { return db().tableExists(QStringLiteral("ST"), QStringLiteral("outp__strays_ctmno")); };
  const db::TableDef& ctm = *db().tableDef(QStringLiteral("ctm"));
  const db::TableDef& outp = *db().tableDef(QStringLiteral("outp"));
  EXPECT_EQ(strays(), QStringList{"C9:1"});
  ASSERT_TRUE(db().createTable(ctm));
  EXPECT_EQ(strays(), (QStringList{"C1:3", "C2:1", "C9:1"})) << "no customer left";
  add("ctm", {{"ctmno", "C1"}, {"ctmname", "王大明"}});
  EXPECT_EQ(strays(), (QStringList{"C2:1", "C9:1"}));
  ASSERT_TRUE(db().dropTable(QStringLiteral("ST"), QStringLiteral("ctm")));
  EXPECT_FALSE(sideThere());
  doc("S0006", QDate(2024, 5, 21), "C8", "", "");
  ASSERT_TRUE(db().createTable(ctm));
  EXPECT_EQ(strays(), (QStringList{"C1:3", "C2:1", "C8:1", "C9:1"}));
  ASSERT_TRUE(db().dropTable(QStringLiteral("ST"), QStringLiteral("outp")));
  EXPECT_FALSE(sideThere());
  add("ctm", {{"ctmno", "C2"}, {"ctmname", "李小華"}});
  ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM %1").arg(db().qualified(ctm)))) << db().lastError().toStdString();
  ASSERT_TRUE(db().createTable(outp));
  doc("S0007", QDate(2024, 5, 21), "C2", "", "");
  EXPECT_EQ(strays(), QStringList{"C2:1"});
}

// Every page of the browse's sorts by the document's own fields is a range of an index in its
// order, never a sort of the documents: with sorting and whole-table scans made dear, the plan
// shows an index and no sort.
TEST_P(OutpSearchTest, BrowsePagesAreRangesOfAnIndex) {
  auto pages = OutpSearch::browsePages(db());
  ASSERT_TRUE(pages);
  const bool pg = !db().isSqlite();
  if (pg) {
    ASSERT_TRUE(db().exec("SET enable_sort = off"));
    ASSERT_TRUE(db().exec("SET enable_seqscan = off"));
  }
  forms::PagedQuery& q = pages->query;
  for (int sort : {0, 1, 2, 4, 5}) {  // 3, the customer's name, is no field of the documents
    q.keys = pages->orders[sort].keys;
    q.restart();
    QVariantList b;
    QStringList statements{q.nextPageQuery(&b)};
    QList<QVariantList> binds{b};
    q.startAt(q.keysWhere(QStringLiteral("o.\"tradeno\" = ?"), {QStringLiteral("S0002")}));
    statements << q.nextPageQuery(&b);
    binds << b;
    statements << q.pageBeforeQuery(&b);
    binds << b;
    for (int k = 0; k < statements.size(); ++k) {
      const QString plan = test::queryPlan(db(), statements[k], binds[k]);
      const std::string what = QStringLiteral("sort %1 #%2\n%3").arg(sort).arg(k).arg(plan).toStdString();
      if (pg) {
        EXPECT_FALSE(plan.contains("Sort")) << what;
        EXPECT_TRUE(plan.contains(QRegularExpression("Index (Only )?Scan( Backward)? using outp_\\w+ on outp o")))
            << what;
      } else {
        EXPECT_FALSE(plan.contains("TEMP B-TREE")) << what;
        EXPECT_TRUE(
            plan.contains(QRegularExpression(k > 0 ? "SEARCH o USING INDEX outp_" : "SCAN o USING INDEX outp_")))
            << what;
      }
    }
  }
  // Dates shown month or day first sort by their text: a range of the table's shown-date index
  // for that form, which is made for the form in use only, and made as soon as a window opens
  // after the format changed (here with the data built under the calendar form).
  for (const auto& [mode, tag] : {std::pair{'1', "md"}, std::pair{'3', "dm"}}) {
    const QString index = QStringLiteral("outp__tradedate_%1_tradeno").arg(QLatin1String(tag));
    auto made = [&] {
      const QVariant v =
          pg ? db().scalar(QStringLiteral("SELECT to_regclass(?)::text"), {db().qualified(QStringLiteral("ST"), index)})
             : db().scalar(QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE type = 'index' AND name = ?"),
                           {index});
      return v.isValid() && !v.isNull();
    };
    ASSERT_FALSE(made()) << index.toStdString();
    frame::setting::put(frame::setting::datemode, mode);
    ASSERT_EQ(frame::init(frame::LoadType::Workspace), frame::InitStatus::Ready);
    ASSERT_TRUE(made()) << index.toStdString();
    auto dated = OutpSearch::browsePages(db());
    forms::PagedQuery& dq = dated->query;
    dq.keys = dated->orders[1].keys;
    QVariantList b;
    QStringList statements{dq.nextPageQuery(&b)};
    QList<QVariantList> binds{b};
    dq.startAt(dq.keysWhere(QStringLiteral("o.\"tradeno\" = ?"), {QStringLiteral("S0002")}));
    statements << dq.nextPageQuery(&b);
    binds << b;
    statements << dq.pageBeforeQuery(&b);
    binds << b;
    for (int k = 0; k < statements.size(); ++k) {
      const QString plan = test::queryPlan(db(), statements[k], binds[k]);
      const std::string what = QStringLiteral("%1 #%2\n%3").arg(index).arg(k).arg(plan).toStdString();
      EXPECT_TRUE(plan.contains(index)) << what;
      EXPECT_FALSE(plan.contains(pg ? "Sort" : "TEMP B-TREE")) << what;
    }
  }
  frame::setting::put(frame::setting::datemode, '0');
  frame::init(frame::LoadType::Workspace);
  ASSERT_EQ(db::shownDates(), db::ShownDates::Calendar);

  // The name sort reads along the customers' (name, code) index, each customer's documents along
  // (ctmno, tradeno): the next customers joined to their documents, the rest of one customer's,
  // and the codes of no customer, each step a seek of an index.
  q.keys = pages->orders[3].keys;
  q.walk = pages->orders[3].walk;
  ASSERT_TRUE(q.walk);
  const QVariantList sample{1, QStringLiteral("李小華"), QStringLiteral("C2"), QStringLiteral("S0002"), 2};
  for (const auto& [sql, b] : q.walk->statements(q, sample)) {
    const QString plan = test::queryPlan(db(), sql, b);
    const std::string what = QStringLiteral("%1\n%2").arg(sql, plan).toStdString();
    if (sql.contains("outp__strays_ctmno")) {
      // The codes of no customer: their side table in its order, the bills not read.
      test::expectStrayCodesRead(plan, pg, what);
      EXPECT_FALSE(plan.contains(QRegularExpression(" on outp |SCAN o"))) << what;
      continue;
    }
    if (pg) {
      // The codes of no customer: a step through the distinct codes, each looked up.
      if (!sql.startsWith("WITH")) {
        EXPECT_FALSE(plan.contains("Hash")) << what;
      }
      EXPECT_TRUE(plan.contains(QRegularExpression("Index (Only )?Scan( Backward)? using outp_\\w+ on outp o")))
          << what;
      // Only a batch of customers, read along their index, is sorted with its documents.
      if (sql.contains("JOIN")) {
        EXPECT_TRUE(plan.contains(QRegularExpression(
            "Limit[^\\n]*\\n *-> +Index (Only )?Scan( Backward)? using ctm__ctmname_ctmno on ctm x")))
            << what;
      } else {
        EXPECT_FALSE(plan.contains(QRegularExpression("(^|> +)Sort"))) << what;
      }
    } else {
      EXPECT_FALSE(plan.contains("TEMP B-TREE")) << what;
      EXPECT_TRUE(plan.contains(QRegularExpression("SEARCH o USING (COVERING )?INDEX outp_"))) << what;
      if (sql.contains("JOIN")) {  // the customers' index is the outer loop
        EXPECT_TRUE(plan.contains(QRegularExpression("^(SCAN|SEARCH) x USING (COVERING )?INDEX ctm__ctmname_ctmno")))
            << what;
      }
    }
  }
  if (pg) {
    db().exec("RESET enable_sort");
    db().exec("RESET enable_seqscan");
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, OutpSearchTest, ::testing::ValuesIn(sp::test::backends()), sp::test::backendParam);

}  // namespace
}  // namespace sp::sales
