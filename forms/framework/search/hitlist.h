#pragma once
// The multi-hit lists of the search dialogs (look<entity>): the caller's current table of
// hits in a pick grid. A pick answers the first column's value of the row; quit answers
// ten blanks. looksup, lookcons and lookctm show their fields by name; lookcsales shows the first
// eight fields of the caller's table by position.
#include "forms/framework/search/seekwindow.h"

namespace sp::forms {

struct HitListDef {
  QString name;               // looksup ...
  QString caption;            // "廠商資料瀏覽視窗"
  QList<GridColumn> columns;  // by field name; with byPosition only the headers count
  bool byPosition = false;
};

class HitList : public FormSet {
  Q_OBJECT
 public:
  HitList(const HitListDef& def, FormSet* caller);
  PickGrid* showGrid() const { return grid_; }
  QString result() const { return keyValue().toString(); }
  static QString run(const HitListDef& def, const PickRequest& request);

 protected:
  bool setup() override;
  void build() override;

 private:
  HitListDef def_;
  FormSet* caller_;
  QString alias_;  // the caller's table of hits
  PickGrid* grid_ = nullptr;
};

// looksup, lookcons, lookctm, lookcsales
QList<HitListDef> frameworkHitLists();

}  // namespace sp::forms
