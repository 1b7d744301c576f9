#pragma once
// The adjust windows of the sales document form and its prints: scr_output ("調整視窗"),
// scr_poutput, scr_poutput2 and scr_poutpute2 ("調整處理視窗"). Each item edits a hook file or
// a program text of prg, or a layout of rpt, in the masters' adjust editor; nothing edited is
// run: a hook is checked by the hook parser against its screen, a layout by the report
// runtime's parser, the goods-name template by the safe evaluator, before it is stored.
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"
#include "sales/prints/receipttemplate.h"

namespace sp::sales {

inline constexpr char kMsgNoSuchAdjust[] = "S無此調整功能";
inline constexpr char kMsgAdjustRights[] = "S 使用權限不足,不可使用此功能";

enum class SalesAdjustKind { Output, Poutput, Poutput2, Poutpute2 };

// What an item of a window does.
enum class AdjustAction {
  Hook,             // the window's own hook file (the adjusted screen's)
  GoodsName,        // prg/gudc, created when missing; refused with gudcon "0"
  SearchHook,       // the hook file of the search dialog outpsfmt
  Layout,           // the layout the print chooses under the current settings
  Export,           // prg/ex_<screen>
  CustomLayout,     // the layout named in the box 檔名
  ReceiptTemplate,  // prg/scr_poutprg, created when missing
};

struct SalesAdjustItem {
  QString caption;
  AdjustAction action;
};

QString salesAdjustName(SalesAdjustKind kind);
QString salesAdjustCaption(SalesAdjustKind kind);
QList<SalesAdjustItem> salesAdjustItems(SalesAdjustKind kind);

// The layout the item "報表格式調整(Report)" opens: that of the print under the settings,
// without its custom row, the customer-goods layout when "客戶貨號" is ticked. Empty when the
// settings name none.
QString salesAdjustLayout(SalesAdjustKind kind, QChar outprtfmt, QChar outprtlines, bool customerGoods);

// A file of prg by bare name (matched without regard to case); empty when the name is refused.
QString prgFilePath(const QString& bareName);

class SalesAdjustWindow : public forms::FormSet {
  Q_OBJECT
 public:
  // screenName: the adjusted screen's name as the opener passes it (for the export item).
  SalesAdjustWindow(SalesAdjustKind kind, const QString& screenName, forms::FormSet* caller);

  forms::OptionGroup* items() const { return items_; }
  forms::CheckBox* customerGoodsTick() const { return customerGoods_; }
  forms::LabeledText* fileName() const { return fileName_; }

  // The chosen item's action and the file it works on (empty: none).
  AdjustAction chosenAction() const;
  QString chosenFile() const;
  // OK: the chosen item.
  void run();

 protected:
  void created() override;

 private:
  void editHook(const QString& path, forms::FormSet* checkedAgainst, bool mayCreate);
  void editGoodsName(const QString& path);
  void editPlain(const QString& path, bool mayCreate);
  forms::FormSet* hookScreen() const;

  SalesAdjustKind kind_;
  QString screenName_;
  QList<SalesAdjustItem> list_;
  QPointer<forms::FormSet> caller_;
  forms::OptionGroup* items_ = nullptr;
  forms::CheckBox* customerGoods_ = nullptr;
  forms::LabeledText* fileName_ = nullptr;
};

// Registers scr_output, scr_poutput, scr_poutput2 and scr_poutpute2 by name.
void registerSalesAdjustWindows();

}  // namespace sp::sales
