#include "invoice/recpheadscreen.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyledItemDelegate>

#include "forms/framework/formlayout.h"
#include "frame/menus/screens.h"
#include "frame/messages/longwork.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/startup/startup.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"

namespace sp::invoice {

using namespace sp::forms;

namespace {
const QString kTempRoot = QStringLiteral("C:\\TEMP\\");

// 稅別 is picked from its two kinds.
class TaxTypeDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* c = new QComboBox(parent);
    c->addItems({QStringLiteral("3"), QStringLiteral("2")});
    c->setAccessibleName(QStringLiteral("稅別"));
    return c;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* c = static_cast<QComboBox*>(editor);
    const int i = c->findText(index.data(Qt::EditRole).toString().trimmed());
    c->setCurrentIndex(i < 0 ? 0 : i);
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
  }
};
}  // namespace

QString trackLocalPath(const QString& typed) {
  const QString t = typed.trimmed();
  if (t.startsWith(kTempRoot, Qt::CaseInsensitive)) {
    QString rest = t.mid(kTempRoot.size());
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString temp = frame::globals().xtemppath.isEmpty() ? QDir::tempPath() : frame::globals().xtemppath;
    return rest.isEmpty() ? temp : QDir(temp).filePath(rest);
  }
  return frame::mapLegacyPath(t, frame::PathRoots::fromEnvironment(), frame::programFolder());
}

RecpHeadTranScreen::RecpHeadTranScreen(QWidget* parent)
    : FormSet(QLatin1String(kName), QStringLiteral("發票字軌轉入系統"), parent, Data::Shared) {}

void RecpHeadTranScreen::build() {
  list_ = new QTableWidget(0, 5, this);
  list_->setObjectName(QStringLiteral("grid1"));
  list_->setAccessibleName(QStringLiteral("發票字軌"));
  list_->setHorizontalHeaderLabels({QStringLiteral("所屬年月"), QStringLiteral("項次"), QStringLiteral("稅別"),
                                    QStringLiteral("字軌"), QStringLiteral("備註")});
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->verticalHeader()->hide();
  list_->horizontalHeader()->setStretchLastSection(true);
  list_->setMinimumSize(520, 260);
  fieldGrid()->addWidget(list_, 0, 0);
  FormLayout form;
  form.sections = {
      Section{{},
              {{Field::box(QStringLiteral("Stextbox1"), QStringLiteral("發票字軌檔"), {}, 50)
                    .labelled(QStringLiteral("發票字軌檔"))
                    .button({QStringLiteral("Scmdbtn1"), QStringLiteral("瀏覽"), {}, {}, [this] { browse(); }})}}}};
  FormBuilder builder(this);
  builder.build(form);
  path_ = builder.get<TextBox>(QStringLiteral("Stextbox1"));
  path_->setMaxLength(254);
  if (auto* caption = path_->parentWidget()->findChild<Label*>(QStringLiteral("caption")))
    caption->setObjectName(QStringLiteral("Slabel1"));
  browse_ = builder.get<CommandButton>(QStringLiteral("Scmdbtn1"));

  load_ = new CommandButton(QStringLiteral("載入資料"), this);
  load_->setObjectName(QStringLiteral("Scmdbtn2"));
  load_->setAccessibleName(QStringLiteral("載入資料"));
  import_ = new CommandButton(QStringLiteral("匯入資料"), this);
  import_->setObjectName(QStringLiteral("Scmdbtn3"));
  import_->setAccessibleName(QStringLiteral("匯入資料"));
  quit_ = new CommandButton(QString(), this);
  quit_->setObjectName(QStringLiteral("cmdexit"));
  quit_->setAccessibleName(QStringLiteral("結束離開"));
  quit_->setToolTip(QStringLiteral("結束離開"));
  quit_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  bottomRow()->addStretch(1);
  bottomRow()->addWidget(load_);
  bottomRow()->addWidget(import_);
  bottomRow()->addWidget(quit_);
  connect(load_, &QPushButton::clicked, this, &RecpHeadTranScreen::loadFile);
  connect(import_, &QPushButton::clicked, this, &RecpHeadTranScreen::importList);
  connect(quit_, &QPushButton::clicked, this, &FormSet::release);
}

void RecpHeadTranScreen::created() {
  setCondFlag(EditState::Edit);
  if (path_->text().trimmed().isEmpty()) path_->setText(frame::temporaryFolderShown());
}

void RecpHeadTranScreen::browse() {
  QFileDialog d(this, QStringLiteral("請選擇欲匯入之資料檔"), trackLocalPath(path_->text()),
                QStringLiteral("資料檔 (*.dbf *.DBF)"));
  d.setFileMode(QFileDialog::ExistingFile);
  d.setLabelText(QFileDialog::Accept, QStringLiteral("開啟"));
  path_->setText(d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString());
}

void RecpHeadTranScreen::loadFile() {
  lines_.clear();
  showLines();
  const QString typed = path_->text().trimmed();
  const TrackLoad l = loadTrackFile(typed.isEmpty() ? QString() : trackLocalPath(typed));
  if (!l.error.isEmpty()) qWarning("recpheadtran: %s", qPrintable(l.error));
  if (!l.message.isEmpty()) {
    frame::msgbox(l.message);
    return;
  }
  lines_ = l.lines;
  showLines();
}

void RecpHeadTranScreen::importList() {
  if (lines_.isEmpty()) {
    frame::msgbox(QString::fromUtf8(kMsgTrackNothing));
    return;
  }
  if (frame::msgbox(trackImportQuestion(lines_)) != frame::kMsgYes) return;
  QString err;
  // One transaction: 取消 rolls it back and every year stays as it was.
  frame::LongWork work(QStringLiteral("發票字軌匯入中,請稍後!"), this);
  bool ok = false;
  {
    const db::ProgressScope watch(database(), &work);
    ok = importTracks(database(), lines_, &err);
  }
  work.finish();
  if (!ok && work.stopped()) return;
  if (!ok) {
    qWarning("recpheadtran: %s", qPrintable(err));
    frame::msgbox(QStringLiteral("W資料寫入失敗,請重試"));
    return;
  }
  lines_.clear();
  showLines();
  frame::msgbox(QString::fromUtf8(kMsgTrackDone));
}

void RecpHeadTranScreen::showLines() {
  list_->setRowCount(lines_.size());
  for (int r = 0; r < lines_.size(); ++r) {
    const TrackLine& l = lines_[r];
    const QStringList cells{l.monthno, l.line_no.toString(), l.taxtype, l.recphead, l.rem};
    for (int c = 0; c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      if (c == 1) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);  // 項次, a number
      list_->setItem(r, c, item);
    }
  }
  if (!lines_.isEmpty()) list_->scrollToTop();
}

RecpHeadScreen::RecpHeadScreen(QWidget* parent)
    : RecordScreen(QLatin1String(kName), QStringLiteral("發票字軌建立系統"), parent) {}

bool RecpHeadScreen::setup() {
  // Lines numbered 0 are dropped at the save; the others take the period key.
  return header(QStringLiteral("rphead_v"), QStringLiteral("monthno")) &&
         lines(QStringLiteral("rphitem_v"), QStringLiteral("monthno"), QStringLiteral("line_no"));
}

void RecpHeadScreen::build() {
  KeyLookup lk;
  lk.showForm.clear();  // no pick window
  lk.showSelect = QStringLiteral("rphead");
  lk.showOrder = QStringLiteral("rpheadn");
  lk.showKey = QStringLiteral("monthno");
  lk.mainKey = true;
  auto date = [](const char* name, const char* caption, const char* field, const char* button, const char* accessible) {
    return Field::text(QLatin1String(name), QString::fromUtf8(caption),
                       QStringLiteral("rphead_v.") + QLatin1String(field), 12)
        .button(SideButton(QLatin1String(button), QStringLiteral("萬年曆"), {}, QString::fromUtf8(accessible))
                    .actingIn(ActsIn::Input));
  };
  FormLayout form;
  form.sections = {Section{
      {},
      {{Field::key(QStringLiteral("fgetkey1"), QStringLiteral("所屬年月"), QStringLiteral("rphead_v.monthno"), lk, 12)},
       {date("getkey1", "發票日期 從", "rpbdate", "Command1", "萬年曆 從"),
        date("getkey2", "至", "rpedate", "Command2", "萬年曆 至")}}}};
  FormBuilder builder(this);
  builder.build(form);
  period_ = builder.get<KeyField>(QStringLiteral("fgetkey1"));
  from_ = builder.get<LabeledText>(QStringLiteral("getkey1"));
  to_ = builder.get<LabeledText>(QStringLiteral("getkey2"));
  fromCal_ = builder.get<CommandButton>(QStringLiteral("Command1"));
  toCal_ = builder.get<CommandButton>(QStringLiteral("Command2"));
  grid_ = grid(QStringLiteral("xbrowse1"), QStringLiteral("rphitem_v"),
               {{QStringLiteral("項次"), QStringLiteral("line_no"), 6},
                {QStringLiteral("稅別"), QStringLiteral("taxtype"), 4},
                {QStringLiteral("字軌"), QStringLiteral("recphead"), 4},
                {QStringLiteral("備註"), QStringLiteral("rem"), 20}},
               QStringLiteral("1111"));
  grid_->grid()->setItemDelegateForColumn(1, new TaxTypeDelegate(grid_->grid()));
  for (auto [b, box] : {std::pair{fromCal_, from_->box()}, std::pair{toCal_, to_->box()}})
    connect(b, &QPushButton::clicked, this, [box = box] { pickCalendar(box, QStringLiteral("zqcalendar")); });
  connect(grid_->grid()->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) { numberLine(current); });
  bar()->setHandler(RecordBar::Save, [this] {
    onSave();
    if (db::Cursor* l = cursor(QStringLiteral("rphitem_v"))) l->first();
    grid_->refreshFromData();
  });
  for (RecordBar::Button b : {RecordBar::Search, RecordBar::Print, RecordBar::Adjust})
    if (bar()->button(b)) bar()->button(b)->hide();
  if (navigator()->browseButton()) navigator()->browseButton()->hide();
}

void RecpHeadScreen::numberLine(const QModelIndex& current) {
  if (!current.isValid() || current.column() != 0 || !inputOpen(condFlag())) return;
  db::Cursor* l = grid_->cursor();
  if (!l || l->eof() || !l->num(QStringLiteral("line_no")).isZero()) return;
  l->setValue(QStringLiteral("line_no"), db::Decimal(current.row() + 1));
  grid_->refreshFromData();
}

void registerRecpHead() {
  frame::ScreenRegistry::instance().registerScreen(
      QLatin1String(RecpHeadScreen::kName),
      [](const frame::ScreenArgs& a) -> QWidget* {
        auto* s = new RecpHeadScreen(frame::ScreenRegistry::instance().host());
        s->setAttribute(Qt::WA_DeleteOnClose);
        const bool ok = a ? s->start(a->pad, a->entry) : s->start();
        if (ok) return s;
        delete s;
        return nullptr;
      },
      frame::ScreenMode::Modal);
  frame::ScreenRegistry::instance().registerScreen(
      QLatin1String(RecpHeadTranScreen::kName), [](const frame::ScreenArgs& a) -> QWidget* {
        auto* s = new RecpHeadTranScreen(frame::ScreenRegistry::instance().host());
        s->setAttribute(Qt::WA_DeleteOnClose);
        const bool ok = a ? s->start(a->pad, a->entry) : s->start();
        if (ok) return s;
        delete s;
        return nullptr;
      });
}

}  // namespace sp::invoice
