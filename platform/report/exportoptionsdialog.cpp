/*
 * Supplies the texts of the report export and the modal window that asks for a file name and a
 * page range. The constructor fills its fields from the caller's ExportOptions, which is kept by
 * reference, so that object must outlive the dialog. confirm() and cancel() write the answer back
 * into it: cancel() leaves outputFile empty, and an empty pageScope stands for the whole report.
 */
#include "platform/report/exportoptionsdialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/report/named.h"

namespace sp::report {

namespace {

// Shared tail of the Excel, WORD and HTML hints. exportHint puts the bare format name directly in
// front, so the sentence has to read on from a name.
const QString kSameAsData = QStringLiteral(
    "轉檔會因資料或系統電腦環境不同如記憶體大小或報表排版方式,產生一些不正確性,可以減少頁數或資料量減少發生,"
    "或以資料匯出方式進行");

}  // namespace

QString savedReportCaption() {
  return QStringLiteral("轉") + QLatin1String(kSavedReportFormat) + QStringLiteral("行動報表檔");
}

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
    // Xml and Tif stand in the dialog's format list but have no case here, so their hint is empty.
    default: return QString();
  }
}

// ---------------------------------------------------------------- options dialog

ExportOptionsDialog::ExportOptionsDialog(ExportOptions& options, const QString& hint, QWidget* parent)
    : QDialog(parent), options_(options) {
  setWindowTitle(QStringLiteral("轉檔處理視窗"));
  setAccessibleName(windowTitle());
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  auto* grid = new QGridLayout(this);
  grid->addWidget(named(new QLabel(QStringLiteral("檔案格式:")), QStringLiteral("檔案格式:")), 0, 0);
  format_ = named(new QComboBox, QStringLiteral("檔案格式:"));
  const ExportKind kinds[] = {ExportKind::Xls, ExportKind::Html,        ExportKind::Pdf,
                              ExportKind::Doc, ExportKind::SavedReport, ExportKind::Xml,
                              ExportKind::Txt, ExportKind::Tif,         ExportKind::Jpg};
  // A target code that names no kind falls back to PDF. The constructor ends by storing the code
  // of the kind settled here, so the caller sees the fallback even after a cancel.
  auto current = exportKindFromCode(options.target).value_or(ExportKind::Pdf);
  for (ExportKind k : kinds) format_->addItem(exportListEntry(k), exportCode(k));
  format_->setCurrentIndex(format_->findData(exportCode(current)));
  format_->setEnabled(false);  // the button that opened the dialog fixes the kind
  grid->addWidget(format_, 0, 1, 1, 2);
  grid->addWidget(named(new QLabel(QStringLiteral("檔案名稱:")), QStringLiteral("檔案名稱:")), 1, 0);
  // completeBaseName drops just the last suffix: "out/sales.north.xls" gives "sales.north", and
  // the field then shows "out/sales.north." followed by the extension of the current kind.
  QString stem =
      QFileInfo(options.outputFile.isEmpty() ? QStringLiteral("output") : options.outputFile).completeBaseName();
  QString folder = QFileInfo(options.outputFile).path();
  QString name = stem + QLatin1Char('.') + exportExtension(current);
  // For a bare file name path() is ".", which is left out so that the field does not begin with
  // "./".
  if (!folder.isEmpty() && folder != QLatin1String(".")) name = folder + QLatin1Char('/') + name;
  file_ = named(new QLineEdit(name), QStringLiteral("檔案名稱:"));
  grid->addWidget(file_, 1, 1, 1, 2);
  all_ = named(new QRadioButton(QStringLiteral("全部")), QStringLiteral("全部"));
  pages_ = named(new QRadioButton(QStringLiteral("頁次:")), QStringLiteral("頁次:"));
  range_ = named(new QLineEdit, QStringLiteral("頁次:"));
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
  // Connected before the choice is set, so that checking pages_ also enables the range. In the
  // other branch pages_ was never checked and toggled does not fire, which is why the range is
  // disabled there by hand.
  connect(pages_, &QRadioButton::toggled, range_, &QLineEdit::setEnabled);
  if (!options.pageScope.trimmed().isEmpty()) {
    pages_->setChecked(true);
    range_->setText(options.pageScope);
  } else {
    all_->setChecked(true);
    range_->setEnabled(false);
  }
  connect(ok, &QPushButton::clicked, this, &ExportOptionsDialog::confirm);
  connect(no, &QPushButton::clicked, this, &ExportOptionsDialog::cancel);
  options_.target = exportCode(current);
}

void ExportOptionsDialog::confirm() {
  options_.pageScope = pages_->isChecked() ? range_->text().remove(QLatin1Char(' ')) : QString();
  // With no digits typed the input mask still yields its fixed "-". That counts as no range, so
  // the whole report is exported.
  if (options_.pageScope == QLatin1String("-")) options_.pageScope.clear();
  options_.outputFile = file_->text().trimmed();
  accept();
}

void ExportOptionsDialog::cancel() {
  options_.outputFile.clear();
  QDialog::reject();
}

}  // namespace sp::report
