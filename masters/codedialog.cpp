/*
 * Asks for one code in a modal dialog and answers the typed text, or nullopt when the user quits.
 * The OK and quit handlers record the outcome in accepted_ and in the key value before release(),
 * and run reads accepted_ and the box after exec() has returned, while the dialog still exists.
 */
#include "masters/codedialog.h"
#include "masters/browsewindow.h"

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

CodeDialog::CodeDialog(const CodeDialogSpec& spec, FormSet* caller) : FormSet(spec.name, spec.caption, caller) {
  forms::Field key = forms::Field::key(QStringLiteral("fgetkey1"), spec.label, {}, spec.lookup, 24).into(&code_);
  if (spec.goodsSearch) {
    const QString tip = QStringLiteral("按此鈕可查詢貨品資料");
    // The handler uses code_ only when the button is clicked, by which time build() has filled it.
    // A blank search result leaves the typed text alone.
    key.button(forms::SideButton(QStringLiteral("Command3"), QStringLiteral("..."), tip, tip, [this] {
                 const QString g = searchGoods(this);
                 if (!g.trimmed().isEmpty()) code_->box()->setText(g.trimmed());
               }).into(&search_));
  }
  forms::FormLayout form;
  form.sections = {forms::Section{{}, {{key}}}};
  forms::FormBuilder(this).build(form);
  ok_ = new CommandButton(QStringLiteral("確定"), this);
  ok_->setObjectName(QStringLiteral("Command1"));
  quit_ = new CommandButton(QStringLiteral("放棄"), this);
  quit_->setObjectName(QStringLiteral("Command2"));
  bottomRow()->addStretch(1);
  bottomRow()->addWidget(ok_);
  bottomRow()->addWidget(quit_);
  connect(ok_, &QPushButton::clicked, this, [this] {
    // While a field check fails the dialog stays open and nothing is accepted.
    if (!checkPendingFields()) return;
    accepted_ = true;
    setKeyValue(code());
    release();
  });
  connect(quit_, &QPushButton::clicked, this, [this] {
    accepted_ = false;
    // The no-show marker as key value sets quitting apart from OK on an empty box.
    setKeyValue(QString::fromLatin1(forms::kNoShow));
    release();
  });
}

QString CodeDialog::code() const { return code_->box()->text(); }

std::optional<QString> CodeDialog::run(const CodeDialogSpec& spec, FormSet* caller) {
  CodeDialog d(spec, caller);
  if (!d.start()) return std::nullopt;
  d.setCondFlag(forms::EditState::Edit);  // always open for input
  d.code_->box()->setFocus();
  d.exec();
  if (!d.accepted()) return std::nullopt;
  // An empty text here still counts as an answer, unlike nullopt, so callers that need a code have
  // to test for both.
  return d.code();
}

}  // namespace sp::masters
