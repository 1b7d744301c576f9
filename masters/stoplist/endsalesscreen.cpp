#include "masters/stoplist/endsalesscreen.h"
#include "masters/stoplist/endsalesexport.h"
#include "masters/stoplist/endsalesimport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include "forms/framework/controls/checkcelldelegate.h"
#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/menus/screens.h"
#include "frame/messages/longwork.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "masters/footbuttons.h"
#include "masters/masternames.h"
#include "masters/stoplist/stoplistfile.h"
#include "masters/stoplist/stopsale.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/text/big5.h"

namespace sp::masters {

using namespace sp::forms;
using endsales::kView;
using endsales::pathField;
using endsales::showTemporaryFolder;

namespace {

bool goodsExists(db::Database& db, const QString& code) {
  QString err;
  auto c = db::Cursor::openByKey(db, QStringLiteral("goods"), QStringLiteral("goodno"), code, &err);
  return c && c->first();
}

// The goods code cell: the goods picker on F2 or a double-click.
class GoodsCodeEditor : public QLineEdit {
 public:
  GoodsCodeEditor(FormSet* form, QWidget* parent) : QLineEdit(parent), form_(form) {
    setMaxLength(20);
    setAccessibleName(QStringLiteral("貨品代號"));
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_F2) {
      pick();
      return;
    }
    QLineEdit::keyPressEvent(e);
  }
  void mouseDoubleClickEvent(QMouseEvent*) override { pick(); }

 private:
  void pick() {
    PickRequest r;
    r.caller = form_;
    r.value = text();
    const auto answer = openPicker(QStringLiteral("seekgood"), r);
    if (answer && !isNoShow(*answer) && !answer->toString().trimmed().isEmpty())
      setText(text::rtrim(answer->toString()));
  }
  FormSet* form_;
};

}  // namespace

// A typed code must be a goods code; a refused one is not written and the cell opens again.
class GoodsCodeDelegate : public QStyledItemDelegate {
 public:
  GoodsCodeDelegate(FormSet* form, QAbstractItemView* view) : QStyledItemDelegate(view), form_(form), view_(view) {}
  bool refused = false;  // the last code typed was refused

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    return new GoodsCodeEditor(form_, parent);
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    const QString code = db::keyText(static_cast<QLineEdit*>(editor)->text(), 20);
    const QString before = db::keyText(model->data(index, Qt::EditRole).toString(), 20);
    if (!code.isEmpty() && code != before && !goodsExists(form_->database(), code)) {
      const_cast<GoodsCodeDelegate*>(this)->refused = true;
      platformBox(editor, QStringLiteral("此資料不在檔內"), BoxIcon::Stop);
      // The view is still closing this editor and opens no other meanwhile: once it is done.
      QMetaObject::invokeMethod(
          view_,
          [v = view_, cell = QPersistentModelIndex(index)] {
            if (cell.isValid() && (v->model()->flags(cell) & Qt::ItemIsEditable)) {
              v->setCurrentIndex(cell);
              v->edit(cell);
            }
          },
          Qt::QueuedConnection);
      return;
    }
    const_cast<GoodsCodeDelegate*>(this)->refused = false;
    model->setData(index, code, Qt::EditRole);
  }

 private:
  FormSet* form_;
  QAbstractItemView* view_;
};

namespace endsales {

const QString kView = QStringLiteral("endsales_v");

namespace {
constexpr int kPathWidth = 50;
}  // namespace

// The folder box of the import and export windows, its caption before it; it fills `box`.
Field pathField(const QString& caption, TextBox** box) {
  const QString temp = frame::temporaryFolderShown();
  return Field::box(QStringLiteral("Stextbox1"), caption, {}, kPathWidth)
      .labelled(caption)
      .maxLength(std::max(kPathWidth, int(temp.size())))
      .into(box);
}

// It starts at the temporary folder.
void showTemporaryFolder(TextBox* box) { box->setText(frame::temporaryFolderShown()); }

}  // namespace endsales

// ---- endsales

EndSalesScreen::EndSalesScreen(QWidget* parent)
    : ListScreen(QLatin1String(kName), QStringLiteral("停售貨品設定處理系統"), parent, Data::Shared) {}

bool EndSalesScreen::setup() { return list(kView, QStringLiteral("goodno")) != nullptr; }

QString EndSalesScreen::goodsField(const QString& code, const QString& field) const {
  const QString key = db::keyText(code, 20);
  if (key.isEmpty()) return {};
  auto it = names_.find(key);
  if (it == names_.end()) {
    const GoodsShown g = MasterNames(database()).goods(key);
    it = names_.insert(key, {text::rtrim(g.name), text::rtrim(g.unit)});
  }
  return field == QLatin1String("unit") ? it->second : it->first;
}

void EndSalesScreen::build() {
  auto name = [this](const QString& field) {
    return [this, field](const db::Cursor& c) { return QVariant(goodsField(c.text(QStringLiteral("goodno")), field)); };
  };
  LineGrid* g = grid({{QStringLiteral("項次"), QStringLiteral("line_no"), 5},
                      {QStringLiteral("貨品代號"), QStringLiteral("goodno"), 16},
                      GridColumn(QStringLiteral("名稱"), name(QStringLiteral("goodname")), 24),
                      GridColumn(QStringLiteral("單位"), name(QStringLiteral("unit")), 5),
                      {QStringLiteral("復賣"), QStringLiteral("gmark"), 5},
                      {QStringLiteral("停售起始日"), QStringLiteral("besdate"), 11},
                      {QStringLiteral("停售終止日"), QStringLiteral("eesdate"), 11},
                      {QStringLiteral("更新日期"), QStringLiteral("datadate"), 11},
                      {QStringLiteral("備註"), QStringLiteral("rem"), 20}},
                     QStringLiteral("110011111"));
  codes_ = new GoodsCodeDelegate(this, g->grid());
  g->grid()->setItemDelegateForColumn(Goodno, codes_);
  // 復賣 as a check box, written "1" or "0" into the row.
  g->grid()->setItemDelegateForColumn(Resume, new CheckCellDelegate(
                                                  g->grid(), [](const QModelIndex& i) { return forms::tickedText(i); },
                                                  [m = g->model()](const QModelIndex& i, bool on) {
                                                    m->setData(i, on ? QStringLiteral("1") : QStringLiteral("0"),
                                                               Qt::EditRole);
                                                  }));
  // The headers are wider than some of their fields.
  QHeaderView* head = g->grid()->horizontalHeader();
  for (int i = 0; i < g->model()->columnCount(); ++i) {
    const int need =
        head->fontMetrics().horizontalAdvance(g->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString()) +
        16;
    if (g->grid()->columnWidth(i) < need) g->grid()->setColumnWidth(i, need);
  }
  connect(g->grid()->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { cellEntered(current); });
  connect(this, &FormSet::refreshed, this, [this] {
    names_.clear();
    codes_->refused = false;  // the list was read again (undo, save, import)
  });
  // Escape leaves the cell with its old code: nothing refused stands any more.
  connect(codes_, &QAbstractItemDelegate::closeEditor, this, [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
    if (hint == QAbstractItemDelegate::RevertModelCache) codes_->refused = false;
  });
  connect(g->model(), &QAbstractItemModel::dataChanged, this, [this] { names_.clear(); });

  hideButtons({ListSaveBar::Print, ListSaveBar::Search});
  import_ = new CommandButton(QStringLiteral("匯入"), this);
  import_->setObjectName(QStringLiteral("importbtn"));
  export_ = new CommandButton(QStringLiteral("匯出"), this);
  export_->setObjectName(QStringLiteral("exportbtn"));
  auto* help = new HelpBar(this);
  help->setObjectName(QStringLiteral("fhelp1"));
  bottomRow()->insertWidget(0, help);
  bottomRow()->insertWidget(1, import_);
  bottomRow()->insertWidget(2, export_);
  import_->setActsIn(ActsIn::Input);  // the stop list is imported into the list being edited
  connect(import_, &QPushButton::clicked, this, &EndSalesScreen::openImport);
  connect(export_, &QPushButton::clicked, this, &EndSalesScreen::openExport);
  resize(900, 520);
}

void EndSalesScreen::cellEntered(const QModelIndex& index) {
  if (!index.isValid() || condFlag() != EditState::Edit) return;
  db::Cursor* c = cursor(kView);
  if (!c || !c->go(index.row())) return;
  bool changed = false;
  if (index.column() == LineNo && c->num(QStringLiteral("line_no")).isZero())
    changed = c->setValue(QStringLiteral("line_no"), index.row() + 1);
  else if (index.column() == Updated && !c->date(QStringLiteral("datadate")).isValid())
    changed = c->setValue(QStringLiteral("datadate"), QVariant(frame::globals().xtoday));
  if (changed) lineGrid()->grid()->viewport()->update();
}

bool EndSalesScreen::beforeSave() {
  // A refused code still stands in its cell: nothing is saved until it is corrected.
  if (codes_ && codes_->refused) return false;
  db::Cursor* c = cursor(kView);
  if (!c) return false;
  prepareStopListSave(*c, frame::globals().xtoday);
  return true;
}

void EndSalesScreen::openImport() {
  PickRequest r;
  r.caller = this;
  openPicker(QStringLiteral("endsalesi"), r);
  refresh();
}

void EndSalesScreen::openExport() {
  PickRequest r;
  r.caller = this;
  openPicker(QStringLiteral("endsaleso"), r);
}

// ---- endsalesi

// ---- endsaleso

// ---- registration

namespace {
template <typename Window>
QVariant runWindow(const PickRequest& r) {
  Window w(r.caller);
  if (!w.start()) return {};
  w.exec();
  return {};
}
}  // namespace

void registerEndSales() {
  frame::ScreenRegistry::instance().registerScreen(
      QLatin1String(EndSalesScreen::kName), [](const frame::ScreenArgs& args) -> QWidget* {
        auto* s = new EndSalesScreen(frame::ScreenRegistry::instance().host());
        s->setAttribute(Qt::WA_DeleteOnClose);
        const bool ok = args ? s->start(args->pad, args->entry) : s->start();
        if (!ok) {
          delete s;
          return nullptr;
        }
        return s;
      });
  registerPicker(QStringLiteral("endsalesi"), runWindow<EndSalesImport>);
  registerPicker(QStringLiteral("endsaleso"), runWindow<EndSalesExport>);
}

}  // namespace sp::masters
