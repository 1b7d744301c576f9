/*
 * Carries settings from the stored flag strings into editable box values and back again. Loading
 * fills one string per catalogue item, and storing turns those strings into stored characters;
 * both choose the conversion through the same control kinds, so a change to one switch needs its
 * mirror in the other. Folder paths, the form colour and the temporary folder travel in members of
 * their own. Confirming wraps the storing in log rows, a snapshot for undoing and the save, and is
 * refused while the temporary folder is blank, as it is before anything is loaded or set.
 */
#include "admin/settingseditor.h"

#include <array>
#include <utility>

#include "frame/data/changelog.h"
#include "frame/data/workspace.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/settings.h"
#include "platform/text/big5.h"

namespace sp::admin {

using namespace sp::frame;
namespace st = sp::frame::setting;

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// An empty string is not a fill: "000" gives true, "" and "00 " give false.
bool allZeros(const QString& s) {
  if (s.isEmpty()) return false;
  for (QChar c : s)
    if (c != QLatin1Char('0')) return false;
  return true;
}

// The blank for an empty string is neither a digit nor "1", so load falls back to option 1,
// spinner 0 or an unticked box.
QChar firstChar(const QString& s) { return s.isEmpty() ? QLatin1Char(' ') : s.at(0); }

int linkIndex(st::Link link) { return static_cast<int>(link); }

// The layout boxes of the receipt printers and the default each stands for.
const char* layoutDefault(st::Id id) {
  switch (id) {
    case st::Id::rcpform1:
    case st::Id::rcpform2:
    case st::Id::rcpform3:
    case st::Id::rcpform4: return st::kDefaultReceiptLayout;
    case st::Id::rcplabform1:
    case st::Id::rcplabform2:
    case st::Id::rcplabform3:
    case st::Id::rcplabform4: return st::kDefaultLabelLayout;
    default: return nullptr;
  }
}

constexpr std::array<st::Link, 3> kLinks = {st::Link::Inventory, st::Link::Invoice, st::Link::Accounting};

// The two halves of the folder a link names (the second empty for `stpath`).
std::pair<QString, QString> folderHalves(st::Link link, const Globals& g) {
  switch (link) {
    case st::Link::Inventory: return {st::stored(st::stpath, g), QString()};
    case st::Link::Invoice: return {st::stored(st::taxpath, g), st::stored(st::taxpath2, g)};
    case st::Link::Accounting: return {st::stored(st::accpath, g), st::stored(st::accpath2, g)};
  }
  return {};
}

// What the box of a folder shows: blank for one never set (the "0" fill): `stpath` when it
// opens with ten "0", each half of the others when it is all "0".
QString folderBox(st::Link link, const Globals& g) {
  const auto [first, second] = folderHalves(link, g);
  // left(10) of a shorter string is the whole string, so a stored "000" shows blank as well.
  if (link == st::Link::Inventory) return allZeros(first.left(10)) ? QString(kFolderBoxWidth, QLatin1Char(' ')) : first;
  // The blanks keep the width of the half: with "00000" and "ABC" the box shows five blanks and
  // then "ABC", so the second half stays in its column.
  const auto shown = [](const QString& half) { return allZeros(half) ? QString(half.size(), QLatin1Char(' ')) : half; };
  return shown(first) + shown(second);
}

// Holds what storeInto changes in the globals, so that confirm can undo it. A further global
// written by storeInto needs a place here too, or a failed save would leave it changed.
struct Snapshot {
  std::array<QString, 10> strings;
  QString temppath;
  qint64 formrgb = 0;
  explicit Snapshot(Globals& g) : temppath(g.xtemppath), formrgb(g.xformrgb) {
    for (int n = 0; n < 10; ++n) strings[n] = *g.flagString(n);
  }
  void restore(Globals& g) const {
    for (int n = 0; n < 10; ++n) *g.flagString(n) = strings[n];
    g.xtemppath = temppath;
    g.xformrgb = formrgb;
  }
};

}  // namespace

// ---- Items ----

SettingsEditor::Control SettingsEditor::control(st::Id id) {
  // Text, count and rate settings share the default; storeInto separates them again by their kind.
  switch (st::entry(id).kind) {
    case st::Kind::Choice: return Control::Option;
    case st::Kind::Digit: return Control::Spinner;
    case st::Kind::Tick: return Control::Tick;
    case st::Kind::Path: return Control::Folder;
    default: return Control::Text;
  }
}

std::vector<st::Id> SettingsEditor::items(int page) {
  std::vector<st::Id> out;
  const auto all = st::catalogue();
  for (size_t i = 0; i < all.size(); ++i) {
    // The position in the catalogue doubles as the id, so the catalogue must keep the order of the
    // Id enum. Entries of page 0 are left out even when all pages are asked for.
    const st::Entry& e = all[i];
    if (e.page == 0 || (page != 0 && e.page != page)) continue;
    out.push_back(static_cast<st::Id>(i));
  }
  return out;
}

bool SettingsEditor::isHeld(st::Id id) {
  for (int n = 1; n <= st::customFieldCount(st::FieldOwner::Supplier); ++n)
    if (st::customCaptionKey(st::FieldOwner::Supplier, n).id == id ||
        st::customShownKey(st::FieldOwner::Supplier, n).id == id)
      return true;
  return false;
}

bool SettingsEditor::isName(st::Id id) {
  for (st::TextKey k : {st::rcpprn1, st::rcpprn2, st::rcpprn3, st::rcpprn4, st::rcptaxid})
    if (k.id == id) return true;
  for (st::FieldOwner owner : {st::FieldOwner::Goods, st::FieldOwner::Customer, st::FieldOwner::Supplier})
    for (int n = 1; n <= st::customFieldCount(owner); ++n)
      if (st::customCaptionKey(owner, n).id == id) return true;
  return false;
}

st::Link SettingsEditor::folderOf(st::Id id) {
  // Any id outside the tax and accounting paths answers Inventory, even one that is no path, so
  // callers should pass only path settings.
  switch (id) {
    case st::Id::taxpath:
    case st::Id::taxpath2: return st::Link::Invoice;
    case st::Id::accpath:
    case st::Id::accpath2: return st::Link::Accounting;
    default: return st::Link::Inventory;
  }
}

// ---- Loading ----

void SettingsEditor::load(const Globals& g) {
  for (st::Id id : items()) {
    const QString s = st::stored(id, g);
    QString& v = values_[static_cast<int>(id)];
    switch (control(id)) {
      case Control::Option: {
        const QChar c = firstChar(s);
        // A stored '3' becomes option "4"; a blank or a letter becomes option "1".
        v = QString::number(isDigit(c) ? c.unicode() - '0' + 1 : 1);
        break;
      }
      case Control::Spinner: {
        const QChar c = firstChar(s);
        v = QString::number(isDigit(c) ? c.unicode() - '0' : 0);
        break;
      }
      case Control::Tick: v = firstChar(s) == QLatin1Char('1') ? QStringLiteral("1") : QStringLiteral("0"); break;
      case Control::Text: {
        const char* def = layoutDefault(id);
        // Remembered for storeInto, which cannot otherwise tell a name never set from one the user
        // has just cleared.
        untouchedName_[static_cast<int>(id)] = isName(id) && s == st::untouched(st::entry(id));
        if (untouchedName_[static_cast<int>(id)]) v.clear();
        else v = def && allZeros(s.left(10)) ? QString::fromLatin1(def) : s;
        break;
      }
      // One box can span two settings, so the loop over kLinks below fills the boxes and these
      // items' own values stay unused.
      case Control::Folder: break;
    }
  }
  for (st::Link link : kLinks) {
    folders_[linkIndex(link)] = folderBox(link, g);
    const QString first = folderHalves(link, g).first;
    // Only the first half is kept, and only when it is all "0"; an empty string here tells
    // storeInto that there is nothing to put back.
    heldFill_[linkIndex(link)] = link != st::Link::Inventory && allZeros(first) ? first : QString();
  }
  formRgb_ = g.xformrgb;
  tempPath_ = text::big5Pad(g.xtemppath, kTempPathBoxWidth);
}

int SettingsEditor::option(st::FlagKey key) const { return values_[static_cast<int>(key.id)].toInt(); }
void SettingsEditor::setOption(st::FlagKey key, int option) {
  values_[static_cast<int>(key.id)] = QString::number(option);
}
int SettingsEditor::spinner(st::NumberKey key) const { return values_[static_cast<int>(key.id)].toInt(); }
void SettingsEditor::setSpinner(st::NumberKey key, int value) {
  values_[static_cast<int>(key.id)] = QString::number(value);
}
bool SettingsEditor::ticked(st::FlagKey key) const { return values_[static_cast<int>(key.id)] == QLatin1String("1"); }
void SettingsEditor::setTicked(st::FlagKey key, bool on) {
  values_[static_cast<int>(key.id)] = on ? QStringLiteral("1") : QStringLiteral("0");
}
QString SettingsEditor::text(st::Id id) const { return values_[static_cast<int>(id)]; }
void SettingsEditor::setText(st::Id id, const QString& text) { values_[static_cast<int>(id)] = text; }
QString SettingsEditor::folder(st::Link link) const { return folders_[linkIndex(link)]; }
void SettingsEditor::setFolder(st::Link link, const QString& text) { folders_[linkIndex(link)] = text; }

// ---- Storing ----

QString SettingsEditor::storedTempPath(const QString& box) {
  const QString t = box.trimmed();
  if (t.isEmpty()) return {};
  if (t.endsWith(QLatin1Char('\\')) || t.endsWith(QLatin1Char('/'))) return t;
  // The separator the folder is written with; a bare name takes this system's.
  const bool backslashes = t.contains(QLatin1Char('\\')) && !t.contains(QLatin1Char('/'));
  // "C:\TMP" becomes "C:\TMP\", while a path mixing both separators gets a slash.
  return t + (backslashes ? QLatin1Char('\\') : QLatin1Char('/'));
}

bool SettingsEditor::storeInto(Globals& g, QString* refusal) const {
  const QString temp = storedTempPath(tempPath_);
  // Checked before the first write, so a refusal leaves `g` as it was.
  if (temp.isEmpty()) {
    if (refusal) *refusal = QString::fromUtf8(kMsgTempPathEmpty);
    return false;
  }
  for (st::Id id : items()) {
    if (isHeld(id)) continue;
    const QString& v = values_[static_cast<int>(id)];
    switch (control(id)) {
      case Control::Option: {
        // Option "4" stores '3'. Text that is no number reads as 0 and gives -1, and option 11
        // gives 10; both are outside 0 to 9 and store '0'.
        const int digit = v.toInt() - 1;
        st::put(st::FlagKey{id}, QChar(QLatin1Char(char('0' + (digit >= 0 && digit <= 9 ? digit : 0)))), g);
        break;
      }
      case Control::Spinner: st::put(st::NumberKey{id}, v.toInt(), g); break;
      case Control::Tick: st::put(st::FlagKey{id}, v == QLatin1String("1") ? '1' : '0', g); break;
      case Control::Text:
        // An untouched name left blank keeps its fill.
        if (untouchedName_[static_cast<int>(id)] && v.trimmed().isEmpty()) {
          st::putStored(id, st::untouched(st::entry(id)), g);
          break;
        }
        // Plain text goes in with its blanks as typed, whereas the other kinds are trimmed first.
        if (st::entry(id).kind == st::Kind::Text) st::put(st::TextKey{id}, v, g);
        else st::putStored(id, v.trimmed(), g);  // copies and rates keep the text rule too
        break;
      case Control::Folder: break;
    }
  }
  for (st::Link link : kLinks) {
    const QString box = text::big5Left(folders_[linkIndex(link)].trimmed(), kFolderBoxWidth);
    // Has to come before the fill below, which is written over the first half that this call
    // stores.
    st::putFolder(link, box, g);
    // A folder never set, left blank, keeps its fill.
    if (box.isEmpty() && !heldFill_[linkIndex(link)].isEmpty())
      st::putStored(link == st::Link::Invoice ? st::Id::taxpath : st::Id::accpath, heldFill_[linkIndex(link)], g);
  }
  g.xtemppath = temp;
  g.xformrgb = formRgb_;
  return true;
}

bool SettingsEditor::restartNeeded(const Globals& before, const Globals& after) {
  // Only entering or leaving the Passwords mode counts; a move between two other modes does not
  // ask for a restart.
  if ((st::loginMode(before) == st::LoginMode::Passwords) != (st::loginMode(after) == st::LoginMode::Passwords))
    return true;
  for (st::Link link : kLinks)
    if (st::linked(link, before) != st::linked(link, after) ||
        st::linkedFolder(link, before) != st::linkedFolder(link, after))
      return true;
  // Trimmed on both sides, so a difference in padding alone is no change.
  return before.xtemppath.trimmed() != after.xtemppath.trimmed();
}

bool SettingsEditor::confirm() {
  Globals& g = globals();
  // Tested here as well as in storeInto, so that a blank folder is refused before the START row is
  // logged.
  if (storedTempPath(tempPath_).isEmpty()) {
    msgbox(QString::fromUtf8(kMsgTempPathEmpty));
    return false;
  }
  const QString caption = QString::fromUtf8(kSetmarkCaption);
  const QString command = QString::fromUtf8(kSetmarkLogCommand);
  // Each row follows the log setting of its moment: switching the log on writes only END,
  // switching it off only START.
  insertlog(caption, QString(), command, QStringLiteral("START"));
  const Snapshot before(g);
  // A full copy is needed because storeInto overwrites `g` in place, and restartNeeded later
  // compares the settings from before and after.
  const Globals old = g;
  QString refusal;
  if (!storeInto(g, &refusal)) {
    before.restore(g);
    msgbox(refusal);
    return false;
  }
  if (!saveSettings()) {
    // The new values are already in the globals at this point, so they must be taken back when the
    // file was not written.
    before.restore(g);
    return false;
  }
  insertlog(caption, QString(), command, QStringLiteral("END"));
  msgbox(QString::fromUtf8(restartNeeded(old, g) ? kMsgSetmarkDone : kMsgSetmarkSaved));
  return true;
}

}  // namespace sp::admin
