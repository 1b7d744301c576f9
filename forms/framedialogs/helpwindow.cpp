#include "forms/framedialogs/helpwindow.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "forms/framework/screens/formlayout.h"

namespace sp::forms {

HelpWindow::HelpWindow(const frame::HelpTopic& topic, QWidget* parent) : QDialog(parent) {
  setObjectName(QLatin1String(kName));
  setWindowTitle(QStringLiteral("操作說明"));
  setAccessibleName(windowTitle());
  auto* text = new QPlainTextEdit(this);
  text->setObjectName(QStringLiteral("details"));
  text->setAccessibleName(QStringLiteral("說明內容"));
  text->setReadOnly(true);
  text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text->setPlainText(topic.details);
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(text, 1);
  lay->addWidget(FormBuilder(static_cast<QWidget*>(this))
                     .buildCommands({SideButton(QStringLiteral("closebtn"), QStringLiteral("離開(&C)"), {},
                                                QStringLiteral("離開"), [this] { accept(); })}));
  resize(640, 480);
}

}  // namespace sp::forms
