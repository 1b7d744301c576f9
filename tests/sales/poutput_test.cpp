// The print dialogs on the sales document form's workspace: their options by the settings, the
// properties a site's hook sets, the caller's return mark and rights, and a print of the
// document on screen.
#include "sales/prints/poutput.h"
#include "sales/prints/poutput2dialog.h"
#include "sales/prints/poutputdialog.h"

#include <gtest/gtest.h>

#include <QFile>

#include "forms/framework/search/pickers.h"
#include "frame/settings/settings.h"
#include "support/fitcheck.h"
#include "support/programfixture.h"

using namespace sp;
using namespace sp::sales;
using sp::test::ProgramFixture;

namespace {

// The document form as the dialogs see it: outp_v and opitem_v open in its workspace.
class DocumentForm : public forms::FormSet {
 public:
  // The typed null picks the constructor overload that takes a parent widget; a bare nullptr could
  // be ambiguous.
  DocumentForm()
      : FormSet(QStringLiteral("output"), QStringLiteral("客戶銷貨資料管理系統"), static_cast<QWidget*>(nullptr)) {}

 protected:
  // The && stops at the first cursor that does not open, so setup reports success only with both
  // in place. The header is buffered by row, the lines as a whole table.
  bool setup() override {
    return openCursor(QStringLiteral("outp_v"), db::Buffering::Row) &&
           openCursor(QStringLiteral("opitem_v"), db::Buffering::Table);
  }
};

class PoutputTest : public ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(QDate(2024, 5, 20));
    // Layouts come from the source tree, so the tests print with the shipped files.
    frame::globals().xsyspath = QStringLiteral(STOREPOS_SOURCE_DIR "/rpt");
    createTables(
        {"goods", "bitem", "opitem", "obitem", "outp", "outback", "cashin", "ctm", "sales", "sig", "salc", "currency"});
    // The folder must exist before a test writes its hook there, since opening a QFile for writing
    // creates the file but no directories.
    QDir(folder()).mkpath("prg");
    // Position 282 holds the print format and 269 the lines setting. "0" in both is the standard
    // layout with ten lines a page.
    frame::setmark(282, 1, "0");
    frame::setmark(269, 1, "0");
    add("outp", {{"tradeno", "S001"}, {"ctmno", "C1"}, {"amount", QVariant::fromValue(db::Decimal(300))}});
    // Three lines of one piece at 100 make up the 300 of the header.
    for (int i = 1; i <= 3; ++i)
      add("opitem", {{"tradeno", "S001"},
                     {"goodno", QVariant(QStringLiteral("G%1").arg(i))},
                     {"line_no", i},
                     {"pkno", i},
                     {"tradeqty", 1},
                     {"saleprice", 100}});
    // Only G1 has a goods record, and its name is looked for in the printed text.
    add("goods", {{"goodno", "G1"}, {"goodname", "紅茶"}});
  }
  void TearDown() override { stopProgram(); }

  // The caller must keep the form until its dialogs are released, because they work in its
  // workspace, and then release the form itself.
  std::unique_ptr<DocumentForm> openForm() {
    auto f = std::make_unique<DocumentForm>();
    EXPECT_TRUE(f->start());
    return f;
  }
  // A file that cannot be opened reads as an empty string, so a contains() check on it fails
  // instead of passing unnoticed.
  QString readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
};

TEST_P(PoutputTest, OptionsFollowTheSettingsAndTheHook) {
  frame::setnmark("5", 136, 1, "1");
  frame::setmark(319, 1, "2");
  QFile hook(file("prg/Scr_poutput"));
  ASSERT_TRUE(hook.open(QIODevice::WriteOnly));
  // Two of these properties reach the options: xpage_line becomes pageLines 8 and pa4set becomes
  // cellsPerRow 1. The other two must lose: pbackmk against the false passed to the constructor,
  // and pudfrpt against the name the box already holds.
  hook.write("thisform.xpage_line = 8\nthisform.pa4set = 1\nthisform.pbackmk = .T.\nthisform.pudfrpt = \"other\"\n");
  // Closing flushes the text to disk; it has to happen before the dialog starts and reads the
  // hook.
  hook.close();
  auto form = openForm();
  PoutputDialog d("S001", false, form.get());
  ASSERT_TRUE(d.start());
  sp::test::expectFitsSmallScreen(&d, QStringLiteral("poutput"));
  EXPECT_EQ(d.windowTitle(), "銷貨單列印選擇");
  EXPECT_EQ(d.numberField()->box()->text(), "S001");
  EXPECT_FALSE(d.numberField()->box()->isOpen());
  EXPECT_TRUE(d.customerGoodsTick()->isVisibleTo(&d));
  EXPECT_TRUE(d.customerGoodsTick()->isChecked());
  EXPECT_TRUE(d.comboTick()->isVisibleTo(&d));
  EXPECT_TRUE(d.comboTick()->isChecked());
  EXPECT_FALSE(d.customName()->isVisibleTo(&d));
  // The name box appears only once the custom layout is ticked.
  d.customTick()->setChecked(true);
  EXPECT_TRUE(d.customName()->isVisibleTo(&d));
  // The box took its name before the hook ran; the caller's mark wins over the hook's.
  EXPECT_EQ(d.customName()->box()->text(), "udfrpt1");
  const PrintOptions o = d.options();
  EXPECT_EQ(o.pageLines, 8);
  EXPECT_EQ(o.cellsPerRow, 1);
  EXPECT_FALSE(o.backMark);
  EXPECT_TRUE(o.customerGoods);
  EXPECT_TRUE(o.printCombo);
  d.release();

  // Format "1" has no separate layout for customer goods codes, so that tick is hidden and
  // cleared. The "0" at 319 likewise takes the combo tick away, which "2" had shown.
  frame::setmark(282, 1, "1");
  frame::setmark(319, 1, "0");
  PoutputDialog d2("S001", true, form.get());
  ASSERT_TRUE(d2.start());
  EXPECT_FALSE(d2.customerGoodsTick()->isVisibleTo(&d2));
  EXPECT_FALSE(d2.customerGoodsTick()->isChecked());
  EXPECT_FALSE(d2.comboTick()->isVisibleTo(&d2));
  EXPECT_TRUE(d2.options().backMark);
  d2.release();
  form->release();
}

TEST_P(PoutputTest, PrintsTheDocumentOnScreen) {
  frame::setmark(282, 1, " ");  // a new store never set the print format: the standard layout
  auto form = openForm();
  PoutputDialog d("S001", false, form.get());
  ASSERT_TRUE(d.start());
  const QString out = file("s001.txt");
  const report::ReportResult r = d.renderTo(out, report::OutputMode::TextFile);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  const QString text = readText(out);
  EXPECT_TRUE(text.contains("S001"));
  EXPECT_TRUE(text.contains("紅茶"));
  EXPECT_TRUE(text.contains("***以下空白***"));
  // The caller's code goes on with the current work area, so after the print the form must be on
  // its header and not on a cursor used for printing.
  EXPECT_EQ(form->selectedAlias(), "outp_v");

  // A setting that names no layout prints nothing and says so.
  frame::setmark(282, 1, "3");
  // Emptied first, so the comparison sees just the message of this print.
  shown.clear();
  d.output(forms::PrintRun{});
  EXPECT_EQ(shown, QStringList{"報表檔未存在於RPT目錄中!"});
  EXPECT_FALSE(d.lastResult().ok);
  d.release();

  // Format "3", set above, still refuses the first dialog. This one prints all the same, since its
  // layout depends on the lines setting alone.
  frame::setmark(269, 1, "1");
  Poutput2Dialog d2("S001", form.get());
  ASSERT_TRUE(d2.start());
  sp::test::expectFitsSmallScreen(&d2, QStringLiteral("poutput2"));
  ASSERT_TRUE(d2.renderTo(out, report::OutputMode::TextFile).ok);
  EXPECT_TRUE(readText(out).contains("S001"));
  d2.release();
  form->release();
}

TEST_P(PoutputTest, OpenedByNameWithTheCallersRights) {
  // Pickers are found by name, so registration must come before openPicker.
  registerSalesPrints();
  frame::setmark(40, 1, "1");
  auto form = openForm();
  // The sixth character is the 0, the right that the Export button is checked against.
  form->setUserRight("1111101111");
  QString rights;
  // Starts as true, so the test fails if the handler below never runs.
  bool printAllowed = true;
  // Set up before the dialog opens, because openPicker does not return while the modal dialog is
  // up; the handler runs inside it.
  driveModals({on("poutput", [&](QWidget* m) {
    auto* d = static_cast<PoutputDialog*>(m);
    rights = d->userRight();
    printAllowed = d->printPanel()->button(forms::PrintPanel::Export)->isEnabled();  // right 6
    // The click on Exit is put off until the handler is done; it ends the modal loop and lets
    // openPicker return.
    later(d->printPanel()->button(forms::PrintPanel::Exit));
  })});
  forms::PickRequest r;
  r.caller = form.get();
  r.value = QStringLiteral("S001");
  r.extra = {true};
  ASSERT_TRUE(forms::openPicker("poutput", r));
  // No step left means the dialog really appeared and was handled.
  EXPECT_EQ(stepsLeft(), 0u);
  EXPECT_EQ(rights, "1111101111");
  EXPECT_FALSE(printAllowed);
  EXPECT_TRUE(forms::hasPicker("poutput2"));
  form->release();
}

INSTANTIATE_TEST_SUITE_P(Backends, PoutputTest, ::testing::ValuesIn(sp::test::backends()), sp::test::backendParam);

}  // namespace
