/*
 * Takes search criteria for goods, runs the search and hands one goods code back to the opening
 * form. run() starts the dialog on the stack; setup() reads the kinds and the column choice, which
 * build() then turns into controls. confirm() collects criteria(), searches either by pages or in
 * one query, and settles no hit, one hit or several differently. A code, or 20 blanks for none,
 * goes through answer(), which sets the key value and the caller's cSelgoodno before it releases
 * the dialog. The key value outlives the release, so run() can still return it.
 */
#include "sales/dialogs/goods/getgoodsdialog.h"
#include "sales/dialogs/goods/getgoods.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <tuple>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "frame/data/tableaccess.h"
#include "frame/messages/msgbox.h"
#include "masters/goods/customfields.h"
#include "masters/goods/goodssearch.h"
#include "masters/goods/lookgetgmorehits.h"
#include "masters/goods/seekgood.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "sales/dialogs/goods/bompartdialog.h"
#include "sales/dialogs/goods/goodshitpages.h"
#include "sales/dialogs/goods/goodsquery.h"
#include "sales/dialogs/goods/lookgood2dialog.h"
#include "sales/dialogs/goods/newgoods.h"
#include "sales/dialogs/goods/opgoodadd.h"

namespace sp::sales {

using namespace goodsterms;

using db::Database;

namespace {

// The answer for "no goods": as wide as a padded goods code, so the caller's variable keeps one
// width whether or not something was chosen.
const QString kBlankCode = QString(20, QLatin1Char(' '));

}  // namespace

// ---- the dialog

GetGoodsDialog::GetGoodsDialog(forms::FormSet* caller)
    : FormSet(QStringLiteral("getgoods"), QStringLiteral("貨品資料查詢選擇"), caller), caller_(caller) {
  setModal(true);
  scrPrg = QStringLiteral("Scr_stdforms");  // the dialog keeps the base form set's name
  // Set before anything is shown, so a dialog that ends without passing through answer() still
  // yields 20 blanks from result().
  setKeyValue(kBlankCode);
}

// Has to run before build(), which uses both kinds_ and wide_. A kind table that can't be read is
// no failure: kinds_ stays empty and the combo offers just its blank entry.
bool GetGoodsDialog::setup() {
  QList<QVariantList> rows;
  if (const db::TableDef* kind = readable(database(), QStringLiteral("kind")))
    if (database().select(
            QStringLiteral("SELECT \"kindno\" FROM %1 ORDER BY \"_rowid\"").arg(database().qualified(*kind)), {},
            &rows))
      for (const QVariantList& r : rows) kinds_ << text::rtrim(db::toText(r.value(0)));
  for (int k = 8; k <= masters::kPickCustomFields; ++k) wide_ = wide_ || masters::customFieldShown(k);
  return true;
}

// The criteria, each held to its field's width; the custom boxes by their show settings: C1 ..
// C7 under the others, C8 .. C15 in a second column when the dialog is wide; the hidden ones
// at the end, out of sight.
forms::Section GetGoodsDialog::criteriaFields() {
  using forms::Field;
  forms::KeyLookup sup;
  sup.showForm = QStringLiteral("seeksup");
  sup.showSelect = QStringLiteral("sup");
  sup.showOrder = QStringLiteral("supn");
  sup.showKey = QStringLiteral("supno");
  // One number sets both the shown width and the longest text. The address given to into() is
  // where the built control's pointer ends up, so the boxes can be used only after build().
  auto text = [](const char* name, const QString& caption, int width, forms::LabeledText** into) {
    return Field::text(QLatin1String(name), caption, {}, width).maxLength(width).into(into);
  };
  QList<Field> left{
      text("Getkey1", QStringLiteral("原廠貨號"), 30, &sgoodno_),
      text("Getkey2", QStringLiteral("條碼編號"), 25, &barcode_),
      text("Getkey3", QStringLiteral("客戶貨號"), 25, &ctmgno_),
      Field::key(QStringLiteral("Fgetkey1"), QStringLiteral("廠商代號"), {}, sup, 10).maxLength(10).into(&sup_),
      text("Getkey4", QStringLiteral("廠商貨號"), 30, &supgood_),
      Field::combo(QStringLiteral("Combo1"), QStringLiteral("貨品類別"), {}, {}, {}, 12).into(&kind_),
      text("Getkey5", QStringLiteral("貨品規格"), 50, &spec_),
      text("Getkey6", QStringLiteral("貨品名稱"), 50, &name_)};
  QList<Field> right, hidden;
  for (int k = 1; k <= masters::kPickCustomFields; ++k) {
    const bool shown = masters::customFieldShown(k);
    // Hidden custom fields are built too, since criteria() reads the box of every one of them
    // without a null check.
    const Field f = Field::text(QStringLiteral("Getkeyc%1").arg(k), masters::customFieldLabel(k), {}, 20)
                        .maxLength(20)
                        .shownWhen(shown)
                        .into(&custom_[k - 1]);
    if (!shown) hidden << f;
    else if (k >= 8 && wide_) right << f;
    else left << f;
  }
  left << hidden;
  forms::Section s;
  // Right-hand boxes pair with the left ones from the top. With C1, C2, C8 and C9 shown, left
  // holds 8 + 2 boxes and then 11 hidden ones, right holds 2: C8 sits beside the maker's code, C9
  // beside the barcode. Right never outgrows left, as C8 .. C15 are at most 8 and left starts with
  // 8.
  for (int i = 0; i < left.size(); ++i)
    s.rows << (i < right.size() ? forms::Row{left[i], right[i]} : forms::Row{left[i]});
  return s;
}

void GetGoodsDialog::build() {
  forms::FormLayout form;
  form.sections = {criteriaFields()};
  forms::FormBuilder(this).build(form);
  setKeyInput(nullptr);  // the focus starts on the first box, not on the supplier code
  kind_->setEditable(false);
  // The blank entry comes first so that the kind can be left out of the search; the combo isn't
  // editable, so nothing outside the list can be entered.
  kind_->setItems(QStringList{QString()} + kinds_);

  bottomRow()->addStretch(1);
  std::tie(ok_, quit_) = forms::addConfirmQuit(this, bottomRow());
  connect(ok_, &QPushButton::clicked, this, [this] { confirm(); });
  connect(quit_, &QPushButton::clicked, this, [this] { answer(kBlankCode); });

  // Centred on the opener at the size it asks; the size itself is set once opened, to fit.
  QWidget* main = caller_ ? caller_->window() : nullptr;
  // A hidden or absent opener has no useful place on screen, so the primary screen's free area
  // stands in. An area of 1000 x 700 at 0,0 has its centre at 499,349; a dialog of 600 x 400 then
  // moves to 199,149.
  const QRect area =
      main && main->isVisible() ? main->geometry() : QGuiApplication::primaryScreen()->availableGeometry();
  const QSize own = sizeHint();
  move(area.center() - QPoint(own.width() / 2, own.height() / 2));
}

void GetGoodsDialog::created() { setCondFlag(forms::EditState::Edit); }

GoodsQueryCriteria GetGoodsDialog::criteria() const {
  GoodsQueryCriteria c;
  c.sgoodno = sgoodno_->box()->text();
  c.gbarcode = barcode_->box()->text();
  c.ctmgno = ctmgno_->box()->text();
  c.supno = sup_->box()->text();
  c.supgoodno = supgood_->box()->text();
  c.kindno = kind_->currentText();
  c.spec = spec_->box()->text();
  c.name = name_->box()->text();
  for (int k = 1; k <= masters::kPickCustomFields; ++k)
    c.custom[k - 1] = custom_[k - 1]->box()->text();  // a hidden field's text is no criterion
  // Read from the caller at each search, not kept from opening time; the customer matters only
  // when a customer code is typed.
  c.ctmno = callerVariable(caller_, QStringLiteral("cSelctmno")).toString();
  return c;
}

// Quitting comes here too, with blanks, so it overwrites the caller's earlier code; a search
// without hits bypasses this method and leaves that code alone.
void GetGoodsDialog::answer(const QString& code) {
  setKeyValue(code);
  setCallerVariable(caller_, QStringLiteral("cSelgoodno"), code);
  release();
}

void GetGoodsDialog::confirm() {
  if (!checkPendingFields()) return;
  const GoodsQueryCriteria c = criteria();
  if (!GoodsQuery::hasBaseCriteria(c) && !GoodsQuery::hasExtraCriteria(c)) {
    frame::msgbox(QString::fromUtf8(masters::kMsgSearchNoCriteria));
    return;
  }
  QString err;
  // Base criteria alone: the first page, and the list reads on as it scrolls. The customer's and
  // the suppliers' criteria settle each row against their lines, all at once.
  std::unique_ptr<GoodsHitPages> pages;
  std::unique_ptr<db::Cursor> hits;
  if (GoodsQuery::hasExtraCriteria(c)) {
    hits = GoodsQuery(database()).find(c, &err);
  } else {
    pages = std::make_unique<GoodsHitPages>(database(), c);
    hits = db::Cursor::inMemory(GoodsQuery::resultFields(database()));
    // A failed page read becomes a null cursor, so both ways of searching share the error exit
    // below, which leaves the dialog open and the caller's variable untouched.
    if (pages->fetch(*hits, GoodsHitPages::kPage, &err) < 0) hits.reset();
  }
  if (!hits) {
    qWarning("getgoods: %s", qPrintable(err));
    return;
  }
  const int n = hits->count();
  if (n == 0) {
    // Nothing matched: the caller's variable stays as it set it.
    setKeyValue(callerVariable(caller_, QStringLiteral("cSelgoodno")));
    release();
    return;
  }
  // One row is the whole result in the paged case too: a first page of 1 row, being shorter than
  // kPage, means nothing follows. A code "A100" is answered with 16 blanks behind it.
  if (n == 1) {
    hits->first();
    answer(text::big5Pad(hits->text(QStringLiteral("goodno")), 20));
    return;
  }
  // Several: the list over the hits, which the workspace drops again at once.
  const QString alias = frame::tempfile(QStringLiteral("")).toLower();
  // Remembered before adopt(), so that the work area the caller had selected can be selected again
  // once the list is closed.
  const QString before = ws().selectedAlias();
  ws().adopt(std::move(hits), alias);
  masters::MoreHits more;
  if (pages) {
    // The callbacks hold a reference to the local pages, which is valid because the list runs and
    // ends inside this call.
    more.hasMore = [&pages] { return !pages->atEnd(); };
    more.fetchNext = [this, &pages, alias] {
      // adopt() took the cursor over and left hits empty, so the rows are reached by alias. A
      // cursor no longer there counts as a failed read, -1.
      db::Cursor* c = ws().cursor(alias);
      QString e;
      const int added = c ? pages->fetch(*c, GoodsHitPages::kPage, &e) : -1;
      if (added < 0) qWarning("getgoods: %s", qPrintable(e));
      return added;
    };
  }
  // Kept in a named local so that it lasts through openPicker(); for a search with extra criteria
  // both callbacks are empty, as find() has read everything already.
  const masters::LookgetgMoreHits reading(std::move(more));
  const auto picked = forms::openPicker(QStringLiteral("lookgetg"), forms::PickRequest{this, QString(), 5, 20, {}});
  ws().close(alias);
  if (!before.isEmpty()) ws().select(before);
  QString code = picked ? picked->toString() : QString();
  // Leaving the list without a choice ends the whole dialog with a blank answer; it doesn't return
  // to the criteria.
  if (code.trimmed().isEmpty() || forms::isNoShow(code)) code = kBlankCode;
  answer(text::big5Pad(code, 20));
}

QVariant GetGoodsDialog::run(const forms::PickRequest& request) {
  GetGoodsDialog d(request.caller);
  // A dialog that didn't start returns blanks without going through answer().
  if (!d.start()) return kBlankCode;
  d.exec();
  return d.result();
}

}  // namespace sp::sales
