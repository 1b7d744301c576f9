#include "reports/framework/selection.h"

#include "frame/messages/msgbox.h"
#include "frame/procedures/reportout.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/report/layout.h"
#include "platform/report/value.h"
#include "reports/framework/reportamount.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

namespace sp::reports {

namespace setting = frame::setting;

namespace {

bool ascii(const QString& s) {
  for (QChar c : s)
    if (c.unicode() >= 0x80) return false;
  return true;
}

}  // namespace

// ---- Selection

QString Selection::text(const QString& expr) const {
  return db_.isSqlite() ? expr + QStringLiteral(" COLLATE BIG5")
                        : QStringLiteral("public.sp_big5(CAST(%1 AS TEXT))").arg(expr);
}

void Selection::equals(const QString& column, const QVariant& value) {
  terms_ << column + QStringLiteral(" = ?");
  binds_ << value;
}

void Selection::codeRange(const QString& column, const QString& from, const QString& to, OpenEnds open) {
  // Stored texts carry no trailing blanks; the bounds lose theirs too.
  const QString lo =
      from.trimmed().isEmpty() ? QString() : QString(from).remove(QRegularExpression(QStringLiteral(" +$")));
  const QString hi = QString(to).remove(QRegularExpression(QStringLiteral(" +$")));
  // Against a bound of plain ASCII, byte order of the stored UTF-8 equals Big5 order (every other
  // character sorts after ASCII in both), and the engine then compares without converting each row.
  auto term = [&](const QString& bound, const char* op) {
    if (ascii(bound))
      terms_
          << (db_.isSqlite()
                  ? QStringLiteral("%1 COLLATE BINARY %2 ?").arg(column, QLatin1String(op))
                  : QStringLiteral("CAST(%1 AS TEXT) COLLATE \"C\" %2 CAST(? AS TEXT)").arg(column, QLatin1String(op)));
    else terms_ << QStringLiteral("%1 %2 %3").arg(text(column), QLatin1String(op), text(QStringLiteral("?")));
    binds_ << bound;
  };
  if (!lo.isEmpty() && !open.from) term(lo, ">=");
  if (!open.to) term(hi, "<=");
}

void Selection::dateRange(const QString& column, const QDate& from, const QDate& to, OpenEnds open) {
  if (from.isValid() && !open.from) {
    terms_ << column + QStringLiteral(" >= ?");
    binds_ << from.toString(Qt::ISODate);
  }
  if (open.to) return;
  terms_ << column + QStringLiteral(" <= ?");
  binds_ << (to.isValid() ? to.toString(Qt::ISODate) : QString(QLatin1String("")));
}

QString Selection::where() const {
  // Never empty: the statements append their own " AND ..." to it, also when open ranges bound nothing.
  return QStringLiteral(" WHERE ") +
         (terms_.isEmpty() ? QStringLiteral("1 = 1") : terms_.join(QStringLiteral(" AND ")));
}

}  // namespace sp::reports
