// The stopped-sale screen as its users work it: opened from the menu's registry name, typed
// into, saved; and its exchange file written, read by another program's reader, and imported.
#include <QAbstractItemView>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTableView>

#include "forms/framework/screens/linegrid.h"
#include "forms/framework/screens/listsavebar.h"
#include "frame/settings/settings.h"
#include "goodsscreens_fixture.h"
#include "masters/stoplist/endsalesexport.h"
#include "masters/stoplist/endsalesimport.h"
#include "masters/stoplist/endsalesscreen.h"
#include "masters/stoplist/stoplistfile.h"
#include "support/fitcheck.h"

using namespace sp;
using namespace sp::forms;
using namespace sp::masters;
using namespace sp::masters::test;

namespace {

// The tables and the cells write the same day differently: jan(5) is stored as 2021-01-05 and
// shown as 0110.01.05, because the screen counts years from 1911 (2021 - 1911 = 110).
const QDate jan(int d) { return QDate(2021, 1, d); }

// The helpers here drive the real widgets instead of calling the screen's own functions, so a test
// passes through the same focus, editor and button handling as a user. ExchangeTest builds on
// them.
class EndSalesTest : public GoodsScreens {
 protected:
  // Codes the tests use as unknown ones, Z999 and Q777, must stay out of these goods rows.
  void SetUp() override {
    GoodsScreens::SetUp();
    add("goods", {{"goodno", "A001"}, {"goodname", "紅茶"}, {"unit", "杯"}});
    add("goods", {{"goodno", "B002"}, {"goodname", "綠茶"}, {"unit", "杯"}});
    add("goods", {{"goodno", "C003"}, {"goodname", "奶茶"}, {"unit", "杯"}});
  }

  // Returns null if the registry gives no EndSalesScreen. A function with a return value cannot
  // use ASSERT, so the failure is only recorded here and callers check the pointer before going
  // on.
  EndSalesScreen* open() {
    QWidget* w = frame::ScreenRegistry::instance().open(QStringLiteral("endsales"), frame::MenuPair{2, 2});
    auto* s = qobject_cast<EndSalesScreen*>(w);
    EXPECT_TRUE(s);
    if (s) {
      // Keyboard focus belongs to the active window; without this QApplication::focusWidget()
      // could be null and the key events of the tests would have no target.
      QApplication::setActiveWindow(s);
      s->activateWindow();
    }
    return s;
  }
  // The bar has to exist, as its pointer is used at once. An unknown button name gives null, which
  // click() reports.
  static GuardedButton* barButton(EndSalesScreen* s, const char* name) {
    return s->findChild<ListSaveBar*>(QStringLiteral("cmdmenu1"))->findChild<GuardedButton*>(QLatin1String(name));
  }
  // A disabled button would swallow the click silently, so its state is checked first and the
  // failure names the button. The ASSERTs leave only this helper; the calling test runs on.
  static void click(QAbstractButton* b) {
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
  }
  // Types into one cell of the list as a user does: move there, type, Enter.
  static void type(EndSalesScreen* s, int row, int col, const QString& text) {
    QTableView* t = s->lineGrid()->grid();
    t->setFocus();
    const QModelIndex idx = t->model()->index(row, col);
    ASSERT_TRUE(idx.isValid()) << row << "," << col;
    // Moving to the cell comes before opening it because entering a cell has effects of its own,
    // such as numbering a new row.
    t->setCurrentIndex(idx);
    t->edit(idx);
    QLineEdit* editor = nullptr;
    // Cell editors are children of the viewport, and one that was closed may linger there hidden
    // until it is deleted. Only a visible one is the editor just opened.
    for (QLineEdit* e : t->viewport()->findChildren<QLineEdit*>())
      if (e->isVisible()) editor = e;
    ASSERT_TRUE(editor) << "no editor at " << row << "," << col;
    // The old content is removed first, so the text replaces it instead of being added to it. With
    // an empty text the cell ends up empty, which is how a test clears a code.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    // Chinese comes through the input method, the rest as keys.
    bool ascii = true;
    for (QChar ch : text) ascii = ascii && ch.unicode() < 128;
    if (ascii) QTest::keyClicks(editor, text);
    else editor->insert(text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Qt's standard item delegates queue the commit that follows Enter, so the value and the rules
    // that hang on it are only in place after the events have run.
    QApplication::processEvents();
  }
  static QString cell(EndSalesScreen* s, int row, int col) {
    return s->lineGrid()->model()->data(s->lineGrid()->model()->index(row, col), Qt::DisplayRole).toString().trimmed();
  }
};

TEST_P(EndSalesTest, AUserKeepsTheListAndSavesItWithItsRules) {
  add("endsales", {{"line_no", 1}, {"goodno", "A001"}, {"gmark", 1}, {"besdate", jan(1)}, {"eesdate", jan(9)}});
  add("endsales", {{"line_no", 2}, {"goodno", "B002"}, {"besdate", jan(2)}, {"eesdate", jan(20)}, {"rem", "old"}});
  add("endsales", {{"line_no", 3}, {"goodno", "C003"}, {"besdate", jan(3)}, {"eesdate", jan(4)}});
  EndSalesScreen* s = open();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->windowTitle(), "停售貨品設定處理系統");
  sp::test::expectFitsSmallScreen(s, QStringLiteral("endsales"));
  EXPECT_TRUE(frame::ScreenRegistry::instance().isOpen("endsales"));
  EXPECT_EQ(cell(s, 0, EndSalesScreen::Name), "紅茶");
  EXPECT_EQ(cell(s, 0, EndSalesScreen::Unit), "杯");
  EXPECT_FALSE(barButton(s, "prnbtn")->isVisible());
  EXPECT_FALSE(barButton(s, "seabtn")->isVisible());

  // Browsing: the list takes no typing, import cannot be pressed (it imports into the list being edited).
  EXPECT_FALSE(s->lineGrid()->model()->flags(s->lineGrid()->model()->index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_FALSE(s->importButton()->isEnabled());

  click(barButton(s, "editbtn"));
  EXPECT_EQ(s->condFlag(), EditState::Edit);
  // The window cannot be left during an edit. The click on this button at the end works because
  // the save has put the screen back to Browse.
  EXPECT_FALSE(barButton(s, "closebtn")->isEnabled());
  type(s, 2, EndSalesScreen::Goodno, "");  // C003's code cleared: the row goes at the save
  type(s, 1, EndSalesScreen::Remark, "新備註");

  // A new row: a code not in goods is refused and not written; a good one stands.
  s->lineGrid()->appendLine();
  // Read from the model after the append, so the test does not depend on how many rows the list
  // holds. Rows count from zero and 項次 from one: row 3 would show 4.
  const int added = s->lineGrid()->model()->rowCount() - 1;
  s->lineGrid()->grid()->setCurrentIndex(s->lineGrid()->model()->index(added, EndSalesScreen::LineNo));
  EXPECT_EQ(cell(s, added, EndSalesScreen::LineNo), QString::number(added + 1)) << "entering 項次 numbers the row";
  s->lineGrid()->grid()->setCurrentIndex(s->lineGrid()->model()->index(added, EndSalesScreen::Updated));
  EXPECT_EQ(cell(s, added, EndSalesScreen::Updated), "0110.01.15")
      << "entering an empty 更新日期 gives the working date";
  s->lineGrid()->grid()->setCurrentIndex(s->lineGrid()->model()->index(0, EndSalesScreen::LineNo));
  EXPECT_EQ(cell(s, 0, EndSalesScreen::LineNo), "1") << "a numbered row keeps its number";
  type(s, added, EndSalesScreen::Goodno, "Z999");
  EXPECT_EQ(shown, QStringList{"此資料不在檔內"});
  EXPECT_EQ(cell(s, added, EndSalesScreen::Goodno), "");
  // The key goes to whatever has the focus, since the reopened editor is not known here. Escape
  // ends it without storing a value, so the next type() starts from a closed cell.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // the cell opened again
  QApplication::processEvents();
  type(s, added, EndSalesScreen::Goodno, "C003");
  EXPECT_EQ(cell(s, added, EndSalesScreen::Name), "奶茶");
  type(s, added, EndSalesScreen::From, "0110.01.05");
  type(s, added, EndSalesScreen::To, "0110.01.06");

  // Drops the refusal of Z999, which would otherwise still stand before the save's message in the
  // comparison.
  shown.clear();
  click(barButton(s, "savebtn"));
  EXPECT_EQ(shown, QStringList{"存檔完畢!"});
  EXPECT_EQ(s->condFlag(), EditState::Browse);
  // Resumed A001 lost its dates, every row took the working date, the cleared row went.
  EXPECT_EQ(stopRows(), (QStringList{"1|A001|1|||2021-01-15|", "2|B002|0|2021-01-02|2021-01-20|2021-01-15|新備註",
                                     QString("%1|C003|0|2021-01-05|2021-01-06|2021-01-15|").arg(added + 1)}));

  click(barButton(s, "closebtn"));
  QApplication::processEvents();
  EXPECT_FALSE(frame::ScreenRegistry::instance().isOpen("endsales"));
}

TEST_P(EndSalesTest, ExchangeFileNameFollowsTheDateMode) {
  // The name is ES, two digits of the year, month and day. For 2021-01-15 the year 110 gives 10
  // and so ES100115, while 2021 gives 21 and so ES210115. An unknown mode such as 9 is treated
  // like 0.
  for (const auto& [mode, name] : {std::pair{"0", "ES100115.DBF"},
                                   {"1", "ES210115.DBF"},
                                   {"2", "ES210115.DBF"},
                                   {"3", "ES210115.DBF"},
                                   {"9", "ES100115.DBF"}}) {
    frame::setmark(31, 1, QLatin1String(mode));
    EXPECT_EQ(EndSalesExport::fileName(), name) << mode;
  }
}

class ExchangeTest : public EndSalesTest {
 protected:
  void SetUp() override {
    EndSalesTest::SetUp();
    // Drive C: of the typed paths is the test's folder.
    qputenv("STOREPOS_ROOT_C", folder().toUtf8());
    // The export does not create folders; a path to a missing one ends in the failure message, so
    // TEMP has to be there beforehand.
    QDir(folder()).mkpath("TEMP");
    // One row with both dates and a Chinese remark, one with neither dates nor remark, so the
    // export has to write empty fields as well.
    add("endsales", {{"line_no", 1},
                     {"goodno", "A001"},
                     {"gmark", 0},
                     {"besdate", jan(1)},
                     {"eesdate", jan(31)},
                     {"datadate", jan(10)},
                     {"rem", "停售一月"}});
    add("endsales", {{"line_no", 2}, {"goodno", "B002"}, {"gmark", 1}, {"datadate", jan(11)}});
  }
  void TearDown() override {
    // The environment belongs to the whole process, so a value left behind would redirect drive C:
    // in later tests.
    qunsetenv("STOREPOS_ROOT_C");
    EndSalesTest::TearDown();
  }
  // Runs the export window with a typed path; the messages go to `shown`.
  void exportTo(EndSalesScreen* s, const QString& typed) {
    // The click at the end runs the whole export, including its question about an existing file,
    // so a test must fill answers before calling this.
    EndSalesExport w(s);
    ASSERT_TRUE(w.start());
    sp::test::expectFitsSmallScreen(&w, QStringLiteral("endsaleso"));
    // The box offers the settings' temporary folder, not a folder of another system.
    EXPECT_EQ(QDir(stopListLocalPath(w.pathBox()->text())).absolutePath(),
              QDir(frame::globals().xtemppath).absolutePath());
    w.pathBox()->setText(typed);
    click(w.okButton());
  }
  // False means the window refused to start. True only says that OK was clicked, not that anything
  // was imported; callers look at the messages and the list for that.
  bool importFrom(EndSalesScreen* s, const QString& typed) {
    EndSalesImport w(s);
    if (!w.start()) return false;
    sp::test::expectFitsSmallScreen(&w, QStringLiteral("endsalesi"));
    w.pathBox()->setText(typed);
    click(w.okButton());
    return true;
  }
  QStringList listRows(EndSalesScreen* s) {
    QStringList out;
    for (int r = 0; r < s->lineGrid()->model()->rowCount(); ++r) {
      QStringList cells;
      // The seven fields of the exchange file, without columns 2 and 3, which are not part of it.
      // Dates appear in screen form here, 0110.02.01, where stopRows() gives 2021-02-01.
      for (int c : {0, 1, 4, 5, 6, 7, 8}) cells << cell(s, r, c);
      out << cells.join('|');
    }
    return out;
  }
  // python3-dbf writes an exchange file: specs and rows as oracle.py takes them.
  QString pythonFile(const QString& name, const char* specs, const QJsonArray& rows) {
    const QString path = file("TEMP/" + name);
    // JSON has no date type, so a date travels as text with a mark: "D:2021-02-01" loses its first
    // two characters and becomes a date. Values are appended by position and must follow the order
    // of the specs.
    const QByteArray script =
        "import dbf,sys,json,datetime\n"
        "req=json.load(sys.stdin)\n"
        "t=dbf.Table(sys.argv[1], req['specs'], dbf_type='vfp', codepage='cp950')\n"
        "t.open(dbf.READ_WRITE)\n"
        "for r in req['rows']:\n"
        "  t.append(tuple(datetime.date.fromisoformat(v[2:]) if isinstance(v,str) and v.startswith('D:') else v for v "
        "in r))\n"
        "t.close()\n";
    QJsonObject req{{"specs", QString::fromUtf8(specs)}, {"rows", rows}};
    const QByteArray out = runPython({"-c", QString::fromUtf8(script), path}, QJsonDocument(req).toJson());
    EXPECT_TRUE(QFileInfo::exists(path)) << out.toStdString();
    return path;
  }
};

TEST_P(ExchangeTest, ExportIsReadByDbfread) {
  EndSalesScreen* s = open();
  ASSERT_TRUE(s);
  exportTo(s, "C:\\TEMP\\");
  EXPECT_EQ(shown, QStringList{"匯出成功!"});
  const QString path = file("TEMP/ES100115.DBF");
  ASSERT_TRUE(QFileInfo::exists(path));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The first byte of a DBF file tells its kind; 0x30 is a Visual FoxPro table.
  EXPECT_EQ(quint8(f.read(1).at(0)), 0x30);

  const QByteArray out =
      runPython({"-c",
                 "import dbfread,sys,json\n"
                 "t=dbfread.DBF(sys.argv[1], encoding='cp950', char_decode_errors='strict')\n"
                 "print(json.dumps({'fields':[[x.name,x.type,x.length,x.decimal_count] for x in t.fields],"
                 "'rows':[[str(r[k]) for k in t.field_names] for r in t]}, ensure_ascii=False))",
                 path});
  const QJsonObject doc = QJsonDocument::fromJson(out).object();
  ASSERT_FALSE(doc.isEmpty()) << out.toStdString();
  // Comparing the compact JSON text checks the order, type and width of the fields in one go.
  EXPECT_EQ(QJsonDocument(doc["fields"].toArray()).toJson(QJsonDocument::Compact),
            R"([["LINE_NO","N",5,0],["GOODNO","C",20,0],["GMARK","I",4,0],["BESDATE","D",8,0],)"
            R"(["EESDATE","D",8,0],["DATADATE","D",8,0],["REM","C",20,0]])");
  // str() makes text of each value, so an empty date arrives as the word None.
  EXPECT_EQ(QJsonDocument(doc["rows"].toArray()).toJson(QJsonDocument::Compact).toStdString(),
            R"([["1","A001","0","2021-01-01","2021-01-31","2021-01-10","停售一月"],)"
            R"(["2","B002","1","None","None","2021-01-11",""]])");

  // Another date mode names the file by the common-era year; a path without a final
  // backslash is joined directly to the name.
  shown.clear();
  frame::setmark(31, 1, "2");
  exportTo(s, "C:\\TEMP\\x");
  EXPECT_TRUE(QFileInfo::exists(file("TEMP/xES210115.DBF")));
}

TEST_P(ExchangeTest, ExportAsksBeforeReplacingAndReportsAFailedWrite) {
  EndSalesScreen* s = open();
  ASSERT_TRUE(s);
  // This must be exactly the name the export builds for the working date in the default date mode,
  // or no question would be asked.
  const QString path = file("TEMP/ES100115.DBF");
  QFile old(path);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("kept");
  old.close();

  // After No the question is the only message, and the old bytes are still there.
  answers = {frame::kMsgNo};
  exportTo(s, "C:\\TEMP\\");
  EXPECT_EQ(shown, QStringList{"匯出檔案已存在,是否覆蓋?"});
  QFile again(path);
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  EXPECT_EQ(again.readAll(), "kept");
  again.close();

  shown.clear();
  answers = {frame::kMsgYes};
  exportTo(s, "C:\\TEMP\\");
  EXPECT_EQ(shown, (QStringList{"匯出檔案已存在,是否覆蓋?", "匯出成功!"}));
  EXPECT_TRUE(readStopListFile(path).ok);

  shown.clear();
  // No file exists at this path, so the failure comes without the question about replacing.
  exportTo(s, "C:\\NOFOLDER\\");
  EXPECT_EQ(shown, QStringList{"匯出不成功,請檢查匯出路徑!"});
  shown.clear();
  // A path of blanks counts as no path.
  exportTo(s, "  ");
  EXPECT_EQ(shown, QStringList{"請輸入匯出路徑"});
}

TEST_P(ExchangeTest, ImportReplacesTheListOnlyWithAWholeStopListFile) {
  // A file of another program: the fields in another order, one more field, gmark an integer.
  const QString good = pythonFile(
      "ES100201.DBF", "rem C(20); goodno C(20); extra C(5); line_no N(5,0); gmark I; besdate D; eesdate D; datadate D",
      QJsonArray{QJsonArray{"外部", "C003", "x", 7, 0, "D:2021-02-01", "D:2021-02-03", "D:2021-01-20"},
                 QJsonArray{"", "Q777", "y", 8, 1, "D:2021-02-02", "D:2021-02-04", "D:2021-01-21"}});
  // Only gmark is missing and the rest is in order, so the refusal rests on that one field.
  const QString noMark =
      pythonFile("ES100202.DBF", "line_no N(5,0); goodno C(20); besdate D; eesdate D; datadate D; rem C(20)",
                 QJsonArray{QJsonArray{1, "C003", "D:2021-02-01", "D:2021-02-03", "D:2021-01-20", ""}});
  QFile whole(good);
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  const QByteArray bytes = whole.readAll();
  QFile cut(file("TEMP/ES100203.DBF"));
  ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
  // A record takes 79 bytes: 1 for the deletion flag and 78 for the fields. Cutting 30 therefore
  // ends the file inside the second record, while the header still announces two.
  cut.write(bytes.left(bytes.size() - 30));
  cut.close();

  EndSalesScreen* s = open();
  ASSERT_TRUE(s);
  click(barButton(s, "editbtn"));
  const QStringList before = listRows(s);
  ASSERT_EQ(before.size(), 2);

  // Refused before any question: the list stays as it was.
  for (const char* typed :
       {"C:\\TEMP\\ES100203.DBF", "C:\\TEMP\\ES100202.DBF", "C:\\TEMP\\ES999999.DBF", "C:\\TEMP\\es100201.dbf"}) {
    shown.clear();
    ASSERT_TRUE(importFrom(s, typed));
    // The same single message covers a file cut short, a missing field, a missing file and a name
    // whose letter case differs from the one on disk.
    EXPECT_EQ(shown, QStringList{"所選擇匯入的檔案,不是停售貨品檔,無法匯入"}) << typed;
    EXPECT_EQ(listRows(s), before) << typed;
  }
  // Refused at the question.
  shown.clear();
  answers = {frame::kMsgNo};
  ASSERT_TRUE(importFrom(s, "C:\\TEMP\\ES100201.DBF"));
  EXPECT_EQ(shown, QStringList{"此停售貨品檔已有資料,是否刪除重新匯入"});
  EXPECT_EQ(listRows(s), before);

  // Yes: exactly the file's rows with all seven fields; an imported code is not looked up.
  shown.clear();
  answers = {frame::kMsgYes};
  ASSERT_TRUE(importFrom(s, "C:\\TEMP\\ES100201.DBF"));
  // Fields are matched by name, not by place, and the additional one is dropped.
  EXPECT_EQ(listRows(s), (QStringList{"7|C003|0|0110.02.01|0110.02.03|0110.01.20|外部",
                                      "8|Q777|1|0110.02.02|0110.02.04|0110.01.21|"}));
  EXPECT_EQ(stopRows().size(), 2) << "nothing stored before the save";
  click(barButton(s, "savebtn"));
  // Imported rows go through the ordinary save rules: Q777 has gmark 1 and loses its dates, and
  // both update dates become the working date. The numbers 7 and 8 stay.
  EXPECT_EQ(stopRows(), (QStringList{"7|C003|0|2021-02-01|2021-02-03|2021-01-15|外部", "8|Q777|1|||2021-01-15|"}));
}

// Parameterised tests run only for a suite that is instantiated, and a derived fixture does not
// inherit this, so each of the two needs its own line.
GOODS_SCREENS_BACKENDS(EndSalesTest);
GOODS_SCREENS_BACKENDS(ExchangeTest);

}  // namespace
