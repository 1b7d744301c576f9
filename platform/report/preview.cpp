/*
 * Shows a laid-out report page by page and drives its printing, exporting, searching and mailing.
 * ZqPreview holds the document, the current 0-based page, the zoom and the last search text; its
 * navigation changes one of these and then calls refresh(), which redraws the page and brings the
 * toolbar into line. Printing and exporting first ask through replaceable prompt functions, which
 * by default open the small dialogs defined here, and then hand the document to the print and
 * export routines. The dialogs give their answer by writing into a variable of the caller, which
 * must therefore outlive them.
 */
#include "platform/report/preview.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace sp::report {

namespace {

const QString kSameAsData = QStringLiteral(
    "轉檔會因資料或系統電腦環境不同如記憶體大小或報表排版方式,產生一些不正確性,可以減少頁數或資料量減少發生,"
    "或以資料匯出方式進行");

// Gives back the same pointer, so a widget can be created, named for screen readers and passed to
// a layout in a single expression.
template <typename W>
W* named(W* w, const QString& name) {
  w->setAccessibleName(name);
  return w;
}

}  // namespace

QString savedReportCaption() {
  return QStringLiteral("轉") + QLatin1String(kSavedReportFormat) + QStringLiteral("行動報表檔");
}

// Text shown in the options dialog for the chosen format. Tif and Xml have no case of their own
// and get an empty hint.
QString exportHint(ExportKind kind) {
  switch (kind) {
    case ExportKind::Xls: return QStringLiteral("Excel") + kSameAsData;
    case ExportKind::Doc: return QStringLiteral("WORD") + kSameAsData;
    case ExportKind::Html: return QStringLiteral("HTML") + kSameAsData;
    case ExportKind::Pdf: return QStringLiteral("本功能為簡易版,PDF僅支援英文字及英文版文件,可選購MorvanePDF轉檔套件");
    case ExportKind::Jpg:
      return QStringLiteral(
          "本功能為簡易版,JPG轉檔因電腦環境有雜訊干擾或記憶體不足,會造成轉檔雜訊,可利用小畫家等圖形編輯軟體去除,"
          "或選購Morvane圖檔轉檔套件");
    case ExportKind::Txt: return QStringLiteral("轉文字檔之表頭為欄位排列順序說明,與內容資料非對位,資料內容為對齊");
    case ExportKind::SavedReport:
      return QLatin1String(kSavedReportFormat) +
             QStringLiteral("為行動報表檔,可使用Morvane報表預覽工具打開或列印,大幅提高報表可攜及保密性");
    default: return QString();
  }
}

// ---------------------------------------------------------------- options dialog

ExportOptionsDialog::ExportOptionsDialog(ExportOptions& options, const QString& hint, QWidget* parent)
    : QDialog(parent), options_(options) {
  setWindowTitle(QStringLiteral("轉檔處理視窗"));
  setAccessibleName(windowTitle());
  // With only a title bar asked for, the window has no close box, so the mouse leaves it through
  // one of the two buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  auto* grid = new QGridLayout(this);
  grid->addWidget(named(new QLabel(QStringLiteral("檔案格式:")), QStringLiteral("檔案格式:")), 0, 0);
  format_ = named(new QComboBox, QStringLiteral("檔案格式:"));
  const ExportKind kinds[] = {ExportKind::Xls, ExportKind::Html,        ExportKind::Pdf,
                              ExportKind::Doc, ExportKind::SavedReport, ExportKind::Xml,
                              ExportKind::Txt, ExportKind::Tif,         ExportKind::Jpg};
  // A target code that is not recognised falls back to Pdf, so the combo box below has a kind to
  // select.
  auto current = exportKindFromCode(options.target).value_or(ExportKind::Pdf);
  for (ExportKind k : kinds) format_->addItem(exportListEntry(k), exportCode(k));
  format_->setCurrentIndex(format_->findData(exportCode(current)));
  format_->setEnabled(false);  // the button that opened the dialog fixes the kind
  grid->addWidget(format_, 0, 1, 1, 2);
  grid->addWidget(named(new QLabel(QStringLiteral("檔案名稱:")), QStringLiteral("檔案名稱:")), 1, 0);
  // The name keeps its folder and stem but takes the extension of the chosen kind.
  // completeBaseName() drops just the last suffix, so "out/sales.v2.tmp" becomes "out/sales.v2."
  // plus that extension. An empty name starts as "output", and a folder of "." is left off so that
  // a bare name stays bare.
  QString stem =
      QFileInfo(options.outputFile.isEmpty() ? QStringLiteral("output") : options.outputFile).completeBaseName();
  QString folder = QFileInfo(options.outputFile).path();
  QString name = stem + QLatin1Char('.') + exportExtension(current);
  if (!folder.isEmpty() && folder != QLatin1String(".")) name = folder + QLatin1Char('/') + name;
  file_ = named(new QLineEdit(name), QStringLiteral("檔案名稱:"));
  grid->addWidget(file_, 1, 1, 1, 2);
  all_ = named(new QRadioButton(QStringLiteral("全部")), QStringLiteral("全部"));
  pages_ = named(new QRadioButton(QStringLiteral("頁次:")), QStringLiteral("頁次:"));
  range_ = named(new QLineEdit, QStringLiteral("頁次:"));
  // Three digit places on each side of the dash, so the highest page that can be typed here is
  // 999.
  range_->setInputMask(QStringLiteral("999-999"));
  auto* group = new QButtonGroup(this);
  group->addButton(all_);
  group->addButton(pages_);
  grid->addWidget(all_, 2, 0);
  grid->addWidget(pages_, 3, 0);
  grid->addWidget(range_, 3, 1);
  grid->addWidget(named(new QLabel(QStringLiteral("請輸入頁次範圍,且以一分開(如 5-9)")),
                        QStringLiteral("請輸入頁次範圍,且以一分開(如 5-9)")),
                  4, 0, 1, 3);
  auto* hintLabel = named(new QLabel(hint), hint);
  hintLabel->setWordWrap(true);
  grid->addWidget(hintLabel, 5, 0, 1, 3);
  auto* ok = named(new QPushButton(QStringLiteral("產生檔案(&G)")), QStringLiteral("產生檔案"));
  auto* no = named(new QPushButton(QStringLiteral("取   消(&C)")), QStringLiteral("取   消"));
  ok->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(no);
  grid->addLayout(buttons, 6, 0, 1, 3);
  // Connected before the initial choice below, so that checking the page option also enables its
  // range box.
  connect(pages_, &QRadioButton::toggled, range_, &QLineEdit::setEnabled);
  if (!options.pageScope.trimmed().isEmpty()) {
    pages_->setChecked(true);
    range_->setText(options.pageScope);
  } else {
    all_->setChecked(true);
    // Needed explicitly: pages_ was never checked on this path, so its toggled signal does not
    // fire to disable the box.
    range_->setEnabled(false);
  }
  connect(ok, &QPushButton::clicked, this, &ExportOptionsDialog::confirm);
  connect(no, &QPushButton::clicked, this, &ExportOptionsDialog::cancel);
  // Writes back the code of the kind really shown, which differs from the incoming one when that
  // was not recognised.
  options_.target = exportCode(current);
}

// Copies the choices into the caller's options. Blanks from unfilled mask places are removed, so a
// padded "  5-  9" becomes "5-9". A mask left empty yields just "-", which is turned into an empty
// scope, the same value as choosing the whole report.
void ExportOptionsDialog::confirm() {
  options_.pageScope = pages_->isChecked() ? range_->text().remove(QLatin1Char(' ')) : QString();
  if (options_.pageScope == QLatin1String("-")) options_.pageScope.clear();
  options_.outputFile = file_->text().trimmed();
  accept();
}

// An empty output file tells the caller that nothing is to be written, in addition to the rejected
// result.
void ExportOptionsDialog::cancel() {
  options_.outputFile.clear();
  QDialog::reject();
}

// ---------------------------------------------------------------- page-range pickers

namespace {

// The plain window around the picker: Esc is 取消列印; the close box only closes.
class PageScopeWindow : public QDialog {
 public:
  using QDialog::QDialog;

 protected:
  // Esc goes through the picker's cancel button, so the answer becomes "NOPRT". The default
  // handling would only reject the dialog and leave the answer empty, as the close box does. Esc
  // with a modifier, and other keys, keep the default handling.
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
      if (auto* p = findChild<GetPPage*>()) {
        p->cancelButton()->click();
        return;
      }
    }
    QDialog::keyPressEvent(e);
  }
};

}  // namespace

// The picker keeps a reference to `answer` and writes it only in confirm() and cancel(), so the
// string must live as long as the frame can be clicked.
GetPPage::GetPPage(QString& answer, QWidget* parent) : QFrame(parent), answer_(answer) {
  setObjectName(QStringLiteral("getppage"));
  setFixedSize(240, 180);
  auto* v = new QVBoxLayout(this);
  group_ = new QGroupBox(this);
  group_->setObjectName(QStringLiteral("Optiongroup1"));
  group_->setAccessibleName(QStringLiteral("列印頁數"));
  auto* g = new QHBoxLayout(group_);
  all_ = named(new QRadioButton(QStringLiteral("全部"), group_), QStringLiteral("全部"));
  all_->setObjectName(QStringLiteral("Option1"));
  range_ = named(new QRadioButton(QStringLiteral("頁數"), group_), QStringLiteral("頁數"));
  range_->setObjectName(QStringLiteral("Option2"));
  all_->setChecked(true);
  g->addWidget(all_);
  g->addWidget(range_);
  v->addWidget(group_);
  label_ = named(new QLabel(QStringLiteral("請輸入頁數範圍   [例: 1-20]"), this),
                 QStringLiteral("請輸入頁數範圍   [例: 1-20]"));
  label_->setObjectName(QStringLiteral("Label1"));
  v->addWidget(label_);
  text_ = named(new QLineEdit(this), QStringLiteral("頁數範圍"));
  text_->setObjectName(QStringLiteral("Text1"));
  // Each position a digit or nothing, then the dash, then the same again.
  text_->setInputMask(QStringLiteral("00000-00000"));
  // Matches the initial choice of the whole report. That choice was set before the handlers below
  // are connected, so they do not do this.
  text_->setEnabled(false);
  v->addWidget(text_);
  auto* b = new QHBoxLayout;
  ok_ = named(new QPushButton(QStringLiteral("確定列印(&G)"), this), QStringLiteral("確定列印"));
  ok_->setObjectName(QStringLiteral("Command1"));
  ok_->setDefault(true);
  cancel_ = named(new QPushButton(QStringLiteral("取消列印(&C)"), this), QStringLiteral("取消列印"));
  cancel_->setObjectName(QStringLiteral("Command2"));
  // Keeps this button from taking over the default role from the print button when it receives the
  // focus.
  cancel_->setAutoDefault(false);
  b->addWidget(ok_);
  b->addWidget(cancel_);
  v->addLayout(b);
  // Choosing another option (not clicking the chosen one again).
  connect(all_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) text_->setEnabled(false);
  });
  connect(range_, &QRadioButton::toggled, this, [this](bool on) {
    if (!on) return;
    text_->setEnabled(true);
    // Four blanks place the 1 in the last of the five positions before the dash, and 100 fills the
    // first three after it. Left untouched, this reads back as "1-100".
    text_->setText(QStringLiteral("    1-100"));
    text_->setFocus();
    text_->setCursorPosition(0);
  });
  connect(ok_, &QPushButton::clicked, this, &GetPPage::confirm);
  connect(cancel_, &QPushButton::clicked, this, &GetPPage::cancel);
}

// The choice as a number: 1 for the whole report, 2 for a range. choose() takes the same numbers
// and treats anything other than 2 as the whole report.
int GetPPage::optionValue() const { return range_->isChecked() ? 2 : 1; }

void GetPPage::choose(int value) { (value == 2 ? range_ : all_)->setChecked(true); }

// Writes "ALL" or the typed range. Only outer blanks are trimmed: a 5 typed in the first position
// and a 9 right after the dash give "5    -9", with the inner blanks kept for whoever parses the
// answer.
void GetPPage::confirm() {
  // The range as typed: the box's text with its unfilled positions as blanks, trimmed.
  answer_ = optionValue() == 1 ? QStringLiteral("ALL") : text_->displayText().trimmed();
  closeWindow(true);
}

// "NOPRT" marks an explicit cancel, as distinct from the empty answer of a window that was merely
// closed.
void GetPPage::cancel() {
  answer_ = QStringLiteral("NOPRT");
  closeWindow(false);
}

// Inside a dialog the frame ends that dialog with a result code. In another kind of window it
// closes the window, and when the frame is itself the top-level window nothing is closed.
void GetPPage::closeWindow(bool accepted) {
  if (auto* d = qobject_cast<QDialog*>(window())) d->done(accepted ? QDialog::Accepted : QDialog::Rejected);
  else if (window() != this) window()->close();
}

// Runs the picker modally and returns "ALL", "NOPRT" or the typed range. The string stays empty if
// the window is closed by its close box, since neither button handler has run then.
QString askPageScope(QWidget* parent, const QIcon& icon) {
  // Declared before the window so that it is destroyed after the picker that refers to it.
  QString answer;
  PageScopeWindow w(parent);
  w.setWindowTitle(QStringLiteral("列印頁數選擇視窗"));
  w.setAccessibleName(w.windowTitle());
  w.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  w.setWindowIcon(icon.isNull() ? QApplication::windowIcon() : icon);
  w.setModal(true);
  auto* lay = new QVBoxLayout(&w);
  lay->setContentsMargins(0, 0, 0, 0);
  auto* picker = new GetPPage(answer, &w);
  lay->addWidget(picker);
  w.setFixedSize(picker->size());
  QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  // Centres the window on the usable part of the screen: half its size is taken from the centre
  // point, which is 120 and 90 for the picker's 240 by 180.
  if (screen) w.move(screen->availableGeometry().center() - QPoint(w.width() / 2, w.height() / 2));
  w.exec();
  return answer;
}

// Puts a reversed range in order and says so in the message; an ordered or single-page range comes
// back unchanged with an empty message. For 20 and 5 the text names 5 to 20, built from the values
// before the swap, and the result is first 5, last 20.
PageNoChoice correctPageRange(int first, int last) {
  PageNoChoice c{first, last, QString()};
  if (last < first) {
    c.message = QStringLiteral("頁數起迄輸入錯誤,電腦自動調整為從") + QString::number(last).rightJustified(5) +
                QStringLiteral(" 至 ") + QString::number(first).rightJustified(5);
    std::swap(c.first, c.last);
  }
  return c;
}

GetPageNoDialog::GetPageNoDialog(int total, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("列印頁數選擇視窗"));
  setAccessibleName(windowTitle());
  setModal(true);
  auto* v = new QVBoxLayout(this);
  QString totalText = QStringLiteral("總頁數:") + QString::number(total);
  v->addWidget(named(new QLabel(totalText), totalText));
  auto* h = new QHBoxLayout;
  h->addWidget(named(new QLabel(QStringLiteral("列印頁數:從")), QStringLiteral("列印頁數:從")));
  first_ = named(new QSpinBox, QStringLiteral("列印頁數:從"));
  first_->setRange(0, 9999);
  first_->setValue(1);
  h->addWidget(first_);
  h->addWidget(named(new QLabel(QStringLiteral(" 至")), QStringLiteral(" 至")));
  last_ = named(new QSpinBox, QStringLiteral(" 至"));
  // The box holds its value within this range, so a total above 9999 is offered as 9999.
  last_->setRange(0, 9999);
  last_->setValue(total);
  h->addWidget(last_);
  v->addLayout(h);
  auto* ok = named(new QPushButton(QStringLiteral("確定")), QStringLiteral("確定"));
  ok->setDefault(true);
  v->addWidget(ok);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// ---------------------------------------------------------------- page view

class PageView : public QWidget {
 public:
  using QWidget::QWidget;
  // Takes a new page picture and the rectangles to outline, both in image pixels. The fixed size
  // leaves 8 pixels on each side, which must agree with the offset used in paintEvent(). An empty
  // image leaves a 16 by 16 grey square.
  void show(const QImage& img, const QList<QRectF>& marks) {
    image_ = img;
    marks_ = marks;
    setFixedSize(img.size() + QSize(16, 16));
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
    p.drawImage(8, 8, image_);
    p.setPen(QPen(QColor(0xff, 0x80, 0x00), 2));
    // The marks are measured from the picture's corner, so they shift by the same 8 pixels as the
    // picture.
    for (const QRectF& r : marks_) p.drawRect(r.translated(8, 8));
  }

 private:
  QImage image_;
  QList<QRectF> marks_;
};

// ---------------------------------------------------------------- previewer

ZqPreview::ZqPreview(ReportDocument doc, Kind kind, QWidget* parent)
    : QDialog(parent), doc_(std::move(doc)), kind_(kind) {
  setWindowTitle(QStringLiteral("Morvane報表預覽器V1.0"));
  setAccessibleName(windowTitle());
  setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setModal(true);
  resize(1000, 760);

  // Default prompts and actions; a caller may replace them after construction. This one succeeds
  // only if the dialog was accepted and a file name remains.
  optionsPrompt = [this](ExportOptions& o, const QString& hint) {
    ExportOptionsDialog d(o, hint, this);
    return d.exec() == QDialog::Accepted && !o.outputFile.isEmpty();
  };
  pageScopePrompt = [this] { return askPageScope(this, windowIcon()); };
  message = [this](const QString& text) { QMessageBox::information(this, QStringLiteral("訊息視窗"), text); };
  waitMessage = [this](const QString& text) { QMessageBox::information(this, QStringLiteral("訊息視窗"), text); };
  // Returns an empty string when the user cancels, which openReport() takes as nothing to do.
  openFilePrompt = [this] {
    QFileDialog d(this, QStringLiteral("Select a report to open"));
    d.setFileMode(QFileDialog::ExistingFile);
    d.setNameFilters({QLatin1String(kSavedReportFormat) + QStringLiteral(" (*.") +
                          QLatin1String(kSavedReportExtension) + QLatin1Char(')'),
                      QStringLiteral("XML File (*.xml)")});
    d.setLabelText(QFileDialog::FileName, QStringLiteral("Report:"));
    d.setLabelText(QFileDialog::Accept, QStringLiteral("Open"));
    return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString();
  };
  mailer = [] { return zqmail(MailMessage{}); };
  // The suffix of the suggested name becomes the default one, so a name typed without an extension
  // still gets it.
  savePrompt = [this](const QString& suggested) {
    QFileDialog d(this, QStringLiteral("轉檔存放位置"), suggested);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.selectFile(suggested);
    const QString ext = QFileInfo(suggested).suffix();
    if (!ext.isEmpty()) {
      d.setDefaultSuffix(ext);
      d.setNameFilters({QStringLiteral("*.") + ext, QStringLiteral("*")});
    }
    d.setLabelText(QFileDialog::Accept, QStringLiteral("存檔"));
    d.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString();
  };
  fileOpener = [](const QString& file) {
    // Reports success although nothing is launched, so exportReport() does not tell the user that
    // no program could open the file.
    if (desktopLaunchSuppressed()) return true;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
  };

  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QToolBar(this);
  bar->setAccessibleName(QStringLiteral("tbrpreviewer"));
  v->addWidget(bar);
  // Adds a button to whatever `bar` points to at the time of the call. It captures the variable by
  // reference, so once `bar` is set to the export toolbar further down, the same helper fills that
  // one.
  auto button = [&](const QString& caption, const QString& tip, auto&& slot) {
    auto* b = new QToolButton(bar);
    b->setText(caption);
    b->setToolTip(tip.isEmpty() ? caption : tip);
    b->setAccessibleName(caption);
    b->setObjectName(caption);
    connect(b, &QToolButton::clicked, this, slot);
    bar->addWidget(b);
    return b;
  };
  findEdit_ = named(new QLineEdit(bar), QStringLiteral("尋找文字資料"));
  findEdit_->setPlaceholderText(QStringLiteral("尋找文字資料"));
  findEdit_->setMaximumWidth(160);
  bar->addWidget(findEdit_);
  connect(findEdit_, &QLineEdit::returnPressed, this, [this] { find(findEdit_->text()); });
  button(QStringLiteral("尋找文字資料"), QString(), [this] { find(findEdit_->text()); });
  button(QStringLiteral("列印文件"), QString(), [this] { printReport(); });
  button(QStringLiteral("結束"), QString(), [this] { accept(); });
  bar->addSeparator();
  button(QStringLiteral("第一頁"), QString(), [this] { setPage(0); });
  // May ask for page -1; setPage() clamps the number, so the buttons need no checks of their own
  // at either end.
  button(QStringLiteral("上一頁"), QString(), [this] { setPage(page_ - 1); });
  pageBox_ = named(new QSpinBox(bar), QStringLiteral("頁次"));
  pageBox_->setRange(1, std::max(1, doc_.pageCount()));
  bar->addWidget(pageBox_);
  connect(pageBox_, &QSpinBox::valueChanged, this, [this](int v) { setPage(v - 1); });
  pageCount_ = named(new QLabel(bar), QStringLiteral("總頁數"));
  bar->addWidget(pageCount_);
  button(QStringLiteral("下一頁"), QString(), [this] { setPage(page_ + 1); });
  button(QStringLiteral("最後一頁"), QString(), [this] { setPage(doc_.pageCount() - 1); });
  zoomBox_ = named(new QComboBox(bar), QStringLiteral("縮放"));
  for (int z : {50, 75, 100, 125, 150, 200}) zoomBox_->addItem(QString::number(z) + QLatin1Char('%'), z / 100.0);
  // Selected before the signal is connected, because setZoom() leads to refresh(), which needs the
  // view that is created only at the end of this constructor.
  zoomBox_->setCurrentIndex(2);
  bar->addWidget(zoomBox_);
  connect(zoomBox_, &QComboBox::currentIndexChanged, this,
          [this](int i) { setZoom(zoomBox_->itemData(i).toDouble()); });
  if (kind_ == Kind::Previewer) {
    // The exports get a row of their own, so that every one shows at 1024 x 768.
    bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("exportbar"));
    bar->setAccessibleName(QStringLiteral("轉檔"));
    v->addWidget(bar);
    button(QStringLiteral("開啟報表檔"), QString(), [this] { openReport(); });
    button(QStringLiteral("轉EXCEL"), QString(), [this] { exportReport(ExportKind::Xls); });
    button(QStringLiteral("轉WORD"), QString(), [this] { exportReport(ExportKind::Doc); });
    button(QStringLiteral("轉英文PDF"), QString(), [this] { exportReport(ExportKind::Pdf); });
    button(QStringLiteral("轉HTML"), QString(), [this] { exportReport(ExportKind::Html); });
    button(QStringLiteral("轉JPG"), QString(), [this] { exportReport(ExportKind::Jpg); });
    button(QStringLiteral("轉文字檔TXT"), QString(), [this] { exportReport(ExportKind::Txt); });
    button(savedReportCaption(), QString(), [this] { exportReport(ExportKind::SavedReport); });
    button(QStringLiteral("轉TIF"), QString(), [this] { exportReport(ExportKind::Tif); });
    button(QStringLiteral("轉XML"), QString(), [this] { exportReport(ExportKind::Xml); });
    bar->addSeparator();
    button(QStringLiteral("E-mail電子郵件"), QString(), [this] { sendMail(); });
  }
  scroll_ = new QScrollArea(this);
  scroll_->setAccessibleName(QStringLiteral("報表預覽"));
  scroll_->setAlignment(Qt::AlignHCenter);
  view_ = new PageView;
  // The scroll area takes ownership of the view, which was created without a parent.
  scroll_->setWidget(view_);
  v->addWidget(scroll_, 1);
  refresh();
}

ZqPreview::~ZqPreview() = default;

// Clamps to the existing pages, or to 0 for an empty document. Asking for the page already shown
// returns early and saves drawing it again.
void ZqPreview::setPage(int index) {
  index = std::clamp(index, 0, std::max(0, doc_.pageCount() - 1));
  if (index == page_ && view_ && !view_->size().isEmpty()) return;
  page_ = index;
  refresh();
}

// Limits the factor to 0.25 to 4 and shows it in the box. A factor missing from the list is added
// at its end, for example 1.1 as "110%".
void ZqPreview::setZoom(double zoom) {
  zoom_ = std::clamp(zoom, 0.25, 4.0);
  if (zoomBox_) {
    // Without the block, changing the selection would call setZoom() again from inside itself.
    QSignalBlocker block(zoomBox_);
    int i = zoomBox_->findData(zoom_);
    if (i < 0) {
      zoomBox_->addItem(QString::number(qRound(zoom_ * 100)) + QLatin1Char('%'), zoom_);
      i = zoomBox_->count() - 1;
    }
    zoomBox_->setCurrentIndex(i);
  }
  refresh();
}

// Redraws the current page and brings the page box and count up to date. Code that changes the
// document, page, zoom or search text must call it afterwards.
void ZqPreview::refresh() {
  // Item rectangles are in millimetres, so dividing by 25.4 and multiplying by dpi gives pixels:
  // at 96 dpi and zoom 1, 25.4 mm becomes 96 pixels. The whole text item containing the search
  // text is marked, not just the matching words.
  const double dpi = std::max(48, logicalDpiX()) * zoom_;
  QList<QRectF> marks;
  if (!lastFind_.isEmpty() && page_ < doc_.pageCount()) {
    for (const DocItem& it : doc_.page(page_).items)
      if (it.kind == DocItem::Kind::Text && it.text.contains(lastFind_, Qt::CaseInsensitive))
        marks << QRectF(it.rect.x() * dpi / 25.4, it.rect.y() * dpi / 25.4, it.rect.width() * dpi / 25.4,
                        it.rect.height() * dpi / 25.4);
  }
  view_->show(doc_.pageCount() ? renderPageImage(doc_, page_, dpi) : QImage(), marks);
  {
    // Setting the range or value would otherwise emit valueChanged and come back through
    // setPage(). The box counts from 1, page_ from 0.
    QSignalBlocker block(pageBox_);
    pageBox_->setRange(1, std::max(1, doc_.pageCount()));
    pageBox_->setValue(page_ + 1);
  }
  pageCount_->setText(QStringLiteral(" / %1 ").arg(doc_.pageCount()));
}

// Returns the 0-based page of the next hit, or -1 for an empty text, an empty document or no
// match. Case is ignored.
int ZqPreview::find(const QString& text) {
  if (text.isEmpty() || doc_.pageCount() == 0) return -1;
  const bool again = text == lastFind_;
  lastFind_ = text;
  const int n = doc_.pageCount();
  // A new text is looked for from the current page on, a repeated one from the page after it. With
  // 5 pages and page_ 3, a repeat tries 4, 0, 1, 2 and finally 3 again, so a sole hit on the
  // current page is still found.
  for (int k = again ? 1 : 0; k <= n; ++k) {
    int p = (page_ + k) % n;
    if (doc_.pageText(p).contains(text, Qt::CaseInsensitive)) {
      page_ = p;
      refresh();
      return p;
    }
  }
  // Nothing matched, but the search text has changed, so the marks of the previous search must be
  // cleared.
  refresh();
  return -1;
}

// Returns false when the user cancels or printing fails. With no scope prompt set, the whole
// report is printed.
bool ZqPreview::printReport() {
  const QString scope = pageScopePrompt ? pageScopePrompt() : QStringLiteral("ALL");
  PageScope s = parsePageScope(scope);
  if (s.cancelled) return false;
  PrintOptions o;
  o.printerName = printer_;
  o.pages = pagesOf(s, doc_.pageCount());
  const std::unique_ptr<db::Progress> work = longWork ? longWork(QStringLiteral("報表列印中,請稍後!")) : nullptr;
  // An empty page list is counted as the whole document for the progress total.
  if (work) work->stage(work->text(), o.pages.isEmpty() ? doc_.pageCount() : o.pages.size(), QStringLiteral("頁"));
  // Only borrowed: `work` keeps ownership and stays alive until after printDocument() returns.
  o.progress = work.get();
  QString err;
  if (!printDocument(doc_, o, &err)) {
    // A user who stopped the job needs no error message about it.
    if (message && !(work && work->stopped())) message(err);
    return false;
  }
  return true;
}

// Asks for options, then for the place to save, writes the file and opens it where that applies.
// It returns false on cancel or failure.
bool ZqPreview::exportReport(ExportKind kind) {
  // Emptied first, so that after a cancelled or failed export no files of an earlier one are
  // listed.
  lastFiles_.clear();
  ExportOptions o{QString(), exportCode(kind), QStringLiteral("output")};
  if (!optionsPrompt || !optionsPrompt(o, exportHint(kind)) || o.outputFile.trimmed().isEmpty()) return false;
  // A bare name is suggested in the export folder, never where the program happens to run.
  if (QFileInfo(o.outputFile).isRelative()) {
    // Without an export folder the temporary folder is used, so "output.pdf" becomes an absolute
    // path there.
    const QString folder = exportFolder_.trimmed().isEmpty() ? QDir::tempPath() : exportFolder_;
    o.outputFile = QDir(folder).absoluteFilePath(o.outputFile.trimmed());
  }
  if (savePrompt) {
    o.outputFile = savePrompt(o.outputFile).trimmed();
    if (o.outputFile.isEmpty()) return false;
  }
  QString err;
  QStringList written;
  bool ok;
  const std::unique_ptr<db::Progress> work = longWork ? longWork(QStringLiteral("報表轉檔中,請稍後!")) : nullptr;
  if (kind == ExportKind::Jpg) {
    // One picture a page of the whole report; a range in the dialog is not used.
    if (work) work->stage(work->text(), doc_.pageCount(), QStringLiteral("頁"));
    ok = writeJpegPages(doc_, o.outputFile, &written, &err, 150, work.get());
    // Ends the progress before the message box appears; the common call further down then runs a
    // second time for this kind.
    if (work) work->finish();
    if (ok && message) {
      // The pictures are announced by their common stem: "output.JPG" loses its last four
      // characters and is shown as "output1.JPG....".
      QString main = o.outputFile;
      if (main.endsWith(QLatin1String(".JPG"))) main.chop(4);
      message(QStringLiteral("轉檔完成,共轉") + QString::number(written.size()).rightJustified(5) +
              QStringLiteral("張,主檔名為:") + main + QStringLiteral("1.JPG...."));
    }
  } else {
    QList<int> pages;
    if (!o.pageScope.trimmed().isEmpty()) {
      if (kind != ExportKind::Html && waitMessage) waitMessage(o.pageScope);
      pages = pagesOf(parsePageScope(o.pageScope), doc_.pageCount());
      // An empty list is also what is passed on when no range was given, so a range that matches
      // no page has to stop here.
      if (pages.isEmpty()) {
        if (message) message(QStringLiteral("指定的頁數範圍內沒有可輸出的頁"));
        return false;
      }
    }
    ok = exportDocument(doc_, kind, o.outputFile, pages, &written, &err, work.get());
  }
  if (work) work->finish();
  if (!ok) {
    if (message && !(work && work->stopped())) message(err);
    return false;
  }
  lastFiles_ = written;
  // The pictures and the previewer's own file stay where they went; a document is opened.
  if (kind != ExportKind::Jpg && kind != ExportKind::SavedReport && fileOpener && !fileOpener(o.outputFile) && message)
    message(QStringLiteral("本機沒有可開啟此檔的程式,檔案已存於:") + QDir::toNativeSeparators(o.outputFile));
  // The export counts as done even if no program could open the file.
  return true;
}

// Loads a saved report from `path`, or asks for one if the path is empty. The current document is
// replaced only after the new one has loaded, so a failure leaves the preview as it was.
bool ZqPreview::openReport(const QString& path) {
  QString file = path.isEmpty() && openFilePrompt ? openFilePrompt() : path;
  if (file.isEmpty()) return false;
  QString err;
  auto doc = openReportFile(file, &err);
  if (!doc) {
    if (message) message(err);
    return false;
  }
  doc_ = std::move(*doc);
  // The old page number may lie beyond the end of the new document, and the old search text would
  // mark items in it, so both are reset before drawing.
  page_ = 0;
  lastFind_.clear();
  refresh();
  return true;
}

bool ZqPreview::sendMail() {
  MailResult r = mailer ? mailer() : MailResult{};
  if (!r.ok) {
    // A failure without a text of its own gets the general message that mail is unavailable.
    if (message) message(r.message.isEmpty() ? mailUnavailableMessage() : r.message);
    return false;
  }
  return true;
}

}  // namespace sp::report
