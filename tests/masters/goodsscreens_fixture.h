#pragma once
// The goods-side screens over a fresh ST (on each backend) as the program's database, in a program
// folder of their own, with a message recorder answering from a queue and a driver for the
// modal windows a button opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

#include "forms/framework/screens/formset.h"
#include "frame/data/workspace.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "masters/masters.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "schema/st_builder.h"
#include "support/programfixture.h"
#include "support/testdb.h"

namespace sp::masters::test {

class GoodsScreens : public sp::test::ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(QDate(2021, 1, 15));
    if (HasFatalFailure()) return;
    createTables({"goods", "endsales", "kind", "sup"});
    registerMastersScreens();
  }
  void TearDown() override { stopProgram(); }

  // One text per stored row of endsales in stored order: "line|code|mark|from|to|updated|rem".
  QStringList stopRows() {
    QString err;
    auto c = db::Cursor::openTable(*db_, QStringLiteral("endsales"), db::Buffering::Row, &err);
    EXPECT_TRUE(c) << err.toStdString();
    QStringList out;
    for (bool more = c && c->first(); more; more = c->next())
      out << QStringList{QString::number(qint64(c->num("line_no").scaledTo(0))),
                         c->text("goodno").trimmed(),
                         QString::number(c->integer("gmark")),
                         c->date("besdate").toString(Qt::ISODate),
                         c->date("eesdate").toString(Qt::ISODate),
                         c->date("datadate").toString(Qt::ISODate),
                         c->text("rem").trimmed()}
                 .join(QLatin1Char('|'));
    return out;
  }
  static QByteArray runPython(const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), args);
    if (!p.waitForStarted(10000)) return "no python";
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return p.readAllStandardOutput() + p.readAllStandardError();
  }
};

// The window of that object name among the modal ones, its child of type T named `name`.
template <typename T>
T* child(QWidget* w, const char* name) {
  return w ? w->findChild<T*>(QLatin1String(name)) : nullptr;
}

#define GOODS_SCREENS_BACKENDS(Suite)                                                  \
  INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::ValuesIn(sp::test::backends()), \
                           [](const auto& info) { return std::string(sp::test::backendName(info.param)); })

}  // namespace sp::masters::test
