#pragma once
// A grid cell shown as a centred check box. The cell opens no editor; a left click (on the
// release, so the press still makes the cell current) or the space bar on a cell the grid
// lets be edited hands the new state to the owner, who stores it in its own way (a rule over
// the cursor, a field of the row).
#include <QModelIndex>
#include <QStyledItemDelegate>
#include <functional>

namespace sp::forms {

// A tick a row stores as text: "1" ticked, "0" not; any other text reads as not ticked.
inline constexpr char kTickOn[] = "1";
inline constexpr char kTickOff[] = "0";
inline bool tickedText(const QModelIndex& index) {
  return index.data(Qt::EditRole).toString().trimmed() == QLatin1String(kTickOn);
}

class CheckCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using IsOn = std::function<bool(const QModelIndex& index)>;
  using Toggled = std::function<void(const QModelIndex& index, bool on)>;

  // view: the grid, also the delegate's parent; isOn: whether the cell is ticked.
  CheckCellDelegate(QAbstractItemView* view, IsOn isOn, Toggled toggled);

  QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }
  bool isOn(const QModelIndex& index) const { return isOn_ && isOn_(index); }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
  QAbstractItemView* view() const { return view_; }

 private:
  QAbstractItemView* view_;
  IsOn isOn_;
  Toggled toggled_;
};

}  // namespace sp::forms
