#pragma once
#include <QList>
#include <QObject>
#include <QString>

#include "frame/menus/menu.h"

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;

namespace sp::frame {

// The menu installed on a main window's menu bar.
class MainMenu : public QObject {
  Q_OBJECT
 public:
  explicit MainMenu(QMenuBar* bar);
  ~MainMenu() override;

  // Applies the enable rule to every bar (each pad also does so when it opens).
  void refresh();
  // The first bar with this caption (pads and lists included), or nullptr.
  QAction* action(const QString& caption) const;
  QList<QAction*> commandActions() const;
  QList<QMenu*> pads() const { return pads_; }

 private:
  void build(QMenu* menu, const QList<MenuEntry>& entries);
  void run(const MenuEntry& entry);

  QMenuBar* bar_;
  QList<QMenu*> pads_;
  QList<QMenu*> menus_;  // pads and lists, in building order
  struct Bound {
    QAction* action;
    MenuEntry entry;
  };
  QList<Bound> bound_;
};

// Replaces the window's menu bar by the main menu. The menu belongs to the window.
MainMenu* mmenu(QMainWindow* window);

}  // namespace sp::frame
