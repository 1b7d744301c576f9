/*
 * Splits a postal address into eight parts by its closing characters, and reads and writes the
 * address tree in table addr. Positions and widths are counted in Big5 bytes, two for a Chinese
 * character, so they agree with the fixed column widths. Both writers, saveAddressRows() and
 * fillEmptyAddressTree(), lock addr before they read what their decision rests on.
 * ensureAddressTree() joins the last steps: it probes for an empty table, parses the shipped list
 * and hands the nodes to fillEmptyAddressTree().
 */
#include "masters/addresses/address.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <memory>

#include "frame/settings/globals.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/savetransaction.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

namespace {

const QString kAddr = QStringLiteral("addr");

// Byte position (1-based) of the first occurrence of `needle` in `s`, on character
// boundaries only: the second byte of one character and the first of the next never match.
int bytePos(const QString& s, const QString& needle) {
  // In "台北市" the needle "市" follows two characters, that is four bytes, so the answer is 5. Zero
  // means not found.
  const int i = int(s.indexOf(needle));
  return i < 0 ? 0 : text::big5Width(s.left(i)) + 1;
}

// Bytes [from, to] of s (1-based), never splitting a character.
QString bytes(const QString& s, int from, int to) {
  if (to < from) return {};
  return text::big5Mid(s, from, to - from + 1);
}

// A marker in the text takes precedence over the closing characters. These are tried in list
// order, so the first one present wins even if a later one stands nearer the start.
struct PartRule {
  QChar marker;
  QStringList ends;
};

}  // namespace

// Each pass finds where one part closes and cuts the text between the previous close and this one.
// "台北市大安區" closes part 1 at byte 5, giving "台北"; part 2 then starts at byte 7 and closes at 11,
// giving "大安". The closing characters themselves are left out of the parts.
AddressParts addr_part(const QString& lcTemp_addr) {
  AddressParts out;
  QString t = lcTemp_addr;
  const PartRule rules[8] = {
      {QLatin1Char('!'), {QStringLiteral("縣"), QStringLiteral("市")}},
      {QLatin1Char('@'), {}},  // depends on where part 1 ended
      {QLatin1Char('#'), {QStringLiteral("街"), QStringLiteral("路")}},
      {QLatin1Char('$'), {QStringLiteral("段")}},
      {QLatin1Char('%'), {QStringLiteral("巷")}},
      {QLatin1Char('^'), {QStringLiteral("號")}},
      {QLatin1Char('&'), {QStringLiteral("樓")}},
      {QLatin1Char('*'), {QStringLiteral("室")}},
  };
  bool cityClosed = false;  // part 1 closed at 市 found by search, not by its marker
  int prevClose = 0;
  for (int part = 0; part < 8; ++part) {
    const PartRule& rule = rules[part];
    QStringList ends = rule.ends;
    if (part == 1) {
      ends = {QStringLiteral("鄉"), QStringLiteral("鎮")};
      // Every search runs from the start of the text, so after a part 1 closed by "市" the same
      // character would be found again. It is therefore not offered as an end of the township.
      if (cityClosed) ends << QStringLiteral("區");
      else ends << QStringLiteral("市") << QStringLiteral("區");
    }
    int close = 0;
    const QString marker(rule.marker);
    if (t.contains(marker)) {
      close = bytePos(t, marker);
      // With the marker gone, its position belongs to the character that followed it. That
      // character is then passed over as the closing one.
      t.remove(marker);
    } else {
      for (const QString& e : ends) {
        close = bytePos(t, e);
        if (close > 0) {
          if (part == 0 && e == QStringLiteral("市")) cityClosed = true;
          break;
        }
      }
    }
    // The step of 2 passes the two-byte closing character; with nothing closed yet the part starts
    // at byte 1. In "中山路5號" the road closes at 5, section and lane are not found and carry the 5
    // on, and the number is cut from byte 7 to 7: "5".
    const int start = prevClose > 0 ? prevClose + 2 : 1;
    // A close at or before the start, such as a character already passed, leaves the part empty.
    if (close > start) out.sec[part] = bytes(t, start, close - 1);
    // Parts 2 to 7 not found: the next part starts after the last closing character found.
    if (close == 0 && part >= 1 && part <= 6) close = prevClose;
    prevClose = close;
  }
  out.text = t;
  return out;
}

// parseAddressPick() cuts at the same places: name in bytes 1 to 16, code in 17 to 21, postal
// number in 22 to 24. Change both together.
QString addressPickAnswer(const AddressNode& n) {
  return text::big5Pad(n.name, 16) + text::big5Pad(n.serno, 5) + text::big5Pad(n.areano, 3);
}

AddressNode parseAddressPick(const QString& answer) {
  AddressNode n;
  n.name = text::rtrim(text::big5Mid(answer, 1, 16));
  n.serno = text::rtrim(text::big5Mid(answer, 17, 5));
  n.areano = text::rtrim(text::big5Mid(answer, 22, 3));
  return n;
}

QString addressLevelParent(const QString& countyCode, const QString& townshipCode) {
  if (!townshipCode.trimmed().isEmpty()) return townshipCode;
  if (!countyCode.trimmed().isEmpty()) return countyCode;
  return QString();
}

namespace {

// The order must follow the field order of AddressNode, since the values are assigned by position.
AddressNode nodeOf(const db::Cursor& c) {
  return {c.text(QStringLiteral("serno")), c.text(QStringLiteral("fatherno")), c.text(QStringLiteral("name")),
          c.text(QStringLiteral("areano")), c.text(QStringLiteral("type"))};
}

// Accepts ASCII digits only. Codes with other characters therefore do not take part in the search
// for the highest number.
bool digitsOnly(const QString& s) {
  if (s.isEmpty()) return false;
  for (QChar ch : s)
    if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
  return true;
}

}  // namespace

bool addressChildren(db::Database& db, const QString& parent, QList<AddressNode>* out, QString* error) {
  // Cleared before the open, so a failure leaves an empty list and not an earlier result.
  out->clear();
  auto c = db::Cursor::openByKey(db, kAddr, QStringLiteral("fatherno"), parent, error);
  if (!c) return false;
  // saveAddressRows() relies on this order when it takes the last child as the highest.
  c->setOrder({QStringLiteral("serno")});
  for (bool ok = c->first(); ok; ok = c->next()) out->append(nodeOf(*c));
  return true;
}

AddressSaveResult saveAddressRows(db::Database& db, const QString& parent, const QList<AddressEditRow>& rows) {
  AddressSaveResult result;
  QStringList given;
  db::SaveTransaction tx(db);
  tx.addWork([&]() -> bool {
    // Emptied at the start of the work, so that running it again could not list codes from an
    // earlier run.
    given.clear();
    // The lock must come before the highest code is read; otherwise two workstations could read
    // the same number and hand out the same code.
    if (!db.lockTables({kAddr})) return false;
    QString err;
    // The level code of new nodes: that of the parent's highest child.
    QList<AddressNode> children;
    if (!addressChildren(db, parent, &children, &err)) return false;
    const QString levelType = children.isEmpty() ? QString() : children.last().type;
    // The highest numeric code of the whole table, read under the lock.
    QList<QVariantList> codes;
    const QString sql = QStringLiteral("SELECT %1 FROM %2")
                            .arg(db::Database::quote(QStringLiteral("serno")), db.qualified(*db.tableDef(kAddr)));
    if (!db.select(sql, {}, &codes)) return false;
    // Starting from zero, a table without numeric codes gives 00001 to its first new node.
    qlonglong highest = 0;
    for (const QVariantList& r : codes) {
      const QString code = db::toText(r.value(0)).trimmed();
      if (digitsOnly(code)) highest = std::max(highest, code.toLongLong());
    }
    for (const AddressEditRow& row : rows) {
      if (!row.ticked) continue;
      auto c = db::Cursor::openByKey(db, kAddr, QStringLiteral("serno"), row.node.serno, &err, db::Buffering::Table);
      if (!c) return false;
      // A blank code never counts as found, so a new grid row cannot overwrite a stored row whose
      // code is blank.
      const bool found = !row.node.serno.trimmed().isEmpty() && c->first();
      if (row.node.name.trimmed().isEmpty()) {
        if (found) c->remove();
      } else if (found) {
        // Parent and level code stay as stored; an edit cannot move a node within the tree.
        c->setValue(QStringLiteral("name"), row.node.name);
        c->setValue(QStringLiteral("areano"), row.node.areano);
      } else {
        // If the highest code is 00042, the new rows get 00043, 00044 and so on. After 99999 the
        // number has six digits, which does not fit the column, and the save fails.
        const QString code = QString::number(++highest).rightJustified(5, QLatin1Char('0'));
        if (code.size() > 5) {
          result.error = QStringLiteral("address codes used up");
          return false;
        }
        c->append();
        c->setValue(QStringLiteral("serno"), code);
        c->setValue(QStringLiteral("fatherno"), parent);
        c->setValue(QStringLiteral("type"), levelType);
        c->setValue(QStringLiteral("name"), row.node.name);
        c->setValue(QStringLiteral("areano"), row.node.areano);
        given << code;
      }
      if (!c->write(true, true, &err)) {
        result.error = err;
        return false;
      }
    }
    return true;
  });
  const auto r = tx.run();
  result.ok = r.ok;
  // Codes are reported only after the transaction has succeeded.
  if (r.ok) result.newCodes = given;
  // A reason noted inside the work is more exact than that of the transaction, so it is kept.
  if (result.error.isEmpty()) result.error = r.error;
  return result;
}

std::optional<QList<AddressNode>> parseAddressNodes(const QString& text, QString* error) {
  QList<AddressNode> out;
  QSet<QString> codes;
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (int i = 0; i < lines.size(); ++i) {
    QString line = lines[i];
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    // Lines are counted from 1 and skipped ones count too, so the number matches what a text
    // editor shows.
    auto refuse = [&](const QString& why) {
      if (error) *error = QStringLiteral("第 %1 行:%2").arg(i + 1).arg(why);
      return std::nullopt;
    };
    // Empty fields are kept, so a top-level node with nothing between its first two tabs still has
    // five.
    const QStringList f = line.split(QLatin1Char('\t'));
    if (f.size() != 5) return refuse(QStringLiteral("應有五個欄位(序號、上層代號、名稱、區域號碼、層級)"));
    AddressNode n{f[0].trimmed(), f[1].trimmed(), f[2].trimmed(), f[3].trimmed(), f[4].trimmed()};
    if (n.serno.isEmpty() || n.name.isEmpty()) return refuse(QStringLiteral("序號及名稱不可空白"));
    // The limits are the column widths in bytes: a name of 16 holds eight Chinese characters.
    if (text::big5Width(n.serno) > 5 || text::big5Width(n.fatherno) > 5 || text::big5Width(n.name) > 16 ||
        text::big5Width(n.areano) > 3 || text::big5Width(n.type) > 4)
      return refuse(QStringLiteral("欄位超過長度"));
    if (codes.contains(n.serno)) return refuse(QStringLiteral("序號 %1 重複").arg(n.serno));
    // The node's own code is added only after this test, so a node naming itself as parent is
    // refused as well, and the list cannot form a loop.
    if (!n.fatherno.isEmpty() && !codes.contains(n.fatherno))
      return refuse(QStringLiteral("上層代號 %1 不在前面").arg(n.fatherno));
    codes.insert(n.serno);
    out.append(n);
  }
  return out;
}

bool fillEmptyAddressTree(db::Database& db, const QList<AddressNode>& nodes, QString* error) {
  QString err;
  db::SaveTransaction tx(db);
  tx.addWork([&]() -> bool {
    // Locked before the emptiness test, so that no other counter can fill the table between the
    // test and the write.
    if (!db.lockTables({kAddr})) return false;
    auto c = db::Cursor::openTable(db, kAddr, db::Buffering::Table, &err);
    if (!c) return false;
    if (!c->isEmpty()) return true;  // the store's own tree, or another counter's load just now
    for (const AddressNode& n : nodes) {
      c->append();
      c->setValue(QStringLiteral("serno"), n.serno);
      c->setValue(QStringLiteral("fatherno"), n.fatherno);
      c->setValue(QStringLiteral("name"), n.name);
      c->setValue(QStringLiteral("areano"), n.areano);
      c->setValue(QStringLiteral("type"), n.type);
    }
    return c->write(true, true, &err);
  });
  const auto r = tx.run();
  if (!r.ok && error) *error = err.isEmpty() ? r.error : err;
  return r.ok;
}

void ensureAddressTree(db::Database& db) {
  if (db.isLinked(QStringLiteral("ST"))) return;
  // Most opens find the tree there: one row read says so.
  const db::TableDef* table = db.tableDef(kAddr);
  if (!table) return;
  QList<QVariantList> one;
  const QString probe = QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(db.qualified(*table));
  // A failed probe ends here too. The probe holds no lock; fillEmptyAddressTree() tests again
  // under one.
  if (!db.select(probe, {}, &one) || !one.isEmpty()) return;
  const QString own = QDir(frame::programFolder()).filePath(QLatin1String(kShippedAddressFile));
  const QString path = QFileInfo::exists(own) ? own : frame::shippedFolder(QLatin1String(kShippedAddressFile));
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    qWarning("addr: the shipped address list %s cannot be read", qPrintable(path));
    return;
  }
  QString err;
  const auto nodes = parseAddressNodes(QString::fromUtf8(f.readAll()), &err);
  if (!nodes) {
    qWarning("addr: %s: %s", qPrintable(path), qPrintable(err));
    return;
  }
  if (!fillEmptyAddressTree(db, *nodes, &err))
    qWarning("addr: the shipped address list not loaded: %s", qPrintable(err));
}

}  // namespace sp::masters
