#pragma once
// Numbering of new goods codes, by goodnoscheme (second string, 122): a serial of the head
// goodnohead and five digits counted in baseqno, a code typed by the user, or "?" + a group
// prefix with a serial counted per prefix in goodkseq. The serial is only previewed when a new
// item is begun and is taken at save, under the counter's lock, past the codes already stored.
#include <QString>

#include "frame/data/counters.h"

namespace sp::db {
class Database;
}

namespace sp::masters {

enum class GoodsNoScheme {
  Serial,  // "0" and any value but "1" and "2": goodnohead + five digits
  Typed,   // "1"
  Group,   // "2": "?" + prefix numbered per prefix, any other text as typed
};
GoodsNoScheme goodsNoScheme();

inline constexpr char kMsgGoodsCodeBlank[] = "W貨品代號不可空白!";

// The code a new item is begun with: under the serial scheme the counter's next code (nothing
// stored), else the empty text.
QString previewGoodsCode(db::Database* db = nullptr);

// The code to save. Adding: the serial scheme takes the next serial; the group scheme numbers a
// code typed as "?" + prefix; otherwise the typed code. Editing: the typed code unchanged.
// status Ok (a number was taken) or Typed (the code as typed, trailing blanks cut) with `number`;
// Refused with the message (shown unless a transaction is open, as the counters do), also for a
// blank code; Failed when the engine failed.
frame::CounterResult goodsCodeAtSave(bool adding, const QString& typed, db::Database* db = nullptr);

}  // namespace sp::masters
