#pragma once
#include "masters/addresses/addressscreens.h"

namespace sp::masters {

// getaddr "地址輸入法": level buttons pick a county, township and road from the address tree,
// character keys add the usual address characters; OK answers the postal number and the text.
class AddressPad : public forms::FormSet {
  Q_OBJECT
 public:
  explicit AddressPad(forms::FormSet* caller = nullptr);
  QLineEdit* textBox() const { return text_; }
  // The answer: postal number without blanks and the text; empty when quit.
  QString answer() const { return keyValue().toString(); }

  enum Level { County, Township, Road };
  void pickLevel(Level level);
  void pressKey(const QString& ch);
  static QStringList keys();  // the 41 character keys

 protected:
  bool setup() override;
  void build() override;

 private:
  void makeKeyPad();
  void append(const QString& s);
  QLineEdit* text_ = nullptr;
  QString county_, township_;
  QString postal_ = QStringLiteral("     ");
};

}  // namespace sp::masters
