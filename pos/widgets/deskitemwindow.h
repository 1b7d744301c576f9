#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <memory>

#include "forms/framework/screens/formset.h"
#include "schema/held_orders.h"

namespace sp::forms {
class PickGrid;
}

namespace sp::pos {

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

}  // namespace sp::pos
