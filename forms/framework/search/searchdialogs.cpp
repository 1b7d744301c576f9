/*
 * Makes the search dialogs, the hit lists and three more pick windows available by name, and holds
 * the consumer seek window itself. registerSearchPickers stores for each a function that takes a
 * PickRequest and returns the answer, so openPicker can run it.
 */
#include "forms/framework/search/searchdialogs.h"

#include <tuple>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/hitlist.h"
#include "forms/framework/search/openorderlinepicker.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/text/big5.h"
#include "schema/cs_consumer.h"

namespace sp::forms {

// ---- seekcons and the registrations

QVariant seekConsumer(const PickRequest& request) {
  // Without a caller the program-wide database is used. When there is none, or the consumer table
  // cannot be made ready, the request's own value goes back as the answer, so the field keeps what
  // it had.
  db::Database* d = request.caller ? &request.caller->database() : frame::database();
  QString err;
  if (!d || !schema::ensureConsumer(*d, &err)) {
    qWarning("seekcons: %s", qPrintable(err));
    return request.value;
  }
  static const SeekList list{QStringLiteral("seekcons"),
                             QStringLiteral("消費者選擇視窗"),
                             QStringLiteral("consumer_sv"),
                             {{QStringLiteral("消費者代號"), QStringLiteral("consno"), 10},
                              {QStringLiteral("消 費 者 名 稱"), QStringLiteral("consname"), 30},
                              {QStringLiteral("電      話"), QStringLiteral("tel1"), 14}},
                             false};
  return SeekWindow::run(list, request);
}

void registerSearchPickers() {
  for (const auto kind : {SearchDialog::Kind::Supplier, SearchDialog::Kind::Consumer, SearchDialog::Kind::Customer}) {
    registerPicker(dialogName(kind), [kind](const PickRequest& r) {
      QString code = r.value.toString();
      // run() leaves code alone when the dialog does not open, so the request's value then comes
      // back as text.
      SearchDialog::run(kind, r.caller, code);
      return QVariant(code);
    });
  }
  // Each function keeps its own copy of the definition, as it runs after this loop has ended.
  for (const HitListDef& l : frameworkHitLists())
    registerPicker(l.name, [l](const PickRequest& r) { return QVariant(HitList::run(l, r)); });
  registerPicker(QStringLiteral("seeksi"), OpenOrderLinePicker::run);
  registerPicker(QStringLiteral("seekcons"), seekConsumer);
  registerPicker(QStringLiteral("seekctm"), seekCustomer);
}

}  // namespace sp::forms
