/*
 * Turns one typed criterion into the code of a supplier, consumer or customer. The search
 * functions need no window of their own: they try the criteria in a fixed order, answer a code or
 * uniform number directly and send the rest to a list search, which gets a callback for opening
 * the list of hits. SearchDialog builds the boxes for its kind, lets one main criterion be typed
 * at a time, gathers them with criteria() and runs the matching search on OK. run() ties this
 * together: the caller's code goes in and the dialog's code comes out.
 */
#include "forms/framework/search/searchdialog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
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

namespace {

// Blanks alone count as no criterion.
bool holds(const QString& s) { return !s.trimmed().isEmpty(); }

// The columns of the salesperson and no-criterion searches: lookcsales shows the first eight.
const QStringList kConsumerListFields = {
    QStringLiteral("consno"),   QStringLiteral("consname"), QStringLiteral("tel1"),      QStringLiteral("idno"),
    QStringLiteral("addressc"), QStringLiteral("addresss"), QStringLiteral("addresss2"), QStringLiteral("addresss3"),
    QStringLiteral("udcname1"), QStringLiteral("udcname2"), QStringLiteral("udcname3"),  QStringLiteral("udcname4"),
    QStringLiteral("udcname5")};

// Every customer search's hit tables: what lookctm and lookcsales show and the custom fields
// the filters test; the whole customer row would only make a wide hit slow to list.
const QStringList kCustomerListFields = {
    QStringLiteral("ctmno"),    QStringLiteral("ctmname"),  QStringLiteral("tel1"),      QStringLiteral("idno"),
    QStringLiteral("addressc"), QStringLiteral("addresss"), QStringLiteral("addresss2"), QStringLiteral("addresss3"),
    QStringLiteral("udcname1"), QStringLiteral("udcname2"), QStringLiteral("udcname3"),  QStringLiteral("udcname4"),
    QStringLiteral("udcname5")};

// The user filters enter only here, so a search by code or uniform number is not narrowed by them.
std::optional<QString> listSearch(frame::Workspace& ws, const QString& table, const QString& codeField,
                                  const HitQuery& q, const SearchCriteria& c,
                                  const std::function<QString()>& openList) {
  ListSearch s;
  s.query = q;
  s.query.table = table;
  s.codeField = codeField;
  s.filters = userFilters(c.userFields);
  s.openList = openList;
  return runListSearch(ws, s);
}

// The value goes in without outer blanks, whatever padding it came with. Without a field list
// q.fields stays empty.
HitQuery query(HitQuery::Test test, const QString& field, const QString& value, const QString& order,
               const QStringList& fields = {}) {
  HitQuery q;
  q.test = test;
  q.field = field;
  q.value = value.trimmed();
  q.order = order;
  q.fields = fields;
  return q;
}

}  // namespace

// The first criterion that holds text wins, in the order code, uniform number, phone, name,
// address; the others are ignored, not combined. Phone "02" with name "A" searches by phone alone.
// With none, all suppliers are listed by code, still subject to the user filters.
std::optional<QString> searchSuppliers(frame::Workspace& ws, const SearchCriteria& c,
                                       const std::function<QString()>& openList) {
  using T = HitQuery::Test;
  const QString table = QStringLiteral("sup"), code = QStringLiteral("supno");
  // No table is read: "A01" comes back at once, padded to ten. Whether the code exists has to be
  // checked beforehand, as onOk does with checkPendingFields().
  if (holds(c.code)) return text::big5Pad(c.code, 10);
  if (holds(c.idno)) return findByIdno(ws, table, code, c.idno, true);
  HitQuery q;
  if (holds(c.phone)) q = query(T::StartsWith, QStringLiteral("tel1"), c.phone, QStringLiteral("tel1"));
  else if (holds(c.name)) q = query(T::Contains, QStringLiteral("supname"), c.name, QStringLiteral("supname"));
  else if (holds(c.address)) q = query(T::Contains, QStringLiteral("addressc"), c.address, QStringLiteral("addressc"));
  else q = query(T::All, {}, {}, code);
  return listSearch(ws, table, code, q, c, openList);
}

// Same scheme as the suppliers, with the short name between name and address and the salesperson
// last. Only the salesperson and no-criterion searches name their fields; the others leave the
// field list empty.
std::optional<QString> searchConsumers(frame::Workspace& ws, const SearchCriteria& c,
                                       const std::function<QString()>& openList) {
  using T = HitQuery::Test;
  const QString table = QStringLiteral("consumer"), code = QStringLiteral("consno");
  if (holds(c.code)) return text::big5Pad(c.code, 10);
  if (holds(c.idno)) return findByIdno(ws, table, code, c.idno, false);
  HitQuery q;
  if (holds(c.phone)) q = query(T::StartsWith, QStringLiteral("tel1"), c.phone, QStringLiteral("tel1"));
  else if (holds(c.name)) q = query(T::Contains, QStringLiteral("consname"), c.name, QStringLiteral("consname"));
  else if (holds(c.shortName))
    q = query(T::Contains, QStringLiteral("shortname"), c.shortName, QStringLiteral("shortname"));
  else if (holds(c.address)) q = query(T::Contains, QStringLiteral("addressc"), c.address, QStringLiteral("addressc"));
  else if (holds(c.sales))
    q = query(T::Equals, QStringLiteral("salesno"), text::big5Pad(c.sales, 10), code, kConsumerListFields);
  else q = query(T::All, {}, {}, code, kConsumerListFields);
  return listSearch(ws, table, code, q, c, openList);
}

// The criteria rank as for consumers. The list name starts as lookctm and changes only when the
// chain gets down to the salesperson or no criterion, so a salesperson given beside a phone still
// leads to lookctm.
std::optional<QString> searchCustomers(frame::Workspace& ws, const SearchCriteria& c,
                                       const std::function<QString(const QString& list)>& openList) {
  using T = HitQuery::Test;
  const QString table = QStringLiteral("ctm"), code = QStringLiteral("ctmno");
  if (holds(c.code)) return text::big5Pad(c.code, 10);
  if (holds(c.idno)) return findByIdno(ws, table, code, c.idno, false);
  HitQuery q;
  QString list = QStringLiteral("lookctm");
  const QStringList& f = kCustomerListFields;
  if (holds(c.phone)) q = query(T::Prefix, QStringLiteral("tel1"), c.phone, QStringLiteral("tel1"), f);
  else if (holds(c.name)) q = query(T::Substring, QStringLiteral("ctmname"), c.name, QStringLiteral("ctmname"), f);
  else if (holds(c.shortName))
    q = query(T::Substring, QStringLiteral("shortname"), c.shortName, QStringLiteral("shortname"), f);
  else if (holds(c.address))
    q = query(T::Substring, QStringLiteral("addressc"), c.address, QStringLiteral("addressc"), f);
  else {
    list = QStringLiteral("lookcsales");
    if (holds(c.sales))
      q = query(T::Equals, QStringLiteral("salesno"), text::big5Pad(c.sales, 10), code, kCustomerListFields);
    else q = query(T::All, {}, {}, code, kCustomerListFields);
  }
  // Binds the chosen list name to the callback. openList is held by reference, so this wrapper
  // must not be kept beyond the call.
  return listSearch(ws, table, code, q, c, [&openList, list] { return openList(list); });
}

// ---- the dialog

namespace {

QString dialogCaption(SearchDialog::Kind kind) {
  switch (kind) {
    case SearchDialog::Kind::Supplier: return QStringLiteral("廠商資料查詢");
    case SearchDialog::Kind::Consumer: return QStringLiteral("消費者查詢視窗");
    default: return QStringLiteral("客戶主檔查詢視窗");
  }
}

}  // namespace

// registerSearchPickers uses the same string as the picker's name, so changing it here also
// changes the name the dialog is opened by.
QString dialogName(SearchDialog::Kind kind) {
  switch (kind) {
    case SearchDialog::Kind::Supplier: return QStringLiteral("supssfmt");
    case SearchDialog::Kind::Consumer: return QStringLiteral("conssfmt");
    default: return QStringLiteral("ctmsfmt");
  }
}

// code_ starts as the caller's code, so a search that finds nothing hands it back unchanged.
SearchDialog::SearchDialog(Kind kind, FormSet* caller, const QString& initialCode)
    : FormSet(dialogName(kind), dialogCaption(kind), caller), kind_(kind), caller_(caller), code_(initialCode) {
  setModal(true);
  if (kind == Kind::Supplier) setBackColor = 0;  // its start-up only sets its width
  else scrPrg = QStringLiteral("Scr_stdforms");
}

LabeledText* SearchDialog::criterion(const QString& name) const {
  return findChild<LabeledText*>(name, Qt::FindChildrenRecursively);
}

bool SearchDialog::setup() {
  if (kind_ != Kind::Consumer) return true;
  // The consumer table of CS is made, empty, when the data folder has none.
  QString err;
  if (!schema::ensureConsumer(database(), &err)) {
    qWarning("conssfmt: %s", qPrintable(err));
    frame::msgbox(QStringLiteral("W資料表無法開啟:consumer"));
    return false;
  }
  return true;
}

// makeFields() comes first: the layout and the one-criterion rules both use the boxes it creates.
void SearchDialog::build() {
  makeFields();
  FormLayout form;
  form.sections = {fieldColumns()};
  FormBuilder(this).build(form);
  makeButtons();
  connectOneCriterion();
}

// The criteria's boxes, each held to the width it is searched by; the custom fields each
// shown as its setting says.
void SearchDialog::makeFields() {
  const bool sup = kind_ == Kind::Supplier;
  const bool ctm = kind_ == Kind::Customer;
  auto text = [this](const char* name, const QString& caption, int width) {
    auto* t = new LabeledText(caption, {}, this);
    t->setObjectName(QLatin1String(name));
    // The box accepts the full width in characters but is drawn for 40 at most: the address takes
    // 60 and is sized for 40.
    t->box()->setMaxLength(width);
    t->box()->setFixedWidth(FormBuilder::boxWidth(t->fontMetrics(), std::min(width, 40)));
    return t;
  };
  auto key = [this](const char* name, const QString& caption, const char* table, const char* tag, const char* field,
                    const char* form) {
    auto* k = new KeyField(caption, {}, this);
    k->setObjectName(QLatin1String(name));
    k->lookup() = KeyLookup::of(form, table, tag, field);
    k->box()->setMaxLength(10);
    k->box()->setFixedWidth(FormBuilder::boxWidth(k->fontMetrics(), 12));
    return k;
  };
  code_f_ = sup   ? key("Fgetkey1", QStringLiteral("廠商代號"), "sup", "supn", "supno", "seeksup")
            : ctm ? key("Fgetkey1", QStringLiteral("客戶代號"), "ctm", "ctmn", "ctmno", "seekctm")
                  : key("Fgetkey1", QStringLiteral("消費者代號"), "consumer", "consn", "consno", "seekcons");
  idno_ = text("Getkey1", QStringLiteral("統一編號"), 8);
  phone_ = text("Getkey2", QStringLiteral("電        話"), 20);
  name_ = text("Getkey3",
               sup   ? QStringLiteral("廠商名稱")
               : ctm ? QStringLiteral("客戶名稱")
                     : QStringLiteral("消費者名稱"),
               50);
  // short_ and sales_f_ stay null for suppliers, so code shared by the three kinds must test them,
  // as criteria() does.
  if (!sup) short_ = text("Getkey6", ctm ? QStringLiteral("客戶簡稱") : QStringLiteral("消費者簡稱"), 50);
  address_ = text("Getkey4", QStringLiteral("公司地址"), 60);
  if (!sup) sales_f_ = key("Fgetkey2", QStringLiteral("業務代號"), "sales", "salesn", "salesno", "seeksales");
  const char* userNames[5] = {"Getkey5", "Getkey13", "Getkey14", "Getkey17", "Getkey20"};
  namespace st = frame::setting;
  const st::FieldOwner owner = sup   ? st::FieldOwner::Supplier
                               : ctm ? st::FieldOwner::Customer
                                     : st::FieldOwner::Consumer;
  for (int n = 1; n <= 5; ++n) {
    // All five boxes are made even when hidden, so loops over user_ need no null test. wide_ turns
    // true once one of them is shown.
    const st::CustomField field = st::customField(owner, n);
    auto* u = text(userNames[n - 1], field.label, 20);
    u->box()->setMaxLength(60);  // only the first 20 characters count
    u->setVisible(field.shown);
    wide_ = wide_ || field.shown;
    user_[n - 1] = u;
  }
}

// Two columns of captions and boxes: the fixed criteria, then the custom fields shown.
Section SearchDialog::fieldColumns() const {
  QList<QWidget*> left{code_f_, idno_, phone_, name_};
  if (kind_ == Kind::Customer) left << address_ << short_ << sales_f_;
  else if (kind_ == Kind::Supplier) left << address_;
  else left << short_ << address_ << sales_f_;
  QList<LabeledText*> right;
  // isVisibleTo also works while the dialog itself is not yet on screen. With two of five shown
  // the right column gets those two; with none shown it gets all five.
  for (LabeledText* u : user_)
    if (u->isVisibleTo(this) || !wide_) right << u;
  auto cell = [](QWidget* w) {
    auto* k = qobject_cast<KeyField*>(w);
    return Field::control(w).captionedBy(k ? k->label() : static_cast<LabeledText*>(w)->label());
  };
  Section fields;
  // Runs to the end of the longer column: a customer dialog with seven boxes on the left and two
  // custom fields gets seven rows, the last five without a right cell.
  for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
    Row r{i < left.size() ? cell(left[i]) : Field::note(QString(), QString())};
    if (i < right.size()) r << cell(right[i]);
    fields.rows << r;
  }
  return fields;
}

void SearchDialog::makeButtons() {
  if (kind_ == Kind::Consumer) {
    auto* look = new QLabel(this);
    look->setObjectName(QStringLiteral("Image1"));
    const QIcon ic = jpgIcon(QStringLiteral("zqlook.gif"));
    if (!ic.isNull()) look->setPixmap(ic.pixmap(48, 48));
    bottomRow()->addWidget(look);
  }
  bottomRow()->addStretch(1);
  std::tie(ok_, quit_) = addConfirmQuit(this, bottomRow(), "Scmdbtn1", "Scmdbtn2");
  connect(ok_, &QPushButton::clicked, this, [this] { onOk(); });
  connect(quit_, &QPushButton::clicked, this, [this] { onQuit(); });
}

// One criterion at a time: typing in one closes the others, emptying it opens them again.
void SearchDialog::connectOneCriterion() {
  QList<QWidget*> users;
  for (LabeledText* u : user_) users << u;
  QWidget* code = code_f_;
  if (kind_ == Kind::Supplier) {
    const QList<QWidget*> all = QList<QWidget*>{code, idno_, phone_, name_, address_} + users;
    rule(code_f_->box(), QList<QWidget*>{idno_, phone_, name_, address_} + users, all);
    rule(idno_->box(), QList<QWidget*>{code, phone_, name_, address_} + users, all);
    const QList<LabeledText*> three{phone_, name_, address_};
    for (LabeledText* t : three) {
      QList<QWidget*> off{code, idno_};
      for (LabeledText* o : three)
        if (o != t) off << o;
      rule(t->box(), off, {code, idno_, phone_, name_, address_});
    }
    return;
  }
  QWidget* sales = sales_f_;
  const QList<QWidget*> all = QList<QWidget*>{code, sales, idno_, phone_, name_, address_, short_} + users;
  rule(code_f_->box(), QList<QWidget*>{sales, idno_, phone_, name_, address_, short_} + users, all);
  rule(idno_->box(), QList<QWidget*>{code, sales, phone_, name_, address_, short_} + users, all);
  const QList<LabeledText*> four{phone_, name_, address_, short_};
  for (LabeledText* t : four) {
    QList<QWidget*> off{code, sales, idno_};
    for (LabeledText* o : four)
      if (o != t) off << o;
    rule(t->box(), off, {code, sales, idno_, phone_, name_, address_, short_});
  }
  // The salesperson leads to a list search too, so the custom fields are in neither list.
  rule(sales_f_->box(), {code, idno_, phone_, name_, address_, short_},
       {code, idno_, phone_, name_, address_, short_, sales});
}

void SearchDialog::created() {
  setCondFlag(EditState::Edit);
  // Centred on the window that opened it; the form then takes the size of its fields and buttons.
  const QSize size = testAttribute(Qt::WA_Resized) ? this->size() : sizeHint();
  // Without a caller the dialog is centred on the free area of the primary screen.
  QWidget* main = caller_ ? caller_->window() : nullptr;
  const QRect area = main ? main->geometry() : QGuiApplication::primaryScreen()->availableGeometry();
  // A 600 by 400 dialog over an area centred on (640, 400) goes to (340, 200).
  move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

// textEdited reports typing only, so setting a box's text from code opens and closes nothing.
// Blanks count as emptied. source must not be in off, or the user could no longer clear it.
void SearchDialog::rule(QLineEdit* source, const QList<QWidget*>& off, const QList<QWidget*>& on) {
  connect(source, &QLineEdit::textEdited, this, [off, on](const QString& t) {
    if (holds(t))
      for (QWidget* w : off) w->setEnabled(false);
    else
      for (QWidget* w : on) w->setEnabled(true);
  });
}

SearchCriteria SearchDialog::criteria() const {
  // Each criterion counts as far as its typed width, in Big5 bytes.
  auto cut = [](const QLineEdit* b, int width) { return text::big5Left(b->text(), width); };
  SearchCriteria c;
  c.code = cut(code_f_->box(), 10);
  c.idno = cut(idno_->box(), 8);
  c.phone = cut(phone_->box(), 20);
  c.name = cut(name_->box(), 50);
  c.address = cut(address_->box(), 60);
  if (short_) c.shortName = cut(short_->box(), 50);
  if (sales_f_) c.sales = cut(sales_f_->box(), 10);
  // A hidden field adds an empty string, which keeps the five positions; the shown ones go in
  // uncut.
  for (LabeledText* u : user_) c.userFields << (u->isVisibleTo(this) ? u->box()->text() : QString());
  return c;
}

// Runs the search for the dialog's kind and then closes, also when nothing was found; only a
// refused field keeps the dialog open.
void SearchDialog::onOk() {
  // A code that names no row is refused here, in its own field.
  if (!checkPendingFields()) return;
  // The list gets this dialog as its caller, so it works in the workspace the search used. An
  // unknown list name and an invalid answer both become a blank code of ten spaces.
  auto openNamed = [this](const QString& list) {
    const QVariant answer = openPicker(list, PickRequest{this, {}, 5, 20, {}}).value_or(QVariant());
    return answer.isValid() ? answer.toString() : QString(10, QLatin1Char(' '));
  };
  const QString list = kind_ == Kind::Supplier ? QStringLiteral("looksup") : QStringLiteral("lookcons");
  auto openList = [&openNamed, list] { return openNamed(list); };
  const SearchCriteria c = criteria();
  std::optional<QString> found;
  switch (kind_) {
    case Kind::Supplier: found = searchSuppliers(ws(), c, openList); break;
    case Kind::Consumer: found = searchConsumers(ws(), c, openList); break;
    case Kind::Customer: found = searchCustomers(ws(), c, openNamed); break;
  }
  // nullopt leaves the code the dialog was opened with.
  if (found) code_ = *found;
  release();
}

// Quitting gives a supplier caller its code back but returns an empty code for consumers and
// customers.
void SearchDialog::onQuit() {
  if (kind_ != Kind::Supplier) code_.clear();
  release();
}

// Blocks until the dialog closes. When start() fails, code is untouched; otherwise it is
// overwritten even after a quit, so true does not mean that a code was found.
bool SearchDialog::run(Kind kind, FormSet* caller, QString& code) {
  SearchDialog d(kind, caller, code);
  if (!d.start()) return false;
  d.exec();
  code = d.code();
  return true;
}

}  // namespace sp::forms
