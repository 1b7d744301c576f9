#pragma once
// outprem: the flavour pad "包裝價目選擇視窗". The cashier builds a line's flavour text from 26
// option keys, each with a surcharge; "確定" hands back the text, the price note of the priced
// options and the line's price plus the surcharges. The options' captions and surcharges
// (pprice1 .. pprice26) come from the hook file prg/Scr_outprem, which the taste and package
// pad (outprem3) shares: both windows carry the form name outprem.
#include <QList>
#include <QString>
#include <QVariant>

#include "forms/framework/formset.h"
#include "platform/db/decimal.h"

class QGridLayout;
class QLineEdit;

namespace sp::forms {
class CommandButton;
}

namespace sp::pos {

using db::Decimal;

inline constexpr int kFlavourKeys = 26;
inline constexpr int kRemWidth = 40;    // opitem.rem, Big5 bytes
inline constexpr int kRem2Width = 100;  // opitem.rem2
inline constexpr char kPadForm[] = "outprem";
inline constexpr char kFlavourPadName[] = "outprem";
inline constexpr char kPadCaption[] = "包裝價目選擇視窗";

// A key's caption: the name, and on a second line (a carriage return) the price with the price
// decimals when it is not 0.
QString pricedCaption(const QString& name, const Decimal& price, int priceDecimals);
// The pads' texts grow by entries, each followed by "/": the trimmed text, the entry, "/".
QString appendEntry(const QString& text, const QString& entry);
// What a pad hands back of such a text: trimmed and without its closing "/" when longer than
// one character (a lone "/" stays).
QString closeEntries(const QString& text);
// A number a hook or a screen property holds (a Decimal, or a number in any other form).
Decimal decimalOf(const QVariant& v);

// One flavour key: its bare name (the hook's caption) and its surcharge.
struct FlavourOption {
  QString name;
  Decimal surcharge;
};

class FlavourPad {
 public:
  struct Result {
    bool confirmed = false;  // lChk
    QString rem;             // cRem, cut to kRemWidth
    QString rem2;            // cRem2, cut to kRem2Width
    Decimal price;           // lnNewprice
  };

  FlavourPad(QList<FlavourOption> options, const Decimal& unitPrice, const QString& currentRem, int priceDecimals);

  const QList<FlavourOption>& options() const { return options_; }
  // The option's key caption (name, and the surcharge below it).
  QString caption(int n) const;

  // Option n (1-based) touched: its surcharge, its name into the flavour text and, when priced,
  // its caption into the price note. A touch again counts again. False when there is no option n.
  bool touch(int n);
  // 重置: the texts empty, the surcharges 0; the unit price stays.
  void reset();
  Result confirm() const;

  QString current() const { return current_; }      // 目前口味
  QString flavour() const { return flavour_; }      // 現在口味
  QString priceNote() const { return note_; }       // 價格說明
  Decimal surcharge() const { return surcharge_; }  // 附加價格
  Decimal unitPrice() const { return unitPrice_; }  // 單品價格

 private:
  QList<FlavourOption> options_;
  Decimal unitPrice_;
  QString current_;
  int dec_ = 0;
  QString flavour_, note_;
  Decimal surcharge_;
};

// The window part both pads share: the 26 flavour keys Scmdbtn3 .. Scmdbtn28 whose captions the
// hook sets, the surcharges pprice1 .. pprice26 it may set, the three text boxes, and the keys
// 重置, 調整, 確定 and 取消. Modal, no close box: it ends through 確定 or 取消.
class PadWindow : public forms::FormSet {
  Q_OBJECT
 public:
  PadWindow(const QString& caption, forms::FormSet* caller);

  forms::CommandButton* flavourKey(int n) const;  // 1-based
  QLineEdit* currentBox() const { return current_; }
  QLineEdit* flavourBox() const { return flavour_; }
  QLineEdit* noteBox() const { return note_; }

  // The options as the hook left them (bare captions and surcharges).
  QList<FlavourOption> hookOptions() const;

  // 調整: the hook file in the text window, checked against this pad before it is stored.
  void adjust();

 protected:
  void build() override;
  // The keys' tooltips become their bare captions and priced keys show the surcharge below.
  void prepareFlavourKeys(int priceDecimals);
  // The place of the pad's own boxes and keys (rows after the flavour keys).
  QGridLayout* extraArea() const { return extra_; }
  virtual void flavourTouched(int n) = 0;
  virtual void resetTouched() = 0;
  virtual void confirmTouched() = 0;
  virtual void cancelTouched() = 0;
  QLineEdit* makeBox(const QString& objectName, const QString& caption, int width);

 private:
  QList<forms::CommandButton*> keys_;
  QLineEdit *current_ = nullptr, *flavour_ = nullptr, *note_ = nullptr;
  QGridLayout* extra_ = nullptr;
};

class FlavourPadWindow : public PadWindow {
  Q_OBJECT
 public:
  FlavourPadWindow(const Decimal& unitPrice, const QString& currentRem, forms::FormSet* caller);

  const FlavourPad& pad() const { return *pad_; }
  FlavourPad::Result result() const { return result_; }
  QLineEdit* surchargeBox() const { return surcharge_; }
  QLineEdit* priceBox() const { return price_; }

 protected:
  void build() override;
  void created() override;
  void flavourTouched(int n) override;
  void resetTouched() override;
  void confirmTouched() override;
  void cancelTouched() override;

 private:
  void show_();
  Decimal unitPrice_;
  QString currentRem_;
  int dec_ = 0;
  std::unique_ptr<FlavourPad> pad_;
  FlavourPad::Result result_;
  QLineEdit *surcharge_ = nullptr, *price_ = nullptr;
};

// Opens the flavour pad modally over the caller with the line's price and flavour text and
// waits; the adjust key follows the caller's rights.
FlavourPad::Result openFlavourPad(forms::FormSet* caller, const Decimal& unitPrice, const QString& currentRem);

}  // namespace sp::pos
