#include "pos/widgets/shiftrules.h"

#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "frame/startup/login.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/text/big5.h"

namespace sp::pos {

namespace {

namespace st = frame::setting;

const QString kDenyAll = QStringLiteral("0000000000");

// No right of an earlier user remains: what the new user has no row for is denied.
void denyRightsNotHeld(frame::Globals& g) {
  for (int pad = 1; pad <= frame::kRightsPads; ++pad)
    for (int entry = 1; entry <= frame::kRightsEntries; ++entry)
      if (g.rights(pad, entry).isEmpty()) g.setRights(pad, entry, kDenyAll);
}

bool loginOn() { return st::loginMode() == st::LoginMode::Passwords; }

// The user row of exactly this account (as the sign-in compares it).
std::unique_ptr<db::Cursor> userRow(db::Database& db, const QString& account) {
  const QString acc = frame::signInText(account);
  if (acc.isEmpty()) return nullptr;
  QString err;
  auto c = db::Cursor::openByKey(db, QStringLiteral("psusermark"), QStringLiteral("logno"), acc, &err);
  if (!c) return nullptr;
  for (bool ok = c->first(); ok; ok = c->next())
    if (text::rtrim(c->text(QStringLiteral("logno"))) == acc) return c;
  return nullptr;
}

// What a refused sign-in must leave as it was.
struct SignedInState {
  explicit SignedInState(const frame::Globals& g)
      : xur(g.xur), user(g.xnowuser), posmark(g.xposmark), price(g.xnpricemark), qty(g.xnqtymark) {}
  void restore(frame::Globals& g) const {
    g.xur = xur;
    g.xnowuser = user;
    g.xposmark = posmark;
    g.xnpricemark = price;
    g.xnqtymark = qty;
  }
  decltype(frame::Globals::xur) xur;
  QString user;
  int posmark, price, qty;
};

}  // namespace

std::optional<QString> ShiftRules::shiftName(const QString& code) const {
  const QString key = code.trimmed();
  if (key.isEmpty()) return std::nullopt;
  QString err;
  auto c = db::Cursor::openByKey(db_, QStringLiteral("possch"), QStringLiteral("schno"), key, &err);
  if (!c || !c->first()) return std::nullopt;
  return text::rtrim(c->text(QStringLiteral("schname")));
}

std::optional<QString> ShiftRules::employeeName(const QString& account) const {
  auto user = userRow(db_, account);
  if (!user) return std::nullopt;
  const QString salesno = text::rtrim(user->text(QStringLiteral("salesno")));
  if (salesno.trimmed().isEmpty()) return std::nullopt;
  QString err;
  auto c = db::Cursor::openByKey(db_, QStringLiteral("sales"), QStringLiteral("salesno"), salesno, &err);
  if (!c || !c->first()) return std::nullopt;
  return text::rtrim(c->text(QStringLiteral("salesname")));
}

ShiftOutcome ShiftRules::confirm(ShiftTwin twin, const QString& shift, const QString& account,
                                 const QString& password) const {
  frame::Globals& g = frame::globals();
  ShiftOutcome r;
  const QString code = shift.trimmed();
  if (code.isEmpty()) {
    r.message = QString::fromUtf8(kMsgShiftBlank);
    return r;
  }
  auto notVerified = [&] {
    r.message = QString::fromUtf8(kMsgShiftNotVerified);
    if (twin == ShiftTwin::Login) g.xschno = QString::fromLatin1(frame::kNoShift);
    return r;
  };
  // Only a user with a row of its own takes a shift: the administrator account has no employee.
  auto user = userRow(db_, account);
  if (!user) return notVerified();

  const SignedInState before(g);
  const frame::SignInResult s = frame::signIn(db_, account, password);
  switch (s.outcome) {
    case frame::SignInOutcome::SignedIn: break;
    case frame::SignInOutcome::NoRights:
      before.restore(g);
      r.message = QString::fromUtf8(kMsgShiftNoRights);
      r.focusAccount = true;
      return r;
    case frame::SignInOutcome::Failed:
      before.restore(g);
      r.message = s.message;
      return r;
    case frame::SignInOutcome::WrongPassword:
    case frame::SignInOutcome::Administrator: before.restore(g); return notVerified();
  }
  denyRightsNotHeld(g);
  const bool mayOrder = !loginOn() || g.rights(3, 1).startsWith(QLatin1Char('1'));
  if (twin == ShiftTwin::Login) {
    g.xschno = code;
    if (!mayOrder) {
      g.xschno = QString::fromLatin1(frame::kNoShift);
      r.message = QString::fromUtf8(kMsgShiftDenied);
      return r;
    }
    r.openOrdering = true;
  } else if (!mayOrder) {
    // The cashier at the till stays who it was.
    before.restore(g);
    r.message = QString::fromUtf8(kMsgShiftDenied);
    return r;
  } else {
    // The till works on the new shift: the next bills take it too, as they take the new cashier.
    g.xschno = code;
  }
  r.ok = true;
  r.schno = code;
  r.salesno = text::rtrim(user->text(QStringLiteral("salesno")));
  return r;
}

}  // namespace sp::pos
