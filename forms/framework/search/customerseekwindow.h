#pragma once
#include <QString>
#include <memory>

#include "forms/framework/controls/keyfield.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/search/listsearch.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"

namespace sp::forms {

// seekctm, "客戶查詢視窗": the customers of ctm_sv from the start value on, in code order, the
// default pick window of every customer code box (fgetkey, bgetkey, the customer range of
// pchoice_w). The list is read a page at a time, so that it opens at once among a hundred
// thousand customers: reaching its last row reads on.
class CustomerSeekWindow : public FormSet {
  Q_OBJECT
 public:
  explicit CustomerSeekWindow(FormSet* caller);
  ~CustomerSeekWindow() override;
  bool begin(const QVariant& start, int row, int col);
  PickGrid* showGrid() const { return grid_; }
  db::Cursor* list() const { return list_.get(); }
  // Reads the next page; false when every customer from the start value on is listed.
  bool readOn();
  QVariant result() const { return keyValue(); }  // the chosen code, or "NOSHOW"
  static QVariant run(const PickRequest& request);

  static constexpr int kPage = 200;

 protected:
  bool setup() override;
  void build() override;

 private:
  std::unique_ptr<db::Cursor> read(int rows, QString* err) const;
  FormSet* caller_;
  std::unique_ptr<db::Cursor> list_;
  PickGrid* grid_ = nullptr;
  QString start_;
  int rows_ = kPage;  // rows asked for
  int row_ = 5, col_ = 20;
};
QVariant seekCustomer(const PickRequest& request);

}  // namespace sp::forms
