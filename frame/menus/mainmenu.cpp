/*
 * Builds the main menu from the pad table and keeps its commands enabled or greyed by one rule,
 * menuEntryEnabled. The constructor walks the table through build, which records screen and
 * procedure commands in bound_; refresh applies the rule to that list, and run tests it again
 * before it opens a screen or calls a procedure.
 */
#include "frame/menus/mainmenu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace sp::frame {

namespace {
using Kind = MenuEntry::Kind;
}  // namespace

MainMenu::MainMenu(QMenuBar* bar) : QObject(bar), bar_(bar) {
  for (const MenuPad& pad : mainMenuPads()) {
    QMenu* m = bar_->addMenu(pad.caption);
    m->setAccessibleName(pad.caption);
    m->setObjectName(pad.caption);
    build(m, pad.entries);
    pads_ << m;
  }
  connect(&ScreenRegistry::instance(), &ScreenRegistry::openScreensChanged, this, &MainMenu::refresh);
  // No signal has arrived yet, so the first state is set here.
  refresh();
}

MainMenu::~MainMenu() = default;

// Calls itself for nested lists, so menus_ holds a list after the menu that contains it.
void MainMenu::build(QMenu* menu, const QList<MenuEntry>& entries) {
  menus_ << menu;
  connect(menu, &QMenu::aboutToShow, this, &MainMenu::refresh);
  for (const MenuEntry& e : entries) {
    switch (e.kind) {
      case Kind::Separator: menu->addSeparator(); break;
      case Kind::List: {
        QMenu* sub = menu->addMenu(e.caption);
        sub->setAccessibleName(e.caption);
        sub->setObjectName(e.caption);
        build(sub, e.children);
        break;
      }
      case Kind::AlwaysDisabled: {
        QAction* a = menu->addAction(e.caption);
        // Not put in bound_, so refresh never enables it.
        a->setEnabled(false);
        break;
      }
      case Kind::Screen:
      case Kind::Procedure: {
        QAction* a = menu->addAction(e.caption);
        a->setObjectName(e.target);
        a->setToolTip(e.caption);
        // The entry is captured by value; the action does not depend on the loop's reference.
        connect(a, &QAction::triggered, this, [this, e] { run(e); });
        bound_ << Bound{a, e};
        break;
      }
    }
  }
}

void MainMenu::refresh() {
  for (const Bound& b : bound_) b.action->setEnabled(menuEntryEnabled(b.entry));
}

void MainMenu::run(const MenuEntry& e) {
  // A bar chosen while the rule has changed since the pad opened still obeys it.
  if (!menuEntryEnabled(e)) return;
  if (e.kind == Kind::Procedure) {
    if (e.target == QLatin1String("menupos")) menupos();
    else if (e.target == QLatin1String("menuexit")) menuexit();
  } else {
    ScreenRegistry::instance().open(e.target, e.pair);
  }
  refresh();
}

// Pads are searched before menu contents, then menus in building order, so with duplicate captions
// the earliest wins.
QAction* MainMenu::action(const QString& caption) const {
  for (QAction* a : bar_->actions())
    if (a->text() == caption) return a;
  for (QMenu* m : menus_)
    for (QAction* a : m->actions())
      if (!a->isSeparator() && a->text() == caption) return a;
  return nullptr;
}

QList<QAction*> MainMenu::commandActions() const {
  QList<QAction*> out;
  for (const Bound& b : bound_) out << b.action;
  return out;
}

// The menu object is a child of the bar and is destroyed with it.
MainMenu* mmenu(QMainWindow* window) {
  QMenuBar* bar = new QMenuBar(window);
  bar->setAccessibleName(QStringLiteral("主選單"));
  window->setMenuBar(bar);
  return new MainMenu(bar);
}

}  // namespace sp::frame
