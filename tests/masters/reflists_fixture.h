#pragma once
// The reference lists and the address tree over a fresh ST and GA on each backend, with
// helpers to type into a grid cell and to act on the next modal window.
#include <QAbstractItemView>
#include <QInputMethodEvent>
#include <QLineEdit>

#include "schema/ga_builder.h"
#include "screens_fixture.h"

namespace sp::masters::test {

class RefListsTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    schema::registerGa();
    createTables(
        {"sales", "kind", "ctmkind", "tkind", "desk", "currency", "sender", "stock", "ctm", "addr", "dept", "case"});
  }

  // Types `text` into a cell of the view as a user does: the editor opens, takes the keys, Enter.
  static void typeCell(QAbstractItemView* view, int row, int col, const QString& text) {
    const QModelIndex idx = view->model()->index(row, col);
    ASSERT_TRUE(idx.isValid());
    view->setCurrentIndex(idx);
    view->edit(idx);
    auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(idx));
    ASSERT_TRUE(editor) << "no editor at " << row << "," << col;
    editor->selectAll();
    if (text.isEmpty()) QTest::keyClick(editor, Qt::Key_Backspace);
    typeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the delegate commits in a queued call
  }
  // Latin keys one by one; Chinese as the input method commits it.
  static void typeText(QWidget* w, const QString& text) {
    bool latin = true;
    for (QChar ch : text) latin = latin && ch.unicode() < 0x80;
    if (latin) {
      QTest::keyClicks(w, text);
      return;
    }
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(w, &e);
  }
  // A click on the middle of a cell.
  static void clickCell(QAbstractItemView* view, int row, int col) {
    const QRect r = view->visualRect(view->model()->index(row, col));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
  }
  // Runs `body` on the next modal window once it is up (nested windows chain their own).
  static void onModal(std::function<void(QWidget*)> body) {
    QTimer::singleShot(0, [body] {
      QWidget* w = QApplication::activeModalWidget();
      EXPECT_TRUE(w) << "no modal window";
      if (w) body(w);
    });
  }
  int countWhere(const char* table, const char* where) {
    QList<QVariantList> out;
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                            .arg(db_->qualified(*db_->tableDef(QLatin1String(table))), QLatin1String(where));
    EXPECT_TRUE(db_->select(sql, {}, &out)) << db_->lastError().toStdString();
    return out.isEmpty() ? -1 : out.first().value(0).toInt();
  }
  int countRows(const char* table) { return countWhere(table, "1 = 1"); }
};

}  // namespace sp::masters::test
