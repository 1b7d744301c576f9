#include "pos/widgets/deskwindows.h"

#include <QAction>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "forms/framework/pickers.h"
#include "forms/framework/seekwindow.h"
#include "frame/menus/screens.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/text/big5.h"
#include "pos/rules/bill.h"
#include "pos/rules/deskorders.h"
#include "pos/widgets/deskmarkwindow.h"

namespace sp::pos {

using forms::GridColumn;

namespace {

const QString kNoShow = QString::fromLatin1(forms::kNoShow);

std::unique_ptr<db::Cursor> boardCursor(const QList<schema::DeskState>& rows) {
  auto c = db::Cursor::inMemory({db::C(QStringLiteral("deskno"), 10), db::C(QStringLiteral("deskname"), 20),
                                 db::C(QStringLiteral("desknote1"), 100), db::C(QStringLiteral("desknote2"), 100),
                                 db::C(QStringLiteral("usestatus"), 10), db::C(QStringLiteral("tradetime"), 5),
                                 db::D(QStringLiteral("tradedate")), db::C(QStringLiteral("tradeno"), 20)});
  for (const schema::DeskState& s : rows) {
    c->append();
    c->setValue(QStringLiteral("deskno"), s.deskno);
    c->setValue(QStringLiteral("deskname"), s.deskname);
    c->setValue(QStringLiteral("desknote1"), s.desknote1);
    c->setValue(QStringLiteral("desknote2"), s.desknote2);
    c->setValue(QStringLiteral("usestatus"), s.usestatus);
    c->setValue(QStringLiteral("tradetime"), s.tradetime);
    c->setValue(QStringLiteral("tradedate"), s.tradedate.isValid() ? QVariant(s.tradedate) : QVariant());
    c->setValue(QStringLiteral("tradeno"), s.tradeno);
  }
  c->first();
  return c;
}

// Double-clicks on these columns do nothing; on the others they pick the row and close.
void deadColumns(forms::PickGrid* pick, const QList<int>& dead) {
  pick->onDoubleClick = [dead](const QModelIndex& i) { return !i.isValid() || dead.contains(i.column()); };
}

}  // namespace

// ---- lookdeskstatus

DeskStatusWindow::DeskStatusWindow(const QList<schema::DeskState>& rows, forms::FormSet* caller)
    : FormSet(QStringLiteral("lookdeskstatus"), QStringLiteral("桌況資料瀏覽視窗"), caller), board_(boardCursor(rows)) {
  setModal(true);
  setKeyValue(kNoShow);
  grid_ = new forms::PickGrid(this);
  body()->addWidget(grid_, 1);
  auto close = [this] {
    setKeyValue(kNoShow);
    release();
  };
  grid_->onPick = close;
  grid_->onQuit = close;
  const QList<GridColumn> columns{
      {QStringLiteral("桌號"), QStringLiteral("deskno"), 10},
      {QStringLiteral("桌名"), QStringLiteral("deskname"), 16},
      {QStringLiteral("點餐時間"), QStringLiteral("tradetime"), 8},
      GridColumn(
          QStringLiteral("經過時間"),
          [](const db::Cursor& r) {
            return QVariant::fromValue(
                getusetime(r.text(QStringLiteral("tradetime")), r.date(QStringLiteral("tradedate"))));
          },
          10)
          .withDecimals(2),
      {QStringLiteral("使用狀況"), QStringLiteral("usestatus"), 8},
      {QStringLiteral("區域位置"), QStringLiteral("desknote1"), 14},
      {QStringLiteral("備註"), QStringLiteral("desknote2"), 14},
      GridColumn(
          QStringLiteral("查看"), [](const db::Cursor&) { return QVariant(QString()); }, 6),
      GridColumn(
          QStringLiteral("取回"), [](const db::Cursor&) { return QVariant(QString()); }, 6),
  };
  grid_->setSource([this] { return board_.get(); }, columns);
  QTableView* view = grid_->grid();
  for (int r = 0; r < board_->count(); ++r) {
    auto* detail = new QPushButton(QStringLiteral("明細"), view);
    detail->setAccessibleName(QStringLiteral("明細"));
    detail->setObjectName(QStringLiteral("detail%1").arg(r + 1));
    connect(detail, &QPushButton::clicked, this, [this, r] { details(r); });
    view->setIndexWidget(grid_->model()->index(r, 7), detail);
    auto* take = new QPushButton(QStringLiteral("取回"), view);
    take->setAccessibleName(QStringLiteral("取回"));
    take->setObjectName(QStringLiteral("takeback%1").arg(r + 1));
    connect(take, &QPushButton::clicked, this, [this, r] { takeBack(r); });
    view->setIndexWidget(grid_->model()->index(r, 8), take);
  }
  // 桌號 and 點餐時間 do nothing on a double-click, nor does Enter anywhere: 明細 and 取回 choose.
  deadColumns(grid_, {0, 2, 7, 8});
  auto* enter = new QAction(view);
  enter->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  enter->setShortcutContext(Qt::WidgetShortcut);
  view->addAction(enter);
  int width = 60;
  for (const GridColumn& c : columns) width += c.width * fontMetrics().averageCharWidth() + 12;
  resize(std::min(width, 1000), 460);
}

DeskStatusWindow::~DeskStatusWindow() = default;

void DeskStatusWindow::details(int row) {
  if (!board_->go(row)) return;
  DeskItemWindow::run(board_->text(QStringLiteral("tradeno")), this);
  board_->go(row);
}

void DeskStatusWindow::takeBack(int row) {
  QString answer = kNoShow;
  if (board_->go(row) && board_->text(QStringLiteral("usestatus")).trimmed() == QStringLiteral("用餐中"))
    answer = board_->text(QStringLiteral("tradeno"));
  setKeyValue(answer);
  release();
}

QString DeskStatusWindow::run(const QList<schema::DeskState>& rows, forms::FormSet* caller) {
  DeskStatusWindow w(rows, caller);
  if (!w.start()) return kNoShow;
  w.exec();
  return w.answer();
}

// ---- lookdeskitem

DeskItemWindow::DeskItemWindow(std::unique_ptr<db::Cursor> lines, forms::FormSet* caller)
    : FormSet(QStringLiteral("lookdeskitem"), QStringLiteral("點餐明細瀏覽視窗"), caller), lines_(std::move(lines)) {
  setModal(true);
  grid_ = new forms::PickGrid(this);
  body()->addWidget(grid_, 1);
  grid_->onPick = [this] { release(); };
  grid_->onQuit = [this] { release(); };
  const Decimals d = Decimals::fromSettings();
  const QList<GridColumn> columns{
      GridColumn(
          QStringLiteral("項次"),
          [](const db::Cursor& r) {
            const db::Decimal n = r.num(QStringLiteral("line_no"));
            return QVariant(n == db::Decimal(n.toLongLong()) ? QString::number(n.toLongLong()) : n.toString());
          },
          5),
      GridColumn(
          QStringLiteral("點餐名稱"),
          [this](const db::Cursor& r) {
            return QVariant(goodsName(r.text(QStringLiteral("goodno"))) +
                            text::rtrim(r.text(QStringLiteral("rem"))).trimmed());
          },
          30),
      GridColumn(
          QStringLiteral("數量"),
          [d](const db::Cursor& r) { return QVariant(r.num(QStringLiteral("tradeqty")).toString(d.qty)); }, 8),
      {QStringLiteral("附"), QStringLiteral("okind"), 8},
      GridColumn(
          QStringLiteral("單價"),
          [d](const db::Cursor& r) { return QVariant(r.num(QStringLiteral("saleprice")).toString(d.price)); }, 10),
      GridColumn(
          QStringLiteral("總計"),
          [d](const db::Cursor& r) {
            return QVariant(
                BillTotals::lineAmount(r.num(QStringLiteral("tradeqty")), r.num(QStringLiteral("saleprice")), d.amount)
                    .toString(d.amount));
          },
          10),
  };
  grid_->setSource([this] { return lines_.get(); }, columns);
  // 數量 and 總計 do nothing on a double-click; Enter closes only on 項次 (the pick grid's rule).
  deadColumns(grid_, {2, 5});
  resize(640, 400);
}

DeskItemWindow::~DeskItemWindow() = default;

QString DeskItemWindow::goodsName(const QString& code) const {
  const QString k = text::rtrim(code);
  auto it = names_.constFind(k);
  if (it != names_.constEnd()) return *it;
  db::Database& d = database();
  const QVariant v = d.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                  .arg(db::Database::quote(QStringLiteral("goodname")),
                                       d.qualified(QStringLiteral("ST"), QStringLiteral("goods")),
                                       db::Database::quote(QStringLiteral("goodno"))),
                              {k});
  const QString name = text::rtrim(v.toString()).trimmed();
  names_.insert(k, name);
  return name;
}

std::unique_ptr<db::Cursor> DeskItemWindow::heldLines(db::Database& db, const QString& key) {
  QString err;
  const QString k = text::rtrim(key);
  auto c = k.isEmpty()
               ? db::Cursor::openTable(db, QStringLiteral("topitem"), db::Buffering::Row, &err, QStringLiteral("1 = 0"))
               : db::Cursor::openTable(db, QStringLiteral("topitem"), db::Buffering::Row, &err,
                                       QStringLiteral("%1 = ?").arg(db::Database::quote(QStringLiteral("tradeno"))),
                                       {k}, {QStringLiteral("line_no")});
  if (!c) qWarning("lookdeskitem: %s", qPrintable(err));
  return c;
}

void DeskItemWindow::run(const QString& key, forms::FormSet* caller) {
  if (!caller) return;
  auto lines = heldLines(caller->database(), key);
  if (!lines) return;
  DeskItemWindow w(std::move(lines), caller);
  if (!w.start()) return;
  w.exec();
}

void registerDesks() {
  // The board of the caller's database; the held key chosen, or "NOSHOW".
  forms::registerPicker(QStringLiteral("lookdeskstatus"), [](const forms::PickRequest& r) -> QVariant {
    if (!r.caller) return kNoShow;
    namespace st = frame::setting;
    const schema::DeskBoard b = schema::deskBoard(r.caller->database(), st::pausedDesks() == st::PausedDesks::Listed);
    if (b.rows.isEmpty()) return kNoShow;
    return DeskStatusWindow::run(b.rows, r.caller);
  });
  // The lines of the held key given as the value.
  forms::registerPicker(QStringLiteral("lookdeskitem"), [](const forms::PickRequest& r) -> QVariant {
    DeskItemWindow::run(r.value.toString(), r.caller);
    return QVariant();
  });
  registerDeskMark();
}

}  // namespace sp::pos
