/*
 * Shows a report one page at a time as a rendered image, and lets the user search, print, export,
 * open and mail from tool bars. Page, zoom and find change page_, zoom_ or lastFind_ and then call
 * refresh, which redraws the page and brings the page box and total into line. Printing and
 * exporting ask through replaceable std::function members, then hand doc_ to the output functions
 * with an optional progress object. Tool bars and page area must exist before the first refresh,
 * since it uses their widgets unchecked.
 */
#include "platform/report/zqpreview.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/report/getppage.h"
#include "platform/report/named.h"

namespace sp::report {

// Draws one page image on a grey ground with an 8 pixel margin and frames the found texts in
// orange. It knows nothing of the document; refresh gives it finished pixels.
class PageView : public QWidget {
 public:
  using QWidget::QWidget;
  // Hides QWidget::show, so a call with an image replaces the content and does not change
  // visibility. The fixed size is the image plus 8 pixels on each side, which is what the scroll
  // area measures: 800 x 1100 becomes 816 x 1116, and a null image leaves a 16 x 16 grey square.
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
    // The marks are in image pixels and move by the same 8 as the image.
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
  // Set before the caller gets the dialog back, so a replacement assigned after construction wins
  // over the default.
  installDefaultPrompts();
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  buildPageBar(v);
  if (kind_ == Kind::Previewer) buildExportBar(v);
  buildPageArea(v);
  // Has to come last: it writes to view_, pageBox_ and pageCount_, which the build steps above
  // create.
  refresh();
}

// The prompts and messages a caller has not replaced: the program's own dialogs.
void ZqPreview::installDefaultPrompts() {
  // Accepting with no file name counts as cancelled, the same as closing the dialog.
  optionsPrompt = [this](ExportOptions& o, const QString& hint) {
    ExportOptionsDialog d(o, hint, this);
    return d.exec() == QDialog::Accepted && !o.outputFile.isEmpty();
  };
  pageScopePrompt = [this] { return askPageScope(this, windowIcon()); };
  message = [this](const QString& text) { QMessageBox::information(this, QStringLiteral("訊息視窗"), text); };
  waitMessage = [this](const QString& text) { QMessageBox::information(this, QStringLiteral("訊息視窗"), text); };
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
  savePrompt = [this](const QString& suggested) {
    QFileDialog d(this, QStringLiteral("轉檔存放位置"), suggested);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.selectFile(suggested);
    const QString ext = QFileInfo(suggested).suffix();
    // With "output.xls" suggested, the filter is "*.xls" and a name typed without an extension
    // gets .xls. A suggestion without an extension leaves both unset.
    if (!ext.isEmpty()) {
      d.setDefaultSuffix(ext);
      d.setNameFilters({QStringLiteral("*.") + ext, QStringLiteral("*")});
    }
    d.setLabelText(QFileDialog::Accept, QStringLiteral("存檔"));
    d.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString();
  };
  fileOpener = [](const QString& file) {
    // Reports success although nothing is opened, so exportReport shows no message about a missing
    // program.
    if (desktopLaunchSuppressed()) return true;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
  };
}

// A tool button that carries its caption as its text, tip, accessible and object name.
QToolButton* ZqPreview::addButton(QToolBar* bar, const QString& caption, std::function<void()> slot) {
  auto* b = new QToolButton(bar);
  b->setText(caption);
  b->setToolTip(caption);
  b->setAccessibleName(caption);
  b->setObjectName(caption);
  // The dialog is the connection's context, so the slot, which captures it, is not called after
  // the dialog is destroyed.
  connect(b, &QToolButton::clicked, this, std::move(slot));
  bar->addWidget(b);
  return b;
}

// Find, print, close, the pages and the zoom.
void ZqPreview::buildPageBar(QVBoxLayout* v) {
  auto* bar = new QToolBar(this);
  bar->setAccessibleName(QStringLiteral("tbrpreviewer"));
  v->addWidget(bar);
  findEdit_ = named(new QLineEdit(bar), QStringLiteral("尋找文字資料"));
  findEdit_->setPlaceholderText(QStringLiteral("尋找文字資料"));
  findEdit_->setMaximumWidth(160);
  bar->addWidget(findEdit_);
  connect(findEdit_, &QLineEdit::returnPressed, this, [this] { find(findEdit_->text()); });
  addButton(bar, QStringLiteral("尋找文字資料"), [this] { find(findEdit_->text()); });
  addButton(bar, QStringLiteral("列印文件"), [this] { printReport(); });
  addButton(bar, QStringLiteral("結束"), [this] { accept(); });
  bar->addSeparator();
  addButton(bar, QStringLiteral("第一頁"), [this] { setPage(0); });
  addButton(bar, QStringLiteral("上一頁"), [this] { setPage(page_ - 1); });
  pageBox_ = named(new QSpinBox(bar), QStringLiteral("頁次"));
  // Set before valueChanged is connected: raising the box from 0 to 1 would otherwise call
  // setPage, and refresh would run while view_ is still null.
  pageBox_->setRange(1, std::max(1, doc_.pageCount()));
  bar->addWidget(pageBox_);
  connect(pageBox_, &QSpinBox::valueChanged, this, [this](int v) { setPage(v - 1); });
  pageCount_ = named(new QLabel(bar), QStringLiteral("總頁數"));
  bar->addWidget(pageCount_);
  addButton(bar, QStringLiteral("下一頁"), [this] { setPage(page_ + 1); });
  addButton(bar, QStringLiteral("最後一頁"), [this] { setPage(doc_.pageCount() - 1); });
  zoomBox_ = named(new QComboBox(bar), QStringLiteral("縮放"));
  // The factor is kept as item data (75% holds 0.75), and setZoom looks entries up by it.
  for (int z : {50, 75, 100, 125, 150, 200}) zoomBox_->addItem(QString::number(z) + QLatin1Char('%'), z / 100.0);
  // Selects 100%, matching the initial zoom_ of 1.0. Like the page range, it precedes the
  // connection so that no refresh runs before view_ exists.
  zoomBox_->setCurrentIndex(2);
  bar->addWidget(zoomBox_);
  connect(zoomBox_, &QComboBox::currentIndexChanged, this,
          [this](int i) { setZoom(zoomBox_->itemData(i).toDouble()); });
}

void ZqPreview::buildExportBar(QVBoxLayout* v) {
  // The exports get a row of their own, so that every one shows at 1024 x 768.
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("exportbar"));
  bar->setAccessibleName(QStringLiteral("轉檔"));
  v->addWidget(bar);
  addButton(bar, QStringLiteral("開啟報表檔"), [this] { openReport(); });
  addButton(bar, QStringLiteral("轉EXCEL"), [this] { exportReport(ExportKind::Xls); });
  addButton(bar, QStringLiteral("轉WORD"), [this] { exportReport(ExportKind::Doc); });
  addButton(bar, QStringLiteral("轉英文PDF"), [this] { exportReport(ExportKind::Pdf); });
  addButton(bar, QStringLiteral("轉HTML"), [this] { exportReport(ExportKind::Html); });
  addButton(bar, QStringLiteral("轉JPG"), [this] { exportReport(ExportKind::Jpg); });
  addButton(bar, QStringLiteral("轉文字檔TXT"), [this] { exportReport(ExportKind::Txt); });
  addButton(bar, savedReportCaption(), [this] { exportReport(ExportKind::SavedReport); });
  addButton(bar, QStringLiteral("轉TIF"), [this] { exportReport(ExportKind::Tif); });
  addButton(bar, QStringLiteral("轉XML"), [this] { exportReport(ExportKind::Xml); });
  bar->addSeparator();
  addButton(bar, QStringLiteral("E-mail電子郵件"), [this] { sendMail(); });
}

void ZqPreview::buildPageArea(QVBoxLayout* v) {
  scroll_ = new QScrollArea(this);
  scroll_->setAccessibleName(QStringLiteral("報表預覽"));
  scroll_->setAlignment(Qt::AlignHCenter);
  view_ = new PageView;
  scroll_->setWidget(view_);
  v->addWidget(scroll_, 1);
}

ZqPreview::~ZqPreview() = default;

void ZqPreview::setPage(int index) {
  // Out-of-range requests land on the nearest page, so the previous and next buttons need no
  // checks: -1 becomes 0, and 5 in a five-page report becomes 4. An empty report gives 0.
  index = std::clamp(index, 0, std::max(0, doc_.pageCount() - 1));
  // Skips rendering the same page again. A caller that has replaced doc_ must therefore call
  // refresh itself.
  if (index == page_ && view_ && !view_->size().isEmpty()) return;
  page_ = index;
  refresh();
}

void ZqPreview::setZoom(double zoom) {
  // Limits the zoom to 25% to 400%, which also bounds the size of the rendered image.
  zoom_ = std::clamp(zoom, 0.25, 4.0);
  if (zoomBox_) {
    // Adding or selecting an entry would otherwise signal back into setZoom.
    QSignalBlocker block(zoomBox_);
    int i = zoomBox_->findData(zoom_);
    // A zoom outside the list gets its own entry, so 1.1 adds "110%" at the end and a later 1.1
    // finds it again.
    if (i < 0) {
      zoomBox_->addItem(QString::number(qRound(zoom_ * 100)) + QLatin1Char('%'), zoom_);
      i = zoomBox_->count() - 1;
    }
    zoomBox_->setCurrentIndex(i);
  }
  refresh();
}

void ZqPreview::refresh() {
  // Item rectangles are in millimetres, so pixels are mm * dpi / 25.4. On a 96 dpi screen at 150%
  // the dpi is 144, and an item 50.8 mm from the left is marked at 288.
  const double dpi = std::max(48, logicalDpiX()) * zoom_;
  QList<QRectF> marks;
  // An empty report still has page_ 0, so the index is checked before the page is read.
  if (!lastFind_.isEmpty() && page_ < doc_.pageCount()) {
    for (const DocItem& it : doc_.page(page_).items)
      if (it.kind == DocItem::Kind::Text && it.text.contains(lastFind_, Qt::CaseInsensitive))
        marks << QRectF(it.rect.x() * dpi / 25.4, it.rect.y() * dpi / 25.4, it.rect.width() * dpi / 25.4,
                        it.rect.height() * dpi / 25.4);
  }
  view_->show(doc_.pageCount() ? renderPageImage(doc_, page_, dpi) : QImage(), marks);
  {
    // Without the block, shrinking the range could change the page. Opening a two-page report
    // while the box shows 5 would clamp it to 2, and the signal would move page_ to 1 before
    // setValue puts it right.
    QSignalBlocker block(pageBox_);
    pageBox_->setRange(1, std::max(1, doc_.pageCount()));
    pageBox_->setValue(page_ + 1);
  }
  pageCount_->setText(QStringLiteral(" / %1 ").arg(doc_.pageCount()));
}

// Searches from the current page and wraps round. Repeating the same text starts one page further
// on, so pressing Enter again steps through the matching pages.
int ZqPreview::find(const QString& text) {
  if (text.isEmpty() || doc_.pageCount() == 0) return -1;
  const bool again = text == lastFind_;
  lastFind_ = text;
  const int n = doc_.pageCount();
  // On page 1 of 3 (0-based), a new text tries 1, 2, 0, and a repeated one 2, 0, 1. Running k up
  // to n lets a repeat come back to the current page when it holds the only match.
  for (int k = again ? 1 : 0; k <= n; ++k) {
    int p = (page_ + k) % n;
    if (doc_.pageText(p).contains(text, Qt::CaseInsensitive)) {
      page_ = p;
      refresh();
      return p;
    }
  }
  // Nothing was found, but lastFind_ has changed, so the marks of the previous text must go.
  refresh();
  return -1;
}

bool ZqPreview::printReport() {
  const QString scope = pageScopePrompt ? pageScopePrompt() : QStringLiteral("ALL");
  PageScope s = parsePageScope(scope);
  if (s.cancelled) return false;
  PrintOptions o;
  o.printerName = printer_;
  o.pages = pagesOf(s, doc_.pageCount());
  // Stays null when no longWork is set. The options below borrow the raw pointer, so this owner
  // has to outlive printDocument.
  const std::unique_ptr<db::Progress> work = longWork ? longWork(QStringLiteral("報表列印中,請稍後!")) : nullptr;
  // An empty page list stands for the whole report here, hence the full page count as the total.
  if (work) work->stage(work->text(), o.pages.isEmpty() ? doc_.pageCount() : o.pages.size(), QStringLiteral("頁"));
  o.progress = work.get();
  QString err;
  if (!printDocument(doc_, o, &err)) {
    // A job the user stopped ends without an error message, though it still returns false.
    if (message && !(work && work->stopped())) message(err);
    return false;
  }
  return true;
}

bool ZqPreview::exportReport(ExportKind kind) {
  // Cleared first, so a cancelled or failed export leaves lastFiles_ empty instead of naming the
  // files of an earlier one.
  lastFiles_.clear();
  ExportOptions o{QString(), exportCode(kind), QStringLiteral("output")};
  // The prompt edits o in place, starting from the kind's code and the name "output". Without a
  // prompt there is no export.
  if (!optionsPrompt || !optionsPrompt(o, exportHint(kind)) || o.outputFile.trimmed().isEmpty()) return false;
  // A bare name is suggested in the export folder, never where the program happens to run.
  if (QFileInfo(o.outputFile).isRelative()) {
    const QString folder = exportFolder_.trimmed().isEmpty() ? QDir::tempPath() : exportFolder_;
    o.outputFile = QDir(folder).absoluteFilePath(o.outputFile.trimmed());
  }
  // The dialog's answer replaces the suggested path entirely; with no savePrompt set, the
  // suggested path is used as it is.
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
    if (work) work->finish();
    if (ok && message) {
      QString main = o.outputFile;
      // The message adds the first picture's number to the base name, so "output.JPG" is shown as
      // "output1.JPG....".
      if (main.endsWith(QLatin1String(".JPG"))) main.chop(4);
      message(QStringLiteral("轉檔完成,共轉") + QString::number(written.size()).rightJustified(5) +
              QStringLiteral("張,主檔名為:") + main + QStringLiteral("1.JPG...."));
    }
  } else {
    QList<int> pages;
    if (!o.pageScope.trimmed().isEmpty()) {
      if (kind != ExportKind::Html && waitMessage) waitMessage(o.pageScope);
      pages = pagesOf(parsePageScope(o.pageScope), doc_.pageCount());
      // An empty list is also what a blank scope passes on, so a scope that matches no page has to
      // stop here and not go on as if none had been given.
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
  // The export counts as done even when no program could open the file.
  return true;
}

bool ZqPreview::openReport(const QString& path) {
  QString file = path.isEmpty() && openFilePrompt ? openFilePrompt() : path;
  if (file.isEmpty()) return false;
  QString err;
  // The new report is read completely before doc_ is touched, so a failure leaves the present one
  // on screen.
  auto doc = openReportFile(file, &err);
  if (!doc) {
    if (message) message(err);
    return false;
  }
  doc_ = std::move(*doc);
  // Set directly, since setPage(0) would return without redrawing when page 0 is already shown.
  // Clearing the search text keeps old marks off the new report.
  page_ = 0;
  lastFind_.clear();
  refresh();
  return true;
}

bool ZqPreview::sendMail() {
  MailResult r = mailer ? mailer() : MailResult{};
  if (!r.ok) {
    if (message) message(r.message.isEmpty() ? mailUnavailableMessage() : r.message);
    return false;
  }
  return true;
}

}  // namespace sp::report
