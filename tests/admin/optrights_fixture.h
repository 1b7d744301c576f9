#pragma once
// The users' rights windows as the users form opens them: the program on the test's backend with
// the user tables, a stand-in users form holding the views those windows work on, the windows
// registered, and a stored user to open them for.
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QTest>

#include "admin/optionalrights.h"
#include "admin/optionalrightsdialog.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"
#include "forms/framework/search/pickers.h"
#include "support/programfixture.h"

namespace sp::admin::test {

// The views of the users form and its key box, nothing more.
class UsersFormStandIn : public forms::FormSet {
 public:
  UsersFormStandIn() : FormSet(QStringLiteral("usermark"), QStringLiteral("系統權限設定")) {}
  forms::TextBox* key = nullptr;
  db::Cursor* user() const { return cursor(QStringLiteral("psusermark_v")); }
  db::Cursor* rights() const { return cursor(QStringLiteral("psuseritem_v")); }
  db::Cursor* optional() const { return cursor(QStringLiteral("psuseritem2_v")); }
  // Onto the user of `account`, its rights views read again.
  bool showUser(const QString& account) {
    if (!user()->locate([&](const db::Cursor& c) { return c.text(QStringLiteral("logno")).trimmed() == account; }))
      return false;
    key->setText(account);
    return rights()->requery() && optional()->requery();
  }
  // What the users form's save does with the optional rows: stamp and store them.
  bool saveOptional(QString* err) {
    db::Cursor* c = optional();
    const QString account = key->text();
    c->replaceAll(QStringLiteral("logno"), [&](const db::Cursor&) { return QVariant(account); });
    return c->save(false, err);
  }

 protected:
  bool setup() override {
    return openCursor(QStringLiteral("psusermark_v")) &&
           openCursor(QStringLiteral("psuseritem_v"), db::Buffering::Table) &&
           openCursor(QStringLiteral("psuseritem2_v"), db::Buffering::Table);
  }
  void build() override {
    key = new forms::TextBox(this);
    key->setObjectName(QStringLiteral("Text1"));
    key->setAccessibleName(QStringLiteral("使用識別碼"));
    setKeyInput(key);
  }
};

class RightsWindows : public sp::test::ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(QDate(2024, 5, 20));
    if (HasFatalFailure()) return;
    createTables({"psusermark", "psuseritem", "psuseritem2"});
    registerRightsDialogs();
    add("psusermark", {{"logno", "A1"},
                       {"logname", "王小明"},
                       {"logid", "v1$salt$verifier"},
                       {"deptno", "D01"},
                       {"address", "台北市信義路1號"},
                       {"tel", "02-1234"},
                       {"logname2", "小明"},
                       {"rem", "夜班"}});
  }
  void TearDown() override { stopProgram(); }

  void addOptional(const char* account, const char* funno, const char* funname, const QString& flags) {
    QString err;
    auto c =
        db::Cursor::openTable(*db_, QStringLiteral("psuseritem2"), db::Buffering::Table, &err, QStringLiteral("1 = 0"));
    ASSERT_TRUE(c) << err.toStdString();
    c->append();
    c->setValue(QStringLiteral("logno"), account);
    c->setValue(QStringLiteral("funno"), funno);
    c->setValue(QStringLiteral("funname"), funname);
    for (int f = 0; f < flags.size(); ++f) c->setValue(OptionalRights::flagField(f), QVariant(flags[f] == '1'));
    ASSERT_TRUE(c->save(false, &err)) << err.toStdString();
  }

  // The ten flags of the current row as "1"/"0".
  static QString flagsOf(const db::Cursor& c) {
    QString s;
    for (int f = 0; f < OptionalRights::kFlags; ++f) s += c.flag(OptionalRights::flagField(f)) ? '1' : '0';
    return s;
  }
  // The stand-in users form, open on user A1.
  UsersFormStandIn* usersForm() {
    auto* f = new UsersFormStandIn;
    f->setAttribute(Qt::WA_DeleteOnClose);
    EXPECT_TRUE(f->start());
    EXPECT_TRUE(f->showUser(QStringLiteral("A1")));
    return f;
  }
  void waitForSteps() {
    for (int i = 0; i < 500 && stepsLeft() > 0; ++i) QTest::qWait(10);
  }
};

template <typename T>
T* child(QWidget* w, const char* name) {
  return w ? w->findChild<T*>(QLatin1String(name)) : nullptr;
}

#define RIGHTS_WINDOWS_BACKENDS(Suite)                                                 \
  INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::ValuesIn(sp::test::backends()), \
                           [](const auto& info) { return std::string(sp::test::backendName(info.param)); })

}  // namespace sp::admin::test
