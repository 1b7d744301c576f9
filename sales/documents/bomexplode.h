#pragma once
// Combo explode of a sales document in its form's buffers: the document's combo goods become
// component lines (bommark 1), one level down or to the last level, optionally totalled by goods;
// then every line is renumbered and re-costed. Nothing is written to the tables here: the lines
// stay in the form's buffer until the form saves the document.
//
//   sales::BomExplode x(db);
//   const auto r = x.run(*outp_v, *opitem_v, {goodno, BomMethod::LastLevel, BomTotalling::None, exrate});
//   if (!r.message.isEmpty()) frame::msgbox(r.message);  // refused: nothing changed, the dialog stays
#include <QList>
#include <QString>
#include <optional>

#include "platform/db/decimal.h"

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::sales {

inline constexpr char kMsgBomNoSuchLine[] = "S明細中無此貨品代號,請重新輸入!";
// A combo that holds itself, exploded deep, would otherwise stop half-way with wrong lines.
inline constexpr char kMsgBomTooDeep[] = "S組立表展開筆數過多,請檢查組立表是否包含自身";

enum class BomMethod { SingleLevel = 1, LastLevel = 2 };  // "單階", "尾階"
enum class BomTotalling { None = 1, ByGoods = 2 };        // "不加總", "加總"
QString bomMethodCaption(BomMethod m);
QString bomTotallingCaption(BomTotalling t);

struct BomExplodeRequest {
  QString goodno;  // blank: the whole document
  BomMethod method = BomMethod::SingleLevel;
  BomTotalling totalling = BomTotalling::None;
  db::Decimal exrate;  // the document's rate; 0 counts as 1
};

// One component line to be written: goods, quantity (three decimals), order number.
struct BomComponent {
  QString goodno;
  db::Decimal qty;
  QString salcno;
  bool operator==(const BomComponent&) const = default;
};

struct BomExplodeResult {
  bool done = false;  // the lines were rewritten
  QString message;    // a refusal for the user (kMsgBomNoSuchLine, the line-key limit, kMsgBomTooDeep)
  QString error;      // a read failed
  int added = 0;      // component lines appended
};

class BomExplode {
 public:
  explicit BomExplode(db::Database& db);

  // The whole confirm: checks the code, explodes, gives the new lines keys from header's imaxno
  // (raised by their number), removes every old component line and every line without goods,
  // appends the new ones, renumbers line_no over all lines and re-costs every line. Settings:
  // bomlevels, costrule, costkeep, pricedec. On a refusal or a failed read nothing changes.
  BomExplodeResult run(db::Cursor& header, db::Cursor& lines, const BomExplodeRequest& request);

  // The component lines the request gives for the visible lines (not yet written): the source
  // lines (bommark not 1, of the code when one is given) exploded breadth first, each quantity
  // rounded to three decimals at every level, only real components kept, then sorted (or totalled)
  // by goods code. `levels` below 1 counts as 1; SingleLevel always explodes one level.
  // false with *error when a read fails, or *tooDeep when the walk reached its row limit.
  bool components(db::Cursor& lines, const BomExplodeRequest& request, int levels, QList<BomComponent>* out,
                  QString* error, bool* tooDeep = nullptr);

  // The unit cost costrule gives a line of goods goodno and order number salcno at rate exrate
  // (0 counts as 1), in *cost; nullopt when costrule leaves costs unchanged. false with *error
  // when a read fails.
  bool newCost(const QString& goodno, const QString& salcno, const db::Decimal& exrate,
               std::optional<db::Decimal>* cost, QString* error);

 private:
  db::Database& db_;
};

}  // namespace sp::sales
