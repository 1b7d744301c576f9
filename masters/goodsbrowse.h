#pragma once
// lookgoodbrs, "貨品基本資料瀏覽": every goods (stopped ones too) with its main supplier's name in
// one read-only grid of 19 columns, six sorts, a quick find in the current sort, and the pick
// into the opener's cGoodno. The window holds only the 19 columns of each goods: the table may
// hold a hundred thousand goods, and sorting never touches it.
#include <QAbstractTableModel>
#include <QByteArray>
#include <QTableView>
#include <QVector>
#include <array>

#include "forms/framework/buttons.h"
#include "forms/framework/formset.h"
#include "forms/framework/inputs.h"
#include "forms/framework/pickers.h"
#include "platform/db/schema.h"

namespace sp::masters {

inline constexpr int kBrowseColumns = 19;

// The browse rows in memory: the 19 fields as shown, in code order, and the sort over them.
class BrowseRows {
 public:
  struct Column {
    QString header, field;
    bool number = false;
  };
  static const QList<Column>& columns();
  // The sort items in the sort box's order and the column (0-based) each sorts by.
  static QStringList sortItems();
  static int sortColumn(const QString& item);  // -1 for any other text

  // Reads every goods with its supplier's name; false with the engine's error.
  bool load(db::Database& db, QString* error = nullptr);
  int count() const { return static_cast<int>(rows_.size()); }
  // The cell of the n-th row in the current order.
  QString cell(int row, int column) const;
  QString goodno(int row) const { return cell(row, 0); }

  // Orders the rows by a column (Big5 byte order, trailing blanks ignored; stable, so equal
  // values keep code order).
  void sortBy(int column);
  int sortedBy() const { return sorted_; }
  // The first row whose sort value equals `text` or, failing that, comes after it; count() when none.
  int find(const QString& text);

 private:
  const QVector<QByteArray>& keys(int column);
  QList<QVariantList> rows_;  // as stored, the 19 columns in order
  QList<db::FieldDef> types_;
  int qtyDec_ = 3, priDec_ = 4;
  QVector<int> order_;
  QVector<QVector<QByteArray>> keys_;  // per column, made at the first sort by it
  int sorted_ = 0;
};

class BrowseModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit BrowseModel(BrowseRows* rows, QObject* parent = nullptr) : QAbstractTableModel(parent), rows_(rows) {}
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_->count(); }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kBrowseColumns; }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  // The tinted sort column (0-based), -1 for none.
  void setTint(int column);
  int tint() const { return tint_; }
  void reorder();

 private:
  BrowseRows* rows_;
  int tint_ = 0;
};

class GoodsBrowse : public forms::FormSet {
  Q_OBJECT
 public:
  // cGoodno: the opener's variable, left as it is by a quit.
  GoodsBrowse(forms::FormSet* caller, const QString& cGoodno);

  QString code() const { return code_; }
  forms::ComboBox* sortBox() const { return sort_; }
  forms::LabeledText* findBox() const { return find_; }
  QTableView* grid() const { return grid_; }
  BrowseModel* model() const { return model_; }
  const BrowseRows& rows() const { return rows_; }
  forms::CommandButton* okButton() const { return ok_; }
  forms::CommandButton* quitButton() const { return quit_; }
  forms::CommandButton* hookButton() const { return hook_; }
  // The current row, -1 when none (a quick find past every value).
  int currentRow() const;

  // What the sort box and the quick-find box do (a change of the box's text; leaving the box).
  void sortChanged(const QString& text);
  void quickFind();
  void pick();
  // The hook button: the window's hook in the adjust window, or a message when there is none.
  void editHook();

  static QString run(const forms::PickRequest& request);

 protected:
  bool setup() override;
  void build() override;
  void created() override;

 private:
  forms::FormSet* caller_;
  QString code_;
  BrowseRows rows_;
  BrowseModel* model_ = nullptr;
  QTableView* grid_ = nullptr;
  forms::ComboBox* sort_ = nullptr;
  forms::LabeledText* find_ = nullptr;
  forms::CommandButton *ok_ = nullptr, *quit_ = nullptr, *hook_ = nullptr;
};

}  // namespace sp::masters
