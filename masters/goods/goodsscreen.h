#pragma once
// goods: the goods master "貨品基本資料管理系統". One goods row at a time, buffered and written
// optimistically; new codes are numbered at save by goodnoscheme, and the save checks inside
// its transaction that no other workstation stored the code meanwhile. The satellite windows
// (goodssatellites.h) edit further fields of the same buffered row.
#include <array>
#include <memory>

#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/screens.h"

class QLabel;
class QGroupBox;

namespace sp::masters {

class GoodsScreen : public forms::RecordScreen {
  Q_OBJECT
 public:
  explicit GoodsScreen(QWidget* parent = nullptr);

  // The buttons and triggers of the form, also what the tests press.
  void copyFromOther();      // 複製Q
  void openDetailSpec();     // 詳細規格
  void openMore();           // MORE
  void openCustomFields();   // 自定欄位
  void openDealerPrices();   // "..." of the dealer block
  void openGrossWeight();    // 算
  void openPackagePrices();  // 包裝價目
  void openQuotations();     // the quotation button
  void openStockList();      // the warehouse button
  void openPicture();        // double-click on the picture
  void makeBarcode();        // double-click on the caption 條碼編號
  void barcodeLeft();        // leaving the box 條碼編號

  // The supplier's name shown beside 主供應商.
  QString supplierName() const;

 protected:
  bool setup() override;
  void build() override;
  void created() override;
  void onNew() override;
  bool beforeSave() override;

 private:
  void makePicture();
  void makeDealerBlock();
  forms::Section fields();
  QList<forms::SideButton> commandButtons();
  void connectSteps();
  db::Cursor* goods() const;
  QString currentCode() const;
  void save();
  void search();
  void browseAll();
  void goToCode(const QString& code);
  void openList(const QString& window, std::unique_ptr<db::Cursor> rows);
  void showSupplier();
  void showPicture();
  void followState();
  // Opens a satellite window by name on this form's row: flushed before, shown again after.
  QVariant openSatellite(const QString& name, const QVariant& value = {}, const QVariantList& extra = {});

  forms::KeyField* code_ = nullptr;
  forms::KeyField* supplier_ = nullptr;
  forms::TextBox* supName_ = nullptr;
  forms::LabeledText* barcode_ = nullptr;
  forms::ImageField* photo_ = nullptr;
  forms::CommandButton* copy_ = nullptr;
  forms::CommandButton* userFields_ = nullptr;
  forms::CommandButton* gwButton_ = nullptr;
  forms::CommandButton* packPrices_ = nullptr;
  forms::CommandButton* quotations_ = nullptr;  // 廠商詢價價格
  forms::CommandButton* stocks_ = nullptr;      // 查詢各個分倉庫存
  QGroupBox* dealer_ = nullptr;
  std::array<forms::TextBox*, 5> dealerNames_{};
  std::array<forms::LabeledText*, 3> costBoxes_{};  // 平均成本, 標準成本, 最低成交價
  QString typedBeforeNumbering_;                    // the code box as typed, given back when the save is refused
  QString numberedCode_;                            // the code the running save writes
  bool codeTaken_ = false;                          // the running save found its code stored meanwhile
};

// Registers the screen "goods" with the frame and the satellite windows with the pickers.
void registerGoodsScreen();

}  // namespace sp::masters
