/*
 * Ties a control to one column of a cursor, found by alias in the workspace of the control's form
 * set. The cursor is looked up at each call and not kept, so a binding may be set before its
 * cursor opens; until then reads give an invalid value and writes answer false. The free functions
 * turn column values into box text and back, check widths, and collect values or choices from a
 * cursor's rows.
 */
#include "forms/framework/screens/binding.h"

#include "forms/framework/screens/formset.h"
#include "frame/procedures/format.h"
#include "platform/db/values.h"

namespace sp::forms {

// The first dot splits the source: " Cust.Name " becomes alias "cust" and field "name". With no
// dot, or nothing before it, both parts are cleared and the binding counts as unbound.
void Binding::set(const QString& source) {
  const QString s = source.trimmed().toLower();
  const int dot = s.indexOf(QLatin1Char('.'));
  if (dot <= 0) {
    alias_.clear();
    field_.clear();
    return;
  }
  alias_ = s.left(dot);
  field_ = s.mid(dot + 1);
}

db::Cursor* Binding::cursor(const QWidget* control) const {
  if (!isBound()) return nullptr;
  FormSet* f = FormSet::of(control);
  return f ? f->cursor(alias_) : nullptr;
}

const db::FieldDef* Binding::type(const QWidget* control) const {
  db::Cursor* c = cursor(control);
  if (!c) return nullptr;
  const int i = c->columnIndex(field_);
  return i < 0 ? nullptr : &c->column(i).type;
}

QVariant Binding::read(const QWidget* control) const {
  db::Cursor* c = cursor(control);
  return c ? c->value(field_) : QVariant();
}

bool Binding::write(const QWidget* control, const QVariant& v) const {
  db::Cursor* c = cursor(control);
  if (!c || c->eof()) return false;
  const int i = c->columnIndex(field_);
  if (i < 0) return false;
  // The new value is brought to the column's form before it is compared. An equal value answers
  // true without setValue(), so leaving a box unchanged does not touch the row.
  if (db::sameValue(c->column(i).type, c->value(i), db::normalize(c->column(i).type, v))) return true;
  return c->setValue(i, v);
}

QString displayText(const db::FieldDef* type, const QVariant& v) {
  if (!type) return v.toString();
  switch (type->type) {
    case db::FieldType::Numeric: return db::toDecimal(v).toString(type->decimals);
    case db::FieldType::Integer: return QString::number(v.toLongLong());
    case db::FieldType::Double: return QString::number(v.toDouble());
    case db::FieldType::Date: return v.toDate().isNull() ? QString() : frame::dateText(v.toDate());
    case db::FieldType::Logical: return v.toBool() ? QStringLiteral("Y") : QStringLiteral("N");
    default: return db::toText(v);
  }
}

std::optional<QVariant> parseText(const db::FieldDef* type, const QString& text) {
  if (!type) return QVariant(text);
  const QString t = text.trimmed();
  switch (type->type) {
    case db::FieldType::Numeric: {
      if (t.isEmpty()) return QVariant::fromValue(db::Decimal());
      auto d = db::Decimal::parse(t);
      if (!d) return std::nullopt;
      return QVariant::fromValue(*d);
    }
    case db::FieldType::Integer: {
      if (t.isEmpty()) return QVariant(qlonglong(0));
      bool ok = false;
      const qlonglong n = t.toLongLong(&ok);
      if (!ok) return std::nullopt;
      return QVariant(n);
    }
    case db::FieldType::Double: {
      bool ok = false;
      const double d = t.isEmpty() ? 0.0 : t.toDouble(&ok);
      // A blank text is 0 and leaves `ok` false, which is why emptiness is tested again here.
      if (!t.isEmpty() && !ok) return std::nullopt;
      return QVariant(d);
    }
    case db::FieldType::Date: {
      // A date box holding only its separators, such as "  /  /  ", is a blank date and not a bad
      // one.
      if (QString(t).remove(QLatin1Char('.')).remove(QLatin1Char('/')).trimmed().isEmpty()) return QVariant(QDate());
      const QDate d = frame::parseDateText(text);
      if (d.isNull()) return std::nullopt;
      return QVariant(d);
    }
    case db::FieldType::Logical: {
      const QString u = t.toUpper();
      return QVariant(u == QLatin1String("Y") || u == QLatin1String("T") || u == QLatin1String(".T.") ||
                      u == QLatin1String("1"));
    }
    default: return QVariant(text);
  }
}

bool fitsColumn(const db::FieldDef* type, const QVariant& v) {
  if (!type || type->type != db::FieldType::Numeric || type->width <= 0) return true;
  // With width 6 and 2 decimals, 999.99 takes six characters and fits; -999.99 takes seven and
  // does not.
  return db::toDecimal(v).toString(type->decimals).size() <= type->width;
}

}  // namespace sp::forms

namespace sp::forms {

QList<QVariant> columnValues(db::Cursor* c, const QString& column) {
  QList<QVariant> out;
  if (!c) return out;
  CursorPlace keep(c);
  const int i = c->columnIndex(column);
  for (bool ok = c->first(); ok; ok = c->next()) out << c->value(i);
  return out;
}

QStringList tableChoices(db::Database& db, const QString& table, const QString& order, const QString& codeField,
                         const QString& nameField) {
  QStringList out{QString()};
  QString err;
  // When the table cannot be opened the list still holds its blank first choice.
  auto c = db::Cursor::openTable(db, table, db::Buffering::Row, &err, {}, {}, {order});
  for (bool ok = c && c->first(); ok; ok = c->next())
    out << (nameField.isEmpty() ? c->text(codeField) : c->text(codeField) + QStringLiteral("  ") + c->text(nameField));
  return out;
}

}  // namespace sp::forms
