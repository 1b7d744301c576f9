#pragma once
// The issuer screen and the void register over a fresh ST, GA and TAX (on each backend), in a
// program folder of their own, with every message recorded.
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "invoice/invoice.h"
#include "masters/screens_fixture.h"
#include "schema/ga_builder.h"
#include "schema/tax_tables.h"

namespace sp::invoice::test {

class CompanyScreens : public sp::masters::test::ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    schema::registerGa();
    createTables({"badrecp", "outp", "company"});
    if (HasFatalFailure()) return;
    QString err;
    ASSERT_TRUE(schema::_indextax(*db_, {}, &err)) << err.toStdString();
    registerInvoiceScreens();
  }
  // Runs `body` on the next modal window once it is up.
  static void onModal(std::function<void(QWidget*)> body) {
    QTimer::singleShot(0, [body] {
      QWidget* w = QApplication::activeModalWidget();
      EXPECT_TRUE(w) << "no modal window";
      if (w) body(w);
    });
  }
  // Types into a box as a user does: select all, the keys, Tab out.
  static void type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
  }
  long long count(const char* table, const QString& where = QStringLiteral("1 = 1"), const QVariantList& binds = {}) {
    return db_
        ->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                     .arg(db_->qualified(*db_->tableDef(QLatin1String(table))), where),
                 binds)
        .toLongLong();
  }
};

}  // namespace sp::invoice::test
