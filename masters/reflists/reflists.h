#pragma once
// The ten one-grid reference lists (goods categories, employees, document kinds, tables,
// customer categories, currencies, delivery staff, departments, projects, warehouses): each
// shows its whole list in one grid and saves it as a whole through the list save bar.
#include <QHash>
#include <QList>
#include <QString>

#include "forms/framework/screens/screens.h"
#include "masters/reflists/reflistgrid.h"

namespace sp::db {
class Cursor;
}

class QTableView;

namespace sp::masters {

struct RefColumn {
  QString caption;
  QString field;  // empty for the customer-name column of the warehouses
  int width = 0;  // in characters
  CellKind kind = CellKind::Text;
  QString mask;  // Masked cells
  bool readOnly = false;
};

struct RefListDef {
  QString screen;   // the registry name the menu uses
  QString formSet;  // names the hook file Scr_<formSet>
  QString caption;
  QString view;
  QString blankField;  // a row whose field is blank is dropped by the save
  int pad = 0, entry = 0;
  bool modal = true;
  bool startOpen = false;  // sender: the grid can be edited at once
  QList<RefColumn> columns;
};

// The ten lists, in menu order.
const QList<RefListDef>& referenceLists();
const RefListDef* referenceList(const QString& screen);

// A row the save drops.
bool refRowIsBlank(const RefListDef& def, const db::Cursor& c);

// Registers the ten lists by their menu names, the project memo dialog, the address pad,
// its level picker and the address table editor.
void registerReferenceScreens();

}  // namespace sp::masters
