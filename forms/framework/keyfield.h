#pragma once
// Code and key fields: fgetkey (a caption and a text box) and bgetkey (the bare text box,
// the code cell of line grids). A code typed into one must name a row of its table when
// the field is left, and the main key of a record being added must not exist yet; a
// double-click or F2 opens the field's pick window.
#include <QString>
#include <optional>

#include "forms/framework/inputs.h"

namespace sp::frame {
class Workspace;
}

namespace sp::forms {

// The lookup properties of a key field. None names a table until its screen says which
// (of(), customer()).
struct KeyLookup {
  QString showForm;        // pshowform: the pick window
  QString showSelect;      // pshowselect: the table the code names a row of
  QString showOrder;       // pshoworder: its index tag on the key
  QString showKey;         // pshowkey: the key field
  bool exitCond = false;   // pexitcond: true lets a code outside the table stand
  int showRow = 5;         // pshowrow
  int showCol = 20;        // pshowcol (5 for the bare box)
  bool mainKey = false;    // pmainkey: the field holds the screen's own main key
  bool quickSeek = false;  // pquickseek (fgetkey): search the open table instead of a query

  // A code of `table` by its key field `key` (index tag `order`), picked in the window `form`.
  static KeyLookup of(const char* form, const char* table, const char* order, const char* key, bool exitCond = false) {
    KeyLookup lk;
    lk.showForm = QLatin1String(form);
    lk.showSelect = QLatin1String(table);
    lk.showOrder = QLatin1String(order);
    lk.showKey = QLatin1String(key);
    lk.exitCond = exitCond;
    return lk;
  }
  // A customer code (seekctm over ctm).
  static KeyLookup customer() { return of("seekctm", "ctm", "ctmn", "ctmno"); }
};

// How a code is compared with the keys of its table.
enum class KeyMatch {
  Exact,   // the value padded or cut to the key width (fgetkey's query, every index search)
  Prefix,  // a key beginning with the value (bgetkey's query, setting 61 "1")
};

// Looks the value up in lk.showSelect. Index search: when the table is open in the
// workspace under its own name it is searched there and left on the found row (unless its
// current row holds an unsaved change, which keeps it where it is); otherwise a query.
bool lookupKey(frame::Workspace& ws, const KeyLookup& lk, const QString& value, KeyMatch match, bool indexSearch);

enum class KeyVerdict { Accept, AlreadyExists, NotInTable };
// The leaving rule once the value was looked up: a blank value and the cancelled state
// pass; a main key being added must be new; any other code must exist unless exitCond.
KeyVerdict keyVerdict(EditState state, bool blank, bool mainKey, bool found, bool exitCond);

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

// fgetkey: a caption label Label1 and the key box Text1.
class KeyField : public QWidget {
  Q_OBJECT
 public:
  KeyField(const QString& caption, const QString& source = {}, QWidget* parent = nullptr);
  Label* label() const { return label_; }
  KeyBox* box() const { return box_; }
  KeyLookup& lookup() { return box_->lookup; }
  Q_INVOKABLE void setCaption(const QString& caption);

 private:
  Label* label_;
  KeyBox* box_;
};

// bgetkey: the bare box.
class BareKeyField : public KeyBox {
  Q_OBJECT
 public:
  explicit BareKeyField(const QString& source = {}, QWidget* parent = nullptr);
};

}  // namespace sp::forms
