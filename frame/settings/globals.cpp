/*
 * Holds the run's one shared Globals object and takes it through start, workspace set-up and
 * shut-down. A table of names and member pointers lets variable and setVariable reach fields by
 * text, with two rights arrays handled apart and unknown names kept in extras. init(Startup)
 * resets the object, restores the settings, fills the flag strings and only then derives the
 * environment from them; startProgramDefaults must follow it, since the reset would wipe its
 * values. The init hook and the program folder live outside Globals and so survive each reset.
 */
#include "frame/settings/globals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <variant>
#include <vector>

#include "frame/data/workspace.h"
#include "frame/messages/help.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/schema.h"
#include "platform/text/big5.h"

namespace sp::frame {

DateMode dateModeFromSetting(const QString& datemode) {
  // Exactly one character is needed before at(0) may be read; an empty or longer setting falls
  // back to the Republic of China calendar.
  if (datemode.size() != 1) return DateMode::Roc;
  switch (setting::option<setting::DateForm>(datemode.at(0).unicode())) {
    case setting::DateForm::MonthDayYear: return DateMode::Mdy;
    case setting::DateForm::YearMonthDay: return DateMode::Ymd;
    case setting::DateForm::DayMonthYear: return DateMode::Dmy;
    case setting::DateForm::TaiwanYear:
    case setting::DateForm::Other: break;
  }
  return DateMode::Roc;
}

QString dateModeSetting(DateMode mode) {
  switch (mode) {
    case DateMode::Mdy: return QStringLiteral("1");
    case DateMode::Ymd: return QStringLiteral("2");
    case DateMode::Dmy: return QStringLiteral("3");
    case DateMode::Roc: break;
  }
  // Placed after the switch, so Roc and a value outside the enum both give "0", which
  // dateModeFromSetting turns back into Roc.
  return QStringLiteral("0");
}

// The const overload holds the one switch for both; dropping const again is allowed because this
// overload runs on a non-const object.
QString* Globals::flagString(int n) { return const_cast<QString*>(static_cast<const Globals*>(this)->flagString(n)); }

const QString* Globals::flagString(int n) const {
  switch (n) {
    case 1: return &xsysmark;
    case 2: return &xsysmark2;
    case 3: return &xsysmark3;
    case 4: return &xsysmark4;
    case 5: return &xsysmark5;
    case 6: return &xsysmark6;
    case 7: return &xsysmark7;
    case 8: return &xsysmark8;
    case 9: return &xsysmark9;
    case 0: return &xsysmark0;
    default: return nullptr;
  }
}

// Numbered like flagString, so the same n gives a flag string and its snapshot; 0 is the tenth and
// other numbers give nullptr.
QString* Globals::snapshotString(int n) {
  switch (n) {
    case 1: return &ysysmark;
    case 2: return &ysysmark2;
    case 3: return &ysysmark3;
    case 4: return &ysysmark4;
    case 5: return &ysysmark5;
    case 6: return &ysysmark6;
    case 7: return &ysysmark7;
    case 8: return &ysysmark8;
    case 9: return &ysysmark9;
    case 0: return &ysysmark0;
    default: return nullptr;
  }
}

QString Globals::rights(int pad, int entry) const {
  // Menu numbers start at 1 and the array at 0: pad 60, entry 30 is xur[59][29]. A number outside
  // the matrix reads like an unset cell.
  if (pad < 1 || pad > kRightsPads || entry < 1 || entry > kRightsEntries) return {};
  return xur[pad - 1][entry - 1];
}

bool Globals::setRights(int pad, int entry, const QString& r) {
  if (pad < 1 || pad > kRightsPads || entry < 1 || entry > kRightsEntries) return false;
  xur[pad - 1][entry - 1] = r;
  return true;
}

void Globals::clearRights() {
  for (auto& row : xur)
    for (auto& cell : row) cell.clear();
}

namespace {

using Member = std::variant<QString Globals::*, qint64 Globals::*, int Globals::*, QDate Globals::*>;

// Ties a variable's name to its field in Globals; the variant remembers the field's type, which
// decides the values setVariable accepts.
struct Var {
  const char* name;
  Member member;
  bool persistent;
};

// Every global the frame declares. Persistent ones go to the settings file in this order.
const std::vector<Var>& registry() {
  // Names must be written in lower case, even where the field is not (nTotpage is "ntotpage"),
  // because findVar lowers the name it looks for and compares exactly. Moving a persistent row
  // changes the order persistentVariableNames gives.
  static const std::vector<Var> vars = {
      {"_xsysmark", &Globals::xsysmark, true},
      {"_xsysmark2", &Globals::xsysmark2, true},
      {"_xsysmark3", &Globals::xsysmark3, true},
      {"_xsysmark4", &Globals::xsysmark4, true},
      {"_xsysmark5", &Globals::xsysmark5, true},
      {"_xsysmark6", &Globals::xsysmark6, true},
      {"_xsysmark7", &Globals::xsysmark7, true},
      {"_xsysmark8", &Globals::xsysmark8, true},
      {"_xsysmark9", &Globals::xsysmark9, true},
      {"_xsysmark0", &Globals::xsysmark0, true},
      {"_xtitle", &Globals::xtitle, true},
      {"_xaddress", &Globals::xaddress, true},
      {"_xtel", &Globals::xtel, true},
      {"_xfax", &Globals::xfax, true},
      {"_xmail", &Globals::xmail, true},
      {"_xip", &Globals::xip, true},
      {"_xetitle", &Globals::xetitle, true},
      {"_xeaddress1", &Globals::xeaddress1, true},
      {"_xeaddress2", &Globals::xeaddress2, true},
      {"_xeaddress3", &Globals::xeaddress3, true},
      {"_xtemppath", &Globals::xtemppath, true},
      {"_xsyspath", &Globals::xsyspath, true},
      {"_xformrgb", &Globals::xformrgb, true},
      {"_xoldverno", &Globals::xoldverno, true},
      // Values of the run: set afresh at every start, never taken from the file.
      {"_ysysmark", &Globals::ysysmark, false},
      {"_ysysmark2", &Globals::ysysmark2, false},
      {"_ysysmark3", &Globals::ysysmark3, false},
      {"_ysysmark4", &Globals::ysysmark4, false},
      {"_ysysmark5", &Globals::ysysmark5, false},
      {"_ysysmark6", &Globals::ysysmark6, false},
      {"_ysysmark7", &Globals::ysysmark7, false},
      {"_ysysmark8", &Globals::ysysmark8, false},
      {"_ysysmark9", &Globals::ysysmark9, false},
      {"_ysysmark0", &Globals::ysysmark0, false},
      {"_xverno", &Globals::xverno, false},
      {"_xnowuser", &Globals::xnowuser, false},
      {"_xnowpwd", &Globals::xnowpwd, false},
      {"_xconnectionid", &Globals::xconnectionid, false},
      {"_xtoday", &Globals::xtoday, false},
      {"_xtfile", &Globals::xtfile, false},
      {"_xalias", &Globals::xalias, false},
      {"_xsethelp", &Globals::xsethelp, false},
      {"_xdtglist", &Globals::xdtglist, false},
      {"_xnowdtgno", &Globals::xnowdtgno, false},
      {"_xdtgmark", &Globals::xdtgmark, false},
      {"_xncostmark", &Globals::xncostmark, false},
      {"_xnpricemark", &Globals::xnpricemark, false},
      {"_xnqtymark", &Globals::xnqtymark, false},
      {"_xposmark", &Globals::xposmark, false},
      {"_xsysidkey", &Globals::xsysidkey, false},
      {"_xschno", &Globals::xschno, false},
      {"_xlogin_time", &Globals::xlogin_time, false},
      {"cqtydec", &Globals::cqtydec, false},
      {"cpridec", &Globals::cpridec, false},
      {"camodec", &Globals::camodec, false},
      {"cbomdec", &Globals::cbomdec, false},
      {"cqtypic", &Globals::cqtypic, false},
      {"cpripic", &Globals::cpripic, false},
      {"camopic", &Globals::camopic, false},
      {"cbompic", &Globals::cbompic, false},
      {"cname1", &Globals::cname1, false},
      {"cname2", &Globals::cname2, false},
      {"cname3", &Globals::cname3, false},
      {"cname4", &Globals::cname4, false},
      {"cname5", &Globals::cname5, false},
      {"ctradeno", &Globals::ctradeno, false},
      {"_xuserright", &Globals::xuserright, false},
      {"_xchoice", &Globals::xchoice, false},
      {"_xcolor1", &Globals::xcolor1, false},
      {"_xcolor2", &Globals::xcolor2, false},
      {"_xtitleno", &Globals::xtitleno, false},
      {"_xtextfile", &Globals::xtextfile, false},
      {"_xbeginno", &Globals::xbeginno, false},
      {"_xendno", &Globals::xendno, false},
      {"_xservername", &Globals::xservername, false},
      {"_xdbcname", &Globals::xdbcname, false},
      {"_xsysname", &Globals::xsysname, false},
      {"_xdirpath", &Globals::xdirpath, false},
      {"_xusername", &Globals::xusername, false},
      {"_xlibverno", &Globals::xlibverno, false},
      {"nchoice", &Globals::nchoice, false},
      {"ctablename", &Globals::ctablename, false},
      {"ntotpage", &Globals::nTotpage, false},
      {"lcpagescope", &Globals::lcPagescope, false},
  };
  return vars;
}

// Arrays are not in the table above.
constexpr char kRightsName[] = "_xur";
// This table has as many rows as the user data needs, unlike the fixed 60 by 30 matrix, so its
// size is worked out at each read.
constexpr char kRightsByFunctionName[] = "_xurt";

const Var* findVar(const QString& name) {
  // Blanks around the name and its case do not count: " _xTitle " finds "_xtitle".
  const QString n = name.trimmed().toLower();
  for (const Var& v : registry())
    if (n == QLatin1String(v.name)) return &v;
  return nullptr;
}

// Joins several lambdas into one callable for std::visit, which picks the one matching the member
// pointer's type. A type added to Member without its own lambda in both visits does not compile.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Guards the integer fields: text, dates and fractions give nullopt, so 2.5 is refused rather than
// rounded.
std::optional<long long> wholeNumber(const StoredValue& v) {
  if (v.type != StoredValue::Type::Number) return std::nullopt;
  if (v.number.rounded(0) != v.number) return std::nullopt;
  return v.number.toLongLong();
}

// A function-local static exists from the first call on, whatever the start order of other files.
// The hook is empty until setInitHook, so init tests it before each call.
InitHook& initHook() {
  static InitHook hook;
  return hook;
}

QString& programFolderRef() {
  static QString folder;
  return folder;
}

}  // namespace

// Looks in the two arrays first, then the table, then extras; nullopt means the name is in none of
// them. Numbers of either integer width come back as a Decimal.
std::optional<StoredValue> Globals::variable(const QString& name) const {
  const QString n = name.trimmed().toLower();
  if (n == QLatin1String(kRightsName)) {
    QList<StoredValue> cells;
    for (const auto& row : xur)
      for (const auto& cell : row) cells.append(StoredValue::ofText(cell));
    // Cells go out row by row, so pad 2, entry 1 is element 30; setVariable relies on the same
    // order.
    return StoredValue::ofArray(kRightsPads, kRightsEntries, cells);
  }
  if (n == QLatin1String(kRightsByFunctionName)) {
    // Rows may differ in length, but a stored array is rectangular, so the longest row sets the
    // width. Rows of 4 and 2 cells become 2 by 4, the short one filled up with empty text.
    int cols = 0;
    for (const auto& row : xurt) cols = std::max(cols, int(row.size()));
    QList<StoredValue> cells;
    for (const auto& row : xurt)
      for (int c = 0; c < cols; ++c) cells.append(StoredValue::ofText(c < row.size() ? row[c] : QString()));
    return StoredValue::ofArray(int(xurt.size()), cols, cells);
  }
  if (const Var* v = findVar(n)) {
    return std::visit(Overloaded{
                          [&](QString Globals::*m) { return StoredValue::ofText(this->*m); },
                          [&](qint64 Globals::*m) { return StoredValue::ofNumber(db::Decimal((long long)(this->*m))); },
                          [&](int Globals::*m) { return StoredValue::ofNumber(db::Decimal(this->*m)); },
                          [&](QDate Globals::*m) { return StoredValue::ofDate(this->*m); },
                      },
                      v->member);
  }
  auto it = extras.constFind(n);
  if (it != extras.constEnd()) return *it;
  return std::nullopt;
}

// Each value is checked before anything is written, so a false result leaves the variable as it
// was. An empty name is refused; an unknown one is accepted into extras.
bool Globals::setVariable(const QString& name, const StoredValue& value) {
  const QString n = name.trimmed().toLower();
  if (n.isEmpty()) return false;
  if (n == QLatin1String(kRightsName)) {
    if (value.type != StoredValue::Type::Array || value.rows != kRightsPads || value.cols != kRightsEntries ||
        value.elements.size() != kRightsPads * kRightsEntries)
      return false;
    // Checked in a pass of its own, so that a wrong cell late in the array cannot leave the matrix
    // half replaced.
    for (const StoredValue& e : value.elements)
      if (e.type != StoredValue::Type::Text) return false;
    // Undoes the row-by-row order: element 61 goes to xur[2][1], which is pad 3, entry 2.
    for (int i = 0; i < value.elements.size(); ++i)
      xur[i / kRightsEntries][i % kRightsEntries] = value.elements[i].text;
    return true;
  }
  if (n == QLatin1String(kRightsByFunctionName)) {
    // The product is taken in qsizetype because two large int counts could overflow before the
    // comparison. The match also keeps the element index below within the list.
    if (value.type != StoredValue::Type::Array || value.rows < 0 || value.cols < 0 ||
        value.elements.size() != qsizetype(value.rows) * value.cols)
      return false;
    // Rows are gathered aside and put into xurt only once every cell has proved to be text.
    QList<QStringList> rows;
    for (int r = 0; r < value.rows; ++r) {
      QStringList row;
      for (int c = 0; c < value.cols; ++c) {
        const StoredValue& e = value.elements[r * value.cols + c];
        if (e.type != StoredValue::Type::Text) return false;
        row.append(e.text);
      }
      rows.append(row);
    }
    xurt = rows;
    return true;
  }
  if (const Var* v = findVar(n)) {
    return std::visit(Overloaded{
                          [&](QString Globals::*m) {
                            if (value.type != StoredValue::Type::Text) return false;
                            this->*m = value.text;
                            return true;
                          },
                          [&](qint64 Globals::*m) {
                            auto w = wholeNumber(value);
                            if (!w) return false;
                            this->*m = *w;
                            return true;
                          },
                          [&](int Globals::*m) {
                            auto w = wholeNumber(value);
                            // A whole number can still be too large for int, so the range is
                            // tested before the narrowing cast.
                            if (!w || *w < INT_MIN || *w > INT_MAX) return false;
                            this->*m = int(*w);
                            return true;
                          },
                          [&](QDate Globals::*m) {
                            if (value.type != StoredValue::Type::Date) return false;
                            this->*m = value.date;
                            return true;
                          },
                      },
                      v->member);
  }
  // No type check here, as no field sets one; an earlier value of the same name is replaced. The
  // key is the trimmed lower-case name, which variable looks up too.
  extras.insert(n, value);
  return true;
}

// init resets this object by assigning to it, so references taken earlier stay valid but see the
// new values.
Globals& globals() {
  static Globals g;
  return g;
}

QStringList persistentVariableNames() {
  QStringList names;
  for (const Var& v : registry())
    if (v.persistent) names.append(QLatin1String(v.name));
  return names;
}

// A name held only in extras does not count as known. The two rights arrays do, though
// isPersistentVariable answers false for them because it searches the table alone.
bool isKnownVariable(const QString& name) {
  const QString n = name.trimmed().toLower();
  return findVar(n) || n == QLatin1String(kRightsName) || n == QLatin1String(kRightsByFunctionName);
}

bool isPersistentVariable(const QString& name) {
  const Var* v = findVar(name);
  return v && v->persistent;
}

// While no folder is set, the current folder is asked for at each call, so the answer follows a
// change of directory.
QString programFolder() {
  const QString& f = programFolderRef();
  return f.isEmpty() ? QDir::currentPath() : f;
}

void setProgramFolder(const QString& folder) { programFolderRef() = folder; }

QString temporaryFolderShown() {
  const QString temp = globals().xtemppath.trimmed();
  if (temp.isEmpty()) return {};
  const QString program = QDir(programFolder()).absolutePath();
  // An absolute setting stays as it is, a relative one is taken from the program folder; cleaning
  // resolves ".." and drops a closing slash before the comparison.
  const QString abs = QDir::cleanPath(QDir(program).absoluteFilePath(temp));
  // The added slash keeps a neighbour out: with the program in /app, /app/temp shows as "temp/",
  // while /application/temp stays whole.
  QString shown = abs.startsWith(program + QLatin1Char('/')) ? QDir(program).relativeFilePath(abs) : abs;
  shown = QDir::toNativeSeparators(shown);
  if (!shown.endsWith(QDir::separator())) shown += QDir::separator();
  return shown;
}

// Without an application object there is no executable path to start from, so the result is empty.
QString shippedFolder(const QString& name) {
  if (!QCoreApplication::instance()) return {};
  const QDir bin(QCoreApplication::applicationDirPath());
  // Beside the program in a build folder; under share/storepos of the prefix once installed.
  const QString beside = bin.filePath(name);
  if (QFileInfo::exists(beside)) return beside;
  const QString installed = QDir::cleanPath(bin.filePath(QStringLiteral(STOREPOS_SHARE_FROM_BIN "/") + name));
  // When neither place has it, the path beside the program is returned, so callers cannot take a
  // non-empty result as proof that the file exists.
  return QFileInfo::exists(installed) ? installed : beside;
}

QString packageVersion() { return QStringLiteral(STOREPOS_VERSION); }

void setInitHook(InitHook hook) { initHook() = std::move(hook); }

void fillFlagStrings(Globals& g) {
  // The first string is only brought to length; the zero fill below is for the other nine.
  g.xsysmark = text::big5Pad(g.xsysmark, kFlagLength);
  for (int n : {2, 3, 4, 5, 6, 7, 8, 9, 0}) {
    QString* s = g.flagString(n);
    // A blank string gets 400 zeros and is then padded to 500. A string with any content keeps it
    // and is only padded or cut.
    if (s->trimmed().isEmpty()) *s = QString(400, QLatin1Char('0'));
    *s = text::big5Pad(*s, kFlagLength);
  }
}

namespace {

// Runs at start and again for each workspace. It reads the settings from g, so the flag strings
// must be restored and filled beforehand.
void applyEnvironment(Globals& g) {
  g.statusBarShown = setting::statusBar(g) == setting::StatusBar::Shown;
  g.dateMode = dateModeFromSetting(setting::stored(setting::datemode, g));
  // The shown-date indexes are made for the form in use.
  db::setShownDates(g.dateMode == DateMode::Mdy   ? db::ShownDates::MonthFirst
                    : g.dateMode == DateMode::Dmy ? db::ShownDates::DayFirst
                                                  : db::ShownDates::Calendar);
  // The date form is set even with no database open; only the index step is left out then.
  if (db::Database* d = database()) d->ensureShownDateIndexes();
}

// Creates the temporary folder and upd, bak, jpg, prg of the program folder when missing.
void createWorkingFolders(const Globals& g) {
  // Relative names are resolved here, while an absolute temporary folder keeps its own path.
  const QDir base(programFolder());
  QStringList failed;
  const QStringList folders = {g.xtemppath, QStringLiteral("upd"), QStringLiteral("bak"), QStringLiteral("jpg"),
                               QStringLiteral("prg")};
  for (const QString& f : folders) {
    const QString path = base.absoluteFilePath(f);
    // mkpath also succeeds on a folder that exists. Failures are collected so that one message
    // names them together, and the start goes on.
    if (!QDir().mkpath(path)) failed.append(QDir::toNativeSeparators(path));
  }
  if (!failed.isEmpty()) msgbox(QStringLiteral("W無法建立工作資料夾:") + failed.join(QLatin1Char(',')));
}

}  // namespace

// Workspace and Shutdown return from inside the switch; only Startup breaks out to the long
// sequence below, whose steps depend on their order.
InitStatus init(LoadType type, bool newProgramFolder) {
  Globals& g = globals();
  switch (type) {
    case LoadType::Workspace: {
      if (initHook()) initHook()(type, false);
      applyEnvironment(g);
      const QString help = findHelpTable(true);
      // An empty name means no table was found, and the help source in use stays.
      if (!help.isEmpty()) setHelpSource(help);
      return InitStatus::Ready;
    }

    case LoadType::Shutdown: {
      // Read before the reset at the end of this case, which empties the flag strings that hold
      // the setting.
      const bool everyFile = setting::exitClose(g) == setting::ExitClose::EveryFile;
      if (initHook()) initHook()(type, everyFile);
      // The help source from before the run is kept in g itself, so it must be handed back before
      // g is cleared.
      if (!g.xsethelp.isEmpty()) setHelpSource(g.xsethelp);
      g = Globals{};
      return InitStatus::Ready;
    }

    case LoadType::Startup: break;
  }

  if (initHook()) initHook()(type, false);
  g = Globals{};
  restoreSettings(g, !newProgramFolder);
  // Rights belong to the signed-in user, so whatever the restore brought is dropped and the run
  // begins without restrictions.
  g.clearRights();
  g.xurt.clear();
  fillFlagStrings(g);
  if (g.xsyspath.trimmed().isEmpty()) g.xsyspath = QStringLiteral("rpt,prg,udf;jpg;scx;lib");
  // The current source must be saved before the next line may replace it, or Shutdown could not
  // bring it back.
  g.xsethelp = helpSource();
  if (const QString help = findHelpTable(false); !help.isEmpty()) setHelpSource(help);
  // The installation gives no default temporary folder; use one beside the program.
  if (g.xtemppath.trimmed().isEmpty()) g.xtemppath = QDir(programFolder()).absoluteFilePath(QStringLiteral("temp"));
  // Either slash counts as an ending, so "C:\temp\" is left alone and "temp" becomes "temp/".
  if (!g.xtemppath.endsWith(QLatin1Char('/')) && !g.xtemppath.endsWith(QLatin1Char('\\')))
    g.xtemppath += QLatin1Char('/');
  applyEnvironment(g);
  g.xtoday = QDate::currentDate();
  // The marker is noted here but reported only at the end, so the start work is done in full for
  // the console as well.
  const bool console = QFile::exists(QDir(programFolder()).filePath(QStringLiteral("sysinit.exe")));
  g.xdtglist = g.xnowdtgno = QLatin1String(kDefaultDataGroup);
  g.xdtgmark = 0;
  g.nullBlank = setting::nullShown(g) == setting::NullShown::Blank;
  // The scratch name lies in the temporary folder, so xtemppath has to be final by now.
  g.xtfile = tempfile(QStringLiteral("F"));
  createWorkingFolders(g);
  // Zero stands for "not set", so a saved black background comes back as the default colour.
  if (g.xformrgb == 0) g.xformrgb = kDefaultFormRgb;
  g.xusername.clear();
  g.xnowpwd.clear();
  g.xlibverno = QStringLiteral("03.00.0001");
  return console ? InitStatus::ConsoleRequested : InitStatus::Ready;
}

void startProgramDefaults() {
  Globals& g = globals();
  setting::put(setting::phraselist, '1', g);
  g.xverno = QLatin1String(kProgramVersion);
  g.xncostmark = g.xnpricemark = g.xnqtymark = 1;
  g.xposmark = 0;
  // A list of 11 bytes or fewer, such as "jpg;prg;rpt", is replaced. The list init puts in for a
  // blank one is 23 bytes wide and therefore stays.
  if (text::big5Width(g.xsyspath.trimmed()) <= 11) g.xsyspath = QStringLiteral("data;jpg;prg;rpt;scx;upt;lib");
  g.xsysidkey = tempfile(QStringLiteral("C"));
  g.xdtglist = g.xnowdtgno = QLatin1String(kDefaultDataGroup);
  g.xdtgmark = 0;
  g.xschno = QLatin1String(kNoShift);
  g.xlogin_time.clear();
}

bool isgetright(int pad, int entry) {
  const Globals& g = globals();
  // An empty rights string does not begin with "0", so an unset entry, or a number outside the
  // matrix, is not denied.
  return setting::loginMode(g) == setting::LoginMode::Passwords && g.rights(pad, entry).startsWith(QLatin1Char('0'));
}

}  // namespace sp::frame
