#include "masters/reflists/projects.h"

#include <QHBoxLayout>
#include <QMap>
#include <QVBoxLayout>

#include "forms/framework/pickers.h"
#include "forms/framework/support.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/text/big5.h"

namespace sp::masters {

QString projectRemark(const QString& memo) { return text::big5Left(memo, 30); }

std::optional<QString> repeatedProjectCode(db::Cursor& c) {
  QMap<QByteArray, QPair<QString, int>> codes;  // Big5 order: the lowest code first
  for (bool ok = c.first(); ok; ok = c.next()) {
    const QString code = c.text(QStringLiteral("caseno"));
    auto& e = codes[text::big5Key(code)];
    e.first = code;
    ++e.second;
  }
  for (auto it = codes.cbegin(); it != codes.cend(); ++it)
    if (it->second > 1) return it->first;
  return std::nullopt;
}

QString repeatedProjectMessage(const QString& code) {
  return QStringLiteral("S專案代號 [ ") + code.trimmed() + QStringLiteral(" ] 有重複, 不可存檔");
}

ProjectListScreen::ProjectListScreen(const RefListDef& def, QWidget* parent) : ReferenceListScreen(def, parent) {}

QString ProjectListScreen::columnMask(const RefColumn& c) const {
  if (c.field == QLatin1String("budget"))
    return frame::getpiccomma(15, frame::setting::number(frame::setting::budgetdec));
  return ReferenceListScreen::columnMask(c);
}

void ProjectListScreen::buttonClicked(int row, const RefColumn& c) {
  if (c.field == QLatin1String("memo")) openMemo(row);
}

void ProjectListScreen::openMemo(int row) {
  db::Cursor* c = cursor(def().view);
  if (!c || !c->go(row)) return;
  lineGrid()->flushToData();
  forms::PickRequest r;
  r.caller = this;
  r.value = c->text(QStringLiteral("memo"));
  r.extra = {int(condFlag())};
  const auto answer = forms::openPicker(QStringLiteral("editcase"), r);
  if (!answer || condFlag() != forms::EditState::Edit || !c->go(row)) return;
  if (answer->toString() != c->text(QStringLiteral("memo"))) c->setValue(QStringLiteral("memo"), answer->toString());
}

bool ProjectListScreen::beforeSave() {
  db::Cursor* c = cursor(def().view);
  if (!c) return false;
  for (bool ok = c->first(); ok; ok = c->next()) {
    const QString remark = projectRemark(c->text(QStringLiteral("memo")));
    if (c->text(QStringLiteral("remark")) != remark) c->setValue(QStringLiteral("remark"), remark);
  }
  c->first();
  if (const auto code = repeatedProjectCode(*c)) {
    frame::msgbox(repeatedProjectMessage(*code));
    return false;
  }
  return true;
}

EditCaseDialog::EditCaseDialog(const QString& memo, forms::EditState listState, forms::FormSet* caller)
    : forms::FormSet(QStringLiteral("editcase"), QStringLiteral("專案說明"), caller),
      memo_(memo),
      listState_(listState) {}

void EditCaseDialog::build() {
  box_ = new QPlainTextEdit(this);
  box_->setObjectName(QStringLiteral("Edit1"));
  box_->setAccessibleName(QStringLiteral("專案說明"));
  box_->setPlainText(memo_);
  // Read only while the list is browsed: the box is not even entered.
  const bool open = listState_ == forms::EditState::Edit;
  box_->setReadOnly(!open);
  if (!open) box_->setFocusPolicy(Qt::NoFocus);
  box_->setMinimumSize(460, 240);
  body()->addWidget(box_, 1);
  auto* ok = new forms::CommandButton(QStringLiteral("確定"), this);
  ok->setObjectName(QStringLiteral("Command1"));
  ok->setAccessibleName(QStringLiteral("確定"));
  const QIcon ic = forms::jpgIcon(QStringLiteral("zqsure.bmp"));
  if (!ic.isNull()) {
    ok->setIcon(ic);
    ok->setText(QString());
  }
  bottomRow()->addStretch(1);
  bottomRow()->addWidget(ok);
  connect(ok, &QPushButton::clicked, this, [this] {
    setKeyValue(box_->toPlainText());
    release();
  });
}

void registerProjectDialogs() {
  forms::registerPicker(QStringLiteral("editcase"), [](const forms::PickRequest& r) -> QVariant {
    const auto state = r.extra.isEmpty() ? forms::EditState::Browse : forms::EditState(r.extra.first().toInt());
    EditCaseDialog d(r.value.toString(), state, r.caller);
    if (!d.start()) return r.value;
    d.exec();
    return d.text();
  });
}

}  // namespace sp::masters
