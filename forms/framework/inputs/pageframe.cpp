/*
 * Builds a tab widget of blank pages in the form's back colour and refreshes the enclosing form
 * set when the current page changes.
 */
#include "forms/framework/inputs/pageframe.h"

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formset.h"
#include "frame/messages/msgbox.h"

namespace sp::forms {

PageFrame::PageFrame(QWidget* parent, int pages) : QTabWidget(parent) {
  for (int i = 1; i <= pages; ++i) {
    auto* p = new QWidget(this);
    p->setObjectName(QStringLiteral("Page%1").arg(i));
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, formBackColor());
    p->setPalette(pal);
    p->setAutoFillBackground(true);
    addTab(p, QStringLiteral("Page%1").arg(i));
  }
  // Connected after the pages are added, because adding the first tab already changes the current
  // page.
  connect(this, &QTabWidget::currentChanged, this, [this] {
    if (FormSet* f = FormSet::of(this)) f->refresh();
  });
}

}  // namespace sp::forms
