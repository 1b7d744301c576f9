#pragma once
#include <QWidget>
#include <functional>
#include <type_traits>

#include "forms/framework/controls/keyfield.h"
#include "forms/framework/inputs/inputs.h"

namespace sp::forms {

// The member a declaration fills: a pointer to a screen's member pointer, typed. The builder
// sets it as it makes the control and stops the program, naming the field, when the control
// made is not of the member's type (a declaration that does not match its member is a bug,
// found the first time the screen opens). A captioned field (text, number, date, key) fills
// a box member (TextBox*, KeyBox*) with its box.
class MemberSlot {
 public:
  MemberSlot() = default;
  template <class T>
  explicit MemberSlot(T** member) : fill_([member](QWidget* made) { return fillMember(member, made); }) {
    static_assert(std::is_base_of_v<QWidget, T>, "a declared member is a control");
    type_ = T::staticMetaObject.className();
  }
  explicit operator bool() const { return bool(fill_); }
  // Sets the member to `made`; false when `made` is not of its type.
  bool fill(QWidget* made) const { return fill_ && fill_(made); }
  const char* type() const { return type_; }

 private:
  template <class T>
  static bool fillMember(T** member, QWidget* made) {
    T* control = dynamic_cast<T*>(made);
    if constexpr (std::is_base_of_v<TextBox, T>) {
      if (!control) {
        if (auto* t = dynamic_cast<LabeledText*>(made)) control = dynamic_cast<T*>(t->box());
        else if (auto* k = dynamic_cast<KeyField*>(made)) control = dynamic_cast<T*>(k->box());
      }
    }
    if (!control) return false;
    *member = control;
    return true;
  }
  std::function<bool(QWidget*)> fill_;
  const char* type_ = "";
};

}  // namespace sp::forms
