/*
 * Each test gets its own database and program state, and the screen it drives is built from table
 * and view definitions registered in code. SetUp() resets the program state, registers the
 * definitions, connects, hands the connection to the frame, creates the tables and finally starts
 * recording messages. Tests then add rows, open the screen and compare the recorded messages and
 * the row counts. The screen and the helpers reach the same connection, the screen through the
 * frame and the helpers through db_, so rows a test adds are visible to the screen.
 */
#pragma once
// A fresh database with small fixture tables (a header, two line tables and a seek list),
// a program folder of its own, and a message recorder that answers from a queue.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <deque>

#include "forms/framework/screens/screens.h"
#include "frame/data/workspace.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "platform/db/cursor.h"
#include "schema/st_builder.h"
#include "support/dbfixture.h"
#include "support/programstate.h"
#include "support/testdb.h"

namespace sp::forms::test {

using db::ViewKind;

// Only describes tables and views to the shared registry. SetUp() calls it before creating the
// tables, so the definitions are there when their names are used.
inline void registerFixture() {
  auto& r = db::Registry::instance();
  db::TableDef head;
  head.database = QStringLiteral("ST");
  head.name = QStringLiteral("fxhead");
  head.add(db::C("code", 10)).add(db::C("name", 20));
  head.addTag("fxheadn", "code", db::TagKind::Candidate);
  r.addTable(head);
  db::TableDef line;
  line.database = QStringLiteral("ST");
  line.name = QStringLiteral("fxline");
  line.add(db::C("code", 10)).add(db::N("line_no", 5, 1)).add(db::C("goodno", 20)).add(db::N("qty", 13, 3));
  r.addTable(line);
  db::TableDef line2 = line;
  line2.name = QStringLiteral("fxline2");
  line2.tags.clear();
  line2.addTag("fxline2k", "code+goodno", db::TagKind::Candidate);  // the same goods twice fails
  r.addTable(line2);

  // Only an Edit view sends updates. Order columns are given bare and qualified here, so "code" on
  // fxline becomes fxline.code.
  auto view = [&](const char* name, ViewKind kind, const db::TableDef& t, const QStringList& keys,
                  const QString& filter, const QStringList& order) {
    db::ViewDef v;
    v.name = QLatin1String(name);
    v.kind = kind;
    v.baseTable = t.name;
    v.sendUpdates = kind == ViewKind::Edit;
    v.columns = db::allColumns(t, kind == ViewKind::Edit, keys);
    v.filter = filter;
    for (const QString& o : order) v.order << t.name + QLatin1Char('.') + o;
    r.addView(v);
  };
  view("fxhead_v", ViewKind::Edit, head, {"code"}, {}, {"code"});
  // The filter takes its parameter from the header view's current row. With the rows of
  // addHeaders(), header A gives the lines G1 and G2, header B gives G3 and header C gives none.
  view("fxline_v", ViewKind::Edit, line, {"code", "line_no"}, QStringLiteral("fxline.code = ?fxhead_v.code"),
       {"code", "line_no"});
  view("fxline2_v", ViewKind::Edit, line2, {"code", "goodno"}, QStringLiteral("fxline2.code = ?fxhead_v.code"),
       {"code", "line_no"});
  view("fxhead_sv", ViewKind::Seek, head, {}, QStringLiteral("FROMKEY(fxhead.code, ?pkeyvalue)"), {"code"});
}

// The fixture screen: a header with two line views, its key field and a name field.
class FixtureScreen : public RecordScreen {
 public:
  explicit FixtureScreen(QWidget* parent = nullptr)
      : RecordScreen(QStringLiteral("fxhead"), QStringLiteral("測試資料建立"), parent) {
    declareProperty(QStringLiteral("ptaste1"), QStringLiteral("加冰"));
    declareProperty(QStringLiteral("pprice1"), QVariant::fromValue(db::Decimal(5)));
  }
  KeyField* key = nullptr;
  KeyField* group = nullptr;  // a code of another row of the same table
  LabeledText* name = nullptr;
  LineGrid* lines1 = nullptr;
  QString tasteAtCreation;  // what the creation code found the hook had set

 protected:
  bool setup() override {
    // The header comes first because both line filters refer to fxhead_v; the chain stops at the
    // first view that fails to open, and setup() then reports failure.
    return header(QStringLiteral("fxhead_v"), QStringLiteral("code")) &&
           lines(QStringLiteral("fxline_v"), QStringLiteral("code")) &&
           lines(QStringLiteral("fxline2_v"), QStringLiteral("code"));
  }
  void build() override {
    KeyLookup lk;
    lk.showForm = QStringLiteral("seekfx");
    lk.showSelect = QStringLiteral("fxhead");
    lk.showOrder = QStringLiteral("fxheadn");
    lk.showKey = QStringLiteral("code");
    lk.mainKey = true;
    key = keyField(QStringLiteral("fgetkey1"), QStringLiteral("代號"), QStringLiteral("code"), lk);
    name = text(QStringLiteral("getkey1"), QStringLiteral("名稱"), QStringLiteral("name"));
    // Both fields share one lookup but check opposite things. While adding, the main key refuses A
    // because it exists, whereas this field refuses Q because it does not.
    lk.mainKey = false;
    // A code that must name a row: typed into an unbound field.
    group = new KeyField(QStringLiteral("上層代號"), {}, this);
    group->setObjectName(QStringLiteral("fgetkey2"));
    group->lookup() = lk;
    addField(group);
    lines1 = grid(QStringLiteral("xbrowse1"), QStringLiteral("fxline_v"),
                  {{QStringLiteral("序號"), QStringLiteral("line_no")},
                   {QStringLiteral("貨號"), QStringLiteral("goodno")},
                   {QStringLiteral("數量"), QStringLiteral("qty")}});
    navigator()->browseAction = [this] { ++browsed; };
  }

 public:
  int browsed = 0;  // presses of the navigator's browse button

 protected:
  // The constructor declares ptaste1 as 加冰, so a different value here was set before this ran.
  void created() override { tasteAtCreation = prop(QStringLiteral("ptaste1")).toString(); }
};

class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    sp::test::resetProgramState(dir_.path());
    schema::registerSt();
    registerFixture();
    tdb_ = std::make_unique<sp::test::TestDatabase>(sp::test::Backend::SQLite);
    QString err;
    auto d = tdb_->connect(&err);
    ASSERT_TRUE(d) << err.toStdString();
    // The frame takes ownership on the next line, so the plain pointer is kept first. It is good
    // only until TearDown() clears the frame's database.
    db_ = d.get();
    frame::setDatabase(std::move(d));
    sp::test::createTables(*db_, {"fxhead", "fxline", "fxline2", "sales"});
    if (HasFatalFailure()) return;
    sp::test::recordMessages(shown, sp::test::queued(answers, frame::kMsgNo, sp::test::Queue::Every),
                             sp::test::Record::All, sp::test::MessageForm::TitleAndText);
  }
  // Runs even when SetUp() stopped at a failed assertion. The message sink goes first because it
  // writes into this object's members, and the frame lets go of the connection before tdb_ is
  // destroyed.
  void TearDown() override {
    frame::setMessageSink({});
    frame::setDatabase(nullptr);
    sp::test::clearProgramState();
  }

  void add(const char* table, std::initializer_list<std::pair<const char*, QVariant>> values) {
    sp::test::addRow(*db_, table, values);
  }
  void createTables(std::initializer_list<const char*> tables) { sp::test::createTables(*db_, tables); }
  // The condition goes into the SQL as written, so callers quote their own text values. Passing
  // both arguments to one arg() call keeps a percent sign in the condition from being taken for a
  // placeholder.
  int count(const char* table, const QString& where = QStringLiteral("1 = 1")) {
    return db_
        ->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                     .arg(db_->qualified(QStringLiteral("ST"), QLatin1String(table)), where))
        .toInt();
  }
  // Three headers A, B, C; A has two lines, B one.
  void addHeaders() {
    add("fxhead", {{"code", "A"}, {"name", "甲"}});
    add("fxhead", {{"code", "B"}, {"name", "乙"}});
    add("fxhead", {{"code", "C"}, {"name", "丙"}});
    add("fxline", {{"code", "A"}, {"line_no", 1}, {"goodno", "G1"}});
    add("fxline", {{"code", "A"}, {"line_no", 2}, {"goodno", "G2"}});
    add("fxline", {{"code", "B"}, {"line_no", 1}, {"goodno", "G3"}});
  }
  // Opens the fixture screen shown and active.
  std::unique_ptr<FixtureScreen> openScreen(int pad = 0, int bar = 0) {
    auto s = std::make_unique<FixtureScreen>();
    // A pad of 0 means a plain start(), and bar is then ignored.
    const bool ok = pad ? s->start(pad, bar) : s->start();
    // An ASSERT cannot be used in a function that returns a value, so a failed start is recorded
    // and the screen is still returned.
    EXPECT_TRUE(ok);
    s->show();
    // Qt gives a widget keyboard focus only in the active window, which the focus checks depend
    // on.
    QApplication::setActiveWindow(s.get());
    return s;
  }
  QString folder() const { return dir_.path(); }
  void setMark(int pos, const char* v) { frame::setmark(pos, 1, QLatin1String(v)); }

  db::Database* db_ = nullptr;
  QStringList shown;        // "title|text" of every message
  std::deque<int> answers;  // answers in order; then No (OK for a box without No)

 private:
  QTemporaryDir dir_;
  // Declared after dir_ so that it is destroyed first, while the folder still exists.
  std::unique_ptr<sp::test::TestDatabase> tdb_;
};

}  // namespace sp::forms::test
