// The issuer screen: the save needs a check-digit method and a print format, the TAX code lists,
// the pick window seekcompany and the search dialog; the invoice layouts window scr_poutput3.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "company_fixture.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"
#include "invoice/companyscreen.h"
#include "masters/adjustwindow.h"
#include "masters/browsewindow.h"
#include "masters/codedialog.h"
#include "masters/masterdialogs.h"
#include "support/fitcheck.h"

namespace sp::invoice::test {
namespace {

using forms::RecordBar;

class CompanyScreenTest : public CompanyScreens {
 protected:
  // Pad 2 and entry 6 are the menu position of the issuer screen, the same pair that CompanyMenus
  // expects for "company" at the end of the file.
  CompanyScreen* openCompany() { return open<CompanyScreen>("company", 2, 6); }
  // Picks the entry of a drop-down list as a user does with the keyboard.
  static void choose(QComboBox* combo, int index) {
    // Only arrow keys move the list, so the screen sees the same events as from a user. The loops
    // end only when the list reaches the index, so the index must lie below the entry count: with
    // 5 entries, asking for 5 would press Down for ever.
    combo->setFocus();
    if (combo->currentIndex() < 0) QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() < index) QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > index) QTest::keyClick(combo, Qt::Key_Up);
  }
  // Table and column names are put into the SQL text and must be plain identifiers; the two values
  // are bound. A failed ASSERT leaves only this helper, and the calling test goes on without the
  // row.
  void addTax(const char* table, const char* code, const char* codeValue, const char* name, const char* nameValue) {
    ASSERT_TRUE(
        db_->exec(QStringLiteral("INSERT INTO %1 (\"%2\", \"%3\") VALUES (?, ?)")
                      .arg(db_->qualified("TAX", QLatin1String(table)), QLatin1String(code), QLatin1String(name)),
                  {QString::fromUtf8(codeValue), QString::fromUtf8(nameValue)}))
        << db_->lastError().toStdString();
  }
};

// The TAX rows go in before the screen opens, and A02 before A01 on purpose: A01 as item 0 then
// proves that the list is sorted by code and not by order of entry.
TEST_P(CompanyScreenTest, SaveNeedsMethodAndFormatThenStoresTheirCodes) {
  addTax("taxarea", "areano", "A02", "areaname", "北區");
  addTax("taxarea", "areano", "A01", "areaname", "中區");
  addTax("busitype", "busitypeno", "1", "busitypena", "按期");
  CompanyScreen* s = openCompany();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), QStringLiteral("公司資料建立系統"));
  sp::test::expectFitsSmallScreen(s, QStringLiteral("company"));
  auto* area = s->findChild<CodeCombo*>(QStringLiteral("combo1"));
  ASSERT_TRUE(area);
  EXPECT_EQ(area->count(), 2);
  EXPECT_EQ(area->itemText(0), QStringLiteral("A01 中區")) << "code order";
  EXPECT_EQ(s->printFormat()->count(), 11);
  EXPECT_EQ(s->checkDigit()->count(), 5);
  s->bar()->click(RecordBar::New);
  type(s->codeField()->box(), QStringLiteral("C01"));
  // type() itself sends no Tab, so leaving the box, which runs its check, has to be sent
  // separately.
  QTest::keyClick(s->codeField()->box(), Qt::Key_Tab);
  type(s->findChild<forms::LabeledText*>(QStringLiteral("getkey1"))->box(), QStringLiteral("Acme Trading"));
  // Index 1 in code order is A02, so the name box must show 北區 and the saved row must carry areano
  // A02.
  choose(area, 1);
  EXPECT_EQ(s->findChild<forms::TextBox*>(QStringLiteral("combo1name"))->text(), QStringLiteral("北區"));
  choose(s->findChild<CodeCombo*>(QStringLiteral("combo2")), 0);
  choose(s->checkDigit(), 0);
  shot(s, "company");
  // A check-digit method is chosen but no print format. One of the two is not enough: the save is
  // refused, the screen stays in Add with what was typed, and no row is written.
  s->bar()->click(RecordBar::Save);
  EXPECT_EQ(shown, QStringList{"發票格式 或 檢查碼 沒有選擇，請先選擇"});
  EXPECT_EQ(s->condFlag(), forms::EditState::Add);
  EXPECT_EQ(count("company"), 0);
  // Messages pile up in shown, so it is emptied before each step whose exact list of messages is
  // compared.
  shown.clear();
  // The stored code is the position plus one: index 9 here becomes recpform 10, and index 0 of the
  // check-digit list becomes chkrpno 1, as the count below demands.
  choose(s->printFormat(), 9);  // "三聯140X75"
  EXPECT_EQ(s->printFormat()->currentText(), QStringLiteral("三聯140X75"));
  s->bar()->click(RecordBar::Save);
  EXPECT_EQ(shown, QStringList{"存檔完畢!是否繼續"});
  EXPECT_EQ(count("company",
                  QStringLiteral("\"titleno\" = ? AND \"recpform\" = 10 AND \"chkrpno\" = 1 AND \"areano\" = ? "
                                 "AND \"busitypeno\" = ?"),
                  {QStringLiteral("C01"), QStringLiteral("A02"), QStringLiteral("1")}),
            1);
  // The same code again is refused when the box is left.
  shown.clear();
  // The row C01 now exists, so typing its code in a new record must bring the message on Tab
  // already, long before any save.
  s->bar()->click(RecordBar::New);
  type(s->codeField()->box(), QStringLiteral("C01"));
  QTest::keyClick(s->codeField()->box(), Qt::Key_Tab);
  EXPECT_EQ(shown, QStringList{"此編號已存在檔內"});
  s->bar()->click(RecordBar::Undo);
}

// The picker of every issuer-code field lists the issuers from the typed code on; quit answers NOSHOW.
TEST_P(CompanyScreenTest, SeekCompanyListsFromTheStartKey) {
  // The codes go in as C03, A01, B02, so that neither the first record shown nor the picker's list
  // can be right by order of entry.
  add("company", {{"titleno", "C03"}, {"titlename", "Three"}});
  add("company", {{"titleno", "A01"}, {"titlename", "One"}});
  add("company", {{"titleno", "B02"}, {"titlename", "Two"}});
  CompanyScreen* s = openCompany();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->codeField()->box()->text().trimmed(), QStringLiteral("A01")) << "code order";
  int listed = -1;
  // This must be queued before openPicker, which does not return while its window is up. The zero
  // timer fires inside the window's own event loop, and the captured locals are still alive then
  // because this function is waiting in the call.
  onModal([&](QWidget* w) {
    auto* seek = qobject_cast<forms::SeekWindow*>(w);
    ASSERT_TRUE(seek);
    EXPECT_EQ(seek->windowTitle(), QStringLiteral("公司別選擇視窗"));
    listed = seek->list()->count();
    seek->showGrid()->okButton()->click();
  });
  // From start key B the list holds B02 and C03 and leaves out A01, hence two entries. OK without
  // moving the selection answers the first of them, B02.
  const auto answer = forms::openPicker(QStringLiteral("seekcompany"), {s, QStringLiteral("B"), 5, 20, {}});
  EXPECT_EQ(listed, 2);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->toString().trimmed(), QStringLiteral("B02"));
  // With an empty start key and quit, the caller gets the text NOSHOW rather than an empty answer,
  // so callers have to compare for it.
  onModal([&](QWidget* w) { qobject_cast<forms::SeekWindow*>(w)->showGrid()->quitButton()->click(); });
  EXPECT_EQ(forms::openPicker(QStringLiteral("seekcompany"), {s, QString(), 5, 20, {}})->toString(),
            QStringLiteral("NOSHOW"));
  // Search: an unknown code shows the first issuer; a known one that issuer.
  s->showCode(QStringLiteral("C03"));
  EXPECT_EQ(s->codeField()->box()->text().trimmed(), QStringLiteral("C03"));
  // The screen stands on C03 at this point, so A01 shows that an unknown code moves to the first
  // issuer and does not leave the screen where it was.
  s->showCode(QStringLiteral("ZZZ"));
  EXPECT_EQ(s->codeField()->box()->text().trimmed(), QStringLiteral("A01"));
}

// The search dialog accepts any text: its first ten characters, padded; quit answers NOSHOW.
TEST_P(CompanyScreenTest, SearchDialogHandsBackAnyCode) {
  // A01 is the only issuer, so the ZZ9 typed below is certain to be unknown.
  add("company", {{"titleno", "A01"}, {"titlename", "One"}});
  CompanyScreen* s = openCompany();
  ASSERT_TRUE(s);
  onModal([&](QWidget* w) {
    auto* d = qobject_cast<masters::CodeDialog*>(w);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("公司資料查詢"));
    type(d->codeField()->box(), QStringLiteral("ZZ9"));
    QTest::keyClick(d->codeField()->box(), Qt::Key_Tab);
    d->okButton()->click();
  });
  // Three typed characters and seven blanks make the ten of the code field. The caller gets the
  // blanks too and must trim or compare with padding.
  EXPECT_EQ(forms::openPicker(QStringLiteral("companysfmt"), {s, {}, 5, 20, {}})->toString(),
            QStringLiteral("ZZ9       "));
  EXPECT_TRUE(shown.isEmpty()) << "an unknown code is no error here";
  onModal([&](QWidget* w) { qobject_cast<masters::CodeDialog*>(w)->quitButton()->click(); });
  EXPECT_EQ(forms::openPicker(QStringLiteral("companysfmt"), {s, {}, 5, 20, {}})->toString(), QStringLiteral("NOSHOW"));
}

// The browse window: 15 columns, sorted by name it finds the first name not less than the text;
// a choice moves the screen there, quitting moves it to the first issuer.
TEST_P(CompanyScreenTest, BrowseChoosesOrFallsBackToTheFirst) {
  // Names run against codes: by name the order is Alpha (C03), Beta (B02), Gamma (A01). Finding
  // "B" by name therefore lands on B02, and the first issuer by code, A01, is the last by name.
  add("company", {{"titleno", "C03"}, {"titlename", "Alpha"}});
  add("company", {{"titleno", "A01"}, {"titlename", "Gamma"}});
  add("company", {{"titleno", "B02"}, {"titlename", "Beta"}});
  CompanyScreen* s = openCompany();
  ASSERT_TRUE(s);
  onModal([&](QWidget* w) {
    auto* b = qobject_cast<masters::BrowseWindow*>(w);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->windowTitle(), QStringLiteral("公司資料瀏覽"));
    EXPECT_EQ(b->pickGrid()->grid()->model()->columnCount(), 15);
    EXPECT_EQ(b->sortChooser()->count(), 7);
    shot(b, "lookcompanybrs");
    // The sort has to be set before the search, because findText looks in the column sorted by.
    b->sortBy(1);  // 公司名稱
    b->findText(QStringLiteral("B"));
    b->pickGrid()->okButton()->click();
  });
  s->navigator()->browseButton()->click();
  EXPECT_EQ(s->codeField()->box()->text().trimmed(), QStringLiteral("B02"));
  // The screen stands on B02 from the choice before, so A01 afterwards shows that quitting moves
  // the record and does not keep the old place.
  onModal([&](QWidget* w) { qobject_cast<masters::BrowseWindow*>(w)->pickGrid()->quitButton()->click(); });
  s->navigator()->browseButton()->click();
  EXPECT_EQ(s->codeField()->box()->text().trimmed(), QStringLiteral("A01"));
}

TEST_P(CompanyScreenTest, AdjustWindowSaysTheHookIsMissing) {
  CompanyScreen* s = openCompany();
  ASSERT_TRUE(s);
  onModal([&](QWidget* w) {
    auto* a = qobject_cast<masters::AdjustWindow*>(w);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->windowTitle(), QStringLiteral("調整視窗"));
    shot(a, "scr_company");
    a->okButton()->click();
    a->release();
  });
  forms::openPicker(QStringLiteral("scr_company"), {s, {}, 5, 20, {}});
  // The program folder belongs to this fixture and nothing here creates prg/Scr_company in it, so
  // OK must report the file as absent, with its full path in native separators.
  const QString path = QDir::toNativeSeparators(QDir(folder()).filePath(QStringLiteral("prg/Scr_company")));
  EXPECT_EQ(shown, QStringList{QStringLiteral("欄位名稱調整檔(") + path + QStringLiteral("),不存在")});
}

// Option 8 is the layout of print format 10; every item opens the chosen layout; a missing
// layout opens empty and is created once it parses.
TEST_P(CompanyScreenTest, InvoiceLayoutsWindowOpensTheChosenLayout) {
  // Four modal windows open inside one another's event loops here. Each onModal has to be queued
  // directly before the click that opens its window; queued earlier, it would run on the window
  // already in front.
  QStringList titles;
  QString refusedText;
  onModal([&](QWidget* w) {
    auto* a = qobject_cast<masters::AdjustWindow*>(w);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->windowTitle(), QStringLiteral("調整處理視窗"));
    ASSERT_TRUE(a->layouts());
    EXPECT_EQ(a->layouts()->button(8)->text(), QStringLiteral("3聯140X75"));
    shot(a, "scr_poutput3");
    a->layouts()->setValue(8);
    // The editor: a text the parser refuses is not stored and opens again; then a good one.
    onModal([&](QWidget* e) {
      titles << e->windowTitle();
      auto* edit = e->findChild<QPlainTextEdit*>(QStringLiteral("editor"));
      EXPECT_TRUE(edit->toPlainText().isEmpty());
      edit->setPlainText(QStringLiteral("[nonsense"));
      // Pressing OK on the refused text opens the editor again within that same click, so the
      // handler for the second editor must be waiting before the click. It reads the text first,
      // to prove that the refused input was kept, and then replaces it.
      onModal([&](QWidget* e2) {
        auto* edit2 = e2->findChild<QPlainTextEdit*>(QStringLiteral("editor"));
        refusedText = edit2->toPlainText();
        edit2->setPlainText(QStringLiteral("[report]\ntitle=三聯\n[band detail height=5]\n"));
        e2->findChild<QPushButton*>(QStringLiteral("okbtn"))->click();
      });
      e->findChild<QPushButton*>(QStringLiteral("okbtn"))->click();
    });
    a->okButton()->click();
    EXPECT_TRUE(a->isVisible()) << "stays open";
    // Another item with another layout: the title of the editor depends on layout 1 alone, giving
    // rprecp1.layout where layout 8 gave rprecps.layout.
    a->items()->setValue(3);  // 匯出程式調整(Export)
    a->layouts()->setValue(1);
    onModal([&](QWidget* e) {
      titles << e->windowTitle();
      e->findChild<QPushButton*>(QStringLiteral("quitbtn"))->click();
    });
    a->okButton()->click();
    a->quitButton()->click();
  });
  forms::openPicker(QStringLiteral("scr_poutput3"), {nullptr, {}, 5, 20, {}});
  const QString rpt = QDir::toNativeSeparators(QDir(folder()).filePath(QStringLiteral("rpt/")));
  EXPECT_EQ(titles, (QStringList{rpt + "rprecps.layout", rpt + "rprecp1.layout"}));
  EXPECT_EQ(refusedText, QStringLiteral("[nonsense"));
  QFile f(QDir(folder()).filePath(QStringLiteral("rpt/rprecps.layout")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The file holds exactly the text of the second editor, in UTF-8, so neither the refused text
  // nor any reformatting reached the disk.
  EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("[report]\ntitle=三聯\n[band detail height=5]\n"));
  // The size is asserted first because shown[0] on an empty list would end the program instead of
  // failing the test. Only the first message is pinned.
  ASSERT_GE(shown.size(), 3);
  EXPECT_EQ(shown[0], QStringLiteral("請按確定鈕開始編譯程式!"));
  EXPECT_FALSE(QFile::exists(QDir(folder()).filePath(QStringLiteral("rpt/rprecp1.layout")))) << "left without storing";
}

// Each test above runs once per backend. The backend's name becomes part of the test name, so it
// may hold only characters that GoogleTest allows there.
INSTANTIATE_TEST_SUITE_P(Backends, CompanyScreenTest, ::testing::ValuesIn(sp::test::backends()),
                         [](const auto& info) { return std::string(sp::test::backendName(info.param)); });

}  // namespace
}  // namespace sp::invoice::test

#include "frame/menus/menu.h"

namespace {

// The screens are registered first, since an entry counts as enabled only with its screen known.
// No database is needed, so this is a plain TEST outside the backend suite.
TEST(CompanyMenus, IssuerAndVoidEntriesAreEnabled) {
  sp::invoice::registerInvoiceScreens();
  struct Entry {
    const char *caption, *screen;
    int pad, entry;
  };
  const Entry entries[] = {{"公司營業資料設定", "company", 2, 6}, {"發票作廢處理", "badrecp", 4, 3}};
  // The list is kept in a local because found points into it; looping over a temporary would leave
  // that pointer dangling after the search.
  const auto commands = sp::frame::mainMenuCommands();
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.caption);
    const sp::frame::MenuEntry* found = nullptr;
    for (const sp::frame::MenuEntry& m : commands)
      if (m.caption == QString::fromUtf8(e.caption)) found = &m;
    ASSERT_TRUE(found);
    EXPECT_EQ(found->target, QString::fromUtf8(e.screen));
    EXPECT_EQ(found->pair, (sp::frame::MenuPair{e.pad, e.entry}));
    EXPECT_TRUE(sp::frame::menuEntryEnabled(*found));
  }
}

}  // namespace
