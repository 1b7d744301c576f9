/*
 * Copies the program's globals and settings into a TillSession that later changes do not reach, so
 * callers ask again at each use.
 */
#include "pos/tillsessionnow.h"

#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"

namespace sp::pos {

TillSession tillSessionNow() {
  namespace st = frame::setting;
  const frame::Globals& g = frame::globals();
  TillSession s;
  s.workDate = g.xtoday;
  s.user = g.xnowuser.trimmed();
  // The program's no-shift mark becomes a blank shift here.
  s.shift = g.xschno.trimmed() == QLatin1String(frame::kNoShift) ? QString() : g.xschno.trimmed();
  s.tillNo = st::text(st::tillno, g);
  s.passwords = st::loginMode(g) == st::LoginMode::Passwords;
  s.quantityRight = g.xnqtymark != 0;
  s.priceRight = g.xnpricemark != 0;
  return s;
}

}  // namespace sp::pos
