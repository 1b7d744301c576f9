/*
 * Helpers the master screens share: one gets a goods code from the registered search window, one
 * puts a cursor on a code, and two describe and place the button pair that fills a screen's lines.
 * They keep no state; the caller hands in the cursor, the screen and the pointers to be filled.
 * Placement takes finished buttons, so it runs after they are made.
 */
#include "masters/masterdialogs.h"
#include "masters/browsewindow.h"
#include "masters/codedialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMetaProperty>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using forms::CommandButton;
using forms::FormSet;

// ---- BrowseWindow

// ---- CodeDialog

QString searchGoods(FormSet* caller) {
  const auto answer = forms::openPicker(QStringLiteral("goodsfmt"), {caller, QString(), 5, 20, {}});
  if (!answer || forms::isNoShow(*answer)) return {};
  return answer->toString();
}

// True means only that a row is current, not that the code was found. A field the cursor lacks
// gives a negative index, which skips the search and lands on the first row.
bool goToCode(db::Cursor& c, const QString& field, const QString& code) {
  const int ci = c.columnIndex(field);
  if (ci >= 0 && c.locate([&](const db::Cursor& r) { return db::sameKey(db::toText(r.value(ci)), code, 0); }))
    return true;
  return c.first();
}

QList<forms::SideButton> bulkAndCopyButtons(std::function<void()> bulk, CommandButton** bulkButton,
                                            std::function<void()> copy, CommandButton** copyButton) {
  // Both fill the open record's lines.
  return {
      forms::SideButton(QStringLiteral("Command2"), QStringLiteral("整批代入"), QStringLiteral("整批代入資料做代入"),
                        QStringLiteral("整批代入"), std::move(bulk))
          .actingIn(forms::ActsIn::Input)
          .into(bulkButton),
      forms::SideButton(QStringLiteral("Command1"), QStringLiteral("複製"), QStringLiteral("按此鈕可拷貝已存在資料"),
                        QStringLiteral("複製"), std::move(copy), {}, QLatin1Char('Q'))
          .actingIn(forms::ActsIn::Input)
          .into(copyButton)};
}

void placeLinesBeforeButtons(FormSet& screen, forms::LineGrid* lines, QWidget* lastField, CommandButton* copy,
                             CommandButton* bulk) {
  screen.body()->removeWidget(lines);
  // The count is taken after the removal: with two items left the index is 1, so the lines go just
  // before the last item.
  screen.body()->insertWidget(screen.body()->count() - 1, lines, 1);
  QWidget::setTabOrder(lastField, lines);
  QWidget::setTabOrder(lines, copy);
  QWidget::setTabOrder(copy, bulk);
}

}  // namespace sp::masters
