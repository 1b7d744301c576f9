/*
 * Provides four small modal dialogs for sales documents and registers each as a picker under its
 * form name. A picker call turns its value and extras into constructor arguments, then runs
 * start() and, if that succeeds, exec(). Three dialogs edit columns of the outp_v or opitem_v
 * cursors through bound fields, so their pickers return an empty QVariant. The remark dialog works
 * on a text passed in and hands the result back through its key value. In each dialog build() must
 * run before created() or a button handler, because it creates the fields they use.
 */
#include "sales/dialogs/smalldialogs.h"

#include "forms/framework/formlayout.h"
#include "forms/framework/pickers.h"
#include "forms/framework/support.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"

namespace sp::sales {

using forms::CommandButton;
using forms::EditState;
using forms::Field;
using forms::FormBuilder;
using forms::FormLayout;
using forms::FormSet;
using forms::LabeledText;
using forms::Row;
using forms::Section;
namespace st = frame::setting;

namespace {

// The one button of these dialogs, a picture when the jpg folder has it.
QList<forms::SideButton> pictureButton(const char* name, const QString& caption, const char* icon,
                                       std::function<void()> fn) {
  return {{QLatin1String(name), caption, caption, {}, std::move(fn), QLatin1String(icon)}};
}

}  // namespace

// Falls back to otherwise only when the argument is missing, null or not a number. A number that
// is neither Add nor Edit becomes Browse, so an unknown state never opens a dialog for editing.
EditState editStateArgument(const QVariant& v, EditState otherwise) {
  if (!v.isValid() || v.isNull()) return otherwise;
  bool ok = false;
  int s = v.toInt(&ok);
  if (!ok) s = v.toString().trimmed().toInt(&ok);
  if (!ok) return otherwise;
  return s == int(EditState::Add) || s == int(EditState::Edit) ? EditState(s) : EditState::Browse;
}

namespace {
// A request without a caller counts as Browse.
EditState callerState(const forms::PickRequest& r) { return r.caller ? r.caller->condFlag() : EditState::Browse; }
// Extras are optional: a missing one reads as an empty string.
QString extraText(const forms::PickRequest& r, int i) { return r.extra.size() > i ? r.extra[i].toString() : QString(); }
}  // namespace

// ---- contacts

CustomerContacts CustomerContacts::read(db::Database& db, const QString& ctmno) {
  // found stays false for a blank number, a failed open and a number without a row alike; err is
  // not passed on, so callers cannot tell these apart.
  CustomerContacts c;
  if (ctmno.trimmed().isEmpty()) return c;
  QString err;
  auto row = db::Cursor::openByKey(db, QStringLiteral("ctm"), QStringLiteral("ctmno"), db::keyText(ctmno), &err);
  if (!row || !row->first()) return c;
  c.found = true;
  // The columns start at attention2, so others[0] holds attention2 and others[8] holds
  // attention10.
  for (int n = 0; n < 9; ++n) c.others[n] = row->text(QStringLiteral("attention%1").arg(n + 2));
  return c;
}

// There are three outcomes: nullopt means the text is no shortcut and should stay, an empty string
// means a shortcut without a customer row, and anything else is the contact. "#3" gives others[2],
// read from attention4, while "#0" and "#" give nullopt. Only the character after # counts, so
// "#12" acts like "#1".
std::optional<QString> contactShortcut(const QString& text, const CustomerContacts& contacts) {
  if (text.size() < 2 || text.at(0) != QLatin1Char('#')) return std::nullopt;
  const QChar d = text.at(1);
  if (d < QLatin1Char('1') || d > QLatin1Char('9')) return std::nullopt;
  if (!contacts.found) return QString();
  return contacts.others[d.unicode() - '1'];
}

ContactsDialog::ContactsDialog(FormSet* caller, EditState state, const QString& ctmno)
    : FormSet(QStringLiteral("gattention"), QStringLiteral("聯絡人資料"), caller), state_(state), ctmno_(ctmno) {
  scrPrg = QStringLiteral("Scr_stdforms");
}

void ContactsDialog::build() {
  FormLayout form;
  Section s;
  s.rows << Row{Field::text(QStringLiteral("getkey1"), QStringLiteral("聯絡人2"), QStringLiteral("outp_v.attention"))
                    .withPhrase()
                    .spans(3)
                    .into(&contact_)};
  for (int r = 0; r < 3; ++r) {
    Row row;
    for (int c = 0; c < 3; ++c) {
      // Numbers run row by row from 1 to 9: r = 1, c = 2 gives 6, stored in others_[5]. The label
      // is therefore the digit to type after # in the contact field.
      const int n = 3 * r + c + 1;
      // These boxes have no cursor column, unlike the contact field, so created() fills them by
      // hand.
      row << Field::text(QStringLiteral("other%1").arg(n), QString::number(n), {}, 20)
                 .shownOnly()
                 .into(&others_[n - 1]);
    }
    s.rows << row;
  }
  form.sections = {s};
  form.commands = pictureButton("closebtn", QStringLiteral("離開"), "zqclose2.bmp", [this] {
    flush();
    release();
  });
  FormBuilder(this).build(form);
  // contact_ is set by the build above, so the connection has to come after it.
  connect(contact_->box(), &QLineEdit::editingFinished, this, [this] { leaveContact(); });
}

void ContactsDialog::created() {
  setCondFlag(state_);
  refresh();
  // The contacts shown are those of the document's customer.
  db::Cursor* doc = cursor(QStringLiteral("outp_v"));
  // The current outp_v row decides the customer; the number given to the constructor serves only
  // when that cursor is absent or at its end.
  const QString shownCtm = doc && !doc->eof() ? doc->text(QStringLiteral("ctmno")) : ctmno_;
  const CustomerContacts c = CustomerContacts::read(database(), shownCtm);
  for (int n = 0; n < 9; ++n) others_[n]->box()->setText(c.found ? c.others[n] : QString());
}

void ContactsDialog::leaveContact() {
  if (!contact_->box()->isOpen()) return;
  const QString text = contact_->box()->text();
  // Ordinary text leaves here, so the customer is read only for input starting with #.
  if (!text.startsWith(QLatin1Char('#'))) return;
  const auto replaced = contactShortcut(text, CustomerContacts::read(database(), ctmno_));
  // An empty replacement still counts and clears the field; only nullopt keeps what was typed.
  if (replaced) contact_->box()->setValue(*replaced);
}

// ---- editrem

RemarkDialog::RemarkDialog(FormSet* caller, EditState state, const QString& text, const QString& tradeno)
    : FormSet(QStringLiteral("editrem"), QStringLiteral("詳細備註"), caller), state_(state), text_(text) {
  setWindowTitle(tradeno.trimmed() + QStringLiteral(" 詳細備註說明"));
  // The result starts out empty and receives the text in closeDialog().
  setKeyValue(QString());
}

void RemarkDialog::build() {
  FormLayout form;
  form.sections = {Section{
      {},
      {{Field::remark(QStringLiteral("edit1"), {}, {}, 14).named(QStringLiteral("詳細備註")).wide(68).into(&box_)}}}};
  form.commands = pictureButton("closebtn", QStringLiteral("離開"), "zqclose2.bmp", [this] { closeDialog(); });
  FormBuilder(this).build(form);
  box_->enablePhrase = true;
  box_->phraseFilter = QStringLiteral("詳細備註");
  // The text goes in by hand because this box is bound to no cursor column.
  box_->setPlainText(text_);
}

void RemarkDialog::created() { setCondFlag(state_); }

void RemarkDialog::closeDialog() {
  // The text must be stored before the dialog is released, since the picker reads keyValue() once
  // exec() returns.
  setKeyValue(box_->toPlainText());
  release();
}

// ---- opitemrem

LineRemarkDialog::LineRemarkDialog(FormSet* caller, EditState state)
    : FormSet(QStringLiteral("opitemrem"), QStringLiteral("銷貨明細備註欄位輸入視窗"), caller), state_(state) {
  scrPrg = QStringLiteral("Scr_stdforms");
}

// The check box depends on the combo mark setting as it stands when the form is built.
void LineRemarkDialog::build() {
  FormLayout form;
  form.sections = {
      Section{{},
              {{Field::text(QStringLiteral("getkey1"), QStringLiteral("備　　註"), QStringLiteral("opitem_v.rem"))
                    .withPhrase()},
               {Field::text(QStringLiteral("getkey2"), QStringLiteral("銷售類別"), QStringLiteral("opitem_v.okind"))
                    .withPhrase()},
               {Field::check(QStringLiteral("chkbox1"), QStringLiteral("組合品"), QStringLiteral("opitem_v.cobmk"))
                    .shownWhen(st::comboMarks() == st::ComboMarks::FromGoods)}}}};
  form.commands = pictureButton("closebtn", QStringLiteral("離開"), "zqclose2.bmp", [this] { closeDialog(); });
  FormBuilder(this).build(form);
}

void LineRemarkDialog::created() {
  setCondFlag(state_);
  refresh();
}

void LineRemarkDialog::closeDialog() {
  // A failed check keeps the dialog open, with nothing flushed.
  if (!checkPendingFields()) return;
  flush();
  release();
}

// ---- getshipdate

ShipDateDialog::ShipDateDialog(FormSet* caller)
    : FormSet(QStringLiteral("getshipdate"), QStringLiteral("預交期輸入視窗"), caller) {
  scrPrg = QStringLiteral("Scr_stdforms");
}

void ShipDateDialog::build() {
  FormLayout form;
  form.sections = {Section{
      {}, {{Field::date(QStringLiteral("getkey1"), QStringLiteral("預交期"), QStringLiteral("opitem_v.shipdate"))}}}};
  form.commands = pictureButton("okbtn", QStringLiteral("確定"), "zqsure.bmp", [this] { confirm(); });
  FormBuilder(this).build(form);
}

void ShipDateDialog::created() {
  // The date dialog takes no state argument and always works in Edit, whatever state the caller is
  // in.
  setCondFlag(EditState::Edit);
  refresh();
}

void ShipDateDialog::confirm() {
  if (!checkPendingFields()) return;
  flush();
  release();
}

// ---- registration

void registerSmallDialogs() {
  using forms::PickRequest;
  // The value is the dialog's first argument, the extras the others, in their order.
  forms::registerPicker(QStringLiteral("gattention"), [](const PickRequest& r) {
    ContactsDialog w(r.caller, editStateArgument(r.value, callerState(r)), extraText(r, 0));
    if (w.start()) w.exec();
    return QVariant();
  });
  forms::registerPicker(QStringLiteral("editrem"), [](const PickRequest& r) {
    RemarkDialog w(r.caller, editStateArgument(r.value, callerState(r)), extraText(r, 0), extraText(r, 1));
    // An invalid QVariant means the dialog did not start, which differs from an empty remark
    // returned after it ran.
    if (!w.start()) return QVariant();
    w.exec();
    return w.keyValue();
  });
  forms::registerPicker(QStringLiteral("opitemrem"), [](const PickRequest& r) {
    LineRemarkDialog w(r.caller, editStateArgument(r.value, callerState(r)));
    if (w.start()) w.exec();
    return QVariant();
  });
  // The request's value and extras are ignored here; only the caller is passed on.
  forms::registerPicker(QStringLiteral("getshipdate"), [](const PickRequest& r) {
    ShipDateDialog w(r.caller);
    if (w.start()) w.exec();
    return QVariant();
  });
}

}  // namespace sp::sales
