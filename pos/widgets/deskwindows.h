#pragma once
// The desk board windows: lookdeskstatus lists the desks with their state and the time their
// order has been running, shows a held order's lines (lookdeskitem) and hands back the key of
// the order to recall.
#include <QHash>
#include <QList>
#include <QString>
#include <memory>

#include "forms/framework/formset.h"
#include "schema/held_orders.h"

namespace sp::forms {
class PickGrid;
}

namespace sp::pos {

// lookdeskstatus "桌況資料瀏覽視窗": modal, over a snapshot of the board.
class DeskStatusWindow : public forms::FormSet {
  Q_OBJECT
 public:
  DeskStatusWindow(const QList<schema::DeskState>& rows, forms::FormSet* caller);
  ~DeskStatusWindow() override;
  forms::PickGrid* pickGrid() const { return grid_; }
  db::Cursor* board() const { return board_.get(); }

  // The row's 明細 and 取回 keys.
  void details(int row);
  void takeBack(int row);
  // The held key chosen with 取回; "NOSHOW" otherwise.
  QString answer() const { return keyValue().toString(); }

  static QString run(const QList<schema::DeskState>& rows, forms::FormSet* caller);

 private:
  std::unique_ptr<db::Cursor> board_;
  forms::PickGrid* grid_ = nullptr;
};

// lookdeskitem "點餐明細瀏覽視窗": modal, the lines of one held order.
class DeskItemWindow : public forms::FormSet {
  Q_OBJECT
 public:
  DeskItemWindow(std::unique_ptr<db::Cursor> lines, forms::FormSet* caller);
  ~DeskItemWindow() override;
  forms::PickGrid* pickGrid() const { return grid_; }

  // The lines of the held key (none for a blank key) in line order.
  static std::unique_ptr<db::Cursor> heldLines(db::Database& db, const QString& key);
  static void run(const QString& key, forms::FormSet* caller);

 private:
  QString goodsName(const QString& code) const;
  std::unique_ptr<db::Cursor> lines_;
  forms::PickGrid* grid_ = nullptr;
  mutable QHash<QString, QString> names_;
};

// Registers lookdeskstatus and lookdeskitem (pickers) and the wzdeskmark screen.
void registerDesks();

}  // namespace sp::pos
