#pragma once
// endsales: the list of stopped-sale goods, a one-grid list editor in the shared workspace,
// with its import window endsalesi and export window endsaleso over the exchange file.
#include <QHash>

#include "forms/framework/screens.h"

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

// endsalesi: reads an exchange file into the calling screen's buffered list.
class EndSalesImport : public forms::FormSet {
  Q_OBJECT
 public:
  explicit EndSalesImport(forms::FormSet* caller);
  forms::TextBox* pathBox() const { return path_; }
  forms::CommandButton* okButton() const { return ok_; }
  forms::CommandButton* quitButton() const { return quit_; }
  void importFile();

 protected:
  void created() override;

 private:
  void browse();
  forms::TextBox* path_;
  forms::CommandButton *browse_, *ok_, *quit_;
};

// endsaleso: writes the stored list into the exchange file of the working date.
class EndSalesExport : public forms::FormSet {
  Q_OBJECT
 public:
  explicit EndSalesExport(forms::FormSet* caller);
  forms::TextBox* pathBox() const { return path_; }
  forms::TextBox* nameBox() const { return name_; }
  forms::CommandButton* okButton() const { return ok_; }
  forms::CommandButton* quitButton() const { return quit_; }
  void exportFile();
  // The file name of the working date in the date mode of the settings.
  static QString fileName();

 protected:
  void created() override;

 private:
  forms::TextBox *path_, *name_;
  forms::CommandButton *ok_, *quit_;
};

// Registers endsales, endsalesi and endsaleso.
void registerEndSales();

}  // namespace sp::masters
