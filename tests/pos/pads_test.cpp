// The flavour pad, the taste and package price pad and the taste panel: their rules over the
// cases a cashier meets, and the windows driven on the ordering screen.
#include "pos_fixture.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <functional>
#include <tuple>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/search/pickers.h"
#include "platform/text/big5.h"
#include "pos/parts/padspart.h"
#include "pos/widgets/flavourpad.h"
#include "pos/widgets/packagepad.h"
#include "pos/widgets/tastelabel.h"
#include "pos/widgets/tastepanel.h"
#include "pos/widgets/tastepanelwidget.h"
#include "support/fitcheck.h"

namespace sp::pos::test {

namespace {

// Parses the price from text, so a surcharge such as 5.5 reaches the pads as that exact decimal
// and not through a double.
Decimal d(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }
// Character 13 stands between an option's name and its price in the captions and in rem2, so the
// expected strings are built with it.
const QString CR = QString(QChar(13));

// Runs fn on the next modal window other than `not_` once it is up.
void onModal(std::function<void(QWidget*)> fn, QWidget* not_ = nullptr, int tries = 200) {
  // Call this before the code that opens the window: a modal window holds its caller until it
  // closes, and the timer then fires inside the window's own event loop. Each try waits 10 ms, so
  // with 200 tries a window that never comes up is given up after about two seconds.
  QTimer::singleShot(10, [fn, not_, tries] {
    QWidget* w = QApplication::activeModalWidget();
    // A window equal to not_ counts as not there yet. That lets a callback running on one modal
    // window wait for the next one opened on top of it.
    if ((!w || w == not_) && tries > 0) {
      onModal(fn, not_, tries - 1);
      return;
    }
    // The assertion leaves just this lambda: the failure is recorded, fn is not run, and the test
    // body carries on.
    ASSERT_TRUE(w && w != not_) << "no modal window";
    fn(w);
  });
}

// Goes by object name, because captions change with the hooks. A missing button fails the test and
// returns from this helper alone. QAbstractButton::click() does nothing on a disabled button, so a
// disabled one shows up later as a missing effect.
void click(QWidget* root, const QString& objectName) {
  auto* b = root->findChild<QAbstractButton*>(objectName);
  ASSERT_TRUE(b) << objectName.toStdString();
  b->click();
}

// Touches number these from 1, so touch 2 is the +10 option. Option 3 is blank on purpose: it lets
// the cases see what a key without name or price does to the texts.
QList<FlavourOption> flavours() {
  // 1 少冰 (no surcharge), 2 珍珠 (+10), 3 blank, 4 加大 (+5.5).
  return {{QStringLiteral("少冰"), {}},
          {QStringLiteral("珍珠"), d("10")},
          {QString(), {}},
          {QStringLiteral("加大"), d("5.5")}};
}

}  // namespace

// Each case builds a new pad on a unit price of 50 with two decimals, replays its touches and
// compares what confirm() returns. The old flavour text handed in must not come back: with nothing
// touched, rem is blank.
TEST(FlavourPadRules, TouchesMakeTextNoteAndPrice) {
  struct Case {
    const char* what;
    QList<int> touches;
    bool reset;
    QString rem, rem2;
    const char* price;
  };
  // Every touch appends, even a repeated one: {2, 2} gives 50 + 10 + 10 = 70 and names the option
  // twice in both texts. Unpriced options go into rem but not rem2. A blank option leaves a lone
  // "/" in rem and nothing in rem2.
  const QList<Case> cases = {
      {"nothing touched: blank text, the price handed in", {}, false, "", "", "50"},
      {"unpriced then priced", {1, 2}, false, "少冰/珍珠", "珍珠" + CR + "10.00", "60"},
      {"a touch again counts again", {2, 2}, false, "珍珠/珍珠", "珍珠" + CR + "10.00/珍珠" + CR + "10.00", "70"},
      {"a single blank option", {3}, false, "/", "", "50"},
      {"decimals of the surcharge", {4}, false, "加大", "加大" + CR + "5.50", "55.5"},
      {"reset keeps the unit price", {1, 2}, true, "", "", "50"},
  };
  for (const Case& c : cases) {
    FlavourPad pad(flavours(), d("50"), QStringLiteral("舊口味"), 2);
    // A blank option still counts as a valid touch; false is for a number outside the options,
    // such as 27 below.
    for (int n : c.touches) EXPECT_TRUE(pad.touch(n));
    if (c.reset) {
      // Reset comes after the touches and before confirm(), so it has to wipe the texts and the
      // surcharge while the 50 handed in stays as the unit price.
      pad.reset();
      EXPECT_TRUE(pad.surcharge().isZero()) << c.what;
      EXPECT_EQ(pad.unitPrice(), d("50")) << c.what;
    }
    const FlavourPad::Result r = pad.confirm();
    EXPECT_TRUE(r.confirmed) << c.what;
    EXPECT_EQ(r.rem, c.rem) << c.what;
    EXPECT_EQ(r.rem2, c.rem2) << c.what;
    EXPECT_EQ(r.price, d(c.price)) << c.what;
  }
  FlavourPad pad(flavours(), d("50"), {}, 2);
  EXPECT_FALSE(pad.touch(27));
  // A priced option shows its price under the name with the pad's two decimals; an unpriced one
  // shows the bare name.
  EXPECT_EQ(pad.caption(2), "珍珠" + CR + "10.00");
  EXPECT_EQ(pad.caption(1), QStringLiteral("少冰"));
}

TEST(PackagePadRules, PackagesFlavoursAndThePrice) {
  // The list has kPackageKeys slots and four are filled below, so slot 5 is an empty key for the
  // cases to touch.
  QList<PackageSlot> packs(kPackageKeys);
  packs[0] = {QStringLiteral("大杯"), QString(), d("80"), {}};
  packs[1] = {QStringLiteral("禮盒"), QStringLiteral("G2"), d("120"), {}};
  packs[2] = {QStringLiteral("紙盒"), QStringLiteral("G3"), d("30"), {}};
  // Neither name nor code, but a price: a touch on it has to change the price and leave texts and
  // goods alone.
  packs[3] = {QString(), QString(), d("7"), {}};
  struct Case {
    const char* what;
    QList<int> touches;  // flavour n, or package -n
    bool reset;
    QString rem, rem2, goodno;
    const char* price;
  };
  // The first package replaces the line's own price, and further packages and surcharges add to
  // it: {-2, 2} is 120 + 10 = 130 and {-2, -3} is 120 + 30 = 150. Without a package the surcharges
  // go on the line's 50, so {2, 1} gives 60. After a reset the price is 50 again though the code
  // stays G2.
  const QList<Case> cases = {
      {"nothing chosen keeps the line", {}, false, "", "", "G1", "50"},
      {"surcharges alone go on the line's price", {2, 1}, false, "珍珠/少冰", "珍珠" + CR + "10", "G1", "60"},
      {"a package without code names itself", {-1, 1}, false, "大杯/少冰", "", "G1", "80"},
      {"a package with a code switches the goods", {-2, 2}, false, "珍珠", "珍珠" + CR + "10", "G2", "130"},
      {"the last coded package gives the code, all prices add", {-2, -3}, false, "", "", "G3", "150"},
      {"neither code nor name: only the price", {-4}, false, "", "", "G1", "7"},
      {"an empty slot does nothing", {-5, 2}, false, "珍珠", "珍珠" + CR + "10", "G1", "60"},
      {"reset keeps a package's code", {-2, 2}, true, "", "", "G2", "50"},
  };
  for (const Case& c : cases) {
    // The last argument is the number of decimals: with 0 a surcharge reads "10" here, where the
    // flavour pad above with 2 writes "10.00".
    PackagePad pad(flavours(), packs, {QStringLiteral("舊"), QStringLiteral("舊註"), QStringLiteral("G1"), d("50")}, 0);
    // The sign picks the kind of key and is then dropped, so -3 becomes touchPackage(3). What the
    // touch returns is not checked here; the result of confirm() is.
    for (int t : c.touches) (void)(t > 0 ? pad.touchFlavour(t) : pad.touchPackage(-t));
    if (c.reset) pad.reset();
    const PackagePad::Result r = pad.confirm();
    EXPECT_TRUE(r.confirmed) << c.what;
    EXPECT_EQ(r.rem, c.rem) << c.what;
    EXPECT_EQ(r.rem2, c.rem2) << c.what;
    EXPECT_EQ(r.goodno, c.goodno) << c.what;
    EXPECT_EQ(r.price, d(c.price)) << c.what;
  }
  // Cancel hands back the line as it was, whatever was touched.
  PackagePad pad(flavours(), packs, {QStringLiteral("舊"), QStringLiteral("舊註"), QStringLiteral("G1"), d("50")}, 0);
  // Package 2 and flavour 2 would give goods G2, price 130 and new texts if confirmed, so each
  // field checked below would differ if cancel() let a touch through.
  pad.touchPackage(2);
  pad.touchFlavour(2);
  const PackagePad::Result c = pad.cancel();
  EXPECT_FALSE(c.confirmed);
  EXPECT_EQ(c.rem, QStringLiteral("舊"));
  EXPECT_EQ(c.rem2, QStringLiteral("舊註"));
  EXPECT_EQ(c.goodno, QStringLiteral("G1"));
  EXPECT_EQ(c.price, d("50"));
}

TEST(PadRules, TextsAreCutToTheirFieldsByBig5Bytes) {
  // 30 touches of 珍珠 give 150 bytes of text: rem keeps 40 bytes, rem2 100, the price every one.
  PackagePad pad(flavours(), QList<PackageSlot>(kPackageKeys), {{}, {}, QStringLiteral("G1"), d("50")}, 0);
  FlavourPad fpad(flavours(), d("50"), {}, 0);
  // Both pads get the same touches, which lets one set of expectations serve for the two of them.
  for (int i = 0; i < 30; ++i) {
    pad.touchFlavour(2);
    fpad.touch(2);
  }
  // confirm() is called three times on each pad, so this also relies on it giving the same answer
  // when asked again.
  for (const auto& [rem, rem2, price] : {std::tuple{pad.confirm().rem, pad.confirm().rem2, pad.confirm().price},
                                         std::tuple{fpad.confirm().rem, fpad.confirm().rem2, fpad.confirm().price}}) {
    EXPECT_EQ(rem, QStringLiteral("珍珠/").repeated(8));  // 40 bytes
    // One entry of rem2 is 珍珠, character 13, "10" and "/", 8 bytes in Big5. Twelve entries take 96
    // bytes and the next 珍珠 fills the last 4, so the cut falls exactly at 100.
    EXPECT_EQ(text::big5Width(rem2), 100);
    // The cut of the texts must not touch the money: 50 + 30 x 10 = 350.
    EXPECT_EQ(price, d("350"));
  }
}

// Unlike the pads, the panel collects nothing between touches: touch() takes a line and returns
// the changed one, so a single const panel serves all the cases.
TEST(TastePanelRules, OptionsOnALine) {
  const QList<TasteOption> opts = {{QStringLiteral("去冰"), {}},
                                   {QStringLiteral("珍珠"), d("10")},
                                   {QString(), {}},
                                   {QString(), d("5")},
                                   {QStringLiteral("折價"), d("-3")}};
  const TastePanel panel(opts, 2);
  EXPECT_EQ(panel.caption(2), "珍珠" + CR + "10.00");
  struct Case {
    const char* what;
    TastePanel::Line line;
    int option;
    QString rem, rem2;
    const char* price;
  };
  // A name goes into rem with a closing "/", and name and price go together into rem2. From "去冰/"
  // at 50, option 2 gives "去冰/珍珠/", "珍珠10.00/" and 60. An option with a price but no name leaves
  // rem alone and still writes "5.00/" to rem2. In the last case 20 two-byte characters already
  // fill the remark's 40 bytes, so the name is left out while rem2 and the price move on.
  const QList<Case> cases = {
      {"unpriced: only the remark", {{}, {}, d("50")}, 1, "去冰/", "", "50"},
      {"priced: name straight into the price",
       {QStringLiteral("去冰/"), {}, d("50")},
       2,
       "去冰/珍珠/",
       "珍珠10.00/",
       "60"},
      {"blank and 0: nothing", {QStringLiteral("A/"), QStringLiteral("B/"), d("50")}, 3, "A/", "B/", "50"},
      {"no name but a price", {QStringLiteral("A/"), {}, d("50")}, 4, "A/", "5.00/", "55"},
      {"a negative price may go below zero", {{}, {}, d("2")}, 5, "折價/", "折價-3.00/", "-1"},
      {"a composite remark runs on", {QStringLiteral("特大"), {}, d("0")}, 2, "特大珍珠/", "珍珠10.00/", "10"},
      {"a full remark stays, the price still rises",
       {QString(20, QChar(0x7D05)), {}, d("50")},
       2,
       QString(20, QChar(0x7D05)),
       "珍珠10.00/",
       "60"},
  };
  for (const Case& c : cases) {
    const TastePanel::Line out = panel.touch(c.line, c.option);
    EXPECT_EQ(out.rem, c.rem) << c.what;
    EXPECT_EQ(out.rem2, c.rem2) << c.what;
    EXPECT_EQ(out.price, d(c.price)) << c.what;
  }
}

// ---- on the screen

class PadsTest : public PosFixture {
 protected:
  // A line of goods on the bill, current.
  void addLine(OrderingScreen* s, const QString& code, const char* price, const char* qty = "1") {
    // The cursor is the bill's own, so the values set below land in the line just appended, which
    // has to be the current one.
    OrderBill& b = s->bill();
    const int row = b.appendLine();
    db::Cursor& l = b.lines();
    l.setValue(QStringLiteral("goodno"), code);
    // Rows count from 0 and line_no from 1.
    l.setValue(QStringLiteral("line_no"), Decimal(row + 1));
    l.setValue(QStringLiteral("tradeqty"), d(qty));
    l.setValue(QStringLiteral("saleprice"), d(price));
    // Comes after the fields are set, since the bill has to work on the finished line; the
    // screen's totals follow last, because they sum the lines.
    b.lineEdited(row);
    s->billtotals();
  }
  // Stores a hook text as UTF-8 in the prg folder under the exact name given, so a test can choose
  // the case of the name. WriteOnly replaces an earlier text, and the file is closed when f goes
  // out of scope, before the screen reads it.
  void writeHook(const QString& name, const QString& text) {
    QDir(folder()).mkpath(QStringLiteral("prg"));
    QFile f(QDir(folder()).filePath(QStringLiteral("prg/") + name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
  }
  // Reads from the current line, so a test with several lines has to set the row first.
  QString line(OrderingScreen* s, const char* field) { return s->bill().lines().text(QLatin1String(field)); }
};

TEST_P(PadsTest, PackagePadOnTheCurrentLineFromTheLowerCaseHook) {
  // With no decimals the surcharge reads "10" and the package price of 120.4 reads "120".
  frame::setting::put(frame::setting::pricedec, 0);
  add("goods", {{"goodno", QStringLiteral("G1")}, {"goodname", QStringLiteral("奶茶")}});
  add("goods", {{"goodno", QStringLiteral("G2")}, {"goodname", QStringLiteral("奶茶禮盒裝特價組合")}});
  // Package 1 has no goods code and package 2 switches to G2. No third package is given, so the
  // third key has to be disabled.
  add("gpprice", {{"goodno", QStringLiteral("G1")},
                  {"gpname1", QStringLiteral("大杯")},
                  {"gprice1", QVariant::fromValue(d("80"))},
                  {"gpname2", QStringLiteral("禮盒")},
                  {"goodno2", QStringLiteral("G2")},
                  {"gprice2", QVariant::fromValue(d("120.4"))}});
  // The hook is found whatever the case of its name.
  writeHook(QStringLiteral("scr_OUTPREM"), QStringLiteral("Scmdbtn3.caption = \"少冰\"\nthisformset.pprice2 = 10\n"
                                                          "form1.Scmdbtn4.caption = [珍珠]\n"));
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->parts().pads->installed());
  EXPECT_FALSE(s->parts().pads->packagePad());  // no line: nothing happens
  addLine(s, QStringLiteral("G1"), "50", "2");

  // Cancel first: the line stays.
  onModal([](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("包裝價目選擇視窗"));
    EXPECT_EQ(w->objectName(), QStringLiteral("outprem"));
    // A package is touched before the cancel, so the unchanged 50 below shows that the touch was
    // thrown away and not that nothing happened.
    click(w, QStringLiteral("Gpbtn1"));
    click(w, QStringLiteral("Scmdbtn2"));
  });
  // The pad blocks here until the callback queued above has pressed one of its closing keys; false
  // means cancelled.
  EXPECT_FALSE(s->parts().pads->packagePad());
  EXPECT_EQ(s->bill().lines().num(QStringLiteral("saleprice")), d("50"));

  onModal([](QWidget* w) {
    sp::test::expectFitsSmallScreen(w, QStringLiteral("outprem-package"));
    // The option keys start after confirm (Scmdbtn1) and cancel (Scmdbtn2), so Scmdbtn4 is option
    // 2 and takes its price from pprice2.
    auto* pearl = w->findChild<forms::CommandButton*>(QStringLiteral("Scmdbtn4"));
    EXPECT_EQ(pearl->toolTip(), QStringLiteral("珍珠"));
    EXPECT_EQ(pearl->text(), QStringLiteral("珍珠\n10"));
    auto* box = w->findChild<forms::CommandButton*>(QStringLiteral("Gpbtn2"));
    EXPECT_EQ(box->text(), QStringLiteral("禮盒"));
    // On package keys the price is in the tooltip, padded on the left; on flavour keys the tooltip
    // is the bare name and the price is on the face.
    EXPECT_EQ(box->toolTip(), QStringLiteral("           120"));
    EXPECT_FALSE(w->findChild<QAbstractButton*>(QStringLiteral("Gpbtn3"))->isEnabled());
    EXPECT_FALSE(w->findChild<QAbstractButton*>(QStringLiteral("Scmdbtn30"))->isVisible());  // no sysinit.set
    // Flavours first and the package after them: the surcharge of 10 must survive the package
    // price replacing the line's 50.
    click(w, QStringLiteral("Scmdbtn3"));
    click(w, QStringLiteral("Scmdbtn4"));
    click(w, QStringLiteral("Gpbtn2"));
    click(w, QStringLiteral("Scmdbtn1"));
  });
  EXPECT_TRUE(s->parts().pads->packagePad());
  EXPECT_EQ(line(s, "goodno"), QStringLiteral("G2"));
  EXPECT_EQ(line(s, "rem"), QStringLiteral("少冰/珍珠"));
  EXPECT_EQ(line(s, "rem2"), "珍珠" + CR + "10");
  // 120.4 + 10 comes to 130 and not 130.4, because pricedec is 0. The quantity of 2 is untouched,
  // which makes the amount 260.
  EXPECT_EQ(s->bill().lines().num(QStringLiteral("saleprice")), d("130"));
  EXPECT_EQ(s->bill().lines().num(QStringLiteral("tradeqty")), d("2"));
  EXPECT_EQ(s->bill().totals().amount, d("260"));
  EXPECT_EQ(s->boxText(QStringLiteral("Stextbox1")), QStringLiteral("奶茶禮盒裝特"));  // 12 bytes of the new name
  EXPECT_TRUE(shown.isEmpty()) << shown.join(u'|').toStdString();
}

TEST_P(PadsTest, FlavourPadAnswersThroughItsName) {
  writeHook(QStringLiteral("Scr_outprem"), QStringLiteral("Scmdbtn3.caption = \"少冰\"\nthisformset.pprice1 = 5\n"));
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  onModal([](QWidget* w) {
    sp::test::expectFitsSmallScreen(w, QStringLiteral("outprem-flavour"));
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("Stextbox1"))->text(), QStringLiteral("舊"));
    click(w, QStringLiteral("Scmdbtn3"));
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("Stextbox4"))->text(), QStringLiteral("5"));
    click(w, QStringLiteral("Scmdbtn1"));
  });
  // The pad is opened by name, as a picker, with no line on the bill: the unit price goes in as
  // the value and the old flavour text as the first extra.
  forms::PickRequest r;
  r.caller = s;
  r.value = QVariant::fromValue(d("50"));
  r.extra = {QStringLiteral("舊")};
  const auto a = forms::openPicker(QStringLiteral("outprem"), r);
  ASSERT_TRUE(a);
  // The answer is a map: lChk tells a confirmed pad, cRem and cRem2 are the two texts and
  // lnNewprice is 50 + 5 = 55.
  const QVariantMap m = a->toMap();
  EXPECT_TRUE(m.value(QStringLiteral("lChk")).toBool());
  EXPECT_EQ(m.value(QStringLiteral("cRem")).toString(), QStringLiteral("少冰"));
  EXPECT_EQ(m.value(QStringLiteral("cRem2")).toString(), "少冰" + CR + "5");
  EXPECT_EQ(m.value(QStringLiteral("lnNewprice")).value<Decimal>(), d("55"));
}

TEST_P(PadsTest, AdjustKeyNeedsTheRightAndRefusesAFaultyHook) {
  // The file may be empty: its presence alone brings up the adjust key Scmdbtn30, which the
  // package pad test finds hidden without it. The temporary QFile closes at the end of the
  // statement.
  QFile(QDir(folder()).filePath(QStringLiteral("sysinit.set"))).open(QIODevice::WriteOnly);
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  addLine(s, QStringLiteral("G1"), "50");
  // With login on and the adjust right denied.
  frame::setting::put(frame::setting::loginmode, '1');
  // The seventh digit is the one set to 0 here; with it at 1, further down, the same key gets past
  // the refusal.
  s->setUserRight(QStringLiteral("1111110111"));
  // The adjust key leaves the pad open after a refusal, so the callback must also cancel it or
  // packagePad() would not return.
  onModal([](QWidget* w) {
    click(w, QStringLiteral("Scmdbtn30"));
    click(w, QStringLiteral("Scmdbtn2"));
  });
  s->parts().pads->packagePad();
  ASSERT_EQ(shown, QStringList{QStringLiteral("本功能未授權,請洽資訊管理人員")});
  shown.clear();

  // With the right: missing file, then a fault refused and a sound text stored.
  s->setUserRight(QStringLiteral("1111111111"));
  onModal([](QWidget* w) {
    click(w, QStringLiteral("Scmdbtn30"));
    click(w, QStringLiteral("Scmdbtn2"));
  });
  s->parts().pads->packagePad();
  ASSERT_EQ(shown.size(), 1);
  // The middle of the message is a path that depends on the test's folder, so the two ends are
  // compared.
  EXPECT_TRUE(shown[0].startsWith(QStringLiteral("欄位名稱調整檔("))) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].endsWith(QStringLiteral("scr_outprem),不存在"))) << shown[0].toStdString();
  shown.clear();

  // Upper case this time: the edited text must go back into this very file, which is read again at
  // the end.
  writeHook(QStringLiteral("SCR_OUTPREM"), QStringLiteral("Scmdbtn3.caption = \"少冰\"\n"));
  // The callbacks nest as the windows do: pad, editor with a faulty text, editor again with a
  // sound one, then the pad to be cancelled. Each next callback is queued before the click that
  // leads to its window. The editors are awaited with the pad excluded, since the pad is still up
  // beneath them.
  onModal([](QWidget* pad) {
    onModal(
        [pad](QWidget* editor) {
          editor->findChild<QPlainTextEdit*>(QStringLiteral("editor"))
              ->setPlainText(QStringLiteral("nosuch.caption = 1\n"));
          onModal(
              [](QWidget* again) {
                again->findChild<QPlainTextEdit*>(QStringLiteral("editor"))
                    ->setPlainText(QStringLiteral("Scmdbtn3.caption = \"微冰\"\n"));
                // Nothing is excluded here because the window wanted next is a pad itself, once
                // the editor has closed.
                onModal([](QWidget* p) { click(p, QStringLiteral("Scmdbtn2")); }, nullptr);
                click(again, QStringLiteral("okbtn"));
              },
              pad);
          click(editor, QStringLiteral("okbtn"));
        },
        pad);
    click(pad, QStringLiteral("Scmdbtn30"));
  });
  s->parts().pads->packagePad();
  // The message gives the path with the platform's separators, so the expected text is converted
  // as well.
  const QString path = QDir::toNativeSeparators(QDir(folder()).filePath(QStringLiteral("prg/SCR_OUTPREM")));
  // Two announcements with the fault between them show that the refused text led back to the
  // editor and that the second text went through.
  EXPECT_EQ(shown,
            (QStringList{"請按確定鈕開始編譯程式!", "調整程式" + path + "有誤,請修正", "請按確定鈕開始編譯程式!"}));
  QFile f(QDir(folder()).filePath(QStringLiteral("prg/SCR_OUTPREM")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("Scmdbtn3.caption = \"微冰\"\n"));
}

TEST_P(PadsTest, TastePanelOptionsAndShortcuts) {
  frame::setting::put(frame::setting::pricedec, 0);
  // The two lines differ on purpose in prefix, in the case of the label name and in the quoting of
  // the caption; both must reach the panel.
  writeHook(QStringLiteral("scr_output3"),
            QStringLiteral("drinktype.slabel1.caption = \"去冰\"\nthisform.drinktype.Slabel2.caption = [珍珠]\n"));
  OrderingScreen* s = openScreen();
  ASSERT_TRUE(s);
  auto* panel = s->findChild<TastePanelWidget*>(QStringLiteral("drinktype"));
  ASSERT_TRUE(panel);
  // The screen's prices as its hook leaves them (the screen declares pprice1 .. pprice20).
  s->setProp(QStringLiteral("pprice2"), QVariant::fromValue(d("10")));
  // The price was set after the screen had opened, so the panel has to be prepared again before
  // option 2 can show its 10.
  panel->prepare();
  EXPECT_EQ(panel->option(1)->text(), QStringLiteral("去冰"));
  EXPECT_EQ(panel->option(2)->text(), QStringLiteral("珍珠\n10"));
  EXPECT_EQ(panel->option(2)->toolTip(), QStringLiteral("珍珠"));
  // Only the named options stand on the panel.
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(panel->option(1)->isVisible());
  EXPECT_TRUE(panel->option(2)->isVisible());
  for (int n = 3; n <= kTasteOptions; ++n) EXPECT_FALSE(panel->option(n)->isVisible()) << n;
  sp::test::expectFitsSmallScreen(s, QStringLiteral("output3-tastes"));

  panel->touch(1);  // no line: nothing
  addLine(s, QStringLiteral("G1"), "50", "3");
  addLine(s, QStringLiteral("G2"), "20");
  // The line added last is current, so the row is moved back: the touches must change G1 and leave
  // G2 at 20.
  s->bill().setCurrentRow(0);
  QTest::mouseClick(panel->option(1), Qt::LeftButton);
  QTest::mouseClick(panel->option(2), Qt::LeftButton);
  EXPECT_EQ(s->bill().currentRow(), 0);
  EXPECT_EQ(line(s, "rem"), QStringLiteral("去冰/珍珠/"));
  EXPECT_EQ(line(s, "rem2"), QStringLiteral("珍珠10/"));
  EXPECT_EQ(s->bill().lines().num(QStringLiteral("saleprice")), d("60"));
  EXPECT_EQ(s->bill().totals().amount, d("200"));  // 3 x 60 + 20

  // Shortcuts press the main window's keys; treat and allowance need the price right.
  int drawer = 0, allowance = 0;
  // A shortcut finds its main key by the caption, so the keys are registered with the captions the
  // panel uses, and the counters show whether the press got through.
  s->addKey(KeyArea::Function, QStringLiteral("drawerbtn"), QStringLiteral("錢櫃"), [&] { ++drawer; });
  s->addKey(KeyArea::Line, QStringLiteral("allowbtn"), QStringLiteral("折讓"), [&] { ++allowance; });
  auto* qty = s->findChild<QWidget*>(QStringLiteral("qtyset"));
  ASSERT_TRUE(qty);
  // Shown here so that the check for it being hidden, after the allowance shortcut, has something
  // to prove.
  qty->show();
  s->setCheckout(nullptr);
  panel->prepare();
  EXPECT_FALSE(panel->shortcut(QStringLiteral("現金結帳"))->isEnabled());  // the main key waits for a checkout
  panel->shortcut(QStringLiteral("錢櫃"))->click();
  EXPECT_EQ(drawer, 1);
  // The shortcut follows its main key at once; prepare() is not called in between.
  s->key(QStringLiteral("錢櫃"))->setEnabled(false);
  EXPECT_FALSE(panel->shortcut(QStringLiteral("錢櫃"))->isEnabled());
  frame::setting::put(frame::setting::loginmode, '1');
  // With login on and this mark at 0 the allowance shortcut must stop at the message, before the
  // main key's action runs; at 1 the same click counts.
  frame::globals().xnpricemark = 0;
  panel->shortcut(QStringLiteral("折讓"))->click();
  EXPECT_EQ(allowance, 0);
  EXPECT_EQ(shown, QStringList{QStringLiteral("無修改權限,請洽系統管理員!")});
  frame::globals().xnpricemark = 1;
  panel->shortcut(QStringLiteral("折讓"))->click();
  EXPECT_EQ(allowance, 1);
  EXPECT_FALSE(qty->isVisible());

  // The beverage-shop style puts the panel at the treat key.
  QPushButton* treat = s->addKey(KeyArea::Line, QStringLiteral("treatbtn"), QStringLiteral("招待"), [] {});
  frame::setting::put(frame::setting::posstyle, '1');
  // The new key has no place until the layout has run. Without this the panel could be compared
  // with a key still at the origin.
  QApplication::processEvents();
  panel->prepare();
  // Makes sure the key really was placed, since a panel and a key both left at 0,0 would pass the
  // next check for no reason.
  EXPECT_NE(treat->mapTo(s, QPoint(0, 0)), QPoint(0, 0));
  EXPECT_EQ(panel->pos(), treat->mapTo(s, QPoint(0, 0)));
  EXPECT_TRUE(panel->isVisible());
}

// Runs each PadsTest case once for every backend the support code lists; the plain TEST rules
// above need no database.
INSTANTIATE_TEST_SUITE_P(Backends, PadsTest, ::testing::ValuesIn(sp::test::backends()), backendParamName);

}  // namespace sp::pos::test
