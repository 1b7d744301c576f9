#include "forms/framework/screens/formlayout.h"

#include <QWidget>

namespace sp::forms {

namespace {

Field make(FieldKind kind, const QString& name, const QString& caption, const QString& source) {
  Field f;
  f.kind = kind;
  f.name = name;
  f.caption = caption;
  f.source = source;
  return f;
}

}  // namespace

Field Field::text(const QString& name, const QString& caption, const QString& source, int width) {
  Field f = make(FieldKind::Text, name, caption, source);
  f.width = width;
  return f;
}
Field Field::key(const QString& name, const QString& caption, const QString& source, const KeyLookup& lookup,
                 int width) {
  Field f = make(FieldKind::Key, name, caption, source);
  f.lookup = lookup;
  f.width = width;
  return f;
}
Field Field::number(const QString& name, const QString& caption, const QString& source, const QString& picture) {
  Field f = make(FieldKind::Number, name, caption, source);
  f.picture = picture;
  return f;
}
Field Field::number(const QString& name, const QString& caption, const QString& source, frame::Figure kind, int width) {
  Field f = make(FieldKind::Number, name, caption, source);
  f.figure = kind;
  f.width = width;
  return f;
}
Field Field::date(const QString& name, const QString& caption, const QString& source) {
  return make(FieldKind::Date, name, caption, source);
}
Field Field::check(const QString& name, const QString& caption, const QString& source) {
  return make(FieldKind::Check, name, caption, source);
}
Field Field::combo(const QString& name, const QString& caption, const QString& source, const QString& listAlias,
                   const QString& listColumn, int width) {
  Field f = make(FieldKind::Combo, name, caption, source);
  f.listAlias = listAlias;
  f.listColumn = listColumn;
  f.width = width;
  return f;
}
Field Field::remark(const QString& name, const QString& caption, const QString& source, int lines) {
  Field f = make(FieldKind::Remark, name, caption, source);
  f.lines = lines;
  return f;
}
Field Field::optionGroup(const QString& name, const QString& caption, const QString& source,
                         const QStringList& options) {
  Field f = make(FieldKind::Options, name, caption, source);
  f.options = options;
  return f;
}
Field Field::spin(const QString& name, const QString& caption, const QString& source, int minimum, int maximum) {
  Field f = make(FieldKind::Spin, name, caption, source);
  f.minimum = minimum;
  f.maximum = maximum;
  return f;
}
Field Field::box(const QString& name, const QString& accessible, const QString& source, int width) {
  Field f = make(FieldKind::Box, name, QString(), source);
  f.accessible = accessible;
  f.width = width;
  return f;
}
Field Field::note(const QString& text, const QString& name) { return make(FieldKind::Note, name, text, QString()); }
Field Field::control(QWidget* widget, const QString& caption) {
  Field f = make(FieldKind::Widget, widget ? widget->objectName() : QString(), caption, QString());
  f.widget = widget;
  return f;
}

}  // namespace sp::forms
