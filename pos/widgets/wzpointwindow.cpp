/*
 * Edits the point fields of the bill's header row through bound boxes and can fill the earned and
 * cash points from a formula. build looks up the customer and lays out the boxes, and created runs
 * the formula at once when points are computed. compute and confirm both flush the boxes into the
 * row first: one then writes the formula's results there, the other closes the window. Apart from
 * the bill, editPointsFormula edits the formula's text in a loop and stores it once it parses.
 */
#include "pos/widgets/wzpointwindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QSaveFile>
#include <array>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/controls/keyfield.h"
#include "forms/framework/controls/support.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/settingscatalog.h"
#include "masters/adjustwindow.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "pos/parts/fixtures.h"
#include "pos/rules/pointsformula.h"
#include "pos/widgets/snosetwindow.h"

namespace sp::pos {

using namespace sp::forms;
using frame::Figure;
namespace st = frame::setting;

namespace {

const QString kHeader = QStringLiteral("outp_v");

// Decides in three places: whether the earned and cash points can be typed, whether they are
// computed on opening, and which amount the formula gets.
bool computedMode() { return st::pointMode() == st::PointMode::Computed; }

}  // namespace

WzPointWindow::WzPointWindow(FormSet* caller, const QString& ctmno, const db::Decimal& total, const db::Decimal& qty)
    : FormSet(QString::fromLatin1(kWzPointName), QStringLiteral("點數精靈處理視窗"), caller),
      caller_(caller),
      ctmno_(ctmno),
      total_(total),
      qty_(qty) {
  setModal(true);
}

bool WzPointWindow::setup() {
  // The bound boxes and the formula work on the caller's bill row, so without that cursor the
  // window does not start.
  if (!cursor(kHeader)) {
    qWarning("getwzpoint: the caller has no bill (%s)", qPrintable(kHeader));
    return false;
  }
  return true;
}

void WzPointWindow::build() {
  QString name;
  db::Decimal pointqty;
  QString err;
  // A blank customer code skips the lookup. An unknown code quietly leaves the name and the points
  // as they were initialised, while a lookup that fails is logged; the window opens in each case.
  if (!ctmno_.trimmed().isEmpty()) {
    if (auto c = db::Cursor::openByKey(database(), QStringLiteral("ctm"), QStringLiteral("ctmno"), ctmno_, &err);
        c && !c->eof()) {
      name = text::rtrim(c->text(QStringLiteral("ctmname")));
      pointqty = c->num(QStringLiteral("pointqty"));
    } else if (!c) {
      qWarning("getwzpoint: %s", qPrintable(err));
    }
  }
  const bool locked = computedMode();
  // The bound boxes take their type from the bill's row: a number is rounded to the field,
  // a text cut to its width, when it is written.
  const auto bound = [](const char* column) { return kHeader + QLatin1Char('.') + QLatin1String(column); };
  // The array is filled through into() when the builder runs, so its pointers stay null until then
  // and the values are set after the build. Box getkey1 lands in element 0, getkey5 in element 4.
  std::array<TextBox*, 5> shownBox{};  // 客戶代號, 客戶名稱, 目前點數, 本次總額, 本次總數
  const auto shown = [&shownBox](int n, const QString& caption, int width) {
    return Field::text(QStringLiteral("getkey%1").arg(n), caption, QString(), width).shownOnly().into(&shownBox[n - 1]);
  };
  // Points are whole; the amounts take amtdec, the quantity the ordering screen's decimals.
  const QString points = QStringLiteral("999999999");
  FormLayout layout;
  layout.sections = {
      {QString(),
       {{shown(1, QStringLiteral("客戶代號"), 10)},
        {shown(2, QStringLiteral("客戶名稱"), 40)},
        {shown(3, QStringLiteral("目前點數"), 12).withPicture(points)},
        {shown(4, QStringLiteral("本次總額"), 12).as(Figure::StandardAmount)},
        {shown(5, QStringLiteral("本次總數"), 12).as(Figure::Quantity)}}},
      {QStringLiteral("點數儲值"),
       {{Field::key(QStringLiteral("fgetkey1"), QStringLiteral("點數客戶"), bound("rctmno1"), KeyLookup::customer())},
        {Field::key(QStringLiteral("fgetkey2"), QStringLiteral("紅利客戶"), bound("rctmno2"), KeyLookup::customer())},
        {Field::number(QStringLiteral("getkey6"), QStringLiteral("新增點數"), bound("addpoint"), Figure::StandardAmount)
             .shownOnly(locked)
             .with(Field::note(QStringLiteral("(非現金點數)")))},
        {Field::number(QStringLiteral("getkey7"), QStringLiteral("現金點數"), bound("addcash"), Figure::StandardAmount)
             .shownOnly(locked)
             .with(Field::note(QStringLiteral("(現金點數轉入預收款)")))}}},
      {QStringLiteral("點數使用"),
       {{Field::number(QStringLiteral("getkey8"), QStringLiteral("使用點數"), bound("usepoint"), points)},
        {Field::text(QStringLiteral("getkey9"), QStringLiteral("兌  換  人"), bound("pchanger"))},
        {Field::remark(QStringLiteral("edtnote"), QStringLiteral("註     記"), bound("pointnote"), 3).wide(50)}}},
  };
  FormBuilder(this).build(layout);
  // Computed points are the formula's: typing them would be replaced at saving anyway.
  shownBox[0]->setText(text::rtrim(ctmno_));
  shownBox[1]->setText(name);
  shownBox[2]->setNumber(pointqty);
  shownBox[3]->setNumber(total_);
  shownBox[4]->setNumber(qty_);
  buildButtons();
}

// 點數計算, the adjust icon (with sysinit.set) and 確定.
void WzPointWindow::buildButtons() {
  compute_ = new CommandButton(QStringLiteral("點數計算"), this);
  compute_->setObjectName(QStringLiteral("cmdcompute"));
  compute_->setAccessibleName(QStringLiteral("點數計算"));
  ok_ = new CommandButton(QStringLiteral("確定"), this);
  ok_->setObjectName(QStringLiteral("cmdok"));
  ok_->setAccessibleName(QStringLiteral("確定"));
  ok_->setToolTip(QStringLiteral("確定"));
  // With the picture found, the key shows it in place of its text, and the tooltip and accessible
  // name keep the wording; without it the text stays.
  if (const QIcon ic = jpgIcon(QStringLiteral("zqsure.bmp")); !ic.isNull()) {
    ok_->setIcon(ic);
    ok_->setText(QString());
  }
  bottomRow()->addWidget(compute_);
  // Where the icon is not to be shown, adjust_ stays null, and so does what adjustButton()
  // returns.
  if (adjustIconShown()) {
    adjust_ = new CommandButton(QStringLiteral("調整劃面"), this);
    adjust_->setObjectName(QStringLiteral("Image2"));
    adjust_->setAccessibleName(QStringLiteral("調整劃面"));
    adjust_->setToolTip(QStringLiteral("調整劃面"));
    if (const QIcon ic = jpgIcon(QStringLiteral("adjust.jpg")); !ic.isNull()) {
      adjust_->setIcon(ic);
      adjust_->setText(QString());
    }
    bottomRow()->addWidget(adjust_);
    connect(adjust_, &QPushButton::clicked, this, [this] { adjust(); });
  }
  bottomRow()->addStretch(1);
  bottomRow()->addWidget(ok_);
  connect(compute_, &QPushButton::clicked, this, [this] { compute(); });
  connect(ok_, &QPushButton::clicked, this, [this] { confirm(); });
}

void WzPointWindow::created() {
  // With computed points the boxes cannot be typed in, so they are filled here without waiting for
  // the compute key.
  if (computedMode()) compute();
}

void WzPointWindow::compute() {
  db::Cursor* head = cursor(kHeader);
  if (!head || head->eof()) return;
  flush();  // what was typed stays
  // The formula is loaded anew for each run, so a text stored through adjust counts from the next
  // computation, with the window still open.
  PointsFormula f;
  f.load();
  PointsInput in;
  // The save computes on the amount before tax; so does the window when the points are computed.
  in.outAmt = computedMode() ? head->num(QStringLiteral("amount")) : total_;
  in.outQty = qty_;
  in.ctmno = ctmno_;
  const PointsResult r = f.evaluate(*head, in);
  if (!r.ok) frame::msgbox(r.message);
  // The results replace whatever the flush has just put into these two fields; refresh then brings
  // the row's values back into the boxes.
  head->setValue(QStringLiteral("addpoint"), r.newPoints);
  head->setValue(QStringLiteral("addcash"), r.cashPoints);
  refresh();
}

void WzPointWindow::confirm() {
  // The pending entries are checked before the flush, so a refused one keeps the window open and
  // the flush is not reached.
  if (!checkPendingFields()) return;
  flush();
  release();
}

void WzPointWindow::adjust() {
  // The right asked is that of the calling form set; the window's own serves just when there is no
  // caller.
  if (!adjustAllowed(caller_ ? caller_->userRight() : userRight())) {
    frame::msgbox(QString::fromUtf8(kMsgAdjustNotAllowed));
    return;
  }
  const QString path = PointsFormula::defaultPath();
  // A missing file is reported by its path here, before the editor is opened.
  if (!QFileInfo::exists(path)) {
    frame::msgbox(QStringLiteral("S欄位名稱及程式調整檔(") + QDir::toNativeSeparators(path) +
                  QStringLiteral("),不存在"));
    return;
  }
  editPointsFormula(this, path);
}

bool editPointsFormula(QWidget* parent, const QString& path) {
  const QString shown = QDir::toNativeSeparators(path);
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) {
    frame::msgbox(PointsFormula::faultMessage(path));
    return false;
  }
  QString text = QString::fromUtf8(in.readAll());
  in.close();
  // A byte order mark is not part of the formula: it is dropped before editing, and the file is
  // stored without one.
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  int line = 0;
  // The loop ends in three ways: the editor is left (false), the text is stored (true) or storing
  // fails (false). A text that does not parse goes round again.
  for (;;) {
    const auto edited = masters::AdjustWindow::editText(parent, shown, text, line);
    if (!edited) return false;
    frame::msgbox(QStringLiteral("S按確定編譯程式") + shown);
    // Compiling is the parse: a refused text is not stored and opens again at its fault.
    QString t = *edited;
    // The check runs on a copy without carriage returns; what is stored further down is the text
    // as the editor gave it.
    t.remove(QLatin1Char('\r'));
    const PointsCheck c = PointsFormula::check(t);
    if (!c.ok) {
      qWarning("%s: %s", qPrintable(path), qPrintable(c.message));
      frame::msgbox(PointsFormula::faultMessage(path));
      // The refused text, not the one on disk, goes back into the editor, so the user's changes
      // are kept; the file still holds the former formula.
      text = *edited;
      line = c.line;
      continue;
    }
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed write
    // leaves the former formula whole.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(edited->toUtf8()) < 0 || !out.commit()) {
      frame::msgbox(PointsFormula::faultMessage(path));
      return false;
    }
    return true;
  }
}

void registerPointsWindows() {
  registerPicker(QString::fromLatin1(kWzPointName), [](const PickRequest& r) -> QVariant {
    // Without a caller there is no workspace holding a bill, so the picker answers at once with
    // nothing.
    if (!r.caller) return {};
    // The total comes first in extra and the quantity second; an entry left out reaches toDecimal
    // as an invalid variant.
    WzPointWindow w(r.caller, r.value.toString(), db::toDecimal(r.extra.value(0)), db::toDecimal(r.extra.value(1)));
    if (!w.start()) return {};
    // The edit state is set after a successful start and before exec, so the boxes are ready for
    // typing when the window appears.
    w.setCondFlag(EditState::Edit);
    w.exec();
    return {};
  });
  registerSnoset();
}

}  // namespace sp::pos
