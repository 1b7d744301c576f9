#pragma once
// output: the sales document form "客戶銷貨資料管理系統". One document at a time: the header
// view outp_v (row-buffered), its lines opitem_v and component lines opitembl_v (buffered as a
// whole). The rules live in the sales classes (numbering, customer fill-in, money, line
// pricing, the save service); the dialogs are opened by name, and a button whose window is not
// part of this build stays disabled.
#include <QHash>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/screens.h"
#include "platform/db/decimal.h"
#include "sales/documents/outputsidedata.h"
#include "sales/documents/salesnumbering.h"

class QAction;
class QHBoxLayout;
class QLabel;

namespace sp::sales {

class DocumentMoney;
class SalesLines;
struct LineAction;
struct GoodsEntryHooks;
struct DialogRequest;
struct DocumentSaveOptions;

class OutputScreen : public forms::RecordScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "output";  // its name in the screen registry
  explicit OutputScreen(QWidget* parent = nullptr);
  ~OutputScreen() override;

  db::Cursor* head() const;
  db::Cursor* items() const;
  db::Cursor* components() const;
  forms::LineGrid* lineGrid() const { return grid_; }
  // The copies of the numbering settings taken when the form opened.
  const NumberCopies& numberCopies() const { return copies_; }

  SalesLines* lineRules() const { return lines_.get(); }

  // The side buttons, also what the tests press.
  void customerSearch();  // "..." beside the customer code
  void customerMaster();  // the customer form on the document's customer
  void contacts();        // gattention
  void longRemark();      // editrem
  void calendar();        // the document date from the month calendar
  void assembly();        // 代組立: bompart
  void photo();           // the goods photo viewer
  void advanceReceipt();  // 預收: preout
  void browseAll();       // the navigator's browse button

  // Shows the document with this number (the first when it is not there).
  void showDocument(const QString& tradeno);
  // Logs one action of the record bar on the document on screen.
  void log(const QString& command, const QString& mark = {}, const QString& note = {});

 protected:
  bool setup() override;
  void build() override;
  void created() override;
  void onNew() override;
  void onEdit() override;
  void onDelete() override;
  void onUndo() override;
  void onSearch() override;
  void onPrint() override;
  void onClose() override;

 private:
  void buildHeader();
  // buildHeader()'s steps: the declared rows, their shown-only parts, the wiring.
  QList<forms::Row> documentRows();
  QList<forms::Row> codeRows();
  forms::Field customerData(const QString& caption, const char* name, int chars = 10);
  forms::Field codeName(QLabel*& label, const char* name, const QString& accessible);
  void wireHeader();
  void buildFooter();
  void buildButtons();
  void buildGrid();
  QList<forms::GridColumn> gridColumns();
  void wireGridMoves();
  void gridButtons();
  void buildPhotoPanel(QHBoxLayout* row);
  void actingButtons();
  void followState();
  void showSideData();
  void save();
  void settle();
  void toBrowsing();
  DocumentSaveOptions saveOptions() const;
  void adjust();
  QString number() const;
  QString shownDate(const QDate& d) const;
  void dateLeft();
  void customerLeft();
  void addressLeft();
  void projectLeft();
  void departmentLeft();
  void currencyLeft();
  void taxKindChosen();
  void taxBoxLeft();
  void taxRateDialog();
  void documentRateLeft();
  // Runs fn when the box is left while the form is open for input, once a code box has
  // accepted its code.
  void afterLeaving(forms::TextBox* box, std::function<void()> fn);
  // The grid's keys, each on only where it acts (elsewhere the key is the grid's own).
  void buildGridKeys();
  void updateGridKeys();
  std::unique_ptr<DocumentMoney> money() const;
  using GoodsShown = OutputGoodsShown;
  GoodsShown goodsShown(const QString& goodno) const;
  QString customerGoodsCode(const QString& goodno) const;
  void bindCustomFields();
  bool locateNumber(const QString& tradeno);
  void showPhoto();
  void showPhotoOf(const QString& caption, const QString& path);
  // The photo panel over the form (while the grid has the focus) or back in its place.
  void floatPhoto(bool up);
  // The line grid: what its rules answered, and the dialogs they ask for.
  void act(const LineAction& a);
  QVariant openDialog(const DialogRequest& r);
  void cellTyped(int row, int column, const QString& text);  // columns 1-based
  GoodsEntryHooks goodsHooks();
  void goodsTyped(int row, const QString& text);
  // A typed order number must be one of the order lines.
  bool orderLineExists(const QString& salcno) const;
  void cellEntered(int column);
  void cellMenu(int column);
  void cellDoubleClicked(int column);
  void bulkAdd();
  void wholeDocumentRate();
  void discountLine();
  void splitTaxIncluded();

  NumberCopies copies_;
  std::unique_ptr<SalesNumbering> numbering_;
  forms::KeyField* number_ = nullptr;
  forms::LabeledText* date_ = nullptr;
  forms::KeyField* customer_ = nullptr;
  forms::LabeledText* address_ = nullptr;
  forms::KeyField* project_ = nullptr;
  forms::KeyField* department_ = nullptr;
  forms::LabeledText* invoiceNo_ = nullptr;
  forms::LabeledText* tax_ = nullptr;
  forms::LabeledText* discRate_ = nullptr;
  forms::LabeledText* erpUser_ = nullptr;
  forms::LabeledText* dataGroup_ = nullptr;
  forms::OptionGroup* taxKind_ = nullptr;
  forms::ComboBox* salesCombo_ = nullptr;
  forms::ComboBox* currency_ = nullptr;
  forms::LineGrid* grid_ = nullptr;
  std::unique_ptr<SalesLines> lines_;
  forms::CommandButton* bulkButton_ = nullptr;
  forms::CommandButton* rateButton_ = nullptr;
  forms::CommandButton* discountButton_ = nullptr;
  forms::CommandButton* splitButton_ = nullptr;
  QHash<QString, QLabel*> shown_;  // the read-only customer data by caption
  QLabel* projectName_ = nullptr;
  QLabel* departmentName_ = nullptr;
  QLabel* salesName_ = nullptr;
  QWidget* mobileBox_ = nullptr;
  QWidget* unpaidBox_ = nullptr;
  forms::CommandButton* searchCustomer_ = nullptr;
  forms::CommandButton* masterButton_ = nullptr;
  forms::CommandButton* contactsButton_ = nullptr;
  forms::CommandButton* remarkButton_ = nullptr;
  forms::CommandButton* calendarButton_ = nullptr;
  forms::CommandButton* assemblyButton_ = nullptr;
  forms::CommandButton* prepayButton_ = nullptr;
  forms::CommandButton* settleButton_ = nullptr;
  forms::CommandButton* importButton_ = nullptr;
  forms::CommandButton* invoiceImportButton_ = nullptr;
  forms::CommandButton* barcodeButton_ = nullptr;
  QWidget* photoPanel_ = nullptr;
  QLabel* photoPicture_ = nullptr;
  QLabel* photoCaption_ = nullptr;
  QString photoPath_;
  QHBoxLayout* photoRow_ = nullptr;
  bool photoFloating_ = false;
  std::array<forms::LabeledText*, 8> customFields_{};
  QString goodsNameFormula_;  // prg/gudc with gudcshow "1"
  QString filledCustomer_;    // the customer code the fill-in last ran for
  mutable QHash<QString, GoodsShown> goodsCache_;
  QAction* goodsPickKey_ = nullptr;
  QAction* nextLineKey_ = nullptr;
  QAction* saveKey_ = nullptr;
  QAction* undoKey_ = nullptr;
  QAction* monthKey_ = nullptr;
};

// Registers the screen "output" with the frame.
void registerOutputScreen();

}  // namespace sp::sales
