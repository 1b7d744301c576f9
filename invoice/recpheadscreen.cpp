/*
 * Edits one period of invoice tracks: a header row of rphead_v with its dates, and its lines of
 * rphitem_v in a grid. setup() opens the two views, linked by monthno, and build() places the
 * controls and connects the events. From then on moving in the grid leads to numberLine(), which
 * numbers new lines, and the save button stores the record and redraws the grid. The registration
 * at the end also covers the import screen.
 */
#include "invoice/recpheadscreen.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyledItemDelegate>

#include "forms/framework/screens/formlayout.h"
#include "frame/menus/screens.h"
#include "frame/messages/longwork.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/startup/startup.h"
#include "invoice/recpheadtranscreen.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"

namespace sp::invoice {

using namespace sp::forms;

namespace {
// 稅別 is picked from its two kinds.
class TaxTypeDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* c = new QComboBox(parent);
    // The order matters: setEditorData() falls back to the first entry, so "3" is what a line
    // without a kind starts with. The box is not editable, so no value but these two can be
    // entered.
    c->addItems({QStringLiteral("3"), QStringLiteral("2")});
    c->setAccessibleName(QStringLiteral("稅別"));
    return c;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    // The cast holds because createEditor() makes nothing but combo boxes.
    auto* c = static_cast<QComboBox*>(editor);
    // findText() matches the whole text by default, so a value with trailing blanks would not be
    // found untrimmed.
    const int i = c->findText(index.data(Qt::EditRole).toString().trimmed());
    c->setCurrentIndex(i < 0 ? 0 : i);
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
  }
};
}  // namespace

RecpHeadScreen::RecpHeadScreen(QWidget* parent)
    : RecordScreen(QLatin1String(kName), QStringLiteral("發票字軌建立系統"), parent) {}

bool RecpHeadScreen::setup() {
  // Lines numbered 0 are dropped at the save; the others take the period key.
  return header(QStringLiteral("rphead_v"), QStringLiteral("monthno")) &&
         lines(QStringLiteral("rphitem_v"), QStringLiteral("monthno"), QStringLiteral("line_no"));
}

void RecpHeadScreen::build() {
  KeyLookup lk;
  lk.showForm.clear();  // no pick window
  lk.showSelect = QStringLiteral("rphead");
  lk.showOrder = QStringLiteral("rpheadn");
  lk.showKey = QStringLiteral("monthno");
  lk.mainKey = true;
  auto date = [](const char* name, const char* caption, const char* field, const char* button, const char* accessible,
                 LabeledText** box, CommandButton** calendar) {
    // Control and field names are plain ASCII and can go through QLatin1String; the captions are
    // Chinese and need fromUtf8, or they would turn into wrong characters.
    return Field::text(QLatin1String(name), QString::fromUtf8(caption),
                       QStringLiteral("rphead_v.") + QLatin1String(field), 12)
        .into(box)
        .button(SideButton(QLatin1String(button), QStringLiteral("萬年曆"), {}, QString::fromUtf8(accessible))
                    .actingIn(ActsIn::Input)
                    .into(calendar));
  };
  FormLayout form;
  form.sections = {Section{
      {},
      {{Field::key(QStringLiteral("fgetkey1"), QStringLiteral("所屬年月"), QStringLiteral("rphead_v.monthno"), lk, 12)
            .into(&period_)},
       {date("getkey1", "發票日期 從", "rpbdate", "Command1", "萬年曆 從", &from_, &fromCal_),
        date("getkey2", "至", "rpedate", "Command2", "萬年曆 至", &to_, &toCal_)}}}};
  FormBuilder(this).build(form);
  grid_ = grid(QStringLiteral("xbrowse1"), QStringLiteral("rphitem_v"),
               {{QStringLiteral("項次"), QStringLiteral("line_no"), 6},
                {QStringLiteral("稅別"), QStringLiteral("taxtype"), 4},
                {QStringLiteral("字軌"), QStringLiteral("recphead"), 4},
                {QStringLiteral("備註"), QStringLiteral("rem"), 20}},
               QStringLiteral("1111"));
  // Column 1 is 稅別, counted from 0 in the list above; if the columns are reordered, this index
  // must follow, as must the column 0 test in numberLine(). The grid is the delegate's parent
  // because a Qt view does not take ownership of its delegate.
  grid_->grid()->setItemDelegateForColumn(1, new TaxTypeDelegate(grid_->grid()));
  // from_, to_ and the two buttons are set by build(form), so this has to come after it.
  for (auto [b, box] : {std::pair{fromCal_, from_->box()}, std::pair{toCal_, to_->box()}})
    connect(b, &QPushButton::clicked, this, [box = box] { pickCalendar(box, QStringLiteral("zqcalendar")); });
  // The connection belongs to the selection model the grid has now. Setting another model on the
  // grid would create a new one, and lines would no longer be numbered.
  connect(grid_->grid()->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) { numberLine(current); });
  // After onSave() the lines cursor goes back to its first row and the grid is redrawn, whatever
  // the outcome of the save, because no result is tested here.
  bar()->setHandler(RecordBar::Save, [this] {
    onSave();
    if (db::Cursor* l = cursor(QStringLiteral("rphitem_v"))) l->first();
    grid_->refreshFromData();
  });
  for (RecordBar::Button b : {RecordBar::Search, RecordBar::Print, RecordBar::Adjust})
    if (bar()->button(b)) bar()->button(b)->hide();
  if (navigator()->browseButton()) navigator()->browseButton()->hide();
}

// Gives a line its number when the user enters its first column during input. Lines that already
// have a number are left alone, which also stops a second pass if the refresh sets off
// currentChanged again.
void RecpHeadScreen::numberLine(const QModelIndex& current) {
  if (!current.isValid() || current.column() != 0 || !inputOpen(condFlag())) return;
  db::Cursor* l = grid_->cursor();
  if (!l || l->eof() || !l->num(QStringLiteral("line_no")).isZero()) return;
  // Grid rows count from 0, so the third row gets number 3. The value goes to the cursor's current
  // row, which therefore has to be the grid's current row.
  l->setValue(QStringLiteral("line_no"), db::Decimal(current.row() + 1));
  grid_->refreshFromData();
}

void registerRecpHead() {
  frame::ScreenRegistry::instance().registerScreen(
      QLatin1String(RecpHeadScreen::kName),
      [](const frame::ScreenArgs& a) -> QWidget* {
        auto* s = new RecpHeadScreen(frame::ScreenRegistry::instance().host());
        s->setAttribute(Qt::WA_DeleteOnClose);
        // When opened with arguments the screen starts on their pad and entry, otherwise with its
        // own defaults.
        const bool ok = a ? s->start(a->pad, a->entry) : s->start();
        if (ok) return s;
        // A screen that did not start is never handed to the caller, so it must be deleted here;
        // WA_DeleteOnClose acts only on closing.
        delete s;
        return nullptr;
      },
      frame::ScreenMode::Modal);
  // Unlike the maintenance screen above, which is registered as modal, the import screen takes the
  // registry's default mode.
  frame::ScreenRegistry::instance().registerScreen(
      QLatin1String(RecpHeadTranScreen::kName), [](const frame::ScreenArgs& a) -> QWidget* {
        auto* s = new RecpHeadTranScreen(frame::ScreenRegistry::instance().host());
        s->setAttribute(Qt::WA_DeleteOnClose);
        const bool ok = a ? s->start(a->pad, a->entry) : s->start();
        if (ok) return s;
        delete s;
        return nullptr;
      });
}

}  // namespace sp::invoice
