#pragma once
// endsales: the list of stopped-sale goods, a one-grid list editor in the shared workspace,
// with its import window endsalesi and export window endsaleso over the exchange file.
#include <QHash>

#include "forms/framework/screens/screens.h"

namespace sp::forms {
struct Field;
class TextBox;
}  // namespace sp::forms

namespace sp::masters {

class GoodsCodeDelegate;

class EndSalesScreen : public forms::ListScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "endsales";
  explicit EndSalesScreen(QWidget* parent = nullptr);
  forms::CommandButton* importButton() const { return import_; }
  forms::CommandButton* exportButton() const { return export_; }

  // Columns of the grid, 0-based.
  enum Column { LineNo, Goodno, Name, Unit, Resume, From, To, Updated, Remark };

 protected:
  bool setup() override;
  void build() override;
  bool beforeSave() override;

 private:
  QString goodsField(const QString& code, const QString& field) const;
  void cellEntered(const QModelIndex& index);
  void openImport();
  void openExport();

  forms::CommandButton* import_ = nullptr;
  forms::CommandButton* export_ = nullptr;
  GoodsCodeDelegate* codes_ = nullptr;
  mutable QHash<QString, QPair<QString, QString>> names_;  // code -> name, unit (dropped at each redisplay)
};

// Registers endsales, endsalesi and endsaleso.
void registerEndSales();

// What the list and its import and export windows share.
namespace endsales {
extern const QString kView;
// The folder box of the import and export windows, its caption before it; it fills `box`.
forms::Field pathField(const QString& caption, forms::TextBox** box);
// It starts at the temporary folder.
void showTemporaryFolder(forms::TextBox* box);
}  // namespace endsales

}  // namespace sp::masters
