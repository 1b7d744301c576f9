// The sales document form opened as the menu opens it, over a fresh ST and GA on each backend:
// a new document typed into the form and saved with its postings, the refusals of New, Search
// and Edit, a failed save that keeps the entry, Undo, the change-log rows, and the form's plain
// rules (print window, import file, edit refusal).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "forms/framework/screens/hook.h"
#include "forms/framework/screens/screens.h"
#include "forms/framework/search/pickers.h"
#include "frame/data/changelog.h"
#include "frame/menus/menu.h"
#include "frame/menus/screens.h"
#include "frame/procedures/format.h"
#include "frame/settings/settingscatalog.h"
#include "sales/documents/outputrules.h"
#include "sales/documents/outputscreen.h"
#include "schema/ga_builder.h"
#include "schema/st_builder.h"
#include "support/fitcheck.h"
#include "support/programfixture.h"
#include "support/typing.h"

namespace sp::sales::test {
namespace {

namespace st = frame::setting;
using db::Decimal;
using forms::EditState;
using forms::RecordBar;

const QDate kDay(2024, 5, 20);
QVariant dec(int v) { return QVariant::fromValue(Decimal(v)); }

class OutputScreenTest : public sp::test::ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(kDay);
    if (HasFatalFailure()) return;
    QString err;
    ASSERT_TRUE(schema::_indexst(*db_, {}, &err)) << err.toStdString();
    ASSERT_TRUE(schema::_indexga(*db_, {}, &err)) << err.toStdString();
    ASSERT_TRUE(frame::crtzqlog(*db_));
    st::put(st::datemode, '0');
    st::put(st::billnoscheme, '0');
    st::put(st::billnohead, QStringLiteral("A"));
    st::put(st::amtdec, 0);
    st::put(st::qtydec, 0);
    st::put(st::pricedec, 0);
    st::put(st::amtdecmode, '0');
    st::put(st::taxdefault, '0');
    add("seqno", {{"outseqno", QStringLiteral("A00000")}});
    add("goods", {{"goodno", QStringLiteral("G1")},
                  {"goodname", QStringLiteral("紅茶")},
                  {"unit", QStringLiteral("杯")},
                  {"quantity", dec(10)}});
    add("goods", {{"goodno", QStringLiteral("G2")},
                  {"goodname", QStringLiteral("綠茶")},
                  {"unit", QStringLiteral("杯")},
                  {"quantity", dec(10)}});
    add("dgoods", {{"stno", QStringLiteral("S1")}, {"goodno", QStringLiteral("G1")}, {"quantity", dec(10)}});
    add("stock", {{"stno", QStringLiteral("S1")}, {"stname", QStringLiteral("總倉")}});
    add("ctm", {{"ctmno", QStringLiteral("C1")},
                {"ctmname", QStringLiteral("大同商行")},
                {"tel1", QStringLiteral("02-1234")},
                {"credit", dec(100000)}});
    registerOutputScreen();
  }
  void TearDown() override {
    for (const char* n : replaced_) forms::unregisterPicker(QLatin1String(n));
    stopProgram();
  }

  OutputScreen* open() {
    QWidget* w = frame::ScreenRegistry::instance().open(QStringLiteral("output"), frame::MenuPair{4, 1});
    auto* s = qobject_cast<OutputScreen*>(w);
    EXPECT_TRUE(s);
    if (s) QApplication::setActiveWindow(s);
    return s;
  }
  template <class T = QWidget>
  T* control(OutputScreen* s, const char* name) {
    T* w = s->findChild<T*>(QLatin1String(name));
    EXPECT_TRUE(w) << name;
    return w;
  }
  void type(OutputScreen* s, const char* name, const QString& text) {
    QLineEdit* b = sp::test::fieldBox(control(s, name));
    ASSERT_TRUE(b) << name;
    sp::test::typeInto(b, text);
    settle();
  }
  static void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  void click(OutputScreen* s, RecordBar::Button b) {
    s->bar()->button(b)->click();
    settle();
  }
  // A line typed into the grid's cells as a user does: goods code, quantity, price.
  void typeLine(OutputScreen* s, const QString& goodno, int qty, int price) {
    forms::LineGrid* g = s->lineGrid();
    if (g->cursor()->isEmpty()) g->enter();
    else g->appendLine();
    settle();
    const int row = g->cursor()->position();
    typeCell(s, row, 3, goodno);
    typeCell(s, row, 6, QString::number(qty));
    typeCell(s, row, 7, QString::number(price));
  }
  // One cell (1-based column): its editor opened, the text typed, then closed.
  void typeCell(OutputScreen* s, int row, int column, const QString& text) {
    forms::LineTable* t = s->lineGrid()->grid();
    const QModelIndex index = t->model()->index(row, column - 1);
    t->setFocus();
    t->setCurrentIndex(index);
    settle();
    t->edit(index);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor) << "no editor in column " << column;
    editor->setText(text);
    t->commitCurrent();
    settle();
  }
  void replace(const char* name, forms::Picker p) {
    forms::registerPicker(QLatin1String(name), std::move(p));
    replaced_.push_back(name);
  }

  Decimal num(const char* table, const QString& filter, const char* field) {
    auto c = rows(table, filter);
    Decimal sum;
    for (bool more = c && c->first(); more; more = c->next()) sum += c->num(QLatin1String(field));
    return sum;
  }
  int count(const char* table, const QString& filter = {}) {
    auto c = rows(table, filter);
    return c ? c->count() : -1;
  }
  // The change-log rows of the form, "command/mark" in order.
  QStringList logRows() {
    QStringList out;
    auto c = rows("syszqlog");
    for (bool more = c && c->first(); more; more = c->next())
      out << c->text(QStringLiteral("cmdname")).trimmed() + QLatin1Char('/') +
                 c->text(QStringLiteral("okmark")).trimmed();
    return out;
  }
  QString counter() {
    auto c = rows("seqno");
    return c && c->first() ? c->text(QStringLiteral("outseqno")) : QString();
  }

  std::vector<const char*> replaced_;
};

TEST_P(OutputScreenTest, NewDocumentTypedAndSavedPostsEverything) {
  OutputScreen* s = open();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), QStringLiteral("客戶銷貨資料管理系統"));
  sp::test::expectFitsSmallScreen(s, QStringLiteral("output"));
  click(s, RecordBar::New);
  ASSERT_EQ(s->condFlag(), EditState::Add);
  // Scheme "0" shows the next number at once, in a closed box; New takes no number.
  EXPECT_EQ(sp::test::fieldBox(control(s, "fgetkey1"))->text().trimmed(), QStringLiteral("A00001"));
  EXPECT_TRUE(sp::test::fieldBox(control(s, "fgetkey1"))->isReadOnly());
  EXPECT_EQ(counter(), QStringLiteral("A00000"));
  EXPECT_EQ(s->head()->date(QStringLiteral("tradedate")), kDay);
  EXPECT_EQ(s->head()->num(QStringLiteral("taxmark")), Decimal(1));
  EXPECT_EQ(s->head()->text(QStringLiteral("curtype")), QStringLiteral("NTD"));

  type(s, "fgetkey2", QStringLiteral("C1"));
  EXPECT_EQ(control<QLabel>(s, "ctmname")->text(), QStringLiteral("大同商行"));
  EXPECT_EQ(control<QLabel>(s, "tel1")->text(), QStringLiteral("02-1234"));
  type(s, "combo2", QStringLiteral("S1"));
  typeLine(s, QStringLiteral("G1"), 3, 100);
  typeLine(s, QStringLiteral("G2"), 2, 50);
  // The grid shows the goods' names and units.
  auto* m = s->lineGrid()->grid()->model();
  EXPECT_EQ(m->data(m->index(0, 3)).toString(), QStringLiteral("紅茶"));
  EXPECT_EQ(m->data(m->index(1, 4)).toString(), QStringLiteral("杯"));

  click(s, RecordBar::Save);
  EXPECT_EQ(s->condFlag(), EditState::Browse) << shown.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("存檔完成,是否繼續")));
  EXPECT_EQ(count("outp", QStringLiteral("\"tradeno\" = 'A00001' AND \"ctmno\" = 'C1' AND \"stno\" = 'S1'")), 1);
  EXPECT_EQ(num("outp", {}, "amount"), Decimal(400));
  EXPECT_EQ(num("outp", {}, "tax"), Decimal(20));
  // The totals show the amount decimals (none here), not the column's four.
  EXPECT_EQ(sp::test::fieldBox(control(s, "getkey20"))->text(), QStringLiteral("400"));
  EXPECT_EQ(sp::test::fieldBox(control(s, "getkey22"))->text(), QStringLiteral("420"));
  EXPECT_EQ(count("opitem", QStringLiteral("\"tradeno\" = 'A00001' AND \"pkno\" > 0")), 2);
  EXPECT_EQ(num("goods", QStringLiteral("\"goodno\" = 'G1'"), "quantity"), Decimal(7));
  EXPECT_EQ(num("goods", QStringLiteral("\"goodno\" = 'G2'"), "quantity"), Decimal(8));
  EXPECT_EQ(num("dgoods", QStringLiteral("\"stno\" = 'S1' AND \"goodno\" = 'G1'"), "quantity"), Decimal(7));
  EXPECT_EQ(num("dgoods", QStringLiteral("\"stno\" = 'S1' AND \"goodno\" = 'G2'"), "quantity"), Decimal(-2));
  EXPECT_EQ(num("ctm", QStringLiteral("\"ctmno\" = 'C1'"), "usecredit"), Decimal(420));
  EXPECT_EQ(counter(), QStringLiteral("A00001"));
  EXPECT_EQ(s->head()->text(QStringLiteral("tradeno")), QStringLiteral("A00001"));
  const QStringList log = logRows();
  EXPECT_TRUE(log.contains(QStringLiteral("新增/"))) << log.join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("存檔/START"))) << log.join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("存檔/COMMIT"))) << log.join(QLatin1Char(' ')).toStdString();

  // Delete takes it all back.
  answers = {frame::kMsgYes};
  click(s, RecordBar::Delete);
  EXPECT_EQ(count("outp"), 0) << shown.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(num("goods", QStringLiteral("\"goodno\" = 'G1'"), "quantity"), Decimal(10));
  EXPECT_EQ(num("ctm", QStringLiteral("\"ctmno\" = 'C1'"), "usecredit"), Decimal(0));
  EXPECT_EQ(s->condFlag(), EditState::Browse);
}

// A quantity or price typed wider than its field is refused with the amount message; the line
// keeps what it had and the document saves with it.
TEST_P(OutputScreenTest, AnAmountWiderThanItsFieldIsRefusedAndTheLineKept) {
  OutputScreen* s = open();
  ASSERT_TRUE(s);
  click(s, RecordBar::New);
  type(s, "fgetkey2", QStringLiteral("C1"));
  type(s, "combo2", QStringLiteral("S1"));
  typeLine(s, QStringLiteral("G1"), 3, 100);
  for (int column : {6, 7}) {
    shown.clear();
    typeCell(s, 0, column, QStringLiteral("99999999999999999999"));
    EXPECT_EQ(shown, QStringList{QStringLiteral("金額超過允許範圍,請重新輸入")}) << column;
  }
  EXPECT_EQ(s->items()->num(QStringLiteral("tradeqty")), Decimal(3));
  EXPECT_EQ(s->items()->num(QStringLiteral("saleprice")), Decimal(100));
  shown.clear();
  click(s, RecordBar::Save);
  EXPECT_EQ(s->condFlag(), EditState::Browse) << shown.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(num("outp", {}, "amount"), Decimal(300));
  EXPECT_EQ(num("opitem", {}, "tradeqty"), Decimal(3));
}

TEST_P(OutputScreenTest, TypedOrderNumberMustBeAnOrderLineAndF2PicksTheGoods) {
  replace("seekgood", [](const forms::PickRequest&) { return QVariant(QStringLiteral("G2")); });
  OutputScreen* s = open();
  ASSERT_TRUE(s);
  click(s, RecordBar::New);
  type(s, "fgetkey2", QStringLiteral("C1"));
  forms::LineGrid* g = s->lineGrid();
  g->enter();
  settle();
  const int row = g->cursor()->position();
  shown.clear();
  typeCell(s, row, 2, QStringLiteral("NOSUCH"));
  EXPECT_EQ(shown, QStringList{QStringLiteral("此資料不在檔內")});
  EXPECT_TRUE(s->items()->text(QStringLiteral("salcno")).trimmed().isEmpty());

  // F2 on the goods cell: the picked code is taken and priced.
  forms::LineTable* t = g->grid();
  t->setFocus();
  t->setCurrentIndex(t->model()->index(row, 2));
  QTest::keyClick(t, Qt::Key_F2);
  settle();
  EXPECT_EQ(s->items()->text(QStringLiteral("goodno")).trimmed(), QStringLiteral("G2"));
  EXPECT_EQ(t->model()->data(t->model()->index(row, 3)).toString(), QStringLiteral("綠茶"));
}

TEST_P(OutputScreenTest, CustomerGoodsCodeShownFromThePriceListAndTypedWhenOpen) {
  add("cgitem",
      {{"ctmno", QStringLiteral("C1")}, {"goodno", QStringLiteral("G1")}, {"ctmgno", QStringLiteral("DT-77")}});
  struct Case {
    char setting;
    bool hidden, open;
  };
  for (const Case c : {Case{'0', true, false}, Case{'1', false, false}, Case{'2', false, true}}) {
    st::put(st::custgoodcol, c.setting);
    OutputScreen* s = open();
    ASSERT_TRUE(s);
    click(s, RecordBar::New);
    type(s, "fgetkey2", QStringLiteral("C1"));
    type(s, "combo2", QStringLiteral("S1"));
    typeLine(s, QStringLiteral("G1"), 1, 100);
    forms::LineTable* t = s->lineGrid()->grid();
    EXPECT_EQ(t->isColumnHidden(9), c.hidden) << c.setting;
    const QModelIndex cell = t->model()->index(0, 9);
    EXPECT_EQ(t->model()->data(cell).toString(), QStringLiteral("DT-77")) << c.setting;
    EXPECT_EQ(bool(t->model()->flags(cell) & Qt::ItemIsEditable), c.open) << c.setting;
    if (c.open) {
      typeCell(s, 0, 10, QStringLiteral("MY-1"));
      EXPECT_EQ(t->model()->data(cell).toString(), QStringLiteral("MY-1"));
    }
    click(s, RecordBar::Save);
    EXPECT_EQ(s->condFlag(), EditState::Browse) << shown.join(QLatin1Char('|')).toStdString();
    s->close();
    delete s;
  }
  EXPECT_EQ(count("opitem", QStringLiteral("\"ctmgno\" = 'MY-1'")), 1);
  EXPECT_EQ(count("opitem"), 3);
}

TEST_P(OutputScreenTest, SalespersonListShowsCodeAndNameAndTakesTheCode) {
  add("sales", {{"salesno", QStringLiteral("S01")}, {"salesname", QStringLiteral("王小明")}});
  add("sales", {{"salesno", QStringLiteral("S02")}, {"salesname", QStringLiteral("林美華")}});
  OutputScreen* s = open();
  ASSERT_TRUE(s);
  click(s, RecordBar::New);
  auto* c = control<QComboBox>(s, "combo1");
  ASSERT_TRUE(c);
  ASSERT_EQ(c->count(), 2);
  // The open list: code and name; the box: the code.
  EXPECT_EQ(c->itemData(1, Qt::AccessibleTextRole).toString(), QStringLiteral("S02 林美華"));
  c->setCurrentIndex(1);
  emit c->activated(1);
  settle();
  EXPECT_EQ(c->currentText(), QStringLiteral("S02"));
  EXPECT_EQ(s->head()->text(QStringLiteral("salesno")).trimmed(), QStringLiteral("S02"));
  EXPECT_EQ(control<QLabel>(s, "salesname")->text(), QStringLiteral("林美華"));
  // A typed code is taken as it stands.
  type(s, "combo1", QStringLiteral("S01"));
  EXPECT_EQ(s->head()->text(QStringLiteral("salesno")).trimmed(), QStringLiteral("S01"));
}

TEST_P(OutputScreenTest, UndoTakesNoNumberAndLogs) {
  OutputScreen* s = open();
  ASSERT_TRUE(s);
  click(s, RecordBar::New);
  typeLine(s, QStringLiteral("G1"), 1, 10);
  // F7 in the line-number column is Undo.
  forms::LineTable* t = s->lineGrid()->grid();
  t->setFocus();
  t->setCurrentIndex(t->model()->index(0, 0));
  QTest::keyClick(t, Qt::Key_F7);
  settle();
  EXPECT_EQ(s->condFlag(), EditState::Browse);
  EXPECT_EQ(counter(), QStringLiteral("A00000"));
  EXPECT_EQ(count("outp"), 0);
  EXPECT_EQ(logRows(), (QStringList{QStringLiteral("新增/"), QStringLiteral("放棄/")}));
}

TEST_P(OutputScreenTest, FailedSaveKeepsTheEntryAndASecondSaveLands) {
  st::put(st::billnoscheme, '1');
  OutputScreen* s = open();
  ASSERT_TRUE(s);
  click(s, RecordBar::New);
  // The typed scheme leaves the number open and refuses a blank one.
  EXPECT_FALSE(sp::test::fieldBox(control(s, "fgetkey1"))->isReadOnly());
  typeLine(s, QStringLiteral("G1"), 1, 10);
  click(s, RecordBar::Save);
  EXPECT_TRUE(shown.contains(QStringLiteral("未輸入銷貨單號,故不可存檔")))
      << shown.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(s->condFlag(), EditState::Add);

  type(s, "fgetkey1", QStringLiteral("X1"));
  // Another workstation stores the same number meanwhile: the save rolls back.
  connectOther();
  add("outp", {{"tradeno", QStringLiteral("X1")}, {"tradedate", kDay}}, &other());
  shown.clear();
  click(s, RecordBar::Save);
  EXPECT_TRUE(shown.contains(QStringLiteral("存檔不成功,請重存!"))) << shown.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(s->condFlag(), EditState::Add);
  EXPECT_EQ(s->items()->count(), 1);
  EXPECT_EQ(s->items()->text(QStringLiteral("goodno")), QStringLiteral("G1"));
  EXPECT_EQ(num("goods", QStringLiteral("\"goodno\" = 'G1'"), "quantity"), Decimal(10));

  type(s, "fgetkey1", QStringLiteral("X2"));
  click(s, RecordBar::Save);
  EXPECT_EQ(s->condFlag(), EditState::Browse) << shown.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(count("opitem", QStringLiteral("\"tradeno\" = 'X2'")), 1);
  EXPECT_EQ(num("goods", QStringLiteral("\"goodno\" = 'G1'"), "quantity"), Decimal(9));
}

TEST_P(OutputScreenTest, EditSearchAndAdvanceReceiptRefusals) {
  add("outp", {{"tradeno", QStringLiteral("A00001")}, {"tradedate", kDay}, {"upno", QStringLiteral("U7")}});
  add("outp",
      {{"tradeno", QStringLiteral("A00002")}, {"tradedate", kDay.addDays(5)}, {"ctmgkno", QStringLiteral("K9")}});
  add("outp", {{"tradeno", QStringLiteral("A00003")}, {"tradedate", kDay.addDays(9)}});
  st::put(st::closingdate, kDay.addDays(1));
  QString picked = QStringLiteral("A00002");
  replace("outpsfmt", [&](const forms::PickRequest&) { return QVariant(picked); });
  OutputScreen* s = open();
  ASSERT_TRUE(s);
  ASSERT_EQ(s->head()->text(QStringLiteral("tradeno")), QStringLiteral("A00001"));

  // Dated on or before the closing date.
  click(s, RecordBar::Edit);
  EXPECT_EQ(s->condFlag(), EditState::Browse);
  EXPECT_EQ(shown.value(0),
            QStringLiteral("日期小於關帳日(") + frame::dateText(kDay.addDays(1)) + QStringLiteral(")無法修改"));
  EXPECT_TRUE(logRows().contains(QStringLiteral("修改/小於關帳日")));

  // Search moves to the chosen document; a consignment stock-take link refuses the edit.
  click(s, RecordBar::Search);
  EXPECT_EQ(s->head()->text(QStringLiteral("tradeno")), QStringLiteral("A00002"));
  EXPECT_EQ(s->head()->text(QStringLiteral("ctmgkno")), QStringLiteral("K9"));
  shown.clear();
  click(s, RecordBar::Edit);
  EXPECT_EQ(shown, QStringList{QStringLiteral("若要修改此單據,請將寄櫃盤點單號:K9 修改即可")});
  EXPECT_EQ(s->condFlag(), EditState::Browse);

  // A quit dialog keeps the document; a blank answer is no hit and shows the first one.
  picked = QString::fromLatin1(forms::kNoShow);
  click(s, RecordBar::Search);
  EXPECT_EQ(s->head()->text(QStringLiteral("tradeno")), QStringLiteral("A00002"));
  shown.clear();
  picked = QString();
  click(s, RecordBar::Search);
  EXPECT_EQ(shown, QStringList{QStringLiteral("查無資料")});
  EXPECT_EQ(s->head()->text(QStringLiteral("tradeno")), QStringLiteral("A00001"));

  // The last one may be edited; the advance receipt refuses while editing.
  picked = QStringLiteral("A00003");
  click(s, RecordBar::Search);
  click(s, RecordBar::Edit);
  EXPECT_EQ(s->condFlag(), EditState::Edit);
  shown.clear();
  s->advanceReceipt();
  EXPECT_EQ(shown, QStringList{QStringLiteral("此功能在查詢狀態下才可以使用")});
  click(s, RecordBar::Undo);
  const QStringList log = logRows();
  EXPECT_EQ(log.count(QStringLiteral("查詢/")), 4);
  EXPECT_EQ(log.count(QStringLiteral("修改/")), 3);
}

TEST_P(OutputScreenTest, HookSwitchesAndCustomFieldsAreDeclared) {
  QDir(folder()).mkpath(QStringLiteral("prg"));
  QFile hook(file(QStringLiteral("prg/Scr_output")));
  ASSERT_TRUE(hook.open(QIODevice::WriteOnly));
  hook.write(
      "thisformset.pshowunpay = .T.\n"
      "thisformset.pkeysales = .T.\n"
      "UDFKEY1.controlsource = \"udfkey1\"\n"
      "UDFKEY1.visible = .T.\n"
      "UDFKEY1.caption = \"\xe5\xae\xa2\xe8\xa3\xbd\"\n");
  hook.close();
  QFile gudc(file(QStringLiteral("prg/gudc")));
  ASSERT_TRUE(gudc.open(QIODevice::WriteOnly));
  gudc.write("'(' + ALLTRIM(unit) + ')'");
  gudc.close();
  st::put(st::gudcshow, '1');
  add("outp", {{"tradeno", QStringLiteral("A00001")}, {"tradedate", kDay}, {"udfkey1", QStringLiteral("紅色")}});
  OutputScreen* s = open();
  ASSERT_TRUE(s);
  for (const char* p : {"pshowunpay", "pkeysales", "paddremark", "pcalmark", "pbackmk", "pfuzzyseek", "_xndelpath"})
    EXPECT_TRUE(forms::isHookProperty(s, QLatin1String(p))) << p;
  EXPECT_TRUE(s->prop(QStringLiteral("pshowunpay")).toBool());
  auto* udf = control<forms::LabeledText>(s, "UDFKEY1");
  EXPECT_EQ(udf->caption(), QStringLiteral("客製"));
  EXPECT_EQ(udf->box()->text().trimmed(), QStringLiteral("紅色"));
  // The unpaid box stands in for the mobile number.
  EXPECT_TRUE(control<QLabel>(s, "unpay")->isVisibleTo(s));
  EXPECT_FALSE(control<QLabel>(s, "mobtel")->isVisibleTo(s));

  // A salesperson is required by the hook: the save refuses and the entry stays.
  click(s, RecordBar::New);
  typeLine(s, QStringLiteral("G1"), 1, 10);
  // The site's goods-name text follows the name.
  auto* m = s->lineGrid()->grid()->model();
  EXPECT_EQ(m->data(m->index(0, 3)).toString(), QStringLiteral("紅茶 (杯)"));
  click(s, RecordBar::Save);
  EXPECT_TRUE(shown.contains(QStringLiteral("未輸入業務代號,故不可存檔")))
      << shown.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(s->condFlag(), EditState::Add);
  EXPECT_EQ(s->items()->count(), 1);
}

TEST_P(OutputScreenTest, SavedImportErasesOnlyABareNameInTheImportFolder) {
  QDir(folder()).mkpath(QStringLiteral("imp"));
  for (const char* f : {"imp/order.csv", "keep.csv"}) {
    QFile x(file(QLatin1String(f)));
    ASSERT_TRUE(x.open(QIODevice::WriteOnly));
  }
  st::put(st::importwizard, '1');
  st::put(st::importfolder, file(QStringLiteral("imp")));
  OutputScreen* s = open();
  ASSERT_TRUE(s);
  // A name reaching out of the folder is refused; the document is saved all the same.
  s->setProp(QStringLiteral("_xndelpath"), QStringLiteral("../keep.csv"));
  click(s, RecordBar::New);
  typeLine(s, QStringLiteral("G1"), 1, 10);
  click(s, RecordBar::Save);
  EXPECT_EQ(count("outp"), 1);
  EXPECT_TRUE(QFile::exists(file(QStringLiteral("keep.csv"))));
  s->setProp(QStringLiteral("_xndelpath"), QStringLiteral("order.csv"));
  click(s, RecordBar::New);
  typeLine(s, QStringLiteral("G2"), 1, 10);
  click(s, RecordBar::Save);
  EXPECT_EQ(count("outp"), 2);
  EXPECT_FALSE(QFile::exists(file(QStringLiteral("imp/order.csv"))));
}

TEST_P(OutputScreenTest, MenuEntryAndRights) {
  const frame::MenuEntry* e = frame::menuEntryForScreen(QStringLiteral("output"));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->caption, QStringLiteral("銷貨調整處理"));
  EXPECT_EQ(e->pair, (frame::MenuPair{4, 1}));
  EXPECT_TRUE(frame::menuEntryEnabled(*e));
  st::put(st::loginmode, '1');
  frame::globals().setRights(4, 1, QStringLiteral("0111111111"));
  EXPECT_FALSE(frame::menuEntryEnabled(*e));
  // Opened with the entry's rights: no new documents, and the customer master refused.
  frame::globals().setRights(4, 1, QStringLiteral("1011111111"));
  frame::globals().setRights(1, 1, QStringLiteral("0111111111"));
  OutputScreen* s = open();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->userRight().left(2), QStringLiteral("10"));
  click(s, RecordBar::New);
  EXPECT_EQ(s->condFlag(), EditState::Browse);
  s->customerMaster();
  EXPECT_EQ(shown, QStringList{QStringLiteral("無此權限查詢客戶檔,請洽資訊管理人員!")});
  // The advance receipt needs the first right of entry (7, 1).
  frame::globals().setRights(7, 1, QStringLiteral("0111111111"));
  shown.clear();
  s->advanceReceipt();
  EXPECT_EQ(shown, QStringList{QStringLiteral("使用權限不足,不可使用此功能")});
}

TEST_P(OutputScreenTest, PrintGoesToTheWindowOfTheSettingWithTheNumber) {
  add("outp", {{"tradeno", QStringLiteral("A00001")}, {"tradedate", kDay}});
  QStringList opened;
  for (const char* n : {"poutput", "poutput2", "poutpute", "poutpute2", "scr_output"})
    replace(n, [&opened, n](const forms::PickRequest& r) {
      QStringList args{QLatin1String(n), r.value.toString()};
      for (const QVariant& x : r.extra) args << x.toString();
      opened << args.join(QLatin1Char(','));
      return QVariant();
    });
  OutputScreen* s = open();
  ASSERT_TRUE(s);
  s->setProp(QStringLiteral("pbackmk"), QStringLiteral("B"));
  click(s, RecordBar::Print);
  st::put(st::outprintmode, 'D');
  click(s, RecordBar::Print);
  st::put(st::outprintmode, 'A');
  s->setProp(QStringLiteral("pprintform2"), true);
  click(s, RecordBar::Print);
  click(s, RecordBar::Adjust);
  EXPECT_EQ(opened, (QStringList{QStringLiteral("poutput,A00001,B"), QStringLiteral("poutpute,A00001"),
                                 QStringLiteral("poutput2,A00001"), QStringLiteral("scr_output,Scr_output")}));
  EXPECT_EQ(s->condFlag(), EditState::Browse);
  EXPECT_EQ(logRows(), (QStringList{QStringLiteral("列印/"), QStringLiteral("列印/"), QStringLiteral("列印/"),
                                    QStringLiteral("調整/")}));
}

TEST_P(OutputScreenTest, BrowseCustomerSearchAndRetailCustomer) {
  add("outp", {{"tradeno", QStringLiteral("A00001")}, {"tradedate", kDay}});
  add("outp", {{"tradeno", QStringLiteral("A00002")}, {"tradedate", kDay}});
  QString browsed = QStringLiteral("A00002");
  QString started;
  replace("lookoutpbrs", [&](const forms::PickRequest& r) {
    started = r.value.toString();
    return QVariant(browsed);
  });
  replace("ctmsfmt", [](const forms::PickRequest&) { return QVariant(QStringLiteral("C1")); });
  OutputScreen* s = open();
  ASSERT_TRUE(s);
  // The browse starts on the document shown and moves to the one chosen; abandoned, it stays.
  s->browseAll();
  EXPECT_EQ(started, QStringLiteral("A00001"));
  EXPECT_EQ(s->head()->text(QStringLiteral("tradeno")), QStringLiteral("A00002"));
  browsed = QString();
  s->browseAll();
  EXPECT_EQ(s->head()->text(QStringLiteral("tradeno")), QStringLiteral("A00002"));

  // The retail customer is preset without its fill-in; taxdefault "3" leaves the tax kind open.
  st::put(st::retailon, '1');
  st::put(st::retailctm, QStringLiteral("R1"));
  st::put(st::taxdefault, '3');
  click(s, RecordBar::New);
  EXPECT_EQ(s->head()->text(QStringLiteral("ctmno")), QStringLiteral("R1"));
  EXPECT_EQ(s->head()->text(QStringLiteral("monthsec")), QStringLiteral("1305"));
  EXPECT_EQ(s->head()->num(QStringLiteral("taxmark")), Decimal(0));
  EXPECT_TRUE(s->head()->text(QStringLiteral("payment")).isEmpty());
  // The customer search hands its code to the field, whose fill-in runs when it is left.
  s->customerSearch();
  settle();
  QLineEdit* code = sp::test::fieldBox(control(s, "fgetkey2"));
  EXPECT_EQ(code->text().trimmed(), QStringLiteral("C1"));
  EXPECT_TRUE(code->hasFocus());
  QTest::keyClick(code, Qt::Key_Tab);
  settle();
  EXPECT_EQ(s->head()->text(QStringLiteral("ctmno")), QStringLiteral("C1"));
  EXPECT_FALSE(s->head()->text(QStringLiteral("payment")).isEmpty());
  EXPECT_EQ(control<QLabel>(s, "ctmname")->text(), QStringLiteral("大同商行"));
}

TEST_P(OutputScreenTest, AdvanceReceiptOpensWithTheDocumentsCustomerNumberCurrencyAndRate) {
  add("outp", {{"tradeno", QStringLiteral("A00001")},
               {"tradedate", kDay},
               {"ctmno", QStringLiteral("C1")},
               {"curtype", QStringLiteral("USD")},
               {"exrate", dec(30)}});
  std::optional<frame::MenuPair> pair;
  QVariantList params;
  frame::ScreenRegistry::instance().registerScreen(QStringLiteral("preout"),
                                                   [&](const frame::ScreenArgs& a) -> QWidget* {
                                                     pair = a;
                                                     params = frame::ScreenRegistry::instance().openingParams();
                                                     return nullptr;
                                                   });
  OutputScreen* s = open();
  ASSERT_TRUE(s);
  auto* b = s->findChild<QAbstractButton*>(QStringLiteral("cmdprepay"));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->accessibleName(), QStringLiteral("預收"));
  b->click();
  frame::ScreenRegistry::instance().unregisterScreen(QStringLiteral("preout"));
  ASSERT_TRUE(pair);
  EXPECT_EQ(*pair, (frame::MenuPair{7, 1}));
  ASSERT_EQ(params.size(), 4);
  EXPECT_EQ(params[0].toString().trimmed(), QStringLiteral("C1"));
  EXPECT_EQ(params[1].toString().trimmed(), QStringLiteral("A00001"));
  EXPECT_EQ(params[2].toString().trimmed(), QStringLiteral("USD"));
  EXPECT_EQ(params[3].value<db::Decimal>(), db::Decimal(30));
}

TEST_P(OutputScreenTest, DeleteRefusedForMoneyWrittenOffAndByTheClosingDate) {
  add("outp", {{"tradeno", QStringLiteral("A00001")}, {"tradedate", kDay}, {"moneypay", dec(50)}});
  add("outp", {{"tradeno", QStringLiteral("A00002")}, {"tradedate", kDay}});
  OutputScreen* s = open();
  ASSERT_TRUE(s);
  click(s, RecordBar::Delete);
  EXPECT_EQ(shown, QStringList{QStringLiteral("此單據已有收款沖帳,請先刪除收款單")});
  EXPECT_EQ(count("outp"), 2);
  EXPECT_EQ(s->condFlag(), EditState::Browse);
  st::put(st::closingdate, kDay);
  s->showDocument(QStringLiteral("A00002"));
  shown.clear();
  click(s, RecordBar::Delete);
  EXPECT_EQ(shown,
            QStringList{QStringLiteral("日期小於關帳日(") + frame::dateText(kDay) + QStringLiteral(")無法刪除")});
  EXPECT_EQ(count("outp"), 2);
  // Answering No to the question deletes nothing either.
  st::put(st::closingdate, QDate());
  shown.clear();
  click(s, RecordBar::Delete);
  EXPECT_EQ(shown, QStringList{QStringLiteral("確定刪除本筆資料")});
  EXPECT_EQ(count("outp"), 2);
  EXPECT_TRUE(s->bar()->button(RecordBar::New)->isEnabled());
}

TEST_P(OutputScreenTest, PhotoPanelRisesWhileLinesAreTyped) {
  st::put(st::goodphoto, '1');
  OutputScreen* s = open();
  ASSERT_TRUE(s);
  auto* panel = control(s, "photopanel");
  ASSERT_TRUE(panel->isVisibleTo(s));
  const int home = panel->mapTo(s, QPoint(0, 0)).y();
  click(s, RecordBar::New);
  s->lineGrid()->grid()->setFocus(Qt::OtherFocusReason);
  settle();
  EXPECT_LT(panel->mapTo(s, QPoint(0, 0)).y(), home / 2);
  sp::test::fieldBox(control(s, "fgetkey2"))->setFocus(Qt::OtherFocusReason);
  settle();
  EXPECT_EQ(panel->mapTo(s, QPoint(0, 0)).y(), home);
}

INSTANTIATE_TEST_SUITE_P(Backends, OutputScreenTest, ::testing::ValuesIn(sp::test::backends()), sp::test::backendParam);

// ---- the plain rules

TEST(OutputRules, PrintWindowByMode) {
  struct Case {
    char mode;
    bool second;
    const char* window;
  } cases[] = {{'D', false, "poutpute"}, {'F', true, "poutpute2"}, {'A', false, "poutput"},
               {' ', false, "poutput"},  {'A', true, "poutput2"},  {'d', false, "poutput"}};
  for (const Case& c : cases) EXPECT_EQ(printWindow(QLatin1Char(c.mode), c.second), QLatin1String(c.window)) << c.mode;
  EXPECT_TRUE(printTakesBackMark(QStringLiteral("poutput")));
  EXPECT_FALSE(printTakesBackMark(QStringLiteral("poutput2")));
  EXPECT_FALSE(printTakesBackMark(QStringLiteral("poutpute")));
}

TEST(OutputRules, ImportFileMustBeABareNameInTheFolder) {
  EXPECT_EQ(importFileToErase(QStringLiteral("/data/imp"), QStringLiteral("order1.csv")),
            std::optional<QString>(QStringLiteral("/data/imp/order1.csv")));
  EXPECT_EQ(importFileToErase(QStringLiteral("/data/imp/ "), QStringLiteral(" a.txt ")),
            std::optional<QString>(QStringLiteral("/data/imp/a.txt")));
  for (const char* bad : {"", "  ", "../etc/passwd", "sub/a.csv", "sub\\a.csv", "..", "c:a.csv", "/etc/passwd"})
    EXPECT_FALSE(importFileToErase(QStringLiteral("/data/imp"), QLatin1String(bad))) << bad;
  EXPECT_FALSE(importFileToErase(QString(), QStringLiteral("a.csv")));
}

TEST(OutputRules, EditRefusals) {
  const QDate closing(2024, 5, 31);
  EXPECT_EQ(editRefusal(QDate(2024, 5, 31), closing, QStringLiteral("113.05.31"), {}, {}).message,
            QStringLiteral("S日期小於關帳日(113.05.31)無法修改"));
  EXPECT_TRUE(editRefusal(QDate(2024, 5, 1), closing, QStringLiteral("x"), QStringLiteral("U1"), {}).closingDate);
  EXPECT_EQ(editRefusal(QDate(2024, 6, 1), closing, {}, QStringLiteral(" U1 "), QStringLiteral("K1")).message,
            QStringLiteral("S 若要修改此單據,請將寄櫃銷貨單號:U1 修改即可"));
  EXPECT_EQ(editRefusal(QDate(2024, 6, 1), QDate(), {}, {}, QStringLiteral("K1")).message,
            QStringLiteral("S 若要修改此單據,請將寄櫃盤點單號:K1 修改即可"));
  EXPECT_FALSE(editRefusal(QDate(2024, 6, 1), closing, {}, {}, {}).refused());
}

}  // namespace
}  // namespace sp::sales::test
