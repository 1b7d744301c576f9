// Number boxes and number columns: the picture they show and the decimals they keep of the
// typing come from the settings when the form opens, never more than the field holds.
#include <QVBoxLayout>

#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/linegrid.h"
#include "formstest.h"
#include "frame/settings/settingscatalog.h"
#include "support/typing.h"

namespace sp::forms::test {
namespace {

using db::Decimal;
using frame::Figure;
namespace st = frame::setting;

// One box and one grid column per figure over one row, and an unbound box of points.
class NumbersForm : public FormSet {
 public:
  NumbersForm() : FormSet(QStringLiteral("fxnumbers"), QStringLiteral("測試")) {}
  LineGrid* grid = nullptr;

 protected:
  bool setup() override {
    auto c = db::Cursor::inMemory({db::N("qty", 13, 3), db::N("price", 14, 4), db::N("amount", 14, 4),
                                   db::N("bomqty", 13, 6), db::N("rate", 10, 4)});
    c->append();
    for (const char* f : {"qty", "price", "amount", "bomqty", "rate"}) c->setValue(QLatin1String(f), Decimal(45));
    ws().adopt(std::move(c), QStringLiteral("nums"));
    return true;
  }
  void build() override {
    auto field = [](const char* f) { return QStringLiteral("nums.") + QLatin1String(f); };
    Section s;
    s.rows = {
        {Field::text(QStringLiteral("qty"), QStringLiteral("數量"), field("qty")).as(Figure::Quantity)},
        {Field::box(QStringLiteral("price"), QStringLiteral("單價"), field("price")).as(Figure::Price)},
        {Field::number(QStringLiteral("amount"), QStringLiteral("金額"), field("amount"), Figure::Amount)},
        {Field::text(QStringLiteral("bomqty"), QStringLiteral("標準用量"), field("bomqty")).as(Figure::Combo)},
        {Field::number(QStringLiteral("rate"), QStringLiteral("匯率"), field("rate"), QStringLiteral("99999.9999"))},
        {Field::text(QStringLiteral("points"), QStringLiteral("點數"), {}).withPicture(QStringLiteral("999999999"))}};
    FormLayout form;
    form.sections = {s};
    FormBuilder(this).build(form);
    grid = new LineGrid(QStringLiteral("nums"), this);
    grid->setColumns({GridColumn(QStringLiteral("數量"), QStringLiteral("qty")).as(Figure::Quantity),
                      GridColumn(QStringLiteral("單價"), QStringLiteral("price")).as(Figure::Price),
                      GridColumn(QStringLiteral("金額"), QStringLiteral("amount")).as(Figure::Amount),
                      GridColumn(QStringLiteral("標準用量"), QStringLiteral("bomqty")).as(Figure::Combo)});
    body()->addWidget(grid);
  }
};

class NumbersTest : public FormsTest {
 protected:
  NumbersForm* open() {
    form_ = std::make_unique<NumbersForm>();
    EXPECT_TRUE(form_->start());
    form_->show();
    QApplication::setActiveWindow(form_.get());
    form_->setCondFlag(EditState::Edit);
    return form_.get();
  }
  TextBox* box(const char* name) {
    QWidget* w = form_->findChild<QWidget*>(QLatin1String(name));
    if (auto* t = qobject_cast<LabeledText*>(w)) return t->box();
    return qobject_cast<TextBox*>(w);
  }
  Decimal stored(const char* field) { return form_->cursor(QStringLiteral("nums"))->num(QLatin1String(field)); }
  void TearDown() override {
    form_.reset();
    FormsTest::TearDown();
  }
  std::unique_ptr<NumbersForm> form_;
};

struct FigureCase {
  const char* field;  // the box and the field
  int column;         // the grid's column over it
  st::NumberKey setting;
};
const FigureCase kFigures[] = {
    {"qty", 0, st::qtydec}, {"price", 1, st::pricedec}, {"amount", 2, st::amtdec}, {"bomqty", 3, st::bomdec}};

TEST_F(NumbersTest, BoxesAndColumnsShowAndKeepTheDecimalsOfTheirSetting) {
  struct Case {
    const char* setting;  // as the settings string holds it
    const char* shown;    // the stored 45
    const char* typed;
    const char* shownAfter;
    const char* kept;
  } cases[] = {
      {" ", "45", "1.5", "2", "2"},                                           // a fresh install's blank: no decimals
      {"0", "45", "1.5", "2", "2"},         {"0", "45", "-2.5", "-3", "-3"},  // halves away from zero
      {"2", "45.00", "1.5", "1.50", "1.5"}, {"2", "45.00", "1.255", "1.26", "1.26"}, {"2", "45.00", "7", "7.00", "7"},
  };
  for (const Case& c : cases) {
    for (const FigureCase& f : kFigures) {
      SCOPED_TRACE(std::string(f.field) + " '" + c.setting + "' " + c.typed);
      st::putStored(f.setting.id, QLatin1String(c.setting));
      open();
      TextBox* b = box(f.field);
      ASSERT_TRUE(b);
      EXPECT_EQ(b->text(), c.shown);
      EXPECT_EQ(form_->grid->model()->text(0, f.column), c.shown);
      sp::test::typeInto(b, QLatin1String(c.typed));
      EXPECT_EQ(b->text(), c.shownAfter);
      EXPECT_EQ(stored(f.field), Decimal::fromString(QLatin1String(c.kept)));
      // The grid keeps no more of what is typed into its cell.
      ASSERT_TRUE(form_->grid->model()->setData(form_->grid->model()->index(0, f.column), QLatin1String(c.typed),
                                                Qt::EditRole));
      EXPECT_EQ(stored(f.field), Decimal::fromString(QLatin1String(c.kept)));
      EXPECT_EQ(form_->grid->model()->text(0, f.column), c.shownAfter);
      st::putStored(f.setting.id, QStringLiteral("0"));
    }
  }
}

TEST_F(NumbersTest, TheFieldTheRangeTheAmountRuleAndFixedPictures) {
  // qtydec 4 on a field of three decimals: the field's three.
  st::put(st::qtydec, 4);
  // bomdec past its range of six: six.
  st::putStored(st::bomdec.id, QStringLiteral("9"));
  // amtdecmode "1": amounts take altdec.
  st::put(st::amtdecmode, '1');
  st::put(st::altdec, 1);
  open();
  EXPECT_EQ(box("qty")->text(), "45.000");
  EXPECT_EQ(box("bomqty")->text(), "45.000000");
  EXPECT_EQ(box("amount")->text(), "45.0");
  EXPECT_EQ(box("qty")->figure(), Figure::Quantity);
  EXPECT_EQ(box("rate")->figure(), std::nullopt);
  sp::test::typeInto(box("qty"), QStringLiteral("1.23456"));
  EXPECT_EQ(stored("qty"), Decimal::fromString(QStringLiteral("1.235")));
  sp::test::typeInto(box("amount"), QStringLiteral("1.25"));
  EXPECT_EQ(stored("amount"), Decimal::fromString(QStringLiteral("1.3")));
  // A fixed picture keeps its own decimals whatever the settings say.
  sp::test::typeInto(box("rate"), QStringLiteral("31.123456"));
  EXPECT_EQ(stored("rate"), Decimal::fromString(QStringLiteral("31.1235")));
  EXPECT_EQ(box("rate")->text(), "31.1235");

  // A value stored with more decimals than the setting (blank: none) shows its field's: nothing is hidden.
  form_->cursor(QStringLiteral("nums"))->setValue(QStringLiteral("price"), Decimal::fromString("45.125"));
  box("price")->refreshFromData();
  EXPECT_EQ(box("price")->text(), "45.1250");

  // An unbound box of whole points: what is typed is rounded to it, and read so.
  TextBox* points = box("points");
  points->setNumber(Decimal(12));
  EXPECT_EQ(points->text(), "12");
  sp::test::typeInto(points, QStringLiteral("3.6"));
  EXPECT_EQ(points->text(), "4");
  EXPECT_EQ(points->number(), Decimal(4));
  // Only a number goes in: the picture's whole digits and a point; no sign for a fixed picture.
  sp::test::typeInto(points, QStringLiteral("1234567890"));
  EXPECT_EQ(points->text(), "123456789");
  sp::test::typeInto(points, QStringLiteral("-ab"));
  EXPECT_EQ(points->text(), "");
}

}  // namespace
}  // namespace sp::forms::test
