/*
 * Fills a NumberTaker with the till setting and current user, leaving the time null.
 */
#include "invoice/numbertaker.h"

#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"

namespace sp::invoice {

NumberTaker NumberTaker::now() {
  namespace st = frame::setting;
  return {st::text(st::tillno), frame::globals().xnowuser, {}};
}

}  // namespace sp::invoice
