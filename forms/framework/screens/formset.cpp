#include "forms/framework/screens/formset.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFile>
#include <QGridLayout>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/controls/controlbase.h"
#include "forms/framework/controls/support.h"
#include "forms/framework/screens/hook.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "platform/ui/modal.h"

namespace sp::forms {

FormSet::FormSet(const QString& name, const QString& caption, QWidget* parent, Data data)
    : QDialog(parent), data_(data) {
  if (data == Data::Private) {
    Q_ASSERT_X(frame::database(), "FormSet", "no database connection");
    own_ = std::make_unique<frame::Workspace>(*frame::database());
    ws_ = own_.get();
  } else if (data == Data::Shared) {
    ws_ = &frame::defaultWorkspace();
  } else if (FormSet* caller = FormSet::of(parent)) {
    ws_ = &caller->ws();
  } else {
    ws_ = &frame::defaultWorkspace();
  }
  init(name, caption);
}

FormSet::FormSet(const QString& name, const QString& caption, FormSet* caller) : QDialog(caller), data_(Data::Caller) {
  ws_ = caller ? &caller->ws() : &frame::defaultWorkspace();
  init(name, caption);
}

void FormSet::init(const QString& name, const QString& caption) {
  // A window closed while a dialog of its own still runs waits for that dialog's loop.
  ui::watchModalRuns();
  setObjectName(name);
  setWindowTitle(caption);
  setAccessibleName(caption);
  // No close box: a screen ends through its own close or exit button.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowMinMaxButtonsHint);
  setWindowIcon(jpgIcon(QStringLiteral("zqicon.ico")));
  body_ = new QVBoxLayout(this);
  fields_ = new QGridLayout;
  body_->addLayout(fields_);
  bottom_ = new QHBoxLayout;
  for (int i = 1; i <= 5; ++i) declareProperty(QStringLiteral("pshortcut%1").arg(i), QString());
}

FormSet::~FormSet() {
  // The button row joins the layout only once the screen opened; its items go before their controls.
  if (!bottom_->parent()) delete bottom_;
  // The controls go first: none of them may outlive the cursors it shows.
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!qobject_cast<FormSet*>(w)) delete w;
  // What this screen opened in a workspace it does not own goes with it.
  if (!own_ && ws_)
    for (const QString& a : ownedAliases_) ws_->close(a);
}

void FormSet::ownAlias(const QString& alias) {
  if (!ownedAliases_.contains(alias.toLower())) ownedAliases_ << alias.toLower();
}

frame::Workspace& FormSet::ws() const { return *ws_; }

db::Cursor* FormSet::openCursor(const QString& name, db::Buffering buffering, const QString& alias) {
  QString err;
  db::Cursor* c = ws().open(name, buffering, &err, alias);
  if (!c) {
    qWarning("open %s: %s", qPrintable(name), qPrintable(err));
    frame::msgbox(QStringLiteral("W資料表無法開啟:") + name);
    return nullptr;
  }
  ownAlias(c->alias());
  return c;
}

void FormSet::setKeyValue(const QVariant& v) {
  keyValue_ = v;
  if (data_ != Data::Caller) ws().setProperty(QStringLiteral("pkeyvalue"), v);
}

bool FormSet::start() { return openWith(rightsWithoutMenu()); }

bool FormSet::start(int pad, int bar) { return openWith(rightsForMenu(pad, bar)); }

bool FormSet::openWith(const CreationRights& rights) {
  if (opened_) return true;
  if (data_ == Data::Private) frame::init(frame::LoadType::Workspace);
  setDecimalVariables();
  if (!setup()) return false;
  build();
  wrapButtonRow();
  body_->addLayout(bottom_);
  // The first form: back colour, then the hook, whose changes the creation code finds.
  if (setBackColor != 0) {
    QPalette p = palette();
    p.setColor(QPalette::Window, formBackColor());
    setPalette(p);
    setAutoFillBackground(true);
  }
  runHookFile(this, hookFilePath(hookName()), hookRootNames());
  userRight_ = rights.userRight;
  menuCol_ = rights.menuCol;
  menuRow_ = rights.menuRow;
  created();
  fitToScreen();
  opened_ = true;
  setCondFlag(condflag_);
  refresh();
  rightsPass();
  return true;
}

QStringList FormSet::hookRootNames() const { return {QStringLiteral("form1"), objectName()}; }

QString FormSet::hookName() const {
  return scrPrg.trimmed().isEmpty() ? QStringLiteral("Scr_") + objectName() : scrPrg.trimmed();
}

void FormSet::declareProperty(const QString& name, const QVariant& initial) {
  declareHookProperty(this, name, initial);
}

QVariant FormSet::prop(const QString& name) const { return property(name.trimmed().toLower().toUtf8().constData()); }

void FormSet::setProp(const QString& name, const QVariant& v) {
  setProperty(name.trimmed().toLower().toUtf8().constData(), v);
}

void FormSet::forEachWidget(const std::function<void(QWidget*)>& fn) const {
  std::function<void(const QObject*)> walk = [&](const QObject* o) {
    for (QObject* c : o->children()) {
      auto* w = qobject_cast<QWidget*>(c);
      if (!w) continue;
      if (qobject_cast<FormSet*>(w)) continue;  // a dialog of its own
      fn(w);
      walk(w);
    }
  };
  walk(this);
}

void FormSet::setCondFlag(EditState s) {
  condflag_ = s;
  forEachWidget([s](QWidget* w) {
    if (auto* c = dynamic_cast<StateControl*>(w)) c->applyState(s);
    else if (auto* b = qobject_cast<CommandButton*>(w)) b->followState(s);
  });
  emit stateChanged(s);
}

void FormSet::refresh() {
  forEachWidget([](QWidget* w) {
    if (auto* c = dynamic_cast<DataControl*>(w)) c->refreshFromData();
  });
  emit refreshed();
}

void FormSet::flush() {
  forEachWidget([](QWidget* w) {
    if (auto* c = dynamic_cast<DataControl*>(w)) c->flushToData();
  });
}

bool FormSet::checkPendingFields() {
  bool ok = true;
  forEachWidget([&](QWidget* w) {
    if (!ok) return;
    if (auto* c = dynamic_cast<LeaveChecked*>(w); c && c->checkPending() && !c->runLeaveCheck()) {
      ok = false;
      if (QWidget* t = c->checkedWidget()) t->setFocus();
    }
  });
  return ok;
}

void FormSet::focusKeyField() {
  if (keyInput_ && keyInput_->isEnabled() && keyInput_->focusPolicy() != Qt::NoFocus) {
    keyInput_->setFocus();
    return;
  }
  QWidget* first = nullptr;
  forEachWidget([&](QWidget* w) {
    if (!first && dynamic_cast<StateControl*>(w) && w->isEnabled() && w->focusPolicy() != Qt::NoFocus) first = w;
  });
  if (first) first->setFocus();
}

void FormSet::rightsPass() {
  if (!rightsEnforced()) return;
  for (const char* name : {"cmdmenu1", "prtseter1", "prtseter2"}) {
    forEachWidget([&](QWidget* w) {
      if (w->objectName().compare(QLatin1String(name), Qt::CaseInsensitive) != 0) return;
      if (auto* bar = dynamic_cast<GuardedBar*>(w)) bar->applyRights();
    });
  }
}

void FormSet::registerCommand(const QString& name, std::function<void()> fn) {
  commands_.emplace(name.trimmed().toLower(), std::move(fn));
}

bool FormSet::runCommand(const QString& name) {
  auto it = commands_.constFind(name.trimmed().toLower());
  if (it == commands_.constEnd()) return false;
  (*it)();
  return true;
}

QList<QPair<QString, QString>> FormSet::shortcutItems() const {
  QList<QPair<QString, QString>> out;
  for (int i = 1; i <= 5; ++i) {
    const QString s = prop(QStringLiteral("pshortcut%1").arg(i)).toString();
    if (s.trimmed().isEmpty()) break;  // the first blank one ends the list
    const int at = s.indexOf(QLatin1Char('@'));
    if (at < 0) continue;  // a caption needs its command
    out.append({s.left(at), s.mid(at + 1).trimmed()});
  }
  return out;
}

QMenu* FormSet::buildContextMenu() {
  auto* menu = new QMenu(this);
  QWidget* target = focusWidget();
  const QStringList caps = editMenuCaptions();
  auto edit = [&](int i, const char* slot) {
    QAction* a = menu->addAction(caps[i]);
    connect(a, &QAction::triggered, this, [target, slot] {
      if (target) QMetaObject::invokeMethod(target, slot);
    });
  };
  edit(0, "cut");
  edit(1, "copy");
  edit(2, "paste");
  edit(3, "selectAll");
  const auto items = shortcutItems();
  if (!items.isEmpty()) menu->addSeparator();
  for (const auto& [caption, command] : items) {
    QAction* a = menu->addAction(caption);
    const QString cmd = command;
    connect(a, &QAction::triggered, this, [this, cmd] { runCommand(cmd); });
  }
  return menu;
}

void FormSet::contextMenuEvent(QContextMenuEvent* e) {
  QMenu* m = buildContextMenu();
  m->exec(e->globalPos());
  delete m;
}

void FormSet::addField(QWidget* w, int row, int col, int rowSpan, int colSpan) {
  if (row < 0) row = nextFieldRow_;
  fields_->addWidget(w, row, col, rowSpan, colSpan);
  nextFieldRow_ = std::max(nextFieldRow_, row + rowSpan);
}

bool FormSet::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate && opened_) rightsPass();
  return QDialog::event(e);
}

bool FormSet::hasOpenChild() const {
  for (QDialog* d : ui::openChildWindows(this))
    if (ui::inModalLoop(d)) return true;
  return false;
}

int FormSet::exec() {
  const ui::ModalLoopMark mark(this);
  return QDialog::exec();
}

void FormSet::release() {
  const QList<QDialog*> children = ui::openChildWindows(this);
  if (!children.isEmpty()) {
    bool looping = false;
    for (QDialog* d : children) {
      const QPointer<QDialog> alive(d);
      looping = looping || ui::inModalLoop(d);
      // One that has hidden itself already only waits for a window over it to close.
      if (!d->isVisible()) continue;
      auto* childSet = qobject_cast<FormSet*>(d);
      if (childSet) childSet->release();
      else d->reject();
      // A child that stays (it asked, and was told to) keeps this screen open; one that waits
      // for a window of its own makes this screen wait too.
      const bool waits = alive && childSet && childSet->releaseWaiting_;
      looping = looping || waits;
      if (alive && alive->isVisible() && !waits) return;
    }
    if (looping) {
      // Deleting the screen now would pull the children from under their own loops.
      releaseWhenReturned(QThread::currentThread()->loopLevel());
      return;
    }
  }
  releasing_ = true;
  emit releasing();
  done(QDialog::Accepted);
}

void FormSet::releaseWhenReturned(int loopLevel) {
  if (releaseWaiting_) return;
  releaseWaiting_ = true;
  // Looked at again soon while a child's loop still runs (a child asking before it goes).
  const int delay = QThread::currentThread()->loopLevel() >= loopLevel ? 50 : 0;
  const QPointer<FormSet> self(this);
  QTimer::singleShot(delay, [self, loopLevel] {
    if (!self) return;
    self->releaseWaiting_ = false;
    if (QThread::currentThread()->loopLevel() >= loopLevel) self->releaseWhenReturned(loopLevel);
    else self->release();
  });
}

void FormSet::reject() {
  if (releasing_) QDialog::reject();  // Escape does not end a screen
}

void FormSet::closeEvent(QCloseEvent* e) {
  if (!releasing_) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

QSize FormSet::screenRoom(const QWidget* w) {
  // 1024x768 is the smallest screen the program is used on; a larger one still gets windows
  // of that size, so that a window laid out at the office opens whole at the counter.
  // Less the title bar and borders of a window manager, which a frameless window has not.
  if (w && w->windowFlags().testFlag(Qt::FramelessWindowHint)) return {1024, 768};
  return QSize(1024, 768) - QSize(16, 40);
}

QList<int> FormSet::buttonRowBreaks() const {
  // The indices of the row's items that begin a new line.
  const int room = screenRoom(this).width() - body_->contentsMargins().left() - body_->contentsMargins().right();
  const int gap = std::max(bottom_->spacing(), 0);
  QList<int> breaks;
  int used = 0;
  for (int i = 0; i < bottom_->count(); ++i) {
    QLayoutItem* item = bottom_->itemAt(i);
    if (item->widget() && item->widget()->isHidden()) continue;
    const int w = item->spacerItem() ? 0 : item->sizeHint().width();
    if (used > 0 && w > 0 && used + w > room) {
      breaks << i;
      used = 0;
    }
    used += w + gap;
  }
  return breaks;
}

int FormSet::buttonRowHeight() const {
  const QList<int> breaks = buttonRowBreaks();
  int height = 0, line = 0, next = 0;
  for (int i = 0; i <= bottom_->count(); ++i) {
    if (i == bottom_->count() || (next < breaks.size() && breaks[next] == i)) {
      height += line + (height > 0 ? std::max(body_->spacing(), 0) : 0);
      line = 0;
      if (i < bottom_->count()) ++next;
    }
    if (i < bottom_->count()) line = std::max(line, bottom_->itemAt(i)->sizeHint().height());
  }
  return height;
}

void FormSet::wrapButtonRow() {
  const QList<int> breaks = buttonRowBreaks();
  // The lines before the last go above it, each a row of its own.
  int taken = 0;
  for (int b : breaks) {
    auto* line = new QHBoxLayout;
    line->setProperty("buttonline", true);
    for (; taken < b; ++taken) {
      QLayoutItem* item = bottom_->takeAt(0);
      if (QWidget* w = item->widget()) {
        line->addWidget(w);
        delete item;
      } else {
        line->addItem(item);
      }
    }
    if (line->count() > 0 && !line->itemAt(line->count() - 1)->spacerItem()) line->addStretch(1);
    body_->addLayout(line);
  }
  // The last line keeps its controls at the right, where they stood.
  if (!breaks.isEmpty() && bottom_->count() > 0 && !bottom_->itemAt(0)->spacerItem()) bottom_->insertStretch(0, 1);
}

void FormSet::fitToScreen() {
  // Fields the screen or its hook hid after the build: the declared fields ask their room again.
  for (QScrollArea* s : findChildren<QScrollArea*>(QStringLiteral("fieldscroll"))) {
    for (QWidget* w : s->findChildren<QWidget*>())
      if (w->layout()) {
        w->layout()->invalidate();
        w->updateGeometry();
      }
    s->updateGeometry();
  }
  const QSize room = screenRoom(this);
  // Controls hidden or resized after their layout was built (by the creation code, the hook)
  // leave stale size hints in the layouts above them, and a scroll area passes no change on:
  // measure afresh.
  for (QWidget* w : findChildren<QWidget*>()) w->updateGeometry();
  const QSize hint = sizeHint();
  const auto within = [&](QSize s) { return s.width() <= room.width() && s.height() <= room.height(); };
  // A size the screen chose itself (a till laid out for the whole screen) stands while its
  // contents can be laid out in it.
  if (testAttribute(Qt::WA_Resized) && within(size()) && within(minimumSizeHint())) return;
  if (within(hint)) {
    // Its own size, not one the window system cuts to a share of a smaller screen.
    resize(hint);
    return;
  }
  // Everything above the button row moves into one scrolling page.
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("bodypage"));
  auto* inner = new QVBoxLayout(page);
  inner->setContentsMargins(0, 0, 0, 0);
  // The lines of the button row stay outside, at the foot.
  int keep = 0;
  for (int i = body_->count() - 1; i >= 0; --i) {
    QLayout* l = body_->itemAt(i)->layout();
    if (l != bottom_ && !(l && qobject_cast<QHBoxLayout*>(l) && l->property("buttonline").toBool())) break;
    ++keep;
  }
  while (body_->count() > keep) {
    const int stretch = body_->stretch(0);
    QLayoutItem* item = body_->takeAt(0);
    if (QWidget* w = item->widget()) {
      inner->addWidget(w, stretch);
      delete item;
    } else if (QLayout* l = item->layout()) {
      l->setParent(nullptr);
      inner->addLayout(l, stretch);
    } else {
      inner->addItem(item);
    }
  }
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("bodyscroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(page);
  body_->insertWidget(0, scroll, 1);
  resize(hint.boundedTo(room));
}

FormSet* FormSet::of(const QObject* control) {
  for (const QObject* o = control; o; o = o->parent())
    if (auto* f = qobject_cast<FormSet*>(const_cast<QObject*>(o))) return f;
  return nullptr;
}

}  // namespace sp::forms
