#pragma once
// The SQL channel: lookups, statements, transactions and the server copy of the flag
// strings over server connections known by a handle; _xconnectionid names the one the
// procedures use. Every value goes to the server bound, never spliced into a statement;
// table and field names must be plain identifiers and are quoted.
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace sp::frame {

// The Qt driver of the server connection: the settings value _xsqldriver, "QPSQL" when
// unset. "QODBC" reaches SQL Server through its ODBC driver "SQL Server";
// "QODBC:<ODBC driver name>" names another ODBC driver.
inline constexpr char kSqlDriverSetting[] = "_xsqldriver";
inline constexpr char kDefaultSqlDriver[] = "QPSQL";
inline constexpr char kDefaultOdbcDriver[] = "SQL Server";

// A server login. The credentials are handed to the driver as connection options and
// stay in memory only.
struct SqlLogin {
  QString server;  // host name, or "host,port"
  QString database;
  QString user;
  QString password;
  int port = 0;    // 0: the port of the server name, else the driver's default
  QString driver;  // empty: the setting _xsqldriver
};

// Why a connection was not made (the handles of open connections are positive).
enum SqlConnectResult : int {
  kSqlConnectFailed = -1,       // refused by the server, or not reachable in time
  kSqlNameRefused = -2,         // server, database or ODBC driver name with ";", "{" or "}", or a bad port
  kSqlDriverMissing = -3,       // the driver named by the setting is not installed
  kSqlCredentialsRefused = -4,  // ODBC only: a user or password with ";", "{" or "}"
};

// Opens a connection; the new handle, or one of the results above. No message.
int sqlconnect(const SqlLogin& login);
// A connection with the signed-in user's credentials (_xnowuser, _xnowpwd).
int getcnt(const QString& server, const QString& database);
void sqldisconnect(int handle);
void sqldisconnectAll();
bool sqlconnected(int handle);

// A plain identifier ("goods", "_x1") or schema and identifier ("dbo.goods").
bool isPlainSqlName(const QString& name);
QString quoteSqlName(const QString& name);

// Rows of a statement, each column as the driver gives it.
struct SqlRows {
  QStringList columns;
  QList<QMetaType> types;
  QList<QVariantList> rows;
};

// Runs one statement over _xconnectionid with bound values. A failure shows
// "通道無法建立,請重新進入" and answers false; no retry.
bool sqlrun(const QString& statement, const QVariantList& binds = {}, SqlRows* result = nullptr);

// The empty value of a column type: one blank for text and unknown types, 0 for numbers,
// the empty date, false for logicals.
QVariant sqlEmptyValue(QMetaType type);

// Lookups over _xconnectionid: the field `field` of the first row of `table` whose key
// fields equal the keys, selecting `selectList` (field names separated by commas). No
// row, or a null value: the empty value of the field's type. A null first key, or a
// name that is no plain identifier: one blank without a query. A failed attempt shows
// "遠端存取中.........#1" (#2, #3) and tries again, up to sqlreadretries (first string,
// 101, three digits; 0 without limit); a Tab key pressed meanwhile ends it with one blank.
QVariant getsqlname(const QVariant& key, const QString& table, const QString& keyField, const QString& selectList,
                    const QString& field);
QVariant get2sqlname(const QVariant& key1, const QVariant& key2, const QString& table, const QString& keyField1,
                     const QString& keyField2, const QString& selectList, const QString& field);
QVariant get3sqlname(const QVariant& key1, const QVariant& key2, const QVariant& key3, const QString& table,
                     const QString& keyField1, const QString& keyField2, const QString& keyField3,
                     const QString& selectList, const QString& field);

// Transaction mode of a connection: 1 automatic commit (a pending transaction is rolled
// back), 2 manual transactions. Commit of the pending transaction (manual mode starts the
// next one). Both try sqlretries times (first string, 81, three digits; 0 means 20),
// announce each further attempt and show the stop message after the last one.
// 1 on success, else the last failing result (negative).
int sqlsettrans(int handle, int mode);
int sqlsetcomi(int handle);

// The flag strings per program in the server table sysinit (prgname, sysmark,
// sysmark2 ... sysmark9, sysmark0). savesqlmark: 1 saved; -1 the read failed; -2 the
// update failed; -3 the insert failed; -4 not one of the ten column names.
// getsqlmark: 1 loaded; -1 the read failed; -2 no row for the program.
int savesqlmark(const QString& prgname, const QString& column);
int getsqlmark(const QString& prgname);

// Attempts of the lookups and of the transaction procedures, as the settings give them.
int sqlReadRetries();
int sqlTransRetries();

}  // namespace sp::frame
