#pragma once
// The purchase-range screens over fresh ST, TAX and GA (on each backend) as the program's
// database, in a program folder of their own: a second connection stands for another
// workstation, messages are recorded and answered from a queue, and a driver works the modal
// windows a button opens.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

#include "forms/framework/controls/keyfield.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"
#include "frame/menus/screens.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "invoice/invoice.h"
#include "masters/masters.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "schema/ga_builder.h"
#include "schema/st_builder.h"
#include "schema/tax_tables.h"
#include "support/programfixture.h"
#include "support/testdb.h"
#include "support/typing.h"

namespace sp::invoice::test {

class RecpseqFixture : public sp::test::ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(QDate(2024, 5, 20));
    if (HasFatalFailure()) return;
    frame::setting::put(frame::setting::tillno, QStringLiteral("T01"));
    QString err;
    ASSERT_TRUE(schema::_indextax(*db_, {}, &err)) << err.toStdString();
    ASSERT_TRUE(schema::_indexga(*db_, {}, &err)) << err.toStdString();
    createTables({"seqno"});
    connectOther();
    masters::registerMastersScreens();
    registerInvoiceScreens();
  }
  void TearDown() override { stopProgram(); }

  // The stored purchase records, in serial order.
  std::unique_ptr<db::Cursor> records() {
    QString err;
    auto c = db::Cursor::openTable(*db_, QStringLiteral("recpseq"), db::Buffering::Row, &err, {}, {},
                                   {QStringLiteral("tradeno")});
    EXPECT_TRUE(c) << err.toStdString();
    return c;
  }

  template <class T = QWidget>
  T* control(QWidget* root, const char* name) {
    T* w = root ? root->findChild<T*>(QLatin1String(name)) : nullptr;
    EXPECT_TRUE(w) << name;
    return w;
  }
  // The text box of a captioned field, or the box itself.
  QLineEdit* box(QWidget* root, const char* name) { return sp::test::fieldBox(control(root, name)); }
  // Types into a field as a user would, then leaves it.
  void type(QWidget* root, const char* name, const QString& text) {
    QLineEdit* b = box(root, name);
    ASSERT_TRUE(b) << name;
    sp::test::typeInto(b, text);
  }

  static Step press(const char* window, const char* button) { return pressIn(window, button); }
};

#define RECPSEQ_BACKENDS(Suite)                                                        \
  INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::ValuesIn(sp::test::backends()), \
                           [](const auto& info) { return std::string(sp::test::backendName(info.param)); })

}  // namespace sp::invoice::test
