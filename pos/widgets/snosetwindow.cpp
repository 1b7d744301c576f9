/*
 * Keeps one running number in the first row of a counter table and puts a small modal window over
 * it. Reading and writing both find the field through counterOf and the row through readFirst, so
 * they agree on which row counts. The window fills its box from mealCounter while it is built;
 * store passes the typed number to setMealCounter and closes the window once that has succeeded.
 * registerSnoset offers the window by two routes that share one opening routine.
 */
#include "pos/widgets/snosetwindow.h"

#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QStyle>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "invoice/recpseqsetwindow.h"
#include "platform/db/database.h"
#include "platform/db/values.h"

namespace sp::pos {

using namespace sp::forms;

namespace {

const QString kTable = QStringLiteral("seqno");
const QString kField = QStringLiteral("usesno");

struct Counter {
  const db::FieldDef* field = nullptr;
  QString table, column;
};

// Looks the field up in the table definitions, so an absent table or field ends here with an error
// text instead of a failing statement. The names come back qualified and quoted because the
// statements below insert them as text; the values are bound as parameters.
std::optional<Counter> counterOf(db::Database& d, QString* error) {
  const db::TableDef* t = d.tableDef(kTable);
  const db::FieldDef* f = t ? t->field(kField) : nullptr;
  if (!f) {
    if (error) *error = QStringLiteral("no field %1.%2").arg(kTable, kField);
    return std::nullopt;
  }
  return Counter{f, d.qualified(*t), db::Database::quote(f->name)};
}

// The first row's id and value; id 0 when the table has none.
bool readFirst(db::Database& d, const Counter& c, qlonglong* rowid, qlonglong* value) {
  QList<QVariantList> rows;
  // Ordering by _rowid makes "first" the same row for the reader and the writer, should the table
  // hold several.
  if (!d.select(
          QStringLiteral("SELECT \"_rowid\", %1 FROM %2 ORDER BY \"_rowid\"%3").arg(c.column, c.table, d.limit(1)), {},
          &rows))
    return false;
  *rowid = rows.isEmpty() ? 0 : rows.first().value(0).toLongLong();
  *value = rows.isEmpty() ? 0 : db::toDecimal(db::fromStorage(*c.field, rows.first().value(1))).toLongLong();
  // An empty table is still a successful read: both results are 0, and the writer tells it by the
  // id.
  return true;
}

}  // namespace

std::optional<qlonglong> mealCounter(db::Database& d) {
  QString err;
  const auto c = counterOf(d, &err);
  qlonglong rowid = 0, value = 0;
  if (!c || !readFirst(d, *c, &rowid, &value)) return std::nullopt;
  return value;
}

bool setMealCounter(db::Database& d, qlonglong value, QString* error) {
  // The range is checked before the database is touched: 9999999999999 passes, 10000000000000 and
  // -1 are refused.
  if (value < 0 || value > kMealCounterMost) {
    if (error) *error = QStringLiteral("out of range");
    return false;
  }
  const auto c = counterOf(d, error);
  if (!c) return false;
  // Reading, adding the row and updating it stay under one lock; otherwise two calls could both
  // find the table empty and each add a row.
  const bool ok = d.withFileLock({kTable}, [&] {
    qlonglong rowid = 0, current = 0;
    if (!readFirst(d, *c, &rowid, &current)) return false;
    if (!rowid) {
      if (!d.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(c->table))) return false;
      // The insert does not give back the new row's id, so the row is read again; an id still 0
      // counts as a failure, since the update would match nothing.
      if (!readFirst(d, *c, &rowid, &current) || !rowid) return false;
    }
    const QVariant v = db::toStorage(*c->field, db::normalize(*c->field, QVariant::fromValue(db::Decimal(value))));
    return d.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE \"_rowid\" = ?").arg(c->table, c->column), {v, rowid});
  });
  if (!ok && error) *error = d.lastError();
  return ok;
}

SnosetWindow::SnosetWindow(QWidget* parent)
    : FormSet(QString::fromLatin1(SnosetWindow::kName), QStringLiteral("用餐起始編號設定"), parent, Data::Shared) {
  setModal(true);
}

void SnosetWindow::build() {
  QPushButton* osk = nullptr;
  SideButton keys{QStringLiteral("cmdosk"), QString(), QStringLiteral("呼叫螢幕鍵盤"), QStringLiteral("呼叫螢幕鍵盤"),
                  [this] { keyboard(); }};
  Section s;
  s.rows = {{Field::text(QStringLiteral("getkey1"), QStringLiteral("目前編號"), QString(), 16)
                 .button(keys.into(&osk))
                 .into(&number_)}};
  FormLayout form;
  form.sections = {s};
  FormBuilder(this).build(form);
  number_->setAccessibleName(QStringLiteral("目前編號"));
  // Thirteen digits at most makes 9999999999999 the largest number that can be typed, the same as
  // kMealCounterMost. An empty box is let through here and refused in store.
  number_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,13}")), number_));
  // A counter that cannot be read leaves the box empty, while a counter without a row shows 0.
  if (const auto v = mealCounter(database())) number_->setText(QString::number(*v));
  if (osk) {
    osk->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    osk->setFixedHeight(number_->sizeHint().height());  // as tall as the box: the row keeps its height
  }
  auto* ok = new CommandButton(QStringLiteral("確定"), this);
  ok->setObjectName(QStringLiteral("cmdok"));
  ok->setAccessibleName(QStringLiteral("確定"));
  bottomRow()->addStretch(1);
  bottomRow()->addWidget(ok);
  connect(ok, &QPushButton::clicked, this, [this] { store(); });
}

void SnosetWindow::store() {
  bool ok = false;
  // An empty box fails this conversion, so nothing is written or logged and the message carries no
  // database reason.
  const qlonglong v = number_->text().trimmed().toLongLong(&ok);
  QString err;
  if (!ok || !setMealCounter(database(), v, &err)) {
    if (!err.isEmpty()) qWarning("snoset: %s", qPrintable(err));
    frame::msgbox(ok ? database().withReason(QStringLiteral("S存檔不成功!請重存!"))
                     : QStringLiteral("S存檔不成功!請重存!"));
    number_->setFocus();
    return;
  }
  release();
}

void SnosetWindow::keyboard() {
  // The box gets the focus before the keyboard starts and again afterwards, so that its keys land
  // in the number.
  number_->setFocus();
  invoice::startOsk();
  number_->setFocus();
}

void registerSnoset() {
  const auto open = [](QWidget* parent) {
    SnosetWindow w(parent);
    // A window that fails to start is dropped without being shown. After a good start the old
    // number is selected, so the first digit typed replaces it.
    if (!w.start()) return;
    w.setCondFlag(EditState::Edit);
    w.numberBox()->setFocus();
    w.numberBox()->selectAll();
    w.exec();
  };
  frame::ScreenRegistry::instance().registerScreen(
      QString::fromLatin1(SnosetWindow::kName),
      [open](const frame::ScreenArgs&) -> QWidget* {
        // The window has already run and closed when this returns, so there is no widget to hand
        // back.
        open(nullptr);
        return nullptr;
      },
      frame::ScreenMode::Modal);
  registerPicker(QString::fromLatin1(SnosetWindow::kName), [open](const PickRequest& r) {
    open(r.caller);
    return QVariant();
  });
}

}  // namespace sp::pos
