#pragma once
// A sales document's workspace for the form's dialogs: a form set holding `outp_v` (one stored
// document) and `opitem_v` (its lines, buffered as a table), on every backend.
#include <QLineEdit>

#include "forms/framework/controls/support.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/text/literals.h"
#include "support/programfixture.h"
#include "support/typing.h"

namespace sp::sales::test {

using db::Decimal;

inline Decimal d(const char* v) { return Decimal::fromString(QString::fromLatin1(v)); }
inline QVariant dv(const char* v) { return QVariant::fromValue(d(v)); }
using sp::text::U;
// The form's decimals of quantities and prices, as the settings give them when a form opens.
inline void setDecimals(int quantity, int price) {
  frame::setting::put(frame::setting::qtydec, quantity);
  frame::setting::put(frame::setting::pricedec, price);
  forms::setDecimalVariables();
}
inline QString sp(int n) { return QString(n, QLatin1Char(' ')); }
// Characters of a flag string put at a 1-based position (ASCII text only).
inline void putAt(QString& string, int pos, const QString& text) { string.replace(pos - 1, text.size(), text); }

// The document form as its dialogs see it.
class DocumentForm : public forms::FormSet {
 public:
  DocumentForm() : FormSet(QStringLiteral("output"), QStringLiteral("客戶銷貨資料管理系統")) {}
  db::Cursor* doc() const { return cursor(QStringLiteral("outp_v")); }
  db::Cursor* lines() const { return cursor(QStringLiteral("opitem_v")); }

 protected:
  bool setup() override {
    return openCursor(QStringLiteral("outp_v"), db::Buffering::Row) &&
           openCursor(QStringLiteral("opitem_v"), db::Buffering::Table);
  }
};

class SalesDialogTest : public sp::test::ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(QDate(2024, 5, 20));
    createTables({"outp", "opitem", "ctm", "goods"});
    add("outp", {{"tradeno", "S001"}, {"ctmno", "C1"}, {"attention", "王先生"}, {"rem", "原本備註"}});
    add("opitem", {{"tradeno", "S001"},
                   {"line_no", 1},
                   {"pkno", 1},
                   {"goodno", "A1"},
                   {"rem", "第一行"},
                   {"saleprice2", dv("200")},
                   {"pquan1", dv("1")},
                   {"tradeqty", dv("9")},
                   {"pqty1", dv("2")}});
    form = std::make_unique<DocumentForm>();
    ASSERT_TRUE(form->start());
    ASSERT_TRUE(form->doc()->first());
    ASSERT_TRUE(form->lines()->first());
  }
  void TearDown() override {
    form.reset();
    stopProgram();
  }

  template <class T = QWidget>
  static T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(c) << name;
    return c;
  }
  static QLineEdit* box(QWidget* w, const char* name) { return sp::test::fieldBox(child(w, name)); }
  static void type(QWidget* w, const char* name, const QString& text) {
    QLineEdit* b = box(w, name);
    ASSERT_TRUE(b);
    // Leaving a field takes the focus, which only an active window gives.
    if (QApplication::activeWindow() != b->window()) QApplication::setActiveWindow(b->window());
    sp::test::typeInto(b, text);
  }
  static void press(QWidget* w, const char* name) {
    auto* b = child<QAbstractButton>(w, name);
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->isEnabled()) << name;
    b->click();
  }

  std::unique_ptr<DocumentForm> form;
};

}  // namespace sp::sales::test
