#pragma once
// Taiwan postal addresses: the splitter the sales document print uses, and the address tree
// (table addr: three levels of nodes found by their code, children by their parent's code)
// as the address pad and the address table editor read and write it.
#include <QList>
#include <QString>
#include <optional>

namespace sp::db {
class Database;
}

namespace sp::masters {

// addr_part: the eight parts of an address (county or city, township or district, road or
// street, section, lane, number, floor, room), empty where not found, and the text back
// without the markers ("!" .. "*") that fixed a part's end.
struct AddressParts {
  QString sec[8];  // lcSec1 .. lcSec8
  QString text;    // lcTemp_addr
};
AddressParts addr_part(const QString& lcTemp_addr);

// One node of the address tree.
struct AddressNode {
  QString serno, fatherno, name, areano, type;
};

// The 24-character answer of the level picker: name (16), code (5), postal area number (3).
QString addressPickAnswer(const AddressNode& n);
AddressNode parseAddressPick(const QString& answer);

// The parent code of a level: the township when one is remembered, else the county, else
// the top level (blank).
QString addressLevelParent(const QString& countyCode, const QString& townshipCode);

// The children of `parent` (blank: the top level) in code order.
bool addressChildren(db::Database& db, const QString& parent, QList<AddressNode>* out, QString* error = nullptr);

// A grid row of the address table editor.
struct AddressEditRow {
  AddressNode node;
  bool ticked = false;  // tranmk: only ticked rows are written
};

// The editor's save: every ticked row in grid order, in one transaction holding addr against
// other writers. A blank name deletes the node of the row's code; a node found takes the
// name and postal number; otherwise a node is added under `parent` with the level code of the
// parent's highest child and a code one above the highest code of the whole table (then two
// above ...), read under the lock, so codes stay unique across branches and workstations.
struct AddressSaveResult {
  bool ok = false;
  QStringList newCodes;  // codes given, in grid order
  QString error;
};
AddressSaveResult saveAddressRows(db::Database& db, const QString& parent, const QList<AddressEditRow>& rows);

// The first two levels of the tree ship with the program (addr.txt beside rpt and prg): one node
// a line, its five fields separated by tabs in the table's order; blank lines and lines starting
// with "#" are skipped. A code given twice, a parent not given before its child, or a field
// wider than its column is refused with the line it is on.
inline constexpr char kShippedAddressFile[] = "addr.txt";
std::optional<QList<AddressNode>> parseAddressNodes(const QString& text, QString* error);
// Writes `nodes` into addr when it holds no row, in one transaction holding the table against
// other counters doing the same; a tree already there is left as it is (true).
bool fillEmptyAddressTree(db::Database& db, const QList<AddressNode>& nodes, QString* error);
// The shipped nodes (the program folder's own addr.txt, else the one beside the program) into an
// empty addr of this store's own main database (another program's linked one is left alone);
// what fails goes to the log, the tree stays as it was.
void ensureAddressTree(db::Database& db);

}  // namespace sp::masters
