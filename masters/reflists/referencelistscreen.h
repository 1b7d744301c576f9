#pragma once
#include "masters/reflists/reflists.h"

namespace sp::masters {

class ReferenceListScreen : public forms::ListScreen {
  Q_OBJECT
 public:
  explicit ReferenceListScreen(const RefListDef& def, QWidget* parent = nullptr);
  const RefListDef& def() const { return def_; }
  // The grid column (0-based) of a field, -1 when it has none.
  int columnOf(const QString& field) const;

 protected:
  bool setup() override;
  void build() override;
  void created() override;
  // Whether a column is shown (stopmark and curdec only under their conditions).
  virtual bool columnShown(const RefColumn& c) const;
  // The input mask of a Masked column.
  virtual QString columnMask(const RefColumn& c) const { return c.mask; }
  // The clicked button cell of a row.
  virtual void buttonClicked(int /*row*/, const RefColumn& /*c*/) {}

 private:
  void setCellEditors(QTableView* view);
  void connectCellSteps(QTableView* view);
  void lookupCustomer(int row);
  QString customerName(const QString& code);
  bool customerKnown(const QString& code);

  RefListDef def_;
  QHash<QString, QString> names_;  // customer names by code, read again at every redisplay
};

}  // namespace sp::masters
