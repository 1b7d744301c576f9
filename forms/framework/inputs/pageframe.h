#pragma once
#include <QTabWidget>
#include <QWidget>

namespace sp::forms {

// stdpage: a page frame whose pages take the shared back colour and redisplay their
// contents when activated.
class PageFrame : public QTabWidget {
  Q_OBJECT
 public:
  explicit PageFrame(QWidget* parent = nullptr, int pages = 2);
  QWidget* page(int n) const { return widget(n - 1); }  // 1-based
};

}  // namespace sp::forms
