// Every screen of the program on a store's 1024x768 screen: each registered screen opens over the
// sample store, and its window, its minimum size and every visible control lie inside 1024x768,
// with every caption fitting its control.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QTimer>

#include "admin/admin.h"
#include "admin/carryoversample.h"
#include "admin/structureupdate.h"
#include "forms/framework/formset.h"
#include "frame/screens.h"
#include "invoice/invoice.h"
#include "masters/gppricescreen.h"
#include "masters/masters.h"
#include "pos/pos.h"
#include "receivables/receivables.h"
#include "reports/reports.h"
#include "sales/sales.h"
#include "schema/builder.h"
#include "support/programfixture.h"

using namespace sp;

namespace {

const QSize kScreen(1024, 768);

QString plainText(QString t) {
  t.remove(QLatin1Char('&'));
  return t.split(QLatin1Char('\n')).value(0);
}

bool insideScrolledPart(const QWidget* w, const QWidget* top) {
  for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
    if (qobject_cast<const QAbstractScrollArea*>(p)) return true;
  return false;
}

// What does not fit on the screen, one line each.
QStringList fitProblems(QWidget* top) {
  QStringList out;
  auto sizeText = [](const QSize& s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); };
  if (top->width() > kScreen.width() || top->height() > kScreen.height())
    out << QStringLiteral("window %1").arg(sizeText(top->size()));
  const QSize minimum = top->minimumSize().expandedTo(top->layout() ? top->minimumSizeHint() : QSize());
  if (minimum.width() > kScreen.width() || minimum.height() > kScreen.height())
    out << QStringLiteral("minimum size %1").arg(sizeText(minimum));
  const QRect window(QPoint(0, 0), top->size().boundedTo(kScreen));
  const auto children = top->findChildren<QWidget*>();
  QSet<const QWidget*> outside;  // a control outside is named once, not with every child
  auto ancestorOutside = [&](const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
      if (outside.contains(p)) return true;
    return false;
  };
  for (QWidget* w : children) {
    if (!w->isVisibleTo(top) || w->isWindow()) continue;
    if (w->width() <= 0 || w->height() <= 0) continue;
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (!insideScrolledPart(w, top)) {
      const QRect r(w->mapTo(top, QPoint(0, 0)), w->size());
      if (!window.contains(r)) outside.insert(w);
      if (!window.contains(r) && !ancestorOutside(w)) out << QStringLiteral("%1 at %2,%3 %4 outside").arg(name).arg(r.x()).arg(r.y()).arg(sizeText(r.size()));
    }
    const QFontMetrics fm(w->font());
    if (auto* l = qobject_cast<QLabel*>(w)) {
      if (l->text().isEmpty() || l->wordWrap() || Qt::mightBeRichText(l->text())) continue;
      const int need = fm.horizontalAdvance(plainText(l->text()));
      if (need > l->contentsRect().width()) out << QStringLiteral("%1 \"%2\" clipped (%3 > %4)").arg(name, l->text()).arg(need).arg(l->contentsRect().width());
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      if (b->text().isEmpty()) continue;
      int extra = 4;
      if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) extra = 20;
      if (!b->icon().isNull()) extra += b->iconSize().width();
      const int need = fm.horizontalAdvance(plainText(b->text())) + extra;
      if (need > b->width()) out << QStringLiteral("%1 \"%2\" clipped (%3 > %4)").arg(name, b->text()).arg(need).arg(b->width());
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      const int need = fm.horizontalAdvance(g->title()) + 16;
      if (!g->title().isEmpty() && need > g->width()) out << QStringLiteral("%1 title \"%2\" clipped").arg(name, g->title());
    } else if (auto* t = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < t->count(); ++i)
        if (fm.horizontalAdvance(plainText(t->tabText(i))) > t->tabRect(i).width())
          out << QStringLiteral("%1 tab \"%2\" clipped").arg(name, t->tabText(i));
    } else if (auto* v = qobject_cast<QTableView*>(w)) {
      QHeaderView* h = v->horizontalHeader();
      if (!h->isVisible() || !v->model()) continue;
      const QFontMetrics hm(h->font());
      for (int c = 0; c < v->model()->columnCount(); ++c) {
        if (h->isSectionHidden(c)) continue;
        const QString caption = v->model()->headerData(c, Qt::Horizontal).toString();
        if (!caption.isEmpty() && hm.horizontalAdvance(caption) + 8 > h->sectionSize(c))
          out << QStringLiteral("%1 column \"%2\" clipped").arg(name, caption);
      }
    }
  }
  return out;
}

class ScreensFit : public test::ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(QDate(2024, 3, 1));
    if (HasFatalFailure()) return;
    schema::registerAll();
    for (const schema::DatabaseBuild& b : schema::databaseBuilds()) {
      QString err;
      ASSERT_TRUE(b.build(*db_, {}, &err)) << b.database.toStdString() << ": " << err.toStdString();
    }
    QString err;
    ASSERT_TRUE(admin::makeSample(QStringLiteral(STOREPOS_SOURCE_DIR "/admin/smp/sample.json"),
                                  file(QStringLiteral("SMP")), &err))
        << err.toStdString();
    admin::StructureUpdate su(*db_, folder());
    QString msg;
    ASSERT_TRUE(su.run(QStringLiteral("SMP\\"), &msg)) << msg.toStdString();
    masters::registerMastersScreens();
    invoice::registerInvoiceScreens();
    pos::registerPosScreens();
    reports::registerReportsScreens();
    sales::registerSalesScreens();
    receivables::registerReceivablesScreens();
    admin::registerAdminScreens();
  }
  void TearDown() override { stopProgram(); }
};

// Screens that still do not fit: each is moved to the declared layout and taken off this list.
const QStringList kNotYetFitting = {
    QStringLiteral("badrecp"), QStringLiteral("bom"),     QStringLiteral("cashin"),  QStringLiteral("company"),
    QStringLiteral("ctm"),     QStringLiteral("ctmgood"), QStringLiteral("goods"),   QStringLiteral("output"),
    QStringLiteral("output3"), QStringLiteral("posgset"), QStringLiteral("preout"),  QStringLiteral("recpseq"),
    QStringLiteral("setmark"), QStringLiteral("usermark"),
};

TEST_P(ScreensFit, EveryRegisteredScreenFitsTheStoreScreen) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->size(), kScreen);
  QStringList names = frame::ScreenRegistry::instance().names();
  names.sort();
  QStringList report, notOpened, stillFailing, sizes;
  for (const QString& name : names) {
    QStringList problems;
    bool measured = false;
    // A modal screen is measured from inside its own loop, then closed.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* m = QApplication::activeModalWidget();
      if (!m) return;
      if (!measured) {
        problems = fitProblems(m);
        sizes << QStringLiteral("%1 %2 %3x%4").arg(name, m->windowTitle()).arg(m->width()).arg(m->height());
        measured = true;
      }
      if (auto* f = qobject_cast<forms::FormSet*>(m)) f->release();
      else m->close();
    });
    poll.start();
    answers.clear();
    if (name == QLatin1String("gpprice")) masters::setPackagePricesGoods(QStringLiteral("A001"));
    QWidget* w = frame::ScreenRegistry::instance().open(name, frame::MenuPair{1, 1});
    if (w && !measured) {
      QApplication::processEvents();
      problems = fitProblems(w->window());
      sizes << QStringLiteral("%1 %2 %3x%4").arg(name, w->window()->windowTitle()).arg(w->window()->width()).arg(w->window()->height());
      measured = true;
    }
    poll.stop();
    if (w) {
      if (auto* f = qobject_cast<forms::FormSet*>(w)) f->release();
      else w->close();
    }
    // Whatever else it opened goes too.
    for (QWidget* t : QApplication::topLevelWidgets()) {
      if (!t->isVisible()) continue;
      if (auto* f = qobject_cast<forms::FormSet*>(t)) f->release();
      else t->close();
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    if (!measured) {
      notOpened << name;
      continue;
    }
    if (problems.isEmpty()) continue;
    report << name + QStringLiteral(":\n    ") + problems.join(QStringLiteral("\n    "));
    if (!kNotYetFitting.contains(name)) stillFailing << name;
  }
  std::printf("%s\n", qPrintable(sizes.join(QLatin1Char('\n'))));
  std::printf("%s\n", qPrintable(QStringLiteral("not opened over the sample store: ") + notOpened.join(QLatin1Char(' '))));
  std::printf("%s\n", qPrintable(report.join(QLatin1Char('\n'))));
  for (const QString& n : kNotYetFitting)
    if (!report.join(QLatin1Char('\n')).contains(n + QLatin1Char(':'))) ADD_FAILURE() << n.toStdString() << " fits now: take it off the list";
  EXPECT_TRUE(stillFailing.isEmpty()) << "do not fit 1024x768: " << stillFailing.join(QLatin1Char(' ')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(SQLite, ScreensFit, ::testing::Values(test::Backend::SQLite), test::backendParam);

}  // namespace
