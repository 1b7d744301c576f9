#pragma once
// One record screen under test over ProgramFixture: the screen the test opened (closed at the
// end), pick windows replaced by answers the test sets (with what each was asked), and helpers
// that type into named controls and press named buttons as a user would.
#include <QLineEdit>
#include <QPushButton>
#include <map>
#include <memory>

#include "forms/framework/screens/recordbar.h"
#include "forms/framework/search/pickers.h"
#include "frame/settings/settings.h"
#include "support/programfixture.h"
#include "support/typing.h"

namespace sp::test {

template <class Screen>
class ScreenFixture : public ProgramFixture {
 protected:
  // The replaced pick windows go and the screen closes (before the program stops).
  void endScreen() {
    for (const QString& n : replaced_) forms::unregisterPicker(n);
    replaced_.clear();
    screen_.reset();
  }

  template <class T = QWidget>
  T* control(const char* name, QWidget* root = nullptr) {
    T* w = (root ? root : screen_.get())->template findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(w) << name;
    return w;
  }
  // The text box of a captioned field.
  QLineEdit* box(const char* name, QWidget* root = nullptr) { return fieldBox(control(name, root)); }
  // Types into a field as a user would, then leaves it.
  void type(const char* name, const QString& text, QWidget* root = nullptr) {
    QLineEdit* b = box(name, root);
    ASSERT_TRUE(b);
    typeInto(b, text);
  }
  void press(forms::RecordBar::Button b) { screen_->bar()->click(b); }
  void press(const char* button, QWidget* root = nullptr) {
    auto* b = control<QPushButton>(button, root);
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->isEnabled()) << button;
    b->click();
  }
  // A window opened by name answers this instead (and records what it was asked).
  void answerPicker(const QString& name, QVariant answer) {
    replaced_ << name;
    forms::registerPicker(name, [this, name, answer](const forms::PickRequest& r) {
      asked[name] = r.value;
      return answer;
    });
  }
  // A position of flag string 1 (setmark) or of string n (setnmark).
  void setFlag(int string, int pos, const QString& v, int len = 1) {
    if (string == 1) ASSERT_TRUE(frame::setmark(pos, len, v));
    else ASSERT_TRUE(frame::setnmark(QString::number(string % 10), pos, len, v));
  }

  std::map<QString, QVariant> asked;
  std::unique_ptr<Screen> screen_;

 private:
  QStringList replaced_;
};

}  // namespace sp::test
