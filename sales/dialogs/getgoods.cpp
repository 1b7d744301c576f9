#include "sales/dialogs/getgoods.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <tuple>

#include "forms/framework/buttons.h"
#include "forms/framework/formlayout.h"
#include "forms/framework/support.h"
#include "frame/data/tableaccess.h"
#include "frame/messages/msgbox.h"
#include "masters/goods/customfields.h"
#include "masters/goods/goodssearch.h"
#include "masters/goods/seekgood.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"
#include "sales/dialogs/bompartdialog.h"
#include "sales/dialogs/lookgood2dialog.h"
#include "sales/dialogs/newgoods.h"
#include "sales/dialogs/opgoodadd.h"

namespace sp::sales {

using db::Database;

namespace {

bool filled(const QString& s) { return !s.trimmed().isEmpty(); }

const QString kBlankCode = QString(20, QLatin1Char(' '));

// A table the query may read: a temporary one of this connection, or one stored in its database.
const db::TableDef* readable(Database& db, const QString& name) {
  const db::TableDef* t = db.tableDef(name);
  if (!t) return nullptr;
  if (t->database.compare(QLatin1String("TEMP"), Qt::CaseInsensitive) == 0) return t;
  return db.tableExists(t->database, t->name) ? t : nullptr;
}

// The value as the field stores it (cut to its width, trailing blanks dropped).
QVariant stored(const db::TableDef& t, const QString& field, const QString& v) {
  const db::FieldDef* f = t.field(field);
  if (!f) return v;
  return db::toStorage(*f, db::normalize(*f, v));
}

// The line's customer, a missing one as blank; a column that holds no nulls is compared as it
// stands, so that its index serves.
QString customerOf(const db::TableDef& cgitem, const QString& prefix) {
  const db::FieldDef* f = cgitem.field(QStringLiteral("ctmno"));
  const QString col = prefix + QStringLiteral("\"ctmno\"");
  return f && !f->nullable ? col : QStringLiteral("COALESCE(%1, '')").arg(col);
}

}  // namespace

// ---- the query

GoodsQuery::GoodsQuery(Database& db) : db_(db) {}

bool GoodsQuery::hasBaseCriteria(const GoodsQueryCriteria& c) {
  if (filled(c.sgoodno) || filled(c.gbarcode) || filled(c.kindno) || filled(c.spec) || filled(c.name)) return true;
  for (int k = 1; k <= masters::kPickCustomFields; ++k)
    if (filled(c.custom[k - 1]) && masters::customFieldShown(k)) return true;
  return false;
}

bool GoodsQuery::hasExtraCriteria(const GoodsQueryCriteria& c) {
  return filled(c.ctmgno) || filled(c.supno) || filled(c.supgoodno);
}

QList<db::FieldDef> GoodsQuery::resultFields(const Database& db) {
  // Only what the list of hits shows and the answer needs: a search of one common character
  // may find a tenth of the goods, and every further text field costs its conversion per row.
  static const QStringList kept = {"goodno", "goodname", "spec",     "unit",   "quantity",
                                   "supno",  "sgoodno",  "gbarcode", "kindno", "listprice"};
  QList<db::FieldDef> f;
  if (const db::TableDef* goods = db.tableDef(QStringLiteral("goods")))
    for (const QString& name : kept)
      if (const db::FieldDef* g = goods->field(name)) f << *g;
  f << db::C(QStringLiteral("ctmgno"), 20) << db::C(QStringLiteral("sgoodno1"), 20);
  return f;
}

db::TableDef sqitemDefinition() {
  db::TableDef t;
  t.database = QStringLiteral("ST");
  t.name = QStringLiteral("sqitem");
  t.add(db::C(QStringLiteral("supno"), 10))
      .add(db::C(QStringLiteral("sgoodno"), 30))
      .add(db::C(QStringLiteral("goodno"), 20));
  return t;
}

namespace {

QString goodsColumn(const QString& f) { return QStringLiteral("\"goods\".") + Database::quote(f); }

// The terms of the goods' own fields, each with its bound values.
void baseTerms(Database& db, const db::TableDef& goods, const GoodsQueryCriteria& c, QStringList* terms,
               QVariantList* binds) {
  const auto col = goodsColumn;
  // A macro may use its operand twice: one bound value per marker.
  auto term = [&](const QString& sql, const QVariant& v) {
    for (qsizetype i = sql.count(QLatin1Char('?')); i > 0; --i) *binds << v;
    *terms << sql;
  };
  auto equal = [&](const QString& field, const QString& v) {
    term(col(field) + QStringLiteral(" = ?"), stored(goods, field, v));
  };
  if (filled(c.sgoodno)) equal(QStringLiteral("sgoodno"), c.sgoodno);
  if (filled(c.gbarcode)) equal(QStringLiteral("gbarcode"), c.gbarcode);
  if (filled(c.kindno)) equal(QStringLiteral("kindno"), c.kindno);
  if (filled(c.spec)) term(db.contains(col(QStringLiteral("spec")), QStringLiteral("?")), c.spec.trimmed());
  if (filled(c.name)) term(db.contains(col(QStringLiteral("goodname")), QStringLiteral("?")), c.name.trimmed());
  for (int k = 1; k <= masters::kPickCustomFields; ++k) {
    const QString& v = c.custom[k - 1];
    if (filled(v) && masters::customFieldShown(k))
      term(db.startsWith(col(masters::customFieldName(k)), QStringLiteral("?")), text::rtrim(text::big5Left(v, 20)));
  }
}

}  // namespace

std::unique_ptr<db::Cursor> GoodsQuery::find(const GoodsQueryCriteria& c, QString* error) {
  const db::TableDef* goods = db_.tableDef(QStringLiteral("goods"));
  if (!goods) {
    if (error) *error = QStringLiteral("no table goods");
    return nullptr;
  }
  const QList<db::FieldDef> fields = resultFields(db_);
  const auto col = goodsColumn;
  QStringList terms;
  QVariantList binds;
  auto term = [&](const QString& sql, const QVariant& v) {
    for (qsizetype i = sql.count(QLatin1Char('?')); i > 0; --i) binds << v;
    terms << sql;
  };
  baseTerms(db_, *goods, c, &terms, &binds);

  // The extra criteria narrow the read first; each row's own values are settled below.
  const bool extra = hasExtraCriteria(c);
  const QString typedCtmgno = c.ctmgno.trimmed();
  const QString typedSupGoods = c.supgoodno.trimmed();
  const QString typedSup = c.supno.trimmed();
  bool none = false;  // a criterion no goods can meet
  const db::TableDef* cgitem = filled(c.ctmgno) ? readable(db_, QStringLiteral("cgitem")) : nullptr;
  const db::TableDef* sqitem =
      (filled(c.supno) || filled(c.supgoodno)) ? readable(db_, QStringLiteral("sqitem")) : nullptr;
  const QVariant ctmKey = cgitem ? stored(*cgitem, QStringLiteral("ctmno"), c.ctmno) : QVariant();
  if (filled(c.ctmgno)) {
    // The customer's code is compared over its first 20 characters only.
    if (!cgitem || text::big5Width(typedCtmgno) > 20) {
      none = true;
    } else {
      // From the customer's own lines (an index of the customer) to the goods, never the other way:
      // the time depends on the customer's lines, not on the goods.
      terms << QStringLiteral(
                   "\"goods\".\"goodno\" IN (SELECT \"cg\".\"goodno\" FROM %1 AS \"cg\" WHERE %2 = ? AND %3)")
                   .arg(db_.qualified(*cgitem), customerOf(*cgitem, QStringLiteral("\"cg\".")),
                        db_.contains(QStringLiteral("\"cg\".\"ctmgno\""), QStringLiteral("?")));
      binds << ctmKey << typedCtmgno;
    }
  }
  if (filled(c.supgoodno)) {
    if (!sqitem || text::big5Width(typedSupGoods) > 20) {
      none = true;
    } else {
      term(QStringLiteral("EXISTS (SELECT 1 FROM %1 AS \"sq\" WHERE \"sq\".\"goodno\" = \"goods\".\"goodno\" AND %2)")
               .arg(db_.qualified(*sqitem), db_.startsWith(QStringLiteral("\"sq\".\"sgoodno\""), QStringLiteral("?"))),
           typedSupGoods);
    }
  }
  if (filled(c.supno)) {
    if (!sqitem) {
      none = true;
    } else {
      term(QStringLiteral("EXISTS (SELECT 1 FROM %1 AS \"sq2\" WHERE \"sq2\".\"goodno\" = \"goods\".\"goodno\" AND "
                          "\"sq2\".\"supno\" = ?)")
               .arg(db_.qualified(*sqitem)),
           stored(*sqitem, QStringLiteral("supno"), c.supno));
    }
  }
  if (none) {
    terms = {QStringLiteral("1 = 0")};
    binds.clear();
  }

  QStringList select;
  for (qsizetype i = 0; i + 2 < fields.size(); ++i) select << col(fields[i].name);
  select << QStringLiteral("'' AS \"ctmgno\"") << QStringLiteral("'' AS \"sgoodno1\"");
  QString sql =
      QStringLiteral("SELECT %1 FROM %2 AS \"goods\"").arg(select.join(QStringLiteral(", ")), db_.qualified(*goods));
  if (!terms.isEmpty()) sql += QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
  // Stored order breaks ties between equal codes.
  sql += QStringLiteral(" ORDER BY %1, \"goods\".\"_rowid\"").arg(db_.big5Order(col(QStringLiteral("goodno"))));
  QString err;
  auto rows = db::Cursor::fromQuery(db_, sql, binds, fields, &err);
  if (!rows) {
    if (error) *error = err;
    return nullptr;
  }
  if (!extra || rows->isEmpty()) {
    rows->first();
    return rows;
  }

  // The customer's first line of each goods gives its code.
  QHash<QString, QString> firstCode;
  if (filled(c.ctmgno) && cgitem) {
    QList<QVariantList> lines;
    if (!db_.select(QStringLiteral("SELECT \"goodno\", \"ctmgno\" FROM %1 WHERE %2 = ? ORDER BY \"_rowid\"")
                        .arg(db_.qualified(*cgitem), customerOf(*cgitem, QString())),
                    {ctmKey}, &lines)) {
      if (error) *error = db_.lastError();
      return nullptr;
    }
    for (const QVariantList& l : lines) {
      const QString g = text::rtrim(db::toText(l.value(0)));
      if (!firstCode.contains(g)) firstCode.insert(g, db::keyText(db::toText(l.value(1)), 20));
    }
  }
  for (bool more = rows->first(); more;) {
    const QString g = rows->text(QStringLiteral("goodno"));
    const QString code = firstCode.value(g);
    rows->setValue(QStringLiteral("ctmgno"), code);
    rows->setValue(QStringLiteral("sgoodno1"), filled(c.supgoodno) ? typedSupGoods : QString());
    rows->setValue(QStringLiteral("supno"), filled(c.supno) ? typedSup : QString());
    if (filled(c.ctmgno) && !code.contains(typedCtmgno)) {
      rows->remove();  // stays on the deleted row
    }
    more = rows->next();
  }
  rows->first();
  return rows;
}

// ---- GoodsHitPages

GoodsHitPages::GoodsHitPages(Database& db, const GoodsQueryCriteria& c) : db_(db) {
  if (const db::TableDef* goods = db_.tableDef(QStringLiteral("goods"))) baseTerms(db_, *goods, c, &terms_, &binds_);
}

int GoodsHitPages::fetch(db::Cursor& into, int n, QString* error) {
  if (atEnd_ || n <= 0) return 0;
  const db::TableDef* goods = db_.tableDef(QStringLiteral("goods"));
  if (!goods) {
    if (error) *error = QStringLiteral("no table goods");
    return -1;
  }
  const QList<db::FieldDef> fields = GoodsQuery::resultFields(db_);
  QStringList select{goodsColumn(QStringLiteral("_rowid"))};
  for (qsizetype i = 0; i + 2 < fields.size(); ++i) select << goodsColumn(fields[i].name);
  QStringList terms = terms_;
  QVariantList binds = binds_;
  const QString code = goodsColumn(QStringLiteral("goodno"));
  const QString order = db_.big5Order(code);
  if (started_) {
    // After the last row read, in the order of the code's index (Big5 bytes on PostgreSQL).
    terms << QStringLiteral("(%1, %2) > (%3, ?)")
                 .arg(db_.isSqlite() ? code : order, goodsColumn(QStringLiteral("_rowid")),
                      db_.isSqlite() ? QStringLiteral("?") : db_.big5Order(QStringLiteral("CAST(? AS TEXT)")));
    binds << lastCode_ << lastRowid_;
  }
  QString sql =
      QStringLiteral("SELECT %1 FROM %2 AS \"goods\"").arg(select.join(QStringLiteral(", ")), db_.qualified(*goods));
  if (!terms.isEmpty()) sql += QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
  sql += QStringLiteral(" ORDER BY %1, %2%3")
             .arg(db_.isSqlite() ? code : order, goodsColumn(QStringLiteral("_rowid")), db_.limit(n));
  QList<QVariantList> rows;
  if (!db_.select(sql, binds, &rows)) {
    if (error) *error = db_.lastError();
    return -1;
  }
  started_ = true;
  if (rows.size() < n) atEnd_ = true;
  const int keep = into.recno();
  QList<int> target;
  for (qsizetype i = 0; i + 2 < fields.size(); ++i) target << into.columnIndex(fields[i].name);
  for (const QVariantList& raw : rows) {
    into.append();
    for (qsizetype i = 0; i < target.size(); ++i)
      if (target[i] >= 0) into.setValue(target[i], db::fromStorage(fields[i], raw.value(i + 1)));
    lastRowid_ = raw.value(0).toLongLong();
    lastCode_ = raw.value(1).toString();
  }
  if (keep == 0 || !into.goRecno(keep)) into.first();
  return static_cast<int>(rows.size());
}

// ---- caller variables

QVariant callerVariable(forms::FormSet* caller, const QString& name) {
  if (!caller) return {};
  const QVariant p = caller->prop(name);
  return p.isValid() ? p : caller->ws().property(name);
}

void setCallerVariable(forms::FormSet* caller, const QString& name, const QVariant& value) {
  if (!caller) return;
  caller->setProp(name, value);
  caller->ws().setProperty(name, value);
}

// ---- the dialog

GetGoodsDialog::GetGoodsDialog(forms::FormSet* caller)
    : FormSet(QStringLiteral("getgoods"), QStringLiteral("貨品資料查詢選擇"), caller), caller_(caller) {
  setModal(true);
  scrPrg = QStringLiteral("Scr_stdforms");  // the dialog keeps the base form set's name
  setKeyValue(kBlankCode);
}

bool GetGoodsDialog::setup() {
  QList<QVariantList> rows;
  if (const db::TableDef* kind = readable(database(), QStringLiteral("kind")))
    if (database().select(
            QStringLiteral("SELECT \"kindno\" FROM %1 ORDER BY \"_rowid\"").arg(database().qualified(*kind)), {},
            &rows))
      for (const QVariantList& r : rows) kinds_ << text::rtrim(db::toText(r.value(0)));
  for (int k = 8; k <= masters::kPickCustomFields; ++k) wide_ = wide_ || masters::customFieldShown(k);
  return true;
}

// The criteria, each held to its field's width; the custom boxes by their show settings: C1 ..
// C7 under the others, C8 .. C15 in a second column when the dialog is wide; the hidden ones
// at the end, out of sight.
forms::Section GetGoodsDialog::criteriaFields() {
  using forms::Field;
  forms::KeyLookup sup;
  sup.showForm = QStringLiteral("seeksup");
  sup.showSelect = QStringLiteral("sup");
  sup.showOrder = QStringLiteral("supn");
  sup.showKey = QStringLiteral("supno");
  auto text = [](const char* name, const QString& caption, int width, forms::LabeledText** into) {
    return Field::text(QLatin1String(name), caption, {}, width).maxLength(width).into(into);
  };
  QList<Field> left{
      text("Getkey1", QStringLiteral("原廠貨號"), 30, &sgoodno_),
      text("Getkey2", QStringLiteral("條碼編號"), 25, &barcode_),
      text("Getkey3", QStringLiteral("客戶貨號"), 25, &ctmgno_),
      Field::key(QStringLiteral("Fgetkey1"), QStringLiteral("廠商代號"), {}, sup, 10).maxLength(10).into(&sup_),
      text("Getkey4", QStringLiteral("廠商貨號"), 30, &supgood_),
      Field::combo(QStringLiteral("Combo1"), QStringLiteral("貨品類別"), {}, {}, {}, 12).into(&kind_),
      text("Getkey5", QStringLiteral("貨品規格"), 50, &spec_),
      text("Getkey6", QStringLiteral("貨品名稱"), 50, &name_)};
  QList<Field> right, hidden;
  for (int k = 1; k <= masters::kPickCustomFields; ++k) {
    const bool shown = masters::customFieldShown(k);
    const Field f = Field::text(QStringLiteral("Getkeyc%1").arg(k), masters::customFieldLabel(k), {}, 20)
                        .maxLength(20)
                        .shownWhen(shown)
                        .into(&custom_[k - 1]);
    if (!shown) hidden << f;
    else if (k >= 8 && wide_) right << f;
    else left << f;
  }
  left << hidden;
  forms::Section s;
  for (int i = 0; i < left.size(); ++i)
    s.rows << (i < right.size() ? forms::Row{left[i], right[i]} : forms::Row{left[i]});
  return s;
}

void GetGoodsDialog::build() {
  forms::FormLayout form;
  form.sections = {criteriaFields()};
  forms::FormBuilder(this).build(form);
  setKeyInput(nullptr);  // the focus starts on the first box, not on the supplier code
  kind_->setEditable(false);
  kind_->setItems(QStringList{QString()} + kinds_);

  bottomRow()->addStretch(1);
  std::tie(ok_, quit_) = forms::addConfirmQuit(this, bottomRow());
  connect(ok_, &QPushButton::clicked, this, [this] { confirm(); });
  connect(quit_, &QPushButton::clicked, this, [this] { answer(kBlankCode); });

  // Centred on the opener at the size it asks; the size itself is set once opened, to fit.
  QWidget* main = caller_ ? caller_->window() : nullptr;
  const QRect area =
      main && main->isVisible() ? main->geometry() : QGuiApplication::primaryScreen()->availableGeometry();
  const QSize own = sizeHint();
  move(area.center() - QPoint(own.width() / 2, own.height() / 2));
}

void GetGoodsDialog::created() { setCondFlag(forms::EditState::Edit); }

GoodsQueryCriteria GetGoodsDialog::criteria() const {
  GoodsQueryCriteria c;
  c.sgoodno = sgoodno_->box()->text();
  c.gbarcode = barcode_->box()->text();
  c.ctmgno = ctmgno_->box()->text();
  c.supno = sup_->box()->text();
  c.supgoodno = supgood_->box()->text();
  c.kindno = kind_->currentText();
  c.spec = spec_->box()->text();
  c.name = name_->box()->text();
  for (int k = 1; k <= masters::kPickCustomFields; ++k)
    c.custom[k - 1] = custom_[k - 1]->box()->text();  // a hidden field's text is no criterion
  c.ctmno = callerVariable(caller_, QStringLiteral("cSelctmno")).toString();
  return c;
}

void GetGoodsDialog::answer(const QString& code) {
  setKeyValue(code);
  setCallerVariable(caller_, QStringLiteral("cSelgoodno"), code);
  release();
}

void GetGoodsDialog::confirm() {
  if (!checkPendingFields()) return;
  const GoodsQueryCriteria c = criteria();
  if (!GoodsQuery::hasBaseCriteria(c) && !GoodsQuery::hasExtraCriteria(c)) {
    frame::msgbox(QString::fromUtf8(masters::kMsgSearchNoCriteria));
    return;
  }
  QString err;
  // Base criteria alone: the first page, and the list reads on as it scrolls. The customer's and
  // the suppliers' criteria settle each row against their lines, all at once.
  std::unique_ptr<GoodsHitPages> pages;
  std::unique_ptr<db::Cursor> hits;
  if (GoodsQuery::hasExtraCriteria(c)) {
    hits = GoodsQuery(database()).find(c, &err);
  } else {
    pages = std::make_unique<GoodsHitPages>(database(), c);
    hits = db::Cursor::inMemory(GoodsQuery::resultFields(database()));
    if (pages->fetch(*hits, GoodsHitPages::kPage, &err) < 0) hits.reset();
  }
  if (!hits) {
    qWarning("getgoods: %s", qPrintable(err));
    return;
  }
  const int n = hits->count();
  if (n == 0) {
    // Nothing matched: the caller's variable stays as it set it.
    setKeyValue(callerVariable(caller_, QStringLiteral("cSelgoodno")));
    release();
    return;
  }
  if (n == 1) {
    hits->first();
    answer(text::big5Pad(hits->text(QStringLiteral("goodno")), 20));
    return;
  }
  // Several: the list over the hits, which the workspace drops again at once.
  const QString alias = frame::tempfile(QStringLiteral("")).toLower();
  const QString before = ws().selectedAlias();
  ws().adopt(std::move(hits), alias);
  masters::MoreHits more;
  if (pages) {
    more.hasMore = [&pages] { return !pages->atEnd(); };
    more.fetchNext = [this, &pages, alias] {
      db::Cursor* c = ws().cursor(alias);
      QString e;
      const int added = c ? pages->fetch(*c, GoodsHitPages::kPage, &e) : -1;
      if (added < 0) qWarning("getgoods: %s", qPrintable(e));
      return added;
    };
  }
  const masters::LookgetgMoreHits reading(std::move(more));
  const auto picked = forms::openPicker(QStringLiteral("lookgetg"), forms::PickRequest{this, QString(), 5, 20, {}});
  ws().close(alias);
  if (!before.isEmpty()) ws().select(before);
  QString code = picked ? picked->toString() : QString();
  if (code.trimmed().isEmpty() || forms::isNoShow(code)) code = kBlankCode;
  answer(text::big5Pad(code, 20));
}

QVariant GetGoodsDialog::run(const forms::PickRequest& request) {
  GetGoodsDialog d(request.caller);
  if (!d.start()) return kBlankCode;
  d.exec();
  return d.result();
}

void registerGoodsDialogs() {
  forms::registerPicker(QStringLiteral("getgoods"), GetGoodsDialog::run);
  forms::registerPicker(QStringLiteral("lookgood2"), LookGood2Dialog::run);
  forms::registerPicker(QStringLiteral("newgoods"), NewGoodsDialog::run);
  forms::registerPicker(QStringLiteral("opgoodadd"), SalesBulkGoodsDialog::run);
  forms::registerPicker(QStringLiteral("bompart"), BomPartDialog::run);
}

}  // namespace sp::sales
