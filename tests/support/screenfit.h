#pragma once
// The check that a window fits the 1024 x 768 screen of a shop's counter: the window asks no more
// than that, and every visible control lies whole inside it and inside its own parent (nothing cut
// off at an edge). What a scroll area scrolls is left out: it may lie beyond the viewport.
// With STOREPOS_SHOTS set, a picture of the window goes to that folder for a look at it.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QWidget>

namespace sp::test {

inline constexpr QSize kSmallScreen{1024, 768};

namespace detail {

inline bool scrolled(const QWidget* w, const QWidget* window) {
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
    if (auto* a = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()); a && a->viewport() == p) return true;
  return false;
}

inline QString describe(const QWidget* w) {
  const QString name = w->objectName().isEmpty() ? w->accessibleName() : w->objectName();
  return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + name;
}

}  // namespace detail

// Shows the window when it is not yet shown; `shot` names the picture.
inline void expectFitsSmallScreen(QWidget* window, const QString& shot = {}) {
  ASSERT_TRUE(window);
  if (!window->isVisible()) window->show();
  QApplication::processEvents();
  const QString title = window->windowTitle();
  EXPECT_LE(window->minimumSize().width(), kSmallScreen.width()) << title.toStdString();
  EXPECT_LE(window->minimumSize().height(), kSmallScreen.height()) << title.toStdString();
  const QSize hint = window->minimumSizeHint();
  EXPECT_LE(hint.width(), kSmallScreen.width()) << title.toStdString() << " needs " << hint.width();
  EXPECT_LE(hint.height(), kSmallScreen.height()) << title.toStdString() << " needs " << hint.height();
  EXPECT_LE(window->width(), kSmallScreen.width()) << title.toStdString();
  EXPECT_LE(window->height(), kSmallScreen.height()) << title.toStdString();
  const QRect inside = window->rect();
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->isWindow() || !w->isVisible() || w->size().isEmpty() || detail::scrolled(w, window)) continue;
    const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    EXPECT_TRUE(inside.contains(r)) << title.toStdString() << ": " << detail::describe(w).toStdString() << " at "
                                    << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    if (QWidget* p = w->parentWidget(); p && p != window) {
      EXPECT_TRUE(p->rect().contains(w->geometry()))
          << title.toStdString() << ": " << detail::describe(w).toStdString() << " cut by "
          << detail::describe(p).toStdString();
    }
  }
  const QByteArray dir = qgetenv("STOREPOS_SHOTS");
  if (!dir.isEmpty()) {
    const QString name = shot.isEmpty() ? window->objectName() : shot;
    window->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name + QStringLiteral(".png")));
  }
}

}  // namespace sp::test
