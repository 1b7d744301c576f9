/*
 * Pairs a bound file name with a preview of that picture. The name box holds the value; the
 * preview is loaded from its text after typing, choosing a file or a redisplay.
 */
#include "forms/framework/inputs/imagefield.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include "forms/framework/screens/formset.h"

namespace sp::forms {

ImageField::ImageField(const QString& source, QWidget* parent) : QWidget(parent) {
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  auto* top = new QHBoxLayout;
  name_ = new LabeledText(QStringLiteral("照片檔名"), source, this);
  name_->setObjectName(QStringLiteral("Getkey1"));
  button_ = new CommandButton(QStringLiteral("選擇"), this);
  button_->setObjectName(QStringLiteral("Scmdbtn1"));
  button_->setActsIn(ActsIn::Input);
  top->addWidget(name_, 1);
  top->addWidget(button_);
  picture_ = new Picture(this);
  picture_->setObjectName(QStringLiteral("Image1"));
  picture_->setScaledContents(true);  // stretched to fit
  picture_->setMinimumSize(120, 90);
  picture_->setAccessibleName(QStringLiteral("照片"));
  lay->addLayout(top);
  lay->addWidget(picture_, 1);
  connect(button_, &QPushButton::clicked, this, [this] { chooseFile(); });
  connect(name_->box(), &QLineEdit::editingFinished, this, [this] { showPicture(); });
}

void ImageField::showPicture() {
  const QString path = name_->box()->text().trimmed();
  QPixmap p;
  if (!path.isEmpty()) p.load(path);
  // An empty path and a file that cannot be loaded both leave a null pixmap, so either one clears
  // the old preview.
  if (p.isNull()) picture_->clear();
  else picture_->setPixmap(p);
}

void ImageField::applyState(EditState s) { button_->followState(s); }

void ImageField::refreshFromData() {
  // The box must read its field first, because showPicture takes the path from the box.
  name_->box()->refreshFromData();
  showPicture();
}

void ImageField::chooseFile() {
  FormSet* f = FormSet::of(this);
  // Without a form set there is no edit state to check, and the dialog opens.
  if (f && !inputOpen(f->condFlag())) return;
  QFileDialog dlg(this, QStringLiteral("請選一張圖形檔:"));
  dlg.setNameFilter(QStringLiteral("JPG (*.jpg *.jpeg)"));
  dlg.setLabelText(QFileDialog::Accept, QStringLiteral("選擇"));
  dlg.setFileMode(QFileDialog::ExistingFile);
  if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) {
    name_->box()->setValue(dlg.selectedFiles().first());
    // QLineEdit sends editingFinished on Enter or lost focus, not for text set by code, so the
    // preview is updated here.
    showPicture();
  }
  // Runs after a cancelled dialog too.
  if (f) f->refresh();
}

}  // namespace sp::forms
