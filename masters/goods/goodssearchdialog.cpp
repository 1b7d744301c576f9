#include "masters/goods/goodssearchdialog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <tuple>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/listsearch.h"
#include "frame/data/workspace.h"
#include "frame/messages/msgbox.h"
#include "masters/goods/customfields.h"
#include "platform/db/database.h"
#include "platform/db/pattern.h"
#include "platform/text/big5.h"

namespace sp::masters {

using db::Database;

GoodsSearchDialog::GoodsSearchDialog(forms::FormSet* caller)
    : FormSet(QStringLiteral("goodsfmt"), QStringLiteral("貨品資料查詢選擇"), caller), caller_(caller) {
  setModal(true);
  scrPrg = QStringLiteral("Scr_stdforms");  // the dialog keeps the base form set's name
}

QWidget* GoodsSearchDialog::box(int n) const {
  switch (n) {
    case kBoxCode: return code_f_;
    case kBoxName: return name_;
    case kBoxSpec: return spec_;
    case kBoxSupplier: return sup_f_;
    case kBoxItemNo: return item_;
    case kBoxBarcode: return barcode_;
    case kBoxCategory: return kind_;
    default: return n >= kBoxCustom1 && n < kGoodsSearchBoxes ? custom_[n - kBoxCustom1] : nullptr;
  }
}

bool GoodsSearchDialog::setup() {
  QList<QVariantList> rows;
  if (database().tableDef(QStringLiteral("kind")) &&
      database().select(QStringLiteral("SELECT %1 FROM %2 ORDER BY \"_rowid\"")
                            .arg(Database::quote(QStringLiteral("kindno")),
                                 database().qualified(QStringLiteral("ST"), QStringLiteral("kind"))),
                        {}, &rows))
    for (const QVariantList& r : rows) kinds_ << text::rtrim(r.value(0).toString());
  return true;
}

void GoodsSearchDialog::build() {
  makeFields();
  forms::FormLayout form;
  form.sections = {fieldColumns()};
  forms::FormBuilder(this).build(form);
  columns_ = goodsSearchColumns();
  makeButtons();
  connectEnabling();
}

// The criteria's boxes, each held to the width it is searched by.
void GoodsSearchDialog::makeFields() {
  auto key = [this](const char* name, const QString& caption, const char* table, const char* tag, const char* field,
                    const char* form, int width) {
    auto* k = new forms::KeyField(caption, {}, this);
    k->setObjectName(QLatin1String(name));
    k->lookup() = forms::KeyLookup::of(form, table, tag, field);
    k->box()->setMaxLength(width);
    k->box()->setFixedWidth(forms::FormBuilder::boxWidth(k->fontMetrics(), width));
    return k;
  };
  auto text = [this](const QString& name, const QString& caption, int width) {
    auto* t = new forms::LabeledText(caption, {}, this);
    t->setObjectName(name);
    t->box()->setMaxLength(width);
    t->box()->setFixedWidth(forms::FormBuilder::boxWidth(t->fontMetrics(), width));
    return t;
  };
  code_f_ = key("Fgetkey1", QStringLiteral("貨品代號"), "goods", "goodn", "goodno", "seekgood", 20);
  name_ = text(QStringLiteral("Getkey1"), QStringLiteral("貨品名稱"), 40);
  spec_ = text(QStringLiteral("Getkey2"), QStringLiteral("規        格"), 40);
  sup_f_ = key("Fgetkey2", QStringLiteral("主供應商"), "sup", "supn", "supno", "seeksup", 10);
  item_ = text(QStringLiteral("Getkey3"), QStringLiteral("原廠貨號"), 25);
  barcode_ = text(QStringLiteral("Getkey4"), QStringLiteral("條碼編號"), 25);
  kind_ = new forms::ComboBox({}, this);
  kind_->setObjectName(QStringLiteral("Combo1"));
  kind_->setAccessibleName(QStringLiteral("貨品類別"));
  kind_->setItems(QStringList{QString()} + kinds_);
  kind_->setMinimumContentsLength(14);
  for (int k = 1; k <= kPickCustomFields; ++k) {
    auto* t = text(QStringLiteral("Getkeyc%1").arg(k), customFieldLabel(k), 20);
    t->setVisible(customFieldShown(k));
    custom_[k - 1] = t;
  }
}

// Three columns: the fixed criteria, custom fields 1-8, custom fields 9-15; a column whose
// fields are all hidden takes no room.
forms::Section GoodsSearchDialog::fieldColumns() const {
  auto cell = [](forms::LabeledText* t) { return forms::Field::control(t).captionedBy(t->label()); };
  const QList<forms::Field> first{
      forms::Field::control(code_f_).captionedBy(code_f_->label()), cell(name_), cell(spec_),
      forms::Field::control(sup_f_).captionedBy(sup_f_->label()),   cell(item_), cell(barcode_),
      forms::Field::control(kind_, QStringLiteral("貨品類別"))};
  forms::Section fields;
  for (int i = 0; i < 8; ++i) {
    forms::Row r{i < first.size() ? first[i] : forms::Field::note(QString(), QString()), cell(custom_[i])};
    if (i + 8 < kPickCustomFields) r << cell(custom_[i + 8]);
    fields.rows << r;
  }
  return fields;
}

// OK and Quit side by side, centred below the boxes.
void GoodsSearchDialog::makeButtons() {
  bottomRow()->addStretch(1);
  std::tie(ok_, quit_) = forms::addConfirmQuit(this, bottomRow(), "Scmdbtn1", "Scmdbtn2");
  bottomRow()->addStretch(1);
  connect(ok_, &QPushButton::clicked, this, [this] { onOk(); });
  connect(quit_, &QPushButton::clicked, this, [this] { onQuit(); });
}

// The enabling rule runs on the user's changes only: a picker's value runs none.
void GoodsSearchDialog::connectEnabling() {
  for (int n = 0; n < kGoodsSearchBoxes; ++n) {
    if (n == kBoxCategory) continue;
    QLineEdit* edit = n == kBoxCode       ? code_f_->box()
                      : n == kBoxSupplier ? sup_f_->box()
                                          : qobject_cast<forms::LabeledText*>(box(n))->box();
    connect(edit, &QLineEdit::textEdited, this, [this, n](const QString& t) { changed(n, t); });
  }
  connect(kind_, &QComboBox::activated, this, [this](int) { changed(kBoxCategory, kind_->currentText()); });
}

void GoodsSearchDialog::created() {
  setCondFlag(forms::EditState::Edit);
  // Centred on the window that opened it; the form then takes the size of its fields and buttons.
  const QSize size = testAttribute(Qt::WA_Resized) ? this->size() : sizeHint();
  QWidget* main = caller_ ? caller_->window() : nullptr;
  const QRect area =
      main && main->isVisible() ? main->geometry() : QGuiApplication::primaryScreen()->availableGeometry();
  move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

void GoodsSearchDialog::changed(int n, const QString& text) {
  const BoxEnabling e = goodsSearchEnabling(n, text);
  for (int i = 0; i < kGoodsSearchBoxes; ++i)
    if (QWidget* w = box(i)) w->setEnabled(e[i]);
}

GoodsSearchCriteria GoodsSearchDialog::criteria() const {
  GoodsSearchCriteria c;
  c.goodno = code_f_->box()->text();
  c.name = name_->box()->text();
  c.spec = spec_->box()->text();
  c.supno = sup_f_->box()->text();
  c.sgoodno = item_->box()->text();
  c.gbarcode = barcode_->box()->text();
  c.kindno = kind_->currentText();
  for (int k = 1; k <= kPickCustomFields; ++k)
    c.custom[k - 1] = custom_[k - 1]->isVisibleTo(this) ? custom_[k - 1]->box()->text() : QString();
  return c;
}

void GoodsSearchDialog::onOk() {
  // A code that names no row is refused in its own box, which keeps the focus.
  if (!checkPendingFields()) return;
  const GoodsSearchOk ok = goodsSearchOk(criteria());
  if (ok.step == GoodsSearchOk::Step::NoCriteria) {
    frame::msgbox(ok.message);
    return;
  }
  if (ok.step == GoodsSearchOk::Step::Code) {
    code_ = ok.goodno;
    release();
    return;
  }
  auto openList = [this] {
    const QVariant answer =
        forms::openPicker(QStringLiteral("lookgood"), forms::PickRequest{this, {}, 5, 20, {}}).value_or(QVariant());
    return answer.isValid() ? answer.toString() : lookgoodAnswer(false);
  };
  const GoodsSearchResult r = searchGoods(ws(), ok.conditions, openList);
  code_ = r.goodno;
  if (!r.message.isEmpty()) frame::msgbox(r.message);
  release();
}

void GoodsSearchDialog::onQuit() {
  code_ = goodsSearchQuit();
  release();
}

QString GoodsSearchDialog::run(forms::FormSet* caller) {
  GoodsSearchDialog d(caller);
  if (!d.start()) return goodsSearchQuit();
  d.exec();
  return d.code();
}

}  // namespace sp::masters
