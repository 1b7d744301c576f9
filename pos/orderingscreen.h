#pragma once
// output3: the full-screen ordering screen "前台收銀管理系統". One form set over the bill
// (OrderBill: outp_v and opitem_v of a private workspace), its header boxes, the catalogue tabs
// and tiles, the line grid, the keypad with its input and entry-mode boxes, and the key areas.
//
// The screen is assembled from parts: each part (adding lines, entry modes, line keys, pads,
// desks, customer panel, devices ...) installs its keys, panels and its interface (pos/parts/tillparts.h) through the
// install functions listed in pos/parts.cpp, before the hook file runs. The screen itself only
// knows the boxes and the places; the rules live in the parts' plain classes.
#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "forms/framework/screens/formset.h"
#include "pos/parts/tillparts.h"
#include "pos/rules/entrymodes.h"
#include "pos/rules/orderbill.h"

class QBoxLayout;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QTableView;
class QTimer;

namespace sp::forms {
class GoodsTile;
}

namespace sp::pos {

class Checkout;
class MainWindowState;
class OrderLinesModel;

// Where a key goes on the screen.
enum class KeyArea {
  Keypad,    // digits, 00, 確認, 清除 beside the input box
  Line,      // keys that act on the current line (刪除明細, 贈品, 招待, 折讓 ...)
  Function,  // keys of the bill and the screen (客戶資料, 桌況, 點餐完畢, 錢櫃 ...)
  Paging,    // 第一頁 .. 最後頁 beside the tabs
  Checkout,  // 結帳, 現金結帳, 快速結帳
  Exit,      // 離開
};

class OrderingScreen : public forms::FormSet {
  Q_OBJECT
 public:
  static constexpr char kName[] = "output3";
  explicit OrderingScreen(QWidget* parent = nullptr);
  ~OrderingScreen() override;

  OrderBill& bill() const { return *bill_; }
  db::Cursor& header() const;
  db::Cursor& lines() const;

  // Header boxes by object name (Fgetkey1, Getkey1 .. Getkey18, Stextbox1 .. Stextbox10).
  // A box bound to a field follows the bill's field; the others are set here.
  QLineEdit* box(const QString& objectName) const;
  QString boxText(const QString& objectName) const;
  void setBoxText(const QString& objectName, const QString& text);

  // The keypad's input box (Stextbox4) and the entry-mode box (Stextbox5).
  QLineEdit* inputBox() const { return input_; }
  QString inputText() const;  // trimmed
  void setInputText(const QString& text);
  void clearInput();  // 25 blanks, as at opening
  void focusInput();  // the input box takes the focus (a scanner scans on)
  QString entryMode() const;
  void setEntryMode(const QString& mode);

  // Keys: a borderless touch button that never takes the focus, its caption as its accessible
  // name. The screen keeps one key per object name.
  QPushButton* addKey(KeyArea area, const QString& objectName, const QString& caption, std::function<void()> action);
  QPushButton* key(const QString& objectNameOrCaption) const;
  // A key shown but disabled (its window is not there yet), with its tooltip.
  QPushButton* addDisabledKey(KeyArea area, const QString& objectName, const QString& caption);

  // Panels rest hidden at the top-left corner of the 發票號碼 box; showPanel raises one there.
  QWidget* panelParent() const;
  // The strip across the foot of the screen that holds the taste panel.
  QBoxLayout* tasteArea() const { return tasteArea_; }
  QPoint panelPlace() const;
  void showPanel(QWidget* panel);
  // The payment panels go over the catalogue, at the first tile, clear of the line grid.
  QRect catalogueArea() const;
  void showOverCatalogue(QWidget* panel);
  void addPanel(QWidget* panel);  // parented and parked hidden

  // The catalogue tiles Thobj1 .. Thobj30 and the tabs M1 .. M5 with their captions ML1 .. ML5.
  forms::GoodsTile* tile(int n) const;  // 1-based
  // All tiles hidden (a payment panel over them) or shown again, with the empty catalogue's line.
  void showTiles(bool shown);
  // With no goods on any tile, a line over the tile area says where the pages are set up and
  // that codes can still be typed or scanned; run after the tiles were filled.
  void refreshCatalogueHint();
  QLabel* catalogueHint() const { return emptyHint_; }
  QPushButton* tab(int n) const;              // 1-based
  QTableView* grid() const { return grid_; }  // Xbrowse1
  OrderLinesModel* linesModel() const { return model_; }

  // The last line touched (Stextbox1 name, Stextbox2 line number, Stextbox10 quantity).
  void showLastLine(const QString& goodName, const Decimal& lineNo, const Decimal& qty);
  void clearLastLine();

  // billtotals and the boxes that show the totals.
  void billtotals();

  // What the parts offer one another (pos/parts/tillparts.h), each set by its part.
  TillParts& parts() { return parts_; }

  // New (newbtn): the one way a new bill starts.
  void newBill();
  // Parts add their own steps to New, run after the screen's defaults in install order.
  void addNewStep(std::function<void()> step);

  // The checkout behind the checkout keys; none until the checkout is built (the keys stay
  // disabled).
  void setCheckout(std::shared_ptr<Checkout> checkout);
  Checkout* checkout() const { return checkout_.get(); }

  // The exit key: discards the bill and closes the screen, restoring the main window.
  void exitScreen();

  // The price right _xnpricemark with login on; "W無修改權限,請洽系統管理員!" when refused.
  bool checkPriceRight() const;

  // The taste options 1 .. 20 as the hook left them (ptaste<n>, pprice<n>): the caption for the
  // taste panel (with a surcharge: a line break and the surcharge with the price decimals) and
  // the tooltip (the hook's caption alone). Read them once the screen has opened.
  QString tasteCaption(int n) const;
  QString tasteTooltip(int n) const;
  Decimal tastePrice(int n) const;

  // The fixtures: welcome bell (Image1, shown by speakicon; the quantity panel hides it while
  // open and calls showBell() when it closes) and adjust icon (Image2, with sysinit.set).
  QPushButton* bell() const { return bell_; }
  void showBell();
  QPushButton* adjustIcon() const { return adjust_; }

 signals:
  void billStarted();
  // The screen was shown or took a new size: floating panels find their place again.
  void placed();

 protected:
  bool setup() override;
  void build() override;
  void created() override;
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void buildBoxes();
  QLineEdit* shownBox(const QString& name, const QString& caption);  // read-only, never focused
  QGridLayout* keyArea(KeyArea area, int spacing = -1);
  QVBoxLayout* catalogueColumn();
  QHBoxLayout* catalogueTabs();
  QGridLayout* catalogueTiles();
  QLabel* catalogueHintLabel();
  QVBoxLayout* billColumn();
  QTableView* linesGrid();
  QGridLayout* totalsRow();
  QGridLayout* countsRow();
  QHBoxLayout* lastLineRow();
  QHBoxLayout* entryRow();
  void showInvoiceBox(bool on);  // Getkey18 with its caption
  void buildKeys();
  void fieldChanged(const QString& name);
  void fullScreen(bool on);
  void buildFixtures();
  void buildGrid();
  void openingSteps();
  void refreshInvoiceBox();

  std::unique_ptr<OrderBill> bill_;
  OrderLinesModel* model_ = nullptr;
  QTableView* grid_ = nullptr;
  QLineEdit* input_ = nullptr;
  QLineEdit* mode_ = nullptr;
  QHash<QString, QLineEdit*> boxes_;
  QHash<QString, QString> boxField_;  // object name -> bound field
  QHash<QString, QPushButton*> keys_;
  QHash<KeyArea, QGridLayout*> areas_;
  QList<forms::GoodsTile*> tiles_;
  QList<QPushButton*> tabs_;
  QWidget* panelHost_ = nullptr;
  QBoxLayout* tasteArea_ = nullptr;
  QList<std::function<void()>> newSteps_;
  std::shared_ptr<Checkout> checkout_;
  TillParts parts_;
  QTimer* clock_ = nullptr;
  QPushButton* bell_ = nullptr;
  QPushButton* adjust_ = nullptr;
  QLabel* emptyHint_ = nullptr;
  std::unique_ptr<MainWindowState> mainWindow_;
};

}  // namespace sp::pos
