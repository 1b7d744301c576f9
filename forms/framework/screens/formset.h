#pragma once
// stdforms: the form set every screen is built from. A screen is one form set with one
// form; the base gives it the edit state every input consults, the rights string of the
// menu entry that opened it, its hook file, the rights pass over the guarded buttons at
// every activation, the right-click menu, and the data workspace it opens its cursors in.
//
// Opening runs, in this order: setup() (open the tables and views), build() (create the
// controls), the first form's creation (back colour, hook file), the rights of the
// creation arguments, created() (the screen's own creation code, which reads what the hook
// set), the first redisplay and the rights pass.
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>

#include "forms/framework/screens/rights.h"
#include "frame/data/workspace.h"

class QGridLayout;
class QMenu;
class QVBoxLayout;
class QHBoxLayout;

namespace sp::forms {

class Navigator;

class FormSet : public QDialog {
  Q_OBJECT
 public:
  // Where the screen's cursors live: a private workspace of its own (most screens), the
  // shared default workspace (settings and maintenance screens), or its caller's (pick
  // windows, search dialogs).
  enum class Data { Private, Shared, Caller };

  // name: the form set's object name, which names the hook file "Scr_<name>".
  FormSet(const QString& name, const QString& caption, QWidget* parent = nullptr, Data data = Data::Private);
  // A pick window or dialog working in its caller's workspace.
  FormSet(const QString& name, const QString& caption, FormSet* caller);
  ~FormSet() override;

  // Opened with no coordinates: every right.
  bool start();
  // Opened from a menu: pad and entry position; entry 0 makes pad a function number.
  bool start(int pad, int bar);
  bool isOpened() const { return opened_; }

  // pcondflag; every control of the input family follows it at once.
  EditState condFlag() const { return condflag_; }
  void setCondFlag(EditState s);

  // puserright and the menu pair that set it.
  QString userRight() const { return userRight_; }
  void setUserRight(const QString& r) { userRight_ = r; }
  bool allows(int right) const { return rightAllowed(userRight_, right); }
  QString menuCol() const { return menuCol_; }
  QString menuRow() const { return menuRow_; }

  // pkeyvalue: what a dialog or picker hands back; a picker's start key. Seek lists
  // opened in this screen's own workspace read it as their parameter.
  QVariant keyValue() const { return keyValue_; }
  void setKeyValue(const QVariant& v);

  // pgetkey and ppointer: the key field's text box and the record navigator.
  QWidget* keyInput() const { return keyInput_; }
  void setKeyInput(QWidget* w) { keyInput_ = w; }
  Navigator* pointer() const { return pointer_; }
  void setPointer(Navigator* n) { pointer_ = n; }
  // The key field when it takes the focus, else the first open input.
  void focusKeyField();

  bool newFlag = false;       // pnewflag
  bool updMode = false;       // pupdmode
  int nowPos = 0;             // pnowpos
  bool showMark = false;      // pshowmark
  int showFind = 0;           // pshowfind
  QVariant future1, future2;  // pfuture1, pfuture2
  int setBackColor = 1;       // psetbackcolor: 0 keeps the form's own colour
  QString scrPrg;             // pscrprg

  // The hook's name: pscrprg, else "Scr_" and the form set's name.
  QString hookName() const;
  // The names a hook line may start with for this screen itself.
  QStringList hookRootNames() const;

  // Properties the screen lets its hook set (declared before build() ends), by name.
  void declareProperty(const QString& name, const QVariant& initial);
  QVariant prop(const QString& name) const;
  void setProp(const QString& name, const QVariant& v);

  // Commands the right-click items pshortcut1..5 may name ("caption@command").
  void registerCommand(const QString& name, std::function<void()> fn);
  bool runCommand(const QString& name);
  // The site items of the right-click menu: caption and command, in order.
  QList<QPair<QString, QString>> shortcutItems() const;
  // The menu a right-click on the form shows (the caller owns it).
  QMenu* buildContextMenu();

  // The data workspace and the cursors opened in it.
  frame::Workspace& ws() const;
  db::Database& database() const { return ws().db(); }
  // Opens a view or table in the workspace; on failure says so and returns nullptr.
  db::Cursor* openCursor(const QString& name, db::Buffering buffering = db::Buffering::Row, const QString& alias = {});
  db::Cursor* cursor(const QString& alias) const { return ws().cursor(alias); }
  db::Cursor* selectedCursor() const { return ws().selected(); }
  QString selectedAlias() const { return ws().selectedAlias(); }
  void select(const QString& alias) { ws().select(alias); }
  // Remembers a cursor adopted into the workspace, so that it is closed with the screen.
  void ownAlias(const QString& alias);

  // Redisplay: every data control reads its cursor again.
  void refresh();
  // Every data control writes what was typed into its cursor.
  void flush();
  // Runs the leaving checks of the fields whose value was typed and not yet accepted;
  // false (with the focus in the refusing field) when one refuses.
  bool checkPendingFields();

  // Ends the screen (the close button); a modal dialog hands back its keyValue(). Its open
  // child windows close first; while one of them runs its own event loop (a modal window,
  // whose opener still waits on the stack in this screen's code), the screen ends only once
  // that loop has returned.
  void release();
  // A modal window of this screen (a pick window, a satellite, a platform dialog) runs on it.
  bool hasOpenChild() const;
  // A modal run that a window closing under it waits for (see release()).
  int exec() override;

  // The rights pass over the guarded buttons of cmdmenu1, prtseter1 and prtseter2.
  void rightsPass();

  // The form set of a control: the nearest one up the parent chain.
  static FormSet* of(const QObject* control);

  // Layout helpers: the body of the form, the grid of fields in it and the bottom row.
  QVBoxLayout* body() const { return body_; }
  QGridLayout* fieldGrid() const { return fields_; }
  QHBoxLayout* bottomRow() const { return bottom_; }
  // Places a control in the field grid: the next row when row < 0.
  void addField(QWidget* w, int row = -1, int col = 0, int rowSpan = 1, int colSpan = 1);

  // The room a window has: a 1024x768 screen less the window frame.
  static QSize screenRoom(const QWidget* w = nullptr);
  // A form whose contents want more than screenRoom() gets its body in a scroll area (the
  // button row outside it) and the size of the screen; run once the form is opened.
  void fitToScreen();
  // The height the button row takes once its controls are set in lines that fit the screen
  // (a navigator above a wide bar).
  int buttonRowHeight() const;

  // Visits the controls of this form (not those of dialogs parented to it).
  void forEachWidget(const std::function<void(QWidget*)>& fn) const;

 signals:
  void stateChanged(sp::forms::EditState state);
  void refreshed();
  void releasing();

 protected:
  // Open the tables and views; false stops the opening.
  virtual bool setup() { return true; }
  virtual void build() {}
  virtual void created() {}

  bool event(QEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  bool openWith(const CreationRights& rights);
  void init(const QString& name, const QString& caption);

  Data data_;
  std::unique_ptr<frame::Workspace> own_;
  frame::Workspace* ws_ = nullptr;
  QStringList ownedAliases_;
  bool opened_ = false;
  bool releasing_ = false;
  bool releaseWaiting_ = false;  // release() waits for the child windows' loops to return
  void releaseWhenReturned(int loopLevel);
  QList<int> buttonRowBreaks() const;
  void wrapButtonRow();
  EditState condflag_ = EditState::Browse;
  QString userRight_ = QStringLiteral("          ");
  QString menuCol_, menuRow_;
  QVariant keyValue_;
  QPointer<QWidget> keyInput_;
  Navigator* pointer_ = nullptr;
  QHash<QString, std::function<void()>> commands_;
  QVBoxLayout* body_ = nullptr;
  QGridLayout* fields_ = nullptr;
  QHBoxLayout* bottom_ = nullptr;
  int nextFieldRow_ = 0;
};

}  // namespace sp::forms
