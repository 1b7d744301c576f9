// The import pickers: salcref's one source at a time, the seek windows over quotations, purchase
// receipts, customer orders and delivery persons, and lookinvo over the outside invoice list.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>

#include "forms/framework/controls/keyfield.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"
#include "importfixture.h"
#include "platform/db/values.h"
#include "platform/dbf/dbf.h"
#include "sales/dialogs/document/importpickers.h"
#include "sales/dialogs/document/sourcechooser.h"
#include "sales/documents/imports.h"
#include "support/fitcheck.h"

namespace sp::sales {
namespace {

using test::dec;
using test::u8;

// Each test runs once per database backend. The fixture seeds one small set of linked rows, and
// the tests open pickers against it through form_, which also receives what a pick writes back.
class Pickers : public test::SalesDocFixture {
 protected:
  void SetUp() override {
    SalesDocFixture::SetUp();
    // A fatal failure in the base SetUp only leaves that function, so without this check the
    // seeding would carry on with a fixture that is not ready.
    if (HasFatalFailure()) return;
    registerImportPickers();
    put("ctm", {{"ctmno", "C1"}, {"ctmname", u8("甲公司")}});
    put("quot", {{"quotno", "Q1"}, {"ctmno", "C1"}, {"tamount", "1234.5"}, {"salesno", "S1"}});
    // C404 has no ctm row, so the seek window has to list a quotation whose customer name cannot
    // be found.
    put("quot", {{"quotno", "Q2"}, {"ctmno", "C404"}, {"tamount", "10"}});
    put("quot", {{"quotno", "Q3"}, {"ctmno", "C1"}});
    put("salc", {{"salcno", "S1"}, {"ctmno", "C1"}});
    put("inp", {{"tradeno", "R1"}, {"supno", "P1"}, {"recpno", "AB12345678"}});
    put("sup", {{"supno", "P1"}, {"supname", u8("乙廠商")}});
    put("sender", {{"sender", "D1"}, {"sendername", u8("王小明")}, {"email", "w@x"}});
  }
  static SourceChooser* chooser(QWidget* m) { return qobject_cast<SourceChooser*>(m); }
  // The form is passed as caller, which is how the tests can check properties such as cType after
  // the pick. Queue the modal steps with driveModals before calling this.
  std::optional<QVariant> open(const char* name, const QString& start = {}) {
    forms::PickRequest r;
    r.caller = form_.get();
    r.value = start;
    return forms::openPicker(QLatin1String(name), r);
  }
  // The rows a pick grid lists, column `col` trimmed.
  static QStringList column(QWidget* m, int col) {
    QStringList out;
    auto* g = m->findChild<forms::PickGrid*>();
    // A window without a grid gives an empty list, so the comparison with the expected rows fails
    // instead of following a null pointer.
    if (!g) return out;
    for (int r = 0; r < g->model()->rowCount(); ++r)
      out << db::toText(g->model()->data(g->model()->index(r, col), Qt::DisplayRole)).trimmed();
    return out;
  }
};

TEST_P(Pickers, SourceChooserTakesOneSourceAtATime) {
  driveModals({on("salcref", [](QWidget* m) {
    SourceChooser* d = chooser(m);
    sp::test::expectFitsSmallScreen(m, QStringLiteral("salcref"));
    ASSERT_TRUE(d);
    // Text in one field must lock the other two, and clearing it must unlock them. Only then can
    // the quotation number go into field 2, which in turn locks field 1.
    d->field(1)->box()->setText(QStringLiteral("S1"));
    EXPECT_FALSE(d->field(2)->isEnabled());
    EXPECT_FALSE(d->field(3)->isEnabled());
    d->field(1)->box()->clear();
    EXPECT_TRUE(d->field(2)->isEnabled());
    d->field(2)->box()->setText(QStringLiteral("Q1"));
    EXPECT_FALSE(d->field(1)->isEnabled());
    later(m->findChild<QAbstractButton*>(QStringLiteral("Command1")));
  })});
  const auto answer = open("salcref");
  // The checks inside the step count only if the window really opened; a step left over would mean
  // they never ran.
  EXPECT_EQ(stepsLeft(), 0u);
  ASSERT_TRUE(answer);
  // The answer is padded to ten characters: "Q1" and eight blanks.
  EXPECT_EQ(answer->toString(), QStringLiteral("Q1        "));
  // cType holds the number of the field that was filled, here 2 for the quotation, and 0 when none
  // was.
  EXPECT_EQ(form_->prop(QStringLiteral("cType")).toInt(), 2);
  EXPECT_EQ(form_->prop(QStringLiteral("cSalctemp")).toString(), QStringLiteral("Q1        "));
}

TEST_P(Pickers, SourceChooserRefusesUnknownNumbersAndAnswersNothingWhenBlank) {
  driveModals({on("salcref", [](QWidget* m) {
    chooser(m)->field(3)->box()->setText(QStringLiteral("R404"));
    // confirm is called directly so that the window's visibility can be checked straight
    // afterwards.
    chooser(m)->confirm();  // refused: the window stays
    EXPECT_TRUE(m->isVisible());
    chooser(m)->field(3)->box()->clear();
    later(m->findChild<QAbstractButton*>(QStringLiteral("Command1")));
  })});
  const auto answer = open("salcref");
  ASSERT_TRUE(answer);
  // A blank confirmation still answers: the optional has a value, and that value is an empty
  // string.
  EXPECT_EQ(answer->toString(), QString());
  EXPECT_EQ(form_->prop(QStringLiteral("cType")).toInt(), 0);
  // Exactly one message is expected, from the refused R404; confirming the blank window adds none.
  EXPECT_EQ(shown, QStringList{u8("此資料不在檔內")});
}

TEST_P(Pickers, SeekQuotationsFromTheStartValue) {
  driveModals({on("seekquot", [](QWidget* m) {
    // The start value is a lower bound and not a filter for one number: Q2 leaves out Q1 but keeps
    // Q3.
    EXPECT_EQ(column(m, 0), (QStringList{"Q2", "Q3"}));
    EXPECT_EQ(column(m, 3), (QStringList{"", u8("甲公司")}));  // a customer no longer there: blank
    later(m->findChild<QAbstractButton*>(QStringLiteral("Command1")));
  })});
  auto answer = open("seekquot", QStringLiteral("Q2"));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->toString(), QStringLiteral("Q2        "));

  driveModals({on("seekquot", [](QWidget* m) {
    EXPECT_TRUE(column(m, 0).isEmpty());
    later(m->findChild<QAbstractButton*>(QStringLiteral("Command2")));
  })});
  // Z9 sorts after Q3, so the grid is empty. Leaving by Command2 yields a value marked as no-show,
  // which callers must test before using it as a key.
  answer = open("seekquot", QStringLiteral("Z9"));
  ASSERT_TRUE(answer);
  EXPECT_TRUE(forms::isNoShow(*answer));
}

TEST_P(Pickers, SeekWindowsOfOrdersReceiptsAndDeliveryPersons) {
  struct Case {
    const char* window;
    // The name sits in column 3 where it is looked up from another table, but in column 1 for
    // seeksender, whose own row holds it.
    int nameColumn;
    const char *key, *name;
  } cases[] = {{"seeksalc", 3, "S1        ", "甲公司"},
               {"seekinp", 3, "R1        ", "乙廠商"},
               {"seeksender", 1, "D1        ", "王小明"}};
  for (const Case& c : cases) {
    driveModals({on(c.window, [c](QWidget* m) {
      EXPECT_EQ(column(m, c.nameColumn), QStringList{u8(c.name)}) << c.window;
      later(m->findChild<QAbstractButton*>(QStringLiteral("Command1")));
    })});
    const auto answer = open(c.window);
    EXPECT_EQ(stepsLeft(), 0u) << c.window;
    ASSERT_TRUE(answer) << c.window;
    EXPECT_EQ(answer->toString(), QLatin1String(c.key)) << c.window;
  }
}

TEST_P(Pickers, InvoiceListPicksTheFirstTenCharacters) {
  const QString dir = file(QStringLiteral("invo"));
  QDir().mkpath(dir);
  test::setSetting(frame::setting::invofolder, dir);
  shown.clear();
  // The folder exists but holds no invoice.dbf, so the user gets a message and no list window; no
  // modal step is queued for it.
  EXPECT_FALSE(pickInvoiceNumber(form_.get()));  // no invoice.dbf
  EXPECT_EQ(shown, QStringList{u8("無資料")});

  dbf::Table t;
  t.version = dbf::Version::Dbase3;
  t.fields = {dbf::Field::text(QStringLiteral("INVONO"), 16), dbf::Field::ofType(QStringLiteral("DATADATE"), 'D'),
              dbf::Field::text(QStringLiteral("CTMNO"), 10)};
  // The rows are written in descending order, so the ascending list checked below proves that the
  // picker sorts by number.
  for (const char* no : {"INV0000002", "INV0000001-XYZ"}) {
    dbf::Row r = t.blankRow();
    // The values are positional and must follow the order of t.fields.
    r.values = {QString::fromLatin1(no), QDate(2024, 5, 1), QStringLiteral("C1")};
    t.rows.append(r);
  }
  QString err;
  ASSERT_TRUE(dbf::write(QDir(dir).filePath(QStringLiteral("invoice.dbf")), t, &err)) << err.toStdString();
  driveModals({on("lookinvo", [](QWidget* m) {
    sp::test::expectFitsSmallScreen(m, QStringLiteral("lookinvo"));
    EXPECT_EQ(column(m, 0), (QStringList{"INV0000001-XYZ", "INV0000002"}));
    EXPECT_EQ(column(m, 3), (QStringList{u8("甲公司"), u8("甲公司")}));
    later(m->findChild<QAbstractButton*>(QStringLiteral("Command1")));
  })});
  EXPECT_TRUE(pickInvoiceNumber(form_.get()));
  EXPECT_EQ(stepsLeft(), 0u);
  // The first row, INV0000001-XYZ, has 14 characters; the header field and cInvono both receive
  // only the first ten, INV0000001.
  EXPECT_EQ(h("invono"), QStringLiteral("INV0000001"));
  EXPECT_EQ(form_->prop(QStringLiteral("cInvono")).toString(), QStringLiteral("INV0000001"));
  EXPECT_EQ(form_->selectedAlias(), QStringLiteral("outp_v"));  // the list is gone again

  // Quitting clears cInvono but leaves the number already in the header field.
  driveModals({pressIn("lookinvo", "Command2")});
  EXPECT_FALSE(pickInvoiceNumber(form_.get()));
  EXPECT_EQ(form_->prop(QStringLiteral("cInvono")).toString(), QString());
  EXPECT_EQ(h("invono"), QStringLiteral("INV0000001"));
}

// TEST_P only defines the tests; without this instantiation none of them would run for a backend.
INSTANTIATE_TEST_SUITE_P(Backends, Pickers, ::testing::ValuesIn(test::backends()), test::backendParam);

}  // namespace
}  // namespace sp::sales
