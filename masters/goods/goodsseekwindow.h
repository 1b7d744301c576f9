#pragma once
#include "masters/goods/goodspages.h"
#include "masters/goods/seekgood.h"

namespace sp::masters {

class GoodsSeekWindow : public forms::FormSet {
  Q_OBJECT
 public:
  static constexpr int kFirstPage = 60, kPage = 200;

  explicit GoodsSeekWindow(forms::FormSet* caller);
  // Lists the goods from the start value and places the window (row, col in character cells).
  bool begin(const QVariant& start, int row, int col);
  forms::PickGrid* showGrid() const { return grid_; }
  // goods_sv in the caller's workspace while the window is open.
  db::Cursor* list() const;
  QString alias() const { return alias_; }
  // The chosen goodno (20 characters), "NOSHOW", or the start value.
  QVariant result() const { return keyValue(); }

  // The columns: code, name/spec, unit, stock, then C1 and C2 when shown with a caption.
  static QList<forms::GridColumn> columns();

  static QVariant run(const forms::PickRequest& request);

 protected:
  bool setup() override;
  void build() override;

 private:
  forms::FormSet* caller_;
  QString alias_;
  std::unique_ptr<GoodsPages> pages_;
  forms::PickGrid* grid_ = nullptr;
  int row_ = 5, col_ = 20;
};

}  // namespace sp::masters
