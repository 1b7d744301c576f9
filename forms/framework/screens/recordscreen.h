#pragma once
// A header record (and up to ten line views) with the navigator and the record bar; save and
// delete are one transaction. See docs/screens.md.
#include "forms/framework/controls/keyfield.h"
#include "forms/framework/inputs/goodstile.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/screens/linegrid.h"
#include "forms/framework/screens/listsavebar.h"
#include "forms/framework/screens/navigator.h"
#include "forms/framework/screens/recordbar.h"

namespace sp::forms {

class RecordScreen : public FormSet {
  Q_OBJECT
 public:
  RecordScreen(const QString& name, const QString& caption, QWidget* parent = nullptr, Data data = Data::Private);
  RecordBar* bar() const { return bar_; }
  Navigator* navigator() const { return nav_; }

 protected:
  // In setup(): the header (a table or an edit view) and its key field.
  db::Cursor* header(const QString& name, const QString& key, db::Buffering buffering = db::Buffering::Row);
  // In setup(): a line view of the header. parentField (optional) is filled with the
  // header's key before each save; lines whose blankField is blank are dropped then.
  db::Cursor* lines(const QString& view, const QString& parentField = {}, const QString& blankField = {});

  // In build(): fields, placed one per row unless row/col are given.
  KeyField* keyField(const QString& name, const QString& caption, const QString& field, const KeyLookup& lookup,
                     int row = -1, int col = 0);
  LabeledText* text(const QString& name, const QString& caption, const QString& field, int row = -1, int col = 0);
  LineGrid* grid(const QString& name, const QString& view, const QList<GridColumn>& columns, const QString& mask = {});

  // The bar's buttons; override to run steps before or after the default (bar()->doNew() ...).
  virtual void onNew() { bar_->doNew(); }
  virtual void onEdit() { bar_->doEdit(); }
  virtual void onDelete() { bar_->doDelete(); }
  virtual void onUndo() { bar_->doUndo(); }
  virtual void onSearch() { bar_->doSearch(); }
  virtual void onPrint() { bar_->doPrint(); }
  virtual void onClose() { bar_->doClose(); }
  // Checks and numbering before the save, after the lines took the header's key and the
  // blank ones were dropped; false stops it (the screen says why).
  virtual bool beforeSave() { return true; }
  void onSave();

 private:
  struct LineLink {
    QString view, parentField, blankField;
  };
  void prepareLines();
  RecordBar* bar_;
  Navigator* nav_;
  QString headerAlias_, headerKey_;
  QList<LineLink> links_;
};

}  // namespace sp::forms
