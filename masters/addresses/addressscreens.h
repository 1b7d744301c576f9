#pragma once
// The address pad getaddr, the level picker seekcity1 and the address table editor addredit.
#include <QLabel>
#include <QLineEdit>

#include "forms/framework/screens.h"
#include "forms/framework/seekwindow.h"
#include "masters/addresses/address.h"

namespace sp::masters {

// The pad's text appended to an address box of `width` bytes, never half a character.
QString appendToAddress(const QString& field, const QString& padText, int width);

// seekcity1 "縣市資料瀏覽": the nodes of the caller's current list (addr_sv); answers the
// 24-character name, code and postal number, or "NOSHOW".
class CityPicker : public forms::FormSet {
  Q_OBJECT
 public:
  explicit CityPicker(forms::FormSet* caller);
  forms::PickGrid* pickGrid() const { return grid_; }
  QString answer() const { return keyValue().toString(); }

 protected:
  void build() override;

 private:
  forms::FormSet* caller_;
  forms::PickGrid* grid_ = nullptr;
};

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

// addredit "全省地址維護處理": one level of the address tree in a grid; ticked rows are saved.
class AddressEditScreen : public forms::FormSet {
  Q_OBJECT
 public:
  static constexpr char kName[] = "addredit";
  explicit AddressEditScreen(QWidget* parent = nullptr);
  forms::LineGrid* lineGrid() const { return grid_; }
  QString countyCode() const { return county_; }
  QString townshipCode() const { return township_; }
  void pickCounty();
  void pickTownship();
  void load();
  void save();

 protected:
  bool setup() override;
  void build() override;
  void created() override;

 private:
  void addNotes();
  void makeGrid();
  void fill(const QList<AddressNode>& nodes);
  QString pick(const QString& parent);
  forms::LabeledText *countyBox_ = nullptr, *townBox_ = nullptr;
  forms::CommandButton *loadBtn_ = nullptr, *saveBtn_ = nullptr, *closeBtn_ = nullptr;
  forms::LineGrid* grid_ = nullptr;
  QLabel* status_ = nullptr;
  QString county_, township_;
};

// Registers getaddr and seekcity1 (pickers) and addredit (screen).
void registerAddressScreens();

}  // namespace sp::masters
