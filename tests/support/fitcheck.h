#pragma once
// Whether a window fits the 1024x768 screen of a shop's counter: the window and its minimum
// size within the screen, every visible control inside the window, every caption within its
// control, no body scrolled as the last resort and no field area scrolling sideways. Show the
// window offscreen at 1024x768 first (showAt1024 does), or let expectFitsSmallScreen show and
// check it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWidget>

namespace sp::test {

inline QString describe(const QWidget* w) {
  QString name = w->objectName();
  for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
    if (!p->objectName().isEmpty()) name = p->objectName() + QLatin1Char('/') + name;
  return name + QLatin1Char('(') + QLatin1String(w->metaObject()->className()) + QLatin1Char(')');
}

// The window shown at its own size, its layout settled.
inline void showAt1024(QWidget* window) {
  window->show();
  if (window->layout()) window->layout()->activate();
  QApplication::processEvents();
}

// The problems found, one line each; empty when the window fits.
inline QStringList fitProblems(QWidget* window, QSize screen = QSize(1024, 768)) {
  QStringList out;
  const QSize frame = window->frameGeometry().size();
  if (frame.width() > screen.width() || frame.height() > screen.height())
    out << QStringLiteral("window %1x%2 larger than the screen").arg(frame.width()).arg(frame.height());
  const QSize min = window->minimumSize().expandedTo(window->minimumSizeHint());
  if (window->layout() && (min.width() > screen.width() || min.height() > screen.height()))
    out << QStringLiteral("minimum size %1x%2 larger than the screen").arg(min.width()).arg(min.height());
  const QRect inside = window->rect();
  QSet<const QWidget*> outside;  // a control outside is named once, not with each of its children
  auto insideOutside = [&](const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
      if (outside.contains(p)) return true;
    return false;
  };
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisible() || w->window() != window) continue;
    // Controls inside a scrolling area are reached by scrolling: check them against its viewport.
    bool scrolled = false;
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
      if (p->objectName() == QLatin1String("qt_scrollarea_viewport")) scrolled = true;
    const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    if (!scrolled && !inside.contains(r)) outside.insert(w);
    if (!scrolled && !inside.contains(r) && !insideOutside(w))
      out << QStringLiteral("%1 at %2,%3 %4x%5 outside the window")
                 .arg(describe(w))
                 .arg(r.x())
                 .arg(r.y())
                 .arg(r.width())
                 .arg(r.height());
    if (QWidget* p = w->parentWidget();
        !scrolled && p && p != window && !p->rect().contains(w->geometry()) && !insideOutside(w))
      out << QStringLiteral("%1 cut by %2").arg(describe(w), describe(p));
    // A form's fields may scroll down, never sideways: what lies to the right is off screen for
    // a user who does not know to scroll. A grid's columns (an item view) may.
    const auto* area = qobject_cast<QScrollArea*>(w);
    if (auto* sa = qobject_cast<QAbstractScrollArea*>(w);
        sa &&
        (area || w->objectName() == QLatin1String("fieldscroll") || w->objectName() == QLatin1String("bodyscroll")) &&
        !qobject_cast<QAbstractItemView*>(w)) {
      if (w->objectName() == QLatin1String("bodyscroll"))
        out << QStringLiteral("%1: the body does not fit and scrolls").arg(describe(w));
      const int view = sa->viewport()->width();
      int content = view + sa->horizontalScrollBar()->maximum();
      if (area && area->widget()) content = std::max(content, area->widget()->width());
      if (content > view)
        out << QStringLiteral("%1 scrolls sideways: %2 px wide in %3 px").arg(describe(w)).arg(content).arg(view);
    }
    const QFontMetrics fm = w->fontMetrics();
    int need = 0, have = 0;
    if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty() && !l->wordWrap() &&
                                            l->textFormat() != Qt::RichText && !Qt::mightBeRichText(l->text())) {
      for (const QString& line : l->text().split(QLatin1Char('\n')))
        need = std::max(need, fm.horizontalAdvance(QString(line).remove(QLatin1Char('&'))));
      have = l->contentsRect().width() - 2 * l->margin() - l->indent() * (l->indent() > 0);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) {
      need = fm.horizontalAdvance(QString(b->text()).remove(QLatin1Char('&')));
      if (!b->icon().isNull()) need += b->iconSize().width() + 4;
      if (qobject_cast<QPushButton*>(b)) {
        have = b->contentsRect().width() - 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) / 2;
      } else if (auto* tb = qobject_cast<QToolButton*>(b)) {
        // A tool button (the calendar's month and year) draws its text across its face.
        have = tb->contentsRect().width();
      } else {
        // A check or radio button: its text after the indicator.
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const QStyle::SubElement e =
            qobject_cast<const QRadioButton*>(b) ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents;
        have = b->style()->subElementRect(e, &opt, b).width();
      }
    } else if (auto* g = qobject_cast<QGroupBox*>(w); g && !g->title().isEmpty()) {
      need = fm.horizontalAdvance(g->title()) + 8;
      have = g->width();
    } else if (auto* v = qobject_cast<QTableView*>(w); v && v->model() && v->horizontalHeader()->isVisible()) {
      // A grid's column captions within their columns.
      const QHeaderView* h = v->horizontalHeader();
      const QFontMetrics hm = h->fontMetrics();
      for (int c = 0; c < v->model()->columnCount(); ++c) {
        const QString caption = v->model()->headerData(c, Qt::Horizontal).toString();
        if (h->isSectionHidden(c) || caption.isEmpty()) continue;
        if (hm.horizontalAdvance(caption) + 8 > h->sectionSize(c))
          out << QStringLiteral("%1 column %2 clipped").arg(describe(w), caption);
      }
    } else if (auto* t = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < t->count(); ++i)
        if (fm.horizontalAdvance(t->tabText(i)) > t->tabRect(i).width())
          out << QStringLiteral("%1 tab %2 clipped").arg(describe(w), t->tabText(i));
    }
    if (need > have) out << QStringLiteral("%1 caption needs %2 px, has %3").arg(describe(w)).arg(need).arg(have);
  }
  return out;
}

// The window fits (shown first when it is not yet); with STOREPOS_SHOTS set, a picture of it goes
// to that folder under `shot` (else its object name) for a look at it.
inline void expectFitsSmallScreen(QWidget* window, const QString& shot = {}) {
  ASSERT_TRUE(window);
  if (!window->isVisible()) showAt1024(window);
  // The layout requests the first show posts are settled before the check and the picture.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  const QStringList problems = fitProblems(window);
  EXPECT_TRUE(problems.isEmpty()) << window->windowTitle().toStdString() << ":\n"
                                  << problems.join(QLatin1Char('\n')).toStdString();
  const QByteArray dir = qgetenv("STOREPOS_SHOTS");
  if (!dir.isEmpty())
    window->grab().save(QDir(QString::fromLocal8Bit(dir))
                            .filePath((shot.isEmpty() ? window->objectName() : shot) + QStringLiteral(".png")));
}

}  // namespace sp::test
