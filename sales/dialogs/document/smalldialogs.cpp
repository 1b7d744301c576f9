/*
 * Registers four document dialogs under their picker names and holds the helpers they share:
 * turning loosely typed arguments into edit states and texts, building the single button, and
 * reading a customer's contacts. Each picker creates its dialog on the stack, starts it and runs
 * it only if the start succeeded. Only the remark picker returns a value; the others always return
 * an invalid one.
 */
#include "sales/dialogs/document/smalldialogs.h"

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "sales/dialogs/document/contactsdialog.h"
#include "sales/dialogs/document/lineremarkdialog.h"
#include "sales/dialogs/document/remarkdialog.h"
#include "sales/dialogs/document/shipdatedialog.h"

namespace sp::sales {

using forms::CommandButton;
using forms::EditState;
using forms::Field;
using forms::FormBuilder;
using forms::FormLayout;
using forms::FormSet;
using forms::LabeledText;
using forms::Row;
using forms::Section;
namespace st = frame::setting;

QList<forms::SideButton> pictureButton(const char* name, const QString& caption, const char* icon,
                                       std::function<void()> fn) {
  return {{QLatin1String(name), caption, caption, {}, std::move(fn), QLatin1String(icon)}};
}

EditState editStateArgument(const QVariant& v, EditState otherwise) {
  // A missing, null or non-numeric value gives the fallback, while a number other than Add or Edit
  // gives Browse. So "3" gives Edit, 2 gives Browse and "x" gives the fallback.
  if (!v.isValid() || v.isNull()) return otherwise;
  bool ok = false;
  int s = v.toInt(&ok);
  if (!ok) s = v.toString().trimmed().toInt(&ok);
  if (!ok) return otherwise;
  return s == int(EditState::Add) || s == int(EditState::Edit) ? EditState(s) : EditState::Browse;
}

namespace {
// With neither a usable argument nor a caller, the dialog opens for browsing.
EditState callerState(const forms::PickRequest& r) { return r.caller ? r.caller->condFlag() : EditState::Browse; }
// A request with too few extras gives an empty text instead of reading past the list.
QString extraText(const forms::PickRequest& r, int i) { return r.extra.size() > i ? r.extra[i].toString() : QString(); }
}  // namespace

// ---- contacts

CustomerContacts CustomerContacts::read(db::Database& db, const QString& ctmno) {
  CustomerContacts c;
  if (ctmno.trimmed().isEmpty()) return c;
  QString err;
  auto row = db::Cursor::openByKey(db, QStringLiteral("ctm"), QStringLiteral("ctmno"), db::keyText(ctmno), &err);
  // A failed read and an unknown customer end alike: found stays false and the contacts stay
  // empty.
  if (!row || !row->first()) return c;
  c.found = true;
  // Index 0 holds attention2 and index 8 holds attention10.
  for (int n = 0; n < 9; ++n) c.others[n] = row->text(QStringLiteral("attention%1").arg(n + 2));
  return c;
}

std::optional<QString> contactShortcut(const QString& text, const CustomerContacts& contacts) {
  // The mark must be the very first character; a leading blank makes the text an ordinary one.
  if (text.size() < 2 || text.at(0) != QLatin1Char('#')) return std::nullopt;
  const QChar d = text.at(1);
  if (d < QLatin1Char('1') || d > QLatin1Char('9')) return std::nullopt;
  if (!contacts.found) return QString();
  // Only the one digit counts, and what follows it is ignored: "#3" takes index 2, which is
  // attention4, and "#12" takes the same contact as "#1".
  return contacts.others[d.unicode() - '1'];
}

// ---- registration

void registerSmallDialogs() {
  using forms::PickRequest;
  // The value is the dialog's first argument, the extras the others, in their order.
  forms::registerPicker(QStringLiteral("gattention"), [](const PickRequest& r) {
    ContactsDialog w(r.caller, editStateArgument(r.value, callerState(r)), extraText(r, 0));
    if (w.start()) w.exec();
    return QVariant();
  });
  forms::registerPicker(QStringLiteral("editrem"), [](const PickRequest& r) {
    RemarkDialog w(r.caller, editStateArgument(r.value, callerState(r)), extraText(r, 0), extraText(r, 1));
    if (!w.start()) return QVariant();
    w.exec();
    // The key is read after exec() has returned, because closeDialog() fills it only on leaving; a
    // failed start returns an invalid value instead.
    return w.keyValue();
  });
  forms::registerPicker(QStringLiteral("opitemrem"), [](const PickRequest& r) {
    LineRemarkDialog w(r.caller, editStateArgument(r.value, callerState(r)));
    if (w.start()) w.exec();
    return QVariant();
  });
  forms::registerPicker(QStringLiteral("getshipdate"), [](const PickRequest& r) {
    ShipDateDialog w(r.caller);
    if (w.start()) w.exec();
    return QVariant();
  });
}

}  // namespace sp::sales
