#include "invoice/numbertaker.h"

#include "frame/globals.h"
#include "frame/settingscatalog.h"

namespace sp::invoice {

NumberTaker NumberTaker::now() {
  namespace st = frame::setting;
  return {st::text(st::tillno), frame::globals().xnowuser, {}};
}

}  // namespace sp::invoice
