/*
 * Keeps connections to a remote SQL server under integer handles and runs reads, statements and
 * transaction changes on them. sqlconnect opens a connection and records it as a Channel; the
 * lookups, sqlrun and the mark procedures then take the handle from globals().xconnectionid, while
 * the transaction procedures are given one. All of these reach the connection through usable,
 * which opens a closed one again. Failures are handled in different ways: lookups repeat until a
 * limit or a Tab key, transaction steps repeat a set number of times, and sqlrun and the mark
 * procedures try once.
 */
#include "frame/data/sqlchannel.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QMap>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QWidget>

#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/text/big5.h"

namespace sp::frame {
namespace {

constexpr int kConnectTimeoutSeconds = 5;
constexpr int kStatementTimeoutMs = 15000;

struct Channel {
  QString connection;  // QSqlDatabase connection name
  bool odbc = false;
  bool manual = false;  // manual transactions: a commit starts the next one
  // Set while a begun transaction awaits its commit or rollback. As long as it is true,
  // dropAfterFailure leaves the connection open.
  bool inTransaction = false;
};

QMap<int, Channel>& channels() {
  static QMap<int, Channel> map;
  return map;
}

// The last handle given out. It moves on after a successful connect and does not go back on
// disconnect, so an old handle cannot come to mean a new connection.
int& lastHandle() {
  static int n = 0;
  return n;
}

bool hasConnectionSpecials(const QString& s) {
  return s.contains(QLatin1Char(';')) || s.contains(QLatin1Char('{')) || s.contains(QLatin1Char('}'));
}

QSqlDatabase connectionOf(int handle) {
  auto it = channels().constFind(handle);
  if (it == channels().constEnd()) return {};
  return QSqlDatabase::database(it->connection, false);
}

// A statement that hangs on the server ends in time; notices stay out of the log.
void sessionSettings(QSqlDatabase& c) {
  QSqlQuery q(c);
  q.exec(QStringLiteral("SET statement_timeout = %1").arg(kStatementTimeoutMs));
  q.exec(QStringLiteral("SET client_min_messages = warning"));
}

// The connection of a handle, opened again when it was lost.
bool usable(int handle, QSqlDatabase* out) {
  auto it = channels().find(handle);
  if (it == channels().end()) return false;
  QSqlDatabase c = QSqlDatabase::database(it->connection, false);
  if (!c.isValid()) return false;
  if (!c.isOpen()) {
    if (!c.open()) return false;
    it->inTransaction = false;
    // Settings and transaction belonged to the old session, so both are set up anew. The settings
    // come first because PostgreSQL undoes a SET when the transaction around it is rolled back.
    if (!it->odbc) sessionSettings(c);
    if (it->manual) it->inTransaction = c.transaction();
  }
  *out = c;
  return true;
}

// After a failure outside a transaction the connection is dropped, so that the next
// attempt connects again (a server that went away answers no more on the old socket).
void dropAfterFailure(int handle) {
  auto it = channels().find(handle);
  // Closing would discard uncommitted work, so an open transaction keeps its connection. Otherwise
  // the Channel entry and the Qt connection name stay, which lets usable open it again.
  if (it == channels().end() || it->inTransaction) return;
  QSqlDatabase c = QSqlDatabase::database(it->connection, false);
  if (c.isValid()) c.close();
}

bool bindAndRun(QSqlQuery& q, const QString& statement, const QVariantList& binds) {
  if (binds.isEmpty()) return q.exec(statement);  // statements such as SET cannot be prepared
  if (!q.prepare(statement)) return false;
  for (const QVariant& b : binds) q.addBindValue(b);
  return q.exec();
}

// A Tab key pressed in the window in use while a lookup retries: taken by the lookup, as a
// key of that window for as long as the retries last.
class TabWatch {
 public:
  TabWatch() {
    QWidget* window = QApplication::activeWindow();
    if (!window) return;
    key_ = new QAction(window);
    key_->setShortcut(QKeySequence(Qt::Key_Tab));
    key_->setShortcutContext(Qt::WindowShortcut);
    window->addAction(key_);
    QObject::connect(key_, &QAction::triggered, key_, [this] { pressed = true; });
  }
  // The action is a child of the window. If the window went first, the QPointer is null and
  // nothing is deleted twice.
  ~TabWatch() { delete key_; }
  TabWatch(const TabWatch&) = delete;
  TabWatch& operator=(const TabWatch&) = delete;
  bool pressed = false;

 private:
  QPointer<QAction> key_;
};

QVariant blank() { return QString(QLatin1Char(' ')); }

// A * passes unquoted, every other entry must be a plain name, and one bad or empty entry refuses
// the whole list.
bool plainList(const QString& list, QStringList* quoted) {
  const QStringList parts = list.split(QLatin1Char(','));
  for (const QString& p : parts) {
    const QString n = p.trimmed();
    if (n == QLatin1String("*")) {
      quoted->append(n);
      continue;
    }
    if (!isPlainSqlName(n)) return false;
    quoted->append(quoteSqlName(n));
  }
  return !quoted->isEmpty();
}

// Returns one space when the names are refused, the first key is missing or the retries are given
// up. A query that ran but found no row or a NULL gives the empty value of the column's type.
QVariant lookup(const QVariantList& keys, const QString& table, const QStringList& keyFields, const QString& selectList,
                const QString& field) {
  const QVariant& first = keys.value(0);
  if (!first.isValid() || first.isNull()) return blank();
  QStringList columns, conditions;
  if (!isPlainSqlName(table) || !plainList(selectList, &columns) || !isPlainSqlName(field)) {
    qWarning("getsqlname: refused names %s / %s / %s", qUtf8Printable(table), qUtf8Printable(selectList),
             qUtf8Printable(field));
    return blank();
  }
  for (const QString& k : keyFields) {
    if (!isPlainSqlName(k)) {
      qWarning("getsqlname: refused key field %s", qUtf8Printable(k));
      return blank();
    }
    conditions << quoteSqlName(k) + QStringLiteral(" = ?");
  }
  // No ORDER BY is set, so when several rows match, the server decides which one is read.
  const QString sql =
      QStringLiteral("SELECT %1 FROM %2 WHERE %3")
          .arg(columns.join(QStringLiteral(", ")), quoteSqlName(table), conditions.join(QStringLiteral(" AND ")));
  // A result column carries no table name, so "t.code" is looked up as "code".
  const QString fieldName = field.section(QLatin1Char('.'), -1);

  const int limit = sqlReadRetries();
  TabWatch tab;
  const ScopedStatus note;  // the retries' notes go once the value is read or given up
  // With a limit of 3 the passes 0, 1 and 2 run the query and the fourth returns the blank. A
  // limit of 0 or less repeats until a value is read or Tab is pressed.
  for (int count = 0;; ++count) {
    if (limit > 0 && count >= limit) return blank();
    const int handle = globals().xconnectionid;
    // The number shown in the retry note: 3 for no connection or a failed statement, 2 for a
    // statement that gives no result set, 1 for a result without the wanted field.
    int failure = 3;
    QSqlDatabase c;
    if (usable(handle, &c)) {
      QSqlQuery q(c);
      q.setForwardOnly(true);
      if (bindAndRun(q, sql, keys)) {
        if (!q.isSelect()) {
          failure = 2;
        } else {
          const QSqlRecord rec = q.record();
          const int at = rec.indexOf(fieldName);
          if (at < 0) {
            failure = 1;
          } else {
            const QMetaType type = rec.field(at).metaType();
            // The record describes the column even without rows, so the empty value has the right
            // type. A missing row is an answer, not a failure, and ends the retries.
            if (!q.next()) return sqlEmptyValue(type);
            const QVariant v = q.value(at);
            return v.isNull() ? sqlEmptyValue(type) : v;
          }
        }
      } else {
        dropAfterFailure(handle);
      }
    }
    msgbox(QStringLiteral("C遠端存取中.........#%1").arg(failure));
    // The Tab shortcut fires while events are processed; without this call pressed would not
    // change inside the loop.
    QCoreApplication::processEvents();
    if (tab.pressed) return blank();
  }
}

// The retry loop of the transaction procedures.
int withRetries(const std::function<int()>& attempt, const QString& note, const QString& stop) {
  // The attempt runs before the count is tested, so there is at least one. With 3 tries, failures
  // show notes for attempts 2 and 3, then the stop message, and the last code is returned. An
  // attempt signals success with 1 and nothing else.
  const int tries = sqlTransRetries();
  int result = -1;
  const ScopedStatus notes;
  for (int k = 1;; ++k) {
    result = attempt();
    if (result == 1) return 1;
    if (k >= tries) {
      msgbox(QStringLiteral("W") + stop);
      return result;
    }
    msgbox(QStringLiteral("C") + note + QString::number(k + 1).rightJustified(5));
  }
}

const QStringList& markColumns() {
  static const QStringList cols{QStringLiteral("sysmark"),  QStringLiteral("sysmark2"), QStringLiteral("sysmark3"),
                                QStringLiteral("sysmark4"), QStringLiteral("sysmark5"), QStringLiteral("sysmark6"),
                                QStringLiteral("sysmark7"), QStringLiteral("sysmark8"), QStringLiteral("sysmark9"),
                                QStringLiteral("sysmark0")};
  return cols;
}

// The flag string of a column: sysmark the first, sysmark2..9, sysmark0 the tenth.
QString* markOf(const QString& column) {
  // Positions 0 to 8 become flag strings 1 to 9, and position 9, sysmark0, becomes flag string 0.
  // The match is exact, so the name must already be in lower case.
  const int i = markColumns().indexOf(column);
  if (i < 0) return nullptr;
  return globals().flagString(i == 9 ? 0 : i + 1);
}

// A read of the server table into rows, without a message.
bool quietSelect(const QString& sql, const QVariantList& binds, QList<QVariantList>* rows) {
  QSqlDatabase c;
  if (!usable(globals().xconnectionid, &c)) return false;
  QSqlQuery q(c);
  q.setForwardOnly(true);
  if (!bindAndRun(q, sql, binds)) {
    qWarning("sql channel: %s", qUtf8Printable(q.lastError().text()));
    return false;
  }
  const int n = q.record().count();
  while (q.next()) {
    QVariantList row;
    for (int i = 0; i < n; ++i) row << q.value(i);
    rows->append(row);
  }
  return true;
}

}  // namespace

// 0 reads: no limit for lookups, 20 attempts for a commit.
int sqlReadRetries() { return setting::number(setting::sqlreadretries); }

int sqlTransRetries() { return setting::number(setting::sqlretries); }

int sqlconnect(const SqlLogin& login) {
  QString driver = login.driver.trimmed();
  if (driver.isEmpty()) {
    const auto v = globals().variable(QLatin1String(kSqlDriverSetting));
    if (v && v->type == StoredValue::Type::Text) driver = v->text.trimmed();
  }
  if (driver.isEmpty()) driver = QLatin1String(kDefaultSqlDriver);
  QString odbcDriver = QLatin1String(kDefaultOdbcDriver);
  // In the form "QODBC:name" the text after the first 6 characters is the ODBC driver's name and
  // keeps its case; the upper-casing below touches the Qt driver name alone.
  if (driver.startsWith(QLatin1String("QODBC:"), Qt::CaseInsensitive)) {
    odbcDriver = driver.mid(6).trimmed();
    driver = QStringLiteral("QODBC");
  }
  driver = driver.toUpper();
  const bool odbc = driver == QLatin1String("QODBC");
  if (!odbc && driver != QLatin1String("QPSQL")) return kSqlDriverMissing;

  const QString server = login.server.trimmed(), database = login.database.trimmed();
  if (hasConnectionSpecials(server) || hasConnectionSpecials(database) || hasConnectionSpecials(odbcDriver) ||
      server.isEmpty())
    return kSqlNameRefused;
  QString host = server.section(QLatin1Char(','), 0, 0).trimmed();
  int port = login.port;
  // The server may be given as "host,port". "db1,1433" with login.port 0 gives host db1 and port
  // 1433; a login.port other than 0 wins, but the text after the comma must still be a valid port.
  // "db1,1,2" is refused because "1,2" is no number.
  if (server.contains(QLatin1Char(','))) {
    bool ok = false;
    const int p = server.section(QLatin1Char(','), 1).trimmed().toInt(&ok);
    if (!ok || p < 1 || p > 65535 || host.isEmpty()) return kSqlNameRefused;
    if (port == 0) port = p;
  }
  if (port < 0 || port > 65535) return kSqlNameRefused;
  // The ODBC driver joins user and password into its connection string as they are.
  if (odbc && (hasConnectionSpecials(login.user) || hasConnectionSpecials(login.password)))
    return kSqlCredentialsRefused;
  if (!QSqlDatabase::isDriverAvailable(driver)) return kSqlDriverMissing;

  const int handle = lastHandle() + 1;
  const QString name = QStringLiteral("spsql_%1").arg(handle);
  bool opened = false;
  {
    // The block ends the life of this QSqlDatabase copy before removeDatabase is called; Qt
    // requires that no copy is still in use then.
    QSqlDatabase c = QSqlDatabase::addDatabase(driver, name);
    if (odbc) {
      QString s = QStringLiteral("DRIVER={%1};SERVER=%2").arg(odbcDriver, host);
      if (port > 0) s += QLatin1Char(',') + QString::number(port);
      if (!database.isEmpty()) s += QStringLiteral(";DATABASE=") + database;
      c.setDatabaseName(s);
      c.setConnectOptions(
          QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(kConnectTimeoutSeconds));
    } else {
      c.setHostName(host);
      if (port > 0) c.setPort(port);
      c.setDatabaseName(database);
      // A server that stops answering ends an attempt in time, also in the middle of a statement.
      c.setConnectOptions(QStringLiteral("connect_timeout=%1;tcp_user_timeout=%2;keepalives=1;keepalives_idle=5;"
                                         "keepalives_interval=2;keepalives_count=3")
                              .arg(kConnectTimeoutSeconds)
                              .arg(kStatementTimeoutMs));
    }
    c.setUserName(login.user.trimmed());
    c.setPassword(login.password.trimmed());
    opened = c.open();
    if (opened && !odbc) sessionSettings(c);
    if (!opened) qWarning("sql channel: %s", qUtf8Printable(c.lastError().text()));
  }
  if (!opened) {
    QSqlDatabase::removeDatabase(name);
    return kSqlConnectFailed;
  }
  lastHandle() = handle;
  Channel ch;
  ch.connection = name;
  ch.odbc = odbc;
  channels().insert(handle, ch);
  return handle;
}

int getcnt(const QString& server, const QString& database) {
  SqlLogin l;
  l.server = server;
  l.database = database;
  l.user = globals().xnowuser.trimmed();
  l.password = globals().xnowpwd.trimmed();
  return sqlconnect(l);
}

void sqldisconnect(int handle) {
  auto it = channels().find(handle);
  if (it == channels().end()) return;
  const QString name = it->connection;
  channels().erase(it);
  {
    QSqlDatabase c = QSqlDatabase::database(name, false);
    if (c.isValid()) c.close();
  }
  QSqlDatabase::removeDatabase(name);
}

void sqldisconnectAll() {
  // keys() is a copy, so sqldisconnect can remove entries during the loop.
  for (int h : channels().keys()) sqldisconnect(h);
}

bool sqlconnected(int handle) {
  const QSqlDatabase c = connectionOf(handle);
  return c.isValid() && c.isOpen();
}

bool isPlainSqlName(const QString& name) {
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
  return name.size() <= 128 && plain.match(name).hasMatch();
}

// Quotes each part by itself, so a.b becomes "a"."b". Quotes inside a name are not doubled, so the
// name must be a plain one beforehand.
QString quoteSqlName(const QString& name) {
  QStringList parts;
  for (const QString& p : name.split(QLatin1Char('.'))) parts << QLatin1Char('"') + p + QLatin1Char('"');
  return parts.join(QLatin1Char('.'));
}

// Runs once, without a retry, and shows the same message for a missing connection and a failed
// statement. result may be null; it is replaced after success, so a failure leaves its old
// content.
bool sqlrun(const QString& statement, const QVariantList& binds, SqlRows* result) {
  const int handle = globals().xconnectionid;
  QSqlDatabase c;
  bool ok = usable(handle, &c);
  if (ok) {
    QSqlQuery q(c);
    q.setForwardOnly(true);
    ok = bindAndRun(q, statement, binds);
    if (!ok) {
      qWarning("sqlrun: %s", qUtf8Printable(q.lastError().text()));
      dropAfterFailure(handle);
    } else if (result) {
      *result = SqlRows{};
      if (q.isSelect()) {
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i) {
          result->columns << rec.fieldName(i);
          result->types << rec.field(i).metaType();
        }
        while (q.next()) {
          QVariantList row;
          for (int i = 0; i < rec.count(); ++i) row << q.value(i);
          result->rows << row;
        }
      }
    }
  }
  if (!ok) msgbox(QStringLiteral("W通道無法建立,請重新進入"));
  return ok;
}

QVariant sqlEmptyValue(QMetaType type) {
  switch (type.id()) {
    case QMetaType::Bool: return false;
    case QMetaType::QDate:
    case QMetaType::QDateTime: return QDate();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return 0;
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return qlonglong(0);
    case QMetaType::Float:
    case QMetaType::Double: return 0.0;
    default: return blank();
  }
}

QVariant getsqlname(const QVariant& key, const QString& table, const QString& keyField, const QString& selectList,
                    const QString& field) {
  return lookup({key}, table, {keyField}, selectList, field);
}

QVariant get2sqlname(const QVariant& key1, const QVariant& key2, const QString& table, const QString& keyField1,
                     const QString& keyField2, const QString& selectList, const QString& field) {
  return lookup({key1, key2}, table, {keyField1, keyField2}, selectList, field);
}

QVariant get3sqlname(const QVariant& key1, const QVariant& key2, const QVariant& key3, const QString& table,
                     const QString& keyField1, const QString& keyField2, const QString& keyField3,
                     const QString& selectList, const QString& field) {
  return lookup({key1, key2, key3}, table, {keyField1, keyField2, keyField3}, selectList, field);
}

int sqlsettrans(int handle, int mode) {
  if (mode != 1 && mode != 2) return -3;
  auto attempt = [handle, mode]() -> int {
    QSqlDatabase c;
    if (!usable(handle, &c)) return -1;
    // usable has proved that the entry exists; with an unknown handle [] would create one.
    Channel& ch = channels()[handle];
    if (mode == 1) {
      // Back to automatic commit: what was not committed is not kept.
      if (ch.inTransaction && !c.rollback()) return -2;
      ch.inTransaction = false;
      ch.manual = false;
      return 1;
    }
    // A transaction already open is kept with its work. One may also have been started just now by
    // usable, on a manual channel it opened again.
    if (!ch.inTransaction) {
      if (!c.transaction()) {
        dropAfterFailure(handle);
        return -2;
      }
      ch.inTransaction = true;
    }
    // Set after the transaction has begun, so a failed attempt leaves the mode as it was.
    ch.manual = true;
    return 1;
  };
  return withRetries(attempt, QStringLiteral("通道品質不良,請檢查通道<trans error>.....#"),
                     QStringLiteral("通道連結不成功(Set Trans. Error),請重存"));
}

int sqlsetcomi(int handle) {
  auto attempt = [handle]() -> int {
    QSqlDatabase c;
    if (!usable(handle, &c)) return -1;
    Channel& ch = channels()[handle];
    // Without an open transaction there is nothing to commit and the call succeeds. When the
    // commit fails the flag stays set, so the next attempt commits again.
    if (ch.inTransaction) {
      if (!c.commit()) return -2;
      ch.inTransaction = false;
    }
    if (ch.manual) ch.inTransaction = c.transaction();
    return 1;
  };
  return withRetries(attempt, QStringLiteral("通道品質不良,請檢查通道<commimt error>...#"),
                     QStringLiteral("存檔通道連結不成功(Set Commit. Error),請重存"));
}

// Returns 1 when saved, -4 for an unknown column, -1 when the read fails, -2 when the update and
// -3 when the insert fails. The read decides between the two: a program that has a row gets it
// updated, a new one gets a row.
int savesqlmark(const QString& prgname, const QString& column) {
  const QString col = column.trimmed().toLower();
  QString* mark = markOf(col);
  if (!mark) return -4;
  QList<QVariantList> rows;
  if (!quietSelect(QStringLiteral("SELECT \"prgname\" FROM \"sysinit\" WHERE \"prgname\" = ?"), {prgname}, &rows))
    return -1;
  const QString value = text::big5Pad(*mark, kFlagLength);
  if (!rows.isEmpty()) {
    if (!sqlrun(QStringLiteral("UPDATE \"sysinit\" SET %1 = ? WHERE \"prgname\" = ?").arg(quoteSqlName(col)),
                {value, prgname}))
      return -2;
    return 1;
  }
  if (!sqlrun(QStringLiteral("INSERT INTO \"sysinit\" (\"prgname\", %1) VALUES (?, ?)").arg(quoteSqlName(col)),
              {prgname, value}))
    return -3;
  return 1;
}

int getsqlmark(const QString& prgname) {
  QStringList cols;
  for (const QString& c : markColumns()) cols << quoteSqlName(c);
  QList<QVariantList> rows;
  if (!quietSelect(
          QStringLiteral("SELECT %1 FROM \"sysinit\" WHERE \"prgname\" = ?").arg(cols.join(QStringLiteral(", "))),
          {prgname}, &rows))
    return -1;
  if (rows.isEmpty()) return -2;
  // cols was built in the order of markColumns, so value i belongs to the flag string of name i.
  // Both error returns come before this, so a failed read leaves the flag strings untouched.
  for (int i = 0; i < markColumns().size(); ++i) *markOf(markColumns()[i]) = rows.first().value(i).toString();
  // The strings keep their 500 characters, as after every start.
  fillFlagStrings(globals());
  return 1;
}

}  // namespace sp::frame
