#pragma once
// Typing into the framework's fields as a user does: the text box of a captioned field, and key
// events carrying each character (Chinese included), then Tab to leave the field.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "forms/framework/controls/keyfield.h"
#include "forms/framework/inputs/inputs.h"

namespace sp::test {

// The text box of a code field, a captioned text or a combo box; the widget itself when it is one.
inline QLineEdit* fieldBox(QWidget* w) {
  if (!w) return nullptr;
  if (auto* k = qobject_cast<forms::KeyField*>(w)) return k->box();
  if (auto* t = qobject_cast<forms::LabeledText*>(w)) return t->box();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->lineEdit();
  return qobject_cast<QLineEdit*>(w);
}

// Replaces the box's text by typing, then leaves it with Tab.
inline void typeInto(QLineEdit* b, const QString& text) {
  b->setFocus();
  b->selectAll();
  QTest::keyClick(b, Qt::Key_Delete);
  b->setCursorPosition(0);
  for (const QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(b, &press);
  }
  QTest::keyClick(b, Qt::Key_Tab);
}

}  // namespace sp::test
