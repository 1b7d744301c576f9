#pragma once
// What the ordering screen does when it opens and closes, as plain rules: the warnings about
// the cashier, the machine and the discount goods (the screen opens all the same), the
// captions of the taste options, and the main window's full-screen state and its return.
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include "platform/db/decimal.h"

namespace sp::db {
class Database;
}

namespace sp::pos {

inline constexpr char kMsgNoSalesperson[] = "S 登入者帳號在業務基本資料未建立,請檢查";
inline constexpr char kMsgNoMachine[] = "S 機號在庫別基本資料中未建立,請檢查";
inline constexpr char kMsgNoDiscountGoods[] = "S 折扣代號,未在貨品基本資料建立,請檢查";

// The opening's warnings in their order (each with its kind letter); none when all is set up.
QStringList openingWarnings(db::Database& db);

// A taste option's caption: the hook's caption, and when it carries a surcharge a line break
// and the surcharge with the price decimals.
QString tasteCaption(const QString& caption, const db::Decimal& price, int priceDecimals);

// The main window while the ordering screen holds the whole screen: menu bar and status bar
// hidden, no title bar, 1024 x 768 centred; restore() gives it back as the start-up set it
// (menu bar, the status bar when it was shown, title bar, the 1024 x 720 rule or maximised).
class MainWindowState {
 public:
  // The program's main window (the screens' host), or none in a test without one.
  static QMainWindow* mainWindow();

  void enterFullScreen(QMainWindow* window);
  void restore();
  bool active() const { return window_ != nullptr; }

 private:
  QPointer<QMainWindow> window_;
  bool statusShown_ = false;
};

}  // namespace sp::pos
