#pragma once
// The small store the report tests run on: shifts, customers and the bills of a day, with a
// shift not on file, bills of the day before and a shift outside the usual ranges.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QProcess>

#include "frame/menus/menu.h"
#include "frame/menus/screens.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/decimal.h"
#include "reports/reports.h"
#include "support/programfixture.h"

namespace sp::test {

class ReportFixture : public ProgramFixture {
 protected:
  static constexpr int kDay = 20;
  QDate day() const { return QDate(2024, 5, kDay); }

  void SetUp() override {
    startProgram(QDate(2024, 5, kDay));
    if (HasFatalFailure()) return;
    createTables({"outp", "possch", "ctm", "sales"});
    if (HasFatalFailure()) return;
    reports::registerReportsScreens();
    QDir(folder()).mkpath(QStringLiteral("rpt"));
    QDir(folder()).mkpath(QStringLiteral("prg"));
    for (const char* l : {"rpdateclass", "rpdatesales", "rpmonthsales"})
      ASSERT_TRUE(QFile::copy(QStringLiteral(STOREPOS_SOURCE_DIR "/rpt/%1.layout").arg(QLatin1String(l)),
                              file(QStringLiteral("rpt/%1.layout").arg(QLatin1String(l)))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(STOREPOS_SOURCE_DIR "/prg/stdrptexport.txt"), file("prg/stdrptexport.txt")));
  }
  void TearDown() override { stopProgram(); }

  // The menu bar's entry of a report, as the user sees it: there and enabled, else a failure.
  static QAction* menuEntry(QMainWindow& w, const QString& caption) {
    QAction* bar = frame::mmenu(&w)->action(caption);
    if (bar && bar->isEnabled()) return bar;
    ADD_FAILURE() << "no enabled menu entry " << caption.toStdString();
    return nullptr;
  }
  // A report screen opened from its menu-bar entry with the entry's rights.
  template <class Screen>
  static Screen* openFromMenu(QMainWindow& w, const QString& caption, const char* name) {
    QAction* bar = menuEntry(w, caption);
    if (!bar) return nullptr;
    bar->trigger();
    return qobject_cast<Screen*>(frame::ScreenRegistry::instance().openScreen(QLatin1String(name)));
  }

  static QVariant dec(const char* v) { return QVariant::fromValue(db::Decimal::fromString(QLatin1String(v))); }

  // A bill of the ordering screen's checkout.
  void bill(const char* no, QDate date, const char* shift, const char* amount, const char* cash, const char* card,
            const char* ctmno = "", const char* remark = "") {
    add("outp", {{"tradeno", QLatin1String(no)},
                 {"tradedate", date},
                 {"schno", QLatin1String(shift)},
                 {"ctmno", QLatin1String(ctmno)},
                 {"remark", QLatin1String(remark)},
                 {"amount", dec(amount)},
                 {"tamount", dec(amount)},
                 {"cashpay", dec(cash)},
                 {"crdpay", dec(card)},
                 {"retcash", dec("0")},
                 {"debtamt", dec("0")},
                 {"tkname", QStringLiteral("前台收銀")}});
  }

  // Stored order differs from bill order: T003 is the first bill of shift A.
  void fillDay() {
    add("possch", {{"schno", QStringLiteral("A")}, {"schname", QStringLiteral("早班")}});
    add("possch", {{"schno", QStringLiteral("B")}, {"schname", QStringLiteral("晚班")}});
    add("ctm", {{"ctmno", QStringLiteral("C01")}, {"shortname", QStringLiteral("王小明")}});
    add("ctm", {{"ctmno", QStringLiteral("C99")}, {"shortname", QStringLiteral("不在報表")}});
    bill("T003", day(), "A", "100", "100", "0", "C01", "first of A");
    bill("T001", day(), "A", "50.5", "0", "50.5", "", "second of A");
    bill("T004", day(), "B", "30", "30", "0");
    bill("T002", day(), "Z", "12.25", "12.25", "0");  // no such shift on file
    bill("T000", day().addDays(-1), "A", "999", "999", "0");
  }

  // The run's temporary tables still in the connection.
  int tempTables() {
    const QString sql =
        db().isSqlite()
            ? QStringLiteral(
                  "SELECT count(*) FROM sqlite_temp_master WHERE type = 'table' AND name LIKE '\\_rp%' ESCAPE '\\'")
            : QStringLiteral(
                  "SELECT count(*) FROM pg_class WHERE relnamespace = pg_my_temp_schema() AND relname LIKE '\\_rp%' "
                  "ESCAPE '\\'");
    return db().scalar(sql).toInt();
  }
  QStringList tempFiles() const { return QDir(file("tmp")).entryList(QDir::Files); }

  static QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }
};

}  // namespace sp::test
