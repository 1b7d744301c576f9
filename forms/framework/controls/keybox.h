#pragma once
#include <QString>
#include <functional>
#include <optional>

#include "forms/framework/controls/keylookup.h"
#include "forms/framework/inputs/inputs.h"

namespace sp::forms {

// The tooltip of a key box and a key field.
inline const QString kKeyBrowseTip = QStringLiteral("按滑鼠二下可瀏覽資料");

// The text box of both classes.
class KeyBox : public TextBox, public LeaveChecked {
  Q_OBJECT
 public:
  // bare: the bgetkey flavour (trimmed index search, setting 61, row kept after a pick).
  explicit KeyBox(bool bare, QWidget* parent = nullptr);
  KeyLookup lookup;
  bool bare() const { return bare_; }

  // Opens the pick window of lookup.showForm; what double-click and F2 do.
  void pick();
  // What a right-click does on a bare box (nothing unless set).
  std::function<void(const QPoint&)> onRightClick;

  bool checkPending() const override;
  bool runLeaveCheck() override;
  QWidget* checkedWidget() override { return this; }

  void applyState(EditState state) override;
  void refreshFromData() override;
  void flushToData() override;

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  bool bare_;
  QString accepted_;               // the value last accepted (or read from the data)
  std::optional<QString> picked_;  // the value the last pick returned
  bool checkQueued_ = false;
};

}  // namespace sp::forms
