/*
 * Runs the modal dialog that fills an opener's work table with goods chosen by criteria. run()
 * builds it on the alias it is given; setup() reads the starting bounds and the category codes,
 * build() makes the controls from them, and created() fills the boxes and the list's columns.
 * Loading gathers the boxes into a BulkGoodsCriteria, hands it to BulkGoodsSelection with the work
 * table's cursor and refreshes the grid, which shows that same table. Confirming keeps the rows
 * for the opener, while quitting clears them.
 */
#include "masters/goods/bulk/bulkgoodsdialog.h"
#include "masters/goods/bulk/bulklistmodel.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPoint>
#include <QScreen>
#include <QVBoxLayout>
#include <tuple>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "frame/data/tableaccess.h"
#include "frame/data/workspace.h"
#include "frame/messages/msgbox.h"
#include "masters/goods/customfields.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

BulkGoodsDialog::BulkGoodsDialog(forms::FormSet* caller, const QString& workAlias, const QString& workFile)
    : FormSet(QStringLiteral("ogoodadd"), QStringLiteral("貨品基本檔整批代入"), caller),
      caller_(caller),
      alias_(workAlias) {
  setModal(true);
  scrPrg = QStringLiteral("Scr_stdforms");  // the dialog keeps the base form set's name
  future1 = workFile;
  future2 = workAlias;
}

// Looked up by alias on each call rather than kept, so callers test it for null before use.
db::Cursor* BulkGoodsDialog::work() const { return cursor(alias_); }

// Must come before build() and created(), which use kinds_ and defaults_. Only a missing work
// table stops the dialog; a failed read of the defaults is logged and the dialog still opens.
bool BulkGoodsDialog::setup() {
  if (!work()) {
    qWarning("ogoodadd: no work table %s", qPrintable(alias_));
    return false;
  }
  QString err;
  defaults_ = bulkGoodsDefaults(database(), &err);
  if (!err.isEmpty()) qWarning("ogoodadd: %s", qPrintable(err));
  QList<QVariantList> rows;
  if (database().select(QStringLiteral("SELECT \"kindno\" FROM %1 ORDER BY %2")
                            .arg(database().qualified(QStringLiteral("ST"), QStringLiteral("kind")),
                                 database().big5Order(QStringLiteral("\"kindno\""))),
                        {}, &rows))
    for (const QVariantList& r : rows) {
      // Trailing blanks are cut before the comparison, so codes that differ only in padding give
      // one entry. The first one met is kept, which preserves the Big5 order of the query.
      const QString k = text::rtrim(r.value(0).toString());
      if (!kinds_.contains(k)) kinds_ << k;
    }
  return true;
}

void BulkGoodsDialog::build() {
  forms::FormLayout form;
  form.sections = {criteriaFields()};
  form.commands = {forms::SideButton(QStringLiteral("Command3"), QStringLiteral("資料代入")).into(&load_),
                   forms::SideButton(QStringLiteral("Command4"), QStringLiteral("自訂欄位")).into(&customBtn_)};
  fieldArea_ = forms::FormBuilder(this).build(form);
  // Connected to this dialog, so that a dialog built on it can put its own loading in place.
  connect(load_, &QPushButton::clicked, this, [this] { loadRows(); });
  connect(customBtn_, &QPushButton::clicked, this, [this] { showCustom(); });
  // Typed text is not added to the choices. The blank first entry lets the user empty a bound, and
  // a blank upper one switches the category criterion off.
  for (forms::ComboBox* c : {kindFrom_, kindTo_}) {
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setItems(QStringList{QString()} + kinds_);
  }
  to_->box()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(to_->box(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The usual edit menu, then the lower bound copied into the upper one.
    forms::showEditMenu(to_->box(), to_->box()->mapToGlobal(at));
    // Both bounds are inclusive, so with A001 in the lower box this narrows the range to that one
    // code. A disabled or read-only box keeps its text.
    if (to_->box()->isEnabled() && !to_->box()->isReadOnly()) to_->box()->setText(from_->box()->text());
  });
  makeCustomBoxes();
  makeList();
  makeButtons();
  resize(860, 560);
  QWidget* main = caller_ ? caller_->window() : nullptr;
  // Centred on the opener's window when that is visible, otherwise on the free area of the primary
  // screen. At 860 by 560 the top left corner lies 430 left of the centre and 280 above it.
  const QRect area =
      main && main->isVisible() ? main->geometry() : QGuiApplication::primaryScreen()->availableGeometry();
  move(area.center() - QPoint(width() / 2, height() / 2));
}

// The criteria, each box held to the width of its field.
forms::Section BulkGoodsDialog::criteriaFields() {
  using forms::Field;
  // The width serves twice, as the box's size and as the most characters it accepts. Captions go
  // through fromUtf8 because they hold Chinese text; the object names are plain ASCII.
  auto key = [](const char* name, const char* caption, const char* table, const char* tag, const char* field,
                const char* form, int width) {
    return Field::key(QLatin1String(name), QString::fromUtf8(caption), {},
                      forms::KeyLookup::of(form, table, tag, field), width)
        .maxLength(width);
  };
  auto text = [](const char* name, const char* caption, int width) {
    return Field::text(QLatin1String(name), QString::fromUtf8(caption), {}, width).maxLength(width);
  };
  auto combo = [](const char* name, const char* caption) {
    return Field::combo(QLatin1String(name), QString::fromUtf8(caption), {}, {}, {}, 12);
  };
  return forms::Section{
      {},
      {
          {key("Fgetkey1", "貨品代號從", "goods", "goodn", "goodno", "seekgood", 20).into(&from_),
           key("Fgetkey2", "至", "goods", "goodn", "goodno", "seekgood", 20).into(&to_)},
          {combo("Combo1", "貨品類別從").into(&kindFrom_), combo("Combo2", "至").into(&kindTo_)},
          {text("Getkey1", "貨品名稱", 40).into(&name_), text("Getkey2", "規        格", 40).into(&spec_)},
          {text("Getkey3", "條碼編號", 25).into(&barcode_),
           key("Fgetkey3", "主供應商", "sup", "supn", "supno", "seeksup", 10).into(&sup_)},
          {text("Getkey4", "原廠貨號", 25).into(&item_)},
      }};
}

// The custom-field boxes, laid out by "自訂欄位" between the fields and these buttons.
void BulkGoodsDialog::makeCustomBoxes() {
  // Field numbers run from 1 and the array from 0, so C1 is custom_[0]. All the boxes are made
  // here, hidden, because criteria() reads every one of them whether or not it was ever shown.
  for (int k = 1; k <= kPickCustomFields; ++k) {
    auto* t = new forms::LabeledText(customFieldLabel(k), {}, this);
    t->setObjectName(QStringLiteral("Getkeyc%1").arg(k));
    t->box()->setMaxLength(20);
    t->setVisible(false);
    custom_[k - 1] = t;
  }
}

void BulkGoodsDialog::makeList() {
  // The model is given a function instead of a cursor, so it finds the work table afresh whenever
  // it asks.
  model_ = new BulkListModel([this] { return work(); }, this);
  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("Grid1"));
  grid_->setModel(model_);
  grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  body()->addWidget(grid_, 1);
}

void BulkGoodsDialog::makeButtons() {
  bottomRow()->addStretch(1);
  std::tie(ok_, close_) = forms::addConfirmQuit(this, bottomRow());
  connect(ok_, &QPushButton::clicked, this, [this] {
    // The rows stay in the work table, with its first row current, for the opener to read after
    // the dialog has closed.
    if (work()) work()->first();
    release();
  });
  connect(close_, &QPushButton::clicked, this, [this] {
    // Clearing comes before release(), so the opener finds no rows left from a selection that was
    // given up.
    if (work()) BulkGoodsSelection::clear(*work());
    release();
  });
}

void BulkGoodsDialog::created() {
  setCondFlag(forms::EditState::Edit);
  from_->box()->setText(defaults_.fromCode);
  to_->box()->setText(defaults_.toCode);
  kindTo_->setEditText(defaults_.kindTo);
  kindFrom_->setEditText(QString());
  // The list's columns as getcolumn lays them out.
  const QList<forms::GridColumn> cols = listGridColumns(bulkListColumns());
  // The columns must be in the model before the widths are set below, since the grid has no
  // sections to size until then.
  model_->setColumns(cols);
  QStringList heads;
  for (const forms::GridColumn& c : cols) heads << c.header;
  grid_->setAccessibleName(heads.join(QLatin1Char(' ')));
  // Widths are counted in average characters, 14 for a custom field, and a longer heading wins; 14
  // pixels are added as margin. With 8-pixel characters the goods code column is 20 * 8 + 14 = 174
  // pixels wide, unless its heading needs more.
  const int cw = fontMetrics().averageCharWidth();
  const int widths[] = {5, 20, 30, 12, 12, 6, 13};
  for (int i = 0; i < cols.size(); ++i)
    grid_->setColumnWidth(
        i, std::max(i < 7 ? widths[i] * cw : 14 * cw, fontMetrics().horizontalAdvance(cols[i].header)) + 14);
}

BulkGoodsCriteria BulkGoodsDialog::criteria() const {
  BulkGoodsCriteria c;
  c.fromCode = from_->box()->text();
  c.toCode = to_->box()->text();
  c.kindFrom = kindFrom_->currentText();
  c.kindTo = kindTo_->currentText();
  c.name = name_->box()->text();
  c.spec = spec_->box()->text();
  c.gbarcode = barcode_->box()->text();
  c.supno = sup_->box()->text();
  c.sgoodno = item_->box()->text();
  for (int k = 1; k <= kPickCustomFields; ++k) c.custom[k - 1] = custom_[k - 1]->box()->text();
  return c;
}

// Does nothing while a pending field fails its check or the work table is gone. A negative result
// from load() is only logged, and the list is refreshed all the same.
void BulkGoodsDialog::loadRows() {
  if (!checkPendingFields() || !work()) return;
  QString err;
  if (BulkGoodsSelection::load(database(), criteria(), *work(), &err) < 0) qWarning("ogoodadd: %s", qPrintable(err));
  // The columns again, as at opening (the shown custom fields are read afresh).
  const QList<forms::GridColumn> cols = listGridColumns(bulkListColumns());
  if (cols.size() != model_->columns().size()) {
    model_->setColumns(cols);
  } else {
    model_->reload();
  }
  if (model_->rowCount() > 0) grid_->setCurrentIndex(model_->index(0, 0));
}

void BulkGoodsDialog::showCustom() {
  // customArea_ is set only once at least one field is shown, so a press that found none leaves
  // the button able to try again.
  if (customArea_) return;  // pressed again: nothing changes
  // The shown boxes side by side, three to a row, in field order, captions lined up.
  QList<forms::Row> rows;
  QList<forms::LabeledText*> shown;
  for (int k = 1; k <= kPickCustomFields; ++k) {
    if (!customFieldShown(k)) continue;
    forms::LabeledText* t = custom_[k - 1];
    // A new row starts at every third box: five shown fields give a row of three and a row of two.
    if (shown.size() % 3 == 0) rows.append(forms::Row());
    rows.last() << forms::Field::control(t).captionedBy(t->label());
    shown << t;
  }
  if (shown.isEmpty()) return;
  customArea_ = forms::FormBuilder(this).buildFields({forms::Section{{}, rows}});
  customArea_->setObjectName(QStringLiteral("Container1"));
  // The boxes were hidden explicitly when made, so showing the area around them would not bring
  // them up; each has to be shown itself.
  for (forms::LabeledText* t : shown) t->setVisible(true);
  // Right under the fields' own area, above 資料代入 and 自訂欄位.
  body()->insertWidget(body()->indexOf(fieldArea_) + 1, customArea_);
  customArea_->show();  // made while the window is up: shown now, not once the event loop comes round
  // The window grows by the height of the new area, so that the list does not have to give up its
  // own room.
  resize(width(), height() + customArea_->sizeHint().height());
}

void BulkGoodsDialog::run(const forms::PickRequest& request) {
  const QString alias = request.value.toString();
  BulkGoodsDialog d(request.caller, alias, request.extra.value(0).toString());
  // When the start fails, the opener's selected table is left as it was. After exec() the work
  // table is selected by its alias whichever button closed the dialog, so the opener tells the
  // outcome by the rows in it.
  if (!d.start()) return;
  d.exec();
  if (request.caller) request.caller->select(alias);
}

}  // namespace sp::masters
