// The small line and document dialogs and the picture viewer: what each writes into the form's
// buffered rows (nothing stored before the form saves), in which states, and the picture shown
// pixel by pixel.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include "calcdialogs_fixture.h"
#include "forms/framework/search/pickers.h"
#include "frame/settings/globals.h"
#include "sales/dialogs/calculators/calcdialogs.h"
#include "sales/dialogs/document/contactsdialog.h"
#include "sales/dialogs/document/lineremarkdialog.h"
#include "sales/dialogs/document/remarkdialog.h"
#include "sales/dialogs/document/shipdatedialog.h"
#include "sales/dialogs/document/smalldialogs.h"
#include "sales/dialogs/goods/bigphoto.h"
#include "sales/dialogs/goods/bigphotodialog.h"
#include "sales/dialogs/goods/photochooser.h"
#include "sales/dialogs/goods/photodisplay.h"
#include "support/fitcheck.h"

namespace sp::sales::test {
namespace {

using forms::EditState;
namespace st = frame::setting;
using SmallDialogs = SalesDialogTest;

// The shortcut "#n" typed as contact is replaced by the n-th other contact of the customer. The
// n-th box shows the field numbered one higher, so "#3" gives attention4, which is 四號, and "#9"
// gives attention10. The first contact, 一號, has no shortcut: the edit box itself opens with the
// contact held by the document, 王先生.
TEST_P(SmallDialogs, ContactShortcutsTakeTheCustomersOtherContacts) {
  add("ctm", {{"ctmno", "C1"},
              {"attention", "一號"},
              {"attention2", "二號"},
              {"attention3", "三號"},
              {"attention4", "四號"},
              {"attention5", "五號"},
              {"attention6", "六號"},
              {"attention7", "七號"},
              {"attention8", "八號"},
              {"attention9", "九號"},
              {"attention10", "十號"}});
  // The number is passed with trailing blanks on purpose: the customer "C1" has to be found all
  // the same.
  ContactsDialog w(form.get(), EditState::Edit, QStringLiteral("C1        "));
  ASSERT_TRUE(w.start());
  w.show();
  sp::test::expectFitsSmallScreen(&w, QStringLiteral("gattention"));
  EXPECT_EQ(w.windowTitle(), U("聯絡人資料"));
  EXPECT_EQ(w.hookName(), "Scr_stdforms");
  EXPECT_EQ(box(&w, "getkey1")->text(), U("王先生"));
  EXPECT_EQ(child<forms::LabeledText>(&w, "other1")->caption(), "1");
  EXPECT_EQ(box(&w, "other1")->text(), U("二號"));
  EXPECT_EQ(box(&w, "other8")->text(), U("九號"));
  EXPECT_EQ(box(&w, "other9")->text(), U("十號"));
  EXPECT_TRUE(box(&w, "other3")->isReadOnly());
  // Just the one digit after "#" counts, so "#3樓" still gives 四號 and the rest is dropped. "#0", a
  // bare "#" and "#A" name no box and stay as typed, like an ordinary name.
  struct Case {
    const char* typed;
    const char* expected;
  } cases[] = {
      {"#3", "四號"}, {"#1", "二號"}, {"#9", "十號"}, {"#3樓", "四號"},
      {"#0", "#0"},   {"#", "#"},     {"#A", "#A"},   {"李小姐", "李小姐"},
  };
  // The cases share one dialog, so each entry replaces the result of the one before. The box and
  // the buffered document must agree after every entry, not just on closing.
  for (const Case& c : cases) {
    type(&w, "getkey1", U(c.typed));
    EXPECT_EQ(box(&w, "getkey1")->text(), U(c.expected)) << c.typed;
    EXPECT_EQ(form->doc()->text("attention"), U(c.expected)) << c.typed;
  }
  press(&w, "closebtn");
  // This reads the stored row, while the check in the loop reads the form's buffer. The two differ
  // here because closing the dialog does not save the form.
  EXPECT_EQ(rows("outp")->text("attention"), U("王先生")) << "nothing stored before the form saves";

  // A customer that is not found gives a blank contact.
  ContactsDialog none(form.get(), EditState::Add, QStringLiteral("ZZ"));
  // An unknown customer does not stop the dialog from opening. Its nine contacts are blank, so
  // "#3" is replaced by an empty text, which also clears the contact in the buffered document.
  ASSERT_TRUE(none.start());
  none.show();
  type(&none, "getkey1", "#3");
  EXPECT_EQ(box(&none, "getkey1")->text(), "");
  EXPECT_EQ(form->doc()->text("attention"), "");

  // Browsing: the field shows and does not take typing.
  ContactsDialog browse(form.get(), EditState::Browse, QStringLiteral("C1"));
  ASSERT_TRUE(browse.start());
  browse.show();
  EXPECT_TRUE(box(&browse, "getkey1")->isReadOnly());
}

TEST_P(SmallDialogs, DetailedRemarkIsCaptionedByTheNumberAndReadOnlyWhileBrowsing) {
  {
    // The document number comes with padding, and the title must show it trimmed: "S001 詳細備註說明"
    // with a single blank between.
    RemarkDialog w(form.get(), EditState::Browse, U("原本備註"), QStringLiteral("S001      "));
    ASSERT_TRUE(w.start());
    w.show();
    EXPECT_EQ(w.windowTitle(), U("S001 詳細備註說明"));
    EXPECT_EQ(w.hookName(), "Scr_editrem");
    EXPECT_TRUE(w.box()->isReadOnly());
    EXPECT_EQ(w.box()->phraseFilter, U("詳細備註"));
    press(&w, "closebtn");
    // Closing while browsing still gives an answer: the text that was passed in, unchanged.
    EXPECT_EQ(w.answer(), U("原本備註"));
  }
  RemarkDialog w(form.get(), EditState::Edit, U("原本備註"), QStringLiteral("S001"));
  ASSERT_TRUE(w.start());
  w.show();
  sp::test::expectFitsSmallScreen(&w, QStringLiteral("editrem"));
  EXPECT_FALSE(w.box()->isReadOnly());
  // The line break has to survive into the answer, since a detailed remark may span several lines.
  w.box()->setPlainText(U("第一行\n第二行"));
  press(&w, "closebtn");
  EXPECT_EQ(w.answer(), U("第一行\n第二行"));
}

TEST_P(SmallDialogs, LineRemarkEditsTheCurrentLineAndShowsTheComboMarkByItsSetting) {
  // Both passes work on the same form. The first writes 先改 with the combo mark hidden; the second
  // opens on that text, replaces it by 改過 and ticks the mark. The checks after the loop therefore
  // see the result of the second pass.
  for (const char comboon : {'0', '1'}) {
    // The setting is stored before the dialog is built, because its value decides whether the
    // check box is hidden.
    st::put(st::comboon, comboon);
    LineRemarkDialog w(form.get(), EditState::Edit);
    ASSERT_TRUE(w.start());
    w.show();
    sp::test::expectFitsSmallScreen(&w, QStringLiteral("opitemrem"));
    EXPECT_EQ(w.windowTitle(), U("銷貨明細備註欄位輸入視窗"));
    EXPECT_EQ(child<forms::LabeledText>(&w, "getkey1")->caption(), U("備　　註"));
    EXPECT_EQ(child<QCheckBox>(&w, "chkbox1")->isHidden(), comboon != '1');
    // Compared with the buffered row and not with a fixed text, as the row already holds 先改 when
    // the second pass opens.
    EXPECT_EQ(box(&w, "getkey1")->text(), form->lines()->text("rem"));
    type(&w, "getkey1", comboon == '1' ? U("改過") : U("先改"));
    type(&w, "getkey2", U("批發"));
    // The mark is clicked just in the pass that shows it, so the "1" found in cobmk afterwards
    // comes from this single click.
    if (comboon == '1') child<QCheckBox>(&w, "chkbox1")->click();
    press(&w, "closebtn");
  }
  EXPECT_EQ(form->lines()->text("rem"), U("改過"));
  EXPECT_EQ(form->lines()->text("okind"), U("批發"));
  EXPECT_EQ(form->lines()->num("cobmk"), d("1"));
  // The stored line keeps its first text although the buffered one was changed twice.
  EXPECT_EQ(rows("opitem")->text("rem"), U("第一行"));

  LineRemarkDialog browse(form.get(), EditState::Browse);
  ASSERT_TRUE(browse.start());
  browse.show();
  EXPECT_TRUE(box(&browse, "getkey1")->isReadOnly());
  // While browsing, the check box is made to let mouse events through instead of being checked
  // here for a disabled state; a click on it then does not toggle the mark.
  EXPECT_TRUE(child<QCheckBox>(&browse, "chkbox1")->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_P(SmallDialogs, ShipDateIsAlwaysOpen) {
  // The dialog takes no edit state of its own, so the form must really be browsing here. Otherwise
  // the check that the box accepts typing would prove nothing.
  ASSERT_EQ(form->condFlag(), EditState::Browse);
  ShipDateDialog w(form.get());
  ASSERT_TRUE(w.start());
  w.show();
  sp::test::expectFitsSmallScreen(&w, QStringLiteral("getshipdate"));
  EXPECT_EQ(w.windowTitle(), U("預交期輸入視窗"));
  EXPECT_EQ(child<forms::LabeledText>(&w, "getkey1")->caption(), U("預交期"));
  QLineEdit* b = box(&w, "getkey1");
  EXPECT_FALSE(b->isReadOnly());
  // The date is set as a value through the box's real type, which spares the test from depending
  // on a typed date format.
  static_cast<forms::TextBox*>(b)->setValue(QDate(2024, 6, 3));
  press(&w, "okbtn");
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(form->lines()->date("shipdate"), QDate(2024, 6, 3));
  // An empty QDate is an invalid one: the stored line has no shipping date yet, while the buffered
  // line already has it.
  EXPECT_EQ(rows("opitem")->date("shipdate"), QDate());
}

// ---- pictures

// A 3 x 2 picture of six colours: R G B over Y C M.
QImage sixColours() {
  // Width and height differ and no colour repeats, so each of the eight turned or mirrored forms
  // gives a different string of letters.
  QImage p(3, 2, QImage::Format_ARGB32);
  const QRgb c[2][3] = {{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)},
                        {qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(255, 0, 255)}};
  // The table is indexed by row first, whereas setPixel takes the column first.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) p.setPixel(x, y, c[y][x]);
  return p;
}

char letterOf(QRgb px) {
  // The alpha byte is masked off, so the comparison depends on the colour alone. The match is
  // exact: a channel that is off by one gives '?'.
  const QRgb c = px & 0xffffff;
  switch (c) {
    case 0xff0000: return 'R';
    case 0x00ff00: return 'G';
    case 0x0000ff: return 'B';
    case 0xffff00: return 'Y';
    case 0x00ffff: return 'C';
    case 0xff00ff: return 'M';
    case 0xffffff: return 'W';
    default: return '?';
  }
}

// Rows of letters joined by "/".
QString letters(const QImage& img) {
  QString s;
  for (int y = 0; y < img.height(); ++y) {
    // The separator goes before each row but the first, so a 3 x 2 picture reads "RGB/YCM" without
    // a trailing slash.
    if (y) s += QLatin1Char('/');
    for (int x = 0; x < img.width(); ++x) s += QLatin1Char(letterOf(img.pixel(x, y)));
  }
  return s;
}

// The letter of a scaled pixel, each channel within a margin of the pure colours.
char nearLetter(QRgb px) {
  // Below 40 counts as 0 and above 215 as 255; anything between gives -1 and so '?'. A pixel of
  // 250, 10, 3 is read as 'R', while 128, 0, 0 is not read as any colour.
  auto near = [](int v) { return v < 40 ? 0 : (v > 215 ? 255 : -1); };
  const int r = near(qRed(px)), g = near(qGreen(px)), b = near(qBlue(px));
  if (r < 0 || g < 0 || b < 0) return '?';
  return letterOf(qRgb(r, g, b));
}

TEST(PhotoDisplayTest, RotateAndFlipCodesPixelByPixel) {
  // Codes 0 to 3 turn the picture clockwise by 0, 90, 180 and 270 degrees. Codes 4 to 7 are the
  // same four results mirrored left to right: code 1 is "YR/CG/MB" and code 5 "RY/GC/BM".
  const char* expected[8] = {"RGB/YCM", "YR/CG/MB", "MCY/BGR", "BM/GC/RY",
                             "BGR/MCY", "RY/GC/BM", "YCM/RGB", "MB/CG/YR"};
  for (int code = 0; code <= 7; ++code)
    EXPECT_EQ(letters(PhotoDisplay::rotateFlip(sixColours(), code)), QLatin1String(expected[code])) << code;
  // A code outside 0 to 7 leaves the picture as it is, on either side of the range.
  EXPECT_EQ(letters(PhotoDisplay::rotateFlip(sixColours(), 8)), "RGB/YCM");
  EXPECT_EQ(letters(PhotoDisplay::rotateFlip(sixColours(), -1)), "RGB/YCM");
}

TEST(PhotoDisplayTest, FitsInTheFrame) {
  const QColor white(Qt::white);
  // "實際": own size from the top left, cut at the frame; the rest is background.
  EXPECT_EQ(letters(PhotoDisplay::render(sixColours(), {2, 2}, PhotoDisplay::Actual, 0, white)), "RG/YC");
  EXPECT_EQ(letters(PhotoDisplay::render(sixColours(), {4, 3}, PhotoDisplay::Actual, 0, white)), "RGBW/YCMW/WWWW");
  // The turn comes before the placing: the upside-down picture starts at the top left, and the
  // free row stays at the bottom.
  EXPECT_EQ(letters(PhotoDisplay::render(sixColours(), {3, 3}, PhotoDisplay::Actual, 2, white)), "MCY/BGR/WWW");

  // "填滿": stretched over the frame, each source pixel a 20 x 30 block.
  const QImage fill = PhotoDisplay::render(sixColours(), {60, 60}, PhotoDisplay::Fill, 0, white);
  QString blocks;
  // The samples are taken at the block centres, away from the borders where scaling may blend two
  // colours.
  for (int y : {15, 45})
    for (int x : {10, 30, 50}) blocks += QLatin1Char(nearLetter(fill.pixel(x, y)));
  EXPECT_EQ(blocks, "RGBYCM");

  // "裁切": proportions kept, centred: 3 x 2 in 60 x 60 is 60 x 40 from row 10.
  const QImage keep = PhotoDisplay::render(sixColours(), {60, 60}, PhotoDisplay::Keep, 0, white);
  // Rows 4 and 55 lie in the margins of 10 rows above and below the picture. Background is not
  // scaled, so the exact comparison can be used.
  EXPECT_EQ(letterOf(keep.pixel(30, 4)), 'W');
  EXPECT_EQ(letterOf(keep.pixel(30, 55)), 'W');
  // The scale is 20, the smaller of 60/3 and 60/2. Column 10, row 20 thus falls in the first
  // block, and column 50, row 40 in the last one.
  EXPECT_EQ(nearLetter(keep.pixel(10, 20)), 'R');
  EXPECT_EQ(nearLetter(keep.pixel(50, 40)), 'M');
  // Turned by 90 degrees it is 2 x 3: 40 x 60 from column 10.
  const QImage turned = PhotoDisplay::render(sixColours(), {60, 60}, PhotoDisplay::Keep, 1, white);
  // The size is fitted after the turn, so the margins are now at the sides. Source rows are
  // "YR/CG/MB": the sample near the top left is 'Y' and the one near the bottom right is 'B'.
  EXPECT_EQ(letterOf(turned.pixel(4, 30)), 'W');
  EXPECT_EQ(nearLetter(turned.pixel(20, 10)), 'Y');
  EXPECT_EQ(nearLetter(turned.pixel(40, 50)), 'B');
  // No picture: the background alone.
  EXPECT_EQ(letters(PhotoDisplay::render(QImage(), {2, 1}, PhotoDisplay::Keep, 0, white)), "WW");
}

TEST_P(SmallDialogs, BigPhotoShowsTheModeAndCodeChosenInEveryState) {
  const QString path = file(QStringLiteral("six.png"));
  // PNG keeps pixels without loss, so what the dialog loads can be compared exactly with the
  // picture in memory.
  ASSERT_TRUE(sixColours().save(path));
  BigPhotoDialog w(form.get(), QString(), path, EditState::Browse);
  ASSERT_TRUE(w.start());
  w.show();
  sp::test::expectFitsSmallScreen(&w, QStringLiteral("bigphoto"));
  EXPECT_EQ(w.windowTitle(), U("圖片放大檢視視窗"));
  EXPECT_EQ(w.hookName(), "Scr_bigphoto");
  EXPECT_EQ(w.imageField()->nameField()->caption(), U("照片檔名"));
  EXPECT_EQ(w.imageField()->nameField()->box()->text(), path);
  EXPECT_TRUE(w.imageField()->nameField()->box()->isReadOnly());
  EXPECT_FALSE(w.imageField()->fileButton()->isEnabled()) << "the file button acts only while adding or editing";
  // Opens in mode 2 without rotation.
  EXPECT_TRUE(child<QRadioButton>(&w, "Option2")->isChecked());
  EXPECT_EQ(w.rotation()->value(), 0);
  // The area around the picture is filled with the dialog's window colour, so the expected image
  // must be rendered with the same colour for the comparison to hold.
  const QColor bg = w.palette().color(QPalette::Window);
  EXPECT_EQ(w.shown(), PhotoDisplay::render(sixColours(), BigPhotoDialog::frameSize(), 2, 0, bg));
  // The spinner is bounded to 0 and 7, typed or spun.
  w.rotation()->setValue(9);
  EXPECT_EQ(w.rotation()->value(), 7);
  w.rotation()->setValue(-2);
  EXPECT_EQ(w.rotation()->value(), 0);
  // Upside down: code 2; both work while browsing.
  w.rotation()->setValue(2);
  EXPECT_EQ(w.shown(), PhotoDisplay::render(sixColours(), BigPhotoDialog::frameSize(), 2, 2, bg));
  child<QRadioButton>(&w, "Option1")->click();
  EXPECT_EQ(w.fit(), 1);
  // In mode 1 the pixels are unscaled, so single ones can be checked. Code 2 is still set and
  // gives "MCY/BGR": 'M' at the top left and 'R' at column 2, row 1.
  EXPECT_EQ(letterOf(w.shown().pixel(0, 0)), 'M');
  EXPECT_EQ(letterOf(w.shown().pixel(2, 1)), 'R');
  w.rotation()->setValue(4);  // mirrored
  EXPECT_EQ(letterOf(w.shown().pixel(0, 0)), 'B');
  EXPECT_EQ(w.photo()->size(), BigPhotoDialog::frameSize());
  press(&w, "closebtn");
  EXPECT_FALSE(w.isVisible());

  // "實際" with a picture larger than the frame cuts it at the frame.
  QImage big(800, 600, QImage::Format_ARGB32);
  big.fill(Qt::red);
  // The colour changes between rows 399 and 400. Finding that border at the same rows in the shown
  // image proves that the picture was cut and not scaled down.
  for (int y = 400; y < 600; ++y)
    for (int x = 0; x < 800; ++x) big.setPixel(x, y, qRgb(0, 0, 255));
  const QString bigPath = file(QStringLiteral("big.png"));
  ASSERT_TRUE(big.save(bigPath));
  BigPhotoDialog b(form.get(), QString(), bigPath, EditState::Browse);
  ASSERT_TRUE(b.start());
  b.show();
  child<QRadioButton>(&b, "Option1")->click();
  EXPECT_EQ(b.shown().size(), BigPhotoDialog::frameSize());
  EXPECT_EQ(letterOf(b.shown().pixel(559, 399)), 'R');
  EXPECT_EQ(letterOf(b.shown().pixel(559, 400)), 'B');
}

TEST_P(SmallDialogs, BigPhotoWritesThePathIntoItsFieldOnlyWhileEditing) {
  const QString path = file(QStringLiteral("six.png"));
  ASSERT_TRUE(sixColours().save(path));
  {
    // The second argument names the buffered table and field that receive the path. Opening and
    // closing while browsing must leave that field alone.
    BigPhotoDialog w(form.get(), QStringLiteral("opitem_v.rem"), path, EditState::Browse);
    ASSERT_TRUE(w.start());
    w.show();
    press(&w, "closebtn");
  }
  EXPECT_EQ(form->lines()->text("rem"), U("第一行"));
  BigPhotoDialog w(form.get(), QStringLiteral("opitem_v.rem"), QStringLiteral("x.png"), EditState::Edit);
  ASSERT_TRUE(w.start());
  w.show();
  EXPECT_TRUE(w.imageField()->fileButton()->isEnabled());
  // No button has been pressed yet: while editing, the path passed in is already written to the
  // field once the dialog is open.
  EXPECT_EQ(form->lines()->text("rem"), "x.png");
}

TEST_P(SmallDialogs, PhotoChooserAnswersAPathOrNoShow) {
  {
    PhotoChooser w(form.get(), QStringLiteral("  pic/a.jpg "));
    ASSERT_TRUE(w.start());
    w.show();
    sp::test::expectFitsSmallScreen(&w, QStringLiteral("showphoto"));
    EXPECT_EQ(w.nameField()->caption(), U("照片檔名"));
    type(&w, "getkey1", "pic/b.jpg");
    press(&w, "okbtn");
    EXPECT_EQ(w.keyValue().toString(), "pic/b.jpg");
  }
  PhotoChooser w(form.get(), QStringLiteral("pic/a.jpg"));
  ASSERT_TRUE(w.start());
  w.show();
  press(&w, "cancelbtn");
  // Cancelling answers the word "NOSHOW" and not the path passed in, so a caller has to test for
  // it before using the answer as a file name.
  EXPECT_EQ(w.keyValue().toString(), "NOSHOW");
}

TEST(SmallDialogArguments, EditStateAsNumberOrDigit) {
  // The numbers 1, 2 and 3 stand for adding, browsing and editing. Where a value should be
  // understood, the fallback given differs from the expected state, so falling back by mistake
  // would fail the check.
  EXPECT_EQ(editStateArgument(QVariant(1), EditState::Browse), EditState::Add);
  EXPECT_EQ(editStateArgument(QVariant(3), EditState::Browse), EditState::Edit);
  EXPECT_EQ(editStateArgument(QVariant(QStringLiteral("3")), EditState::Browse), EditState::Edit);
  EXPECT_EQ(editStateArgument(QVariant(2), EditState::Edit), EditState::Browse);
  // Text that is no digit and an empty QVariant both give the fallback passed as second argument.
  EXPECT_EQ(editStateArgument(QVariant(QStringLiteral("x")), EditState::Edit), EditState::Edit);
  EXPECT_EQ(editStateArgument(QVariant(), EditState::Add), EditState::Add);
}

TEST_P(SmallDialogs, OpenedByNameWithTheFormsArguments) {
  // The dialogs are opened by name below, so they must be registered first.
  registerCalcDialogs();
  const QString path = file(QStringLiteral("six.png"));
  ASSERT_TRUE(sixColours().save(path));
  QString title, photoPath;
  // Starts as true so that the later check for false also proves that the contact step ran.
  bool contactOpen = true;
  // The steps are set up before any dialog opens, because openPicker gives its answer after the
  // dialog has closed. Each step therefore notes what it needs and closes its own dialog.
  driveModals({on("editrem",
                  [&](QWidget* m) {
                    title = m->windowTitle();
                    m->findChild<forms::RemarkBox*>(QStringLiteral("edit1"))->setPlainText(U("新的"));
                    later(m->findChild<QAbstractButton*>(QStringLiteral("closebtn")));
                  }),
               on("gattention",
                  [&](QWidget* m) {
                    contactOpen = !sp::test::fieldBox(m->findChild<QWidget*>(QStringLiteral("getkey1")))->isReadOnly();
                    later(m->findChild<QAbstractButton*>(QStringLiteral("closebtn")));
                  }),
               on("bigphoto", [&](QWidget* m) {
                 photoPath = static_cast<BigPhotoDialog*>(m)->imageField()->nameField()->box()->text();
                 later(m->findChild<QAbstractButton*>(QStringLiteral("closebtn")));
               })});
  // The remark takes its edit state as second argument, and its text and document number from the
  // inner list.
  const auto rem = forms::openPicker(
      QStringLiteral("editrem"), {form.get(), int(EditState::Edit), 5, 20, {U("原本備註"), QStringLiteral("S001")}});
  ASSERT_TRUE(rem);
  EXPECT_EQ(rem->toString(), U("新的"));
  EXPECT_EQ(title, U("S001 詳細備註說明"));
  ASSERT_TRUE(forms::openPicker(QStringLiteral("gattention"),
                                {form.get(), int(EditState::Browse), 5, 20, {QStringLiteral("C1")}}));
  EXPECT_FALSE(contactOpen);
  // Here the second argument is the target field, left empty, and the edit state follows the path
  // in the inner list, unlike the two dialogs above.
  ASSERT_TRUE(
      forms::openPicker(QStringLiteral("bigphoto"), {form.get(), QString(), 5, 20, {path, int(EditState::Browse)}}));
  EXPECT_EQ(photoPath, path);
  // No step may be left over, otherwise one of the three dialogs never appeared.
  EXPECT_EQ(stepsLeft(), 0u);
}

// Each TEST_P above runs once per backend; the plain TEST cases need no database and run once.
INSTANTIATE_TEST_SUITE_P(Backends, SmallDialogs, ::testing::ValuesIn(sp::test::backends()), sp::test::backendParam);

}  // namespace
}  // namespace sp::sales::test
