#pragma once
#include <QPushButton>

#include "forms/framework/screens/rights.h"

namespace sp::forms {

// The edit states a button can act in: every state, while the inputs are open (a picker that
// fills a field), only while adding (a picker of the new record's key), only while browsing
// (a window over the stored record).
enum class ActsIn { Always, Input, Adding, Browsing };
bool canAct(ActsIn when, EditState s);

class CommandButton : public QPushButton {
  Q_OBJECT
 public:
  // caption shown, with an access letter after it (underlined) when one is given.
  explicit CommandButton(const QString& caption = QStringLiteral("Command1"), QWidget* parent = nullptr,
                         QChar accessLetter = QChar());
  QString caption() const { return caption_; }
  Q_INVOKABLE void setCaption(const QString& caption);

  // A button that cannot act in a state is disabled in it: from now on it follows the edit
  // state of its form set (at once when it has one, then at every change of state).
  // `available` false: what it opens is not part of this build or this store (a window not
  // registered), so it stays disabled in every state.
  void setActsIn(ActsIn when, bool available = true);
  ActsIn actsIn() const { return acts_; }
  // Called by the form set as its state changes; a button acting always is left alone.
  void followState(EditState s);

 private:
  QString caption_;
  QChar letter_;
  ActsIn acts_ = ActsIn::Always;
  bool available_ = true;
};

}  // namespace sp::forms
