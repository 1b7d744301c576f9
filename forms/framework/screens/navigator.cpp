/*
 * Moves the header cursor one step or to either end, then brings the detail views and the form
 * into line with it. Each step notes the selected alias, runs a view again when viewDbf is set,
 * moves, sets the arrow buttons and ends in finish(). The alias is selected again on the way out
 * because moving and querying may change it. The buttons' widths follow their captions through an
 * event filter.
 */
#include "forms/framework/screens/navigator.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formset.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"

namespace sp::forms {

namespace {

void applyCaptionWidth(QPushButton* b) {
  const QFontMetrics fm = b->fontMetrics();
  // The ampersand marks the shortcut letter and takes no room. With a 28 pixel caption, a 16 pixel
  // icon, a margin of 6 and a frame of 1 the width is 28 + 16 + 4 + 2 * 7 + 8 = 70.
  int w = fm.horizontalAdvance(QString(b->text()).remove(QLatin1Char('&')));
  if (!b->icon().isNull()) w += b->iconSize().width() + 4;
  // The style's margins, without its floor of 80 pixels for a text button.
  const QStyle* st = b->style();
  w += 2 * (st->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
            st->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b)) +
       8;
  b->setFixedWidth(w);
}

// A caption a hook gives the button before it shows, or a new font, gets its width again.
class CaptionWidth : public QObject {
 public:
  // The button is the parent, so the filter lives exactly as long as the button it watches.
  explicit CaptionWidth(QPushButton* b) : QObject(b) { b->installEventFilter(this); }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show || e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
      applyCaptionWidth(static_cast<QPushButton*>(o));
    // The event is passed on, so the button still handles it.
    return false;
  }
};

}  // namespace

void fitToCaption(QPushButton* b) {
  applyCaptionWidth(b);
  new CaptionWidth(b);
}

Navigator::Navigator(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("fpointer1"));
  setFrameShape(QFrame::Box);
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(2, 2, 2, 2);
  auto make = [&](const char* name, const QString& caption, QChar letter, const QString& tip, const char* icon) {
    auto* b = new CommandButton(caption, this, letter);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    b->setIcon(jpgIcon(QLatin1String(icon)));
    fitToCaption(b);
    lay->addWidget(b);
    return b;
  };
  top_ = make("topbtn", QStringLiteral("首筆"), QLatin1Char('I'), QStringLiteral("最前一筆"), "zqtop.bmp");
  back_ = make("backbtn", QStringLiteral("上筆"), QLatin1Char('J'), QStringLiteral("上筆"), "zqback.bmp");
  next_ = make("nextbtn", QStringLiteral("下筆"), QLatin1Char('K'), QStringLiteral("下筆"), "zqnext.bmp");
  end_ = make("endbtn", QStringLiteral("尾筆"), QLatin1Char('L'), QStringLiteral("最後一筆"), "zqend.bmp");
  browse_ = make("browbtn", QStringLiteral("瀏覽"), QLatin1Char('M'), QStringLiteral("瀏覽"), "zqbrowse.bmp");
  connect(top_, &QPushButton::clicked, this, &Navigator::first);
  connect(back_, &QPushButton::clicked, this, &Navigator::previous);
  connect(next_, &QPushButton::clicked, this, &Navigator::next);
  connect(end_, &QPushButton::clicked, this, &Navigator::last);
  connect(browse_, &QPushButton::clicked, this, [this] {
    if (browseAction) browseAction();
  });
  if (frame::setting::is(frame::setting::browsehide, '!')) browse_->hide();
}

db::Cursor* Navigator::source() const {
  FormSet* f = FormSet::of(this);
  return f ? f->cursor(tableName) : nullptr;
}

// Mode 1 turns off top and back, mode 2 next and end, and mode 3 leaves all four on. Other values
// change nothing.
void Navigator::onoffbtn(int mode) {
  if (mode < 1 || mode > 3) return;
  top_->setEnabled(mode != 1);
  back_->setEnabled(mode != 1);
  next_->setEnabled(mode != 2);
  end_->setEnabled(mode != 2);
}

void Navigator::setAllEnabled(bool on) {
  for (CommandButton* b : {top_, back_, next_, end_}) b->setEnabled(on);
  enableBrowse(on);
}

// A request to enable has no effect while there is no browseAction, so the button cannot be
// clicked to no purpose.
void Navigator::enableBrowse(bool on) { browse_->setEnabled(on && browseAction); }

void Navigator::showEvent(QShowEvent* e) {
  // The screen hands its action over after the navigator was made.
  if (!browseAction) browse_->setEnabled(false);
  QFrame::showEvent(e);
}

void Navigator::followHeader() {
  FormSet* f = FormSet::of(this);
  if (!f) return;
  if (potom) {
    // Noted here as well, because followHeader() can be called on its own and the queries below
    // may change the selection.
    const QString keep = f->selectedAlias();
    // Blank names and names without a cursor are skipped. Each view is queried again under the new
    // header record before the second loop puts them on their first lines.
    for (const QString& t : itemTables)
      if (db::Cursor* c = t.trimmed().isEmpty() ? nullptr : f->cursor(t)) c->requery();
    for (const QString& t : itemTables)
      if (db::Cursor* c = t.trimmed().isEmpty() ? nullptr : f->cursor(t)) c->first();
    if (!keep.isEmpty()) f->select(keep);
  }
  f->refresh();
}

void Navigator::finish(const QString& noted) {
  FormSet* f = FormSet::of(this);
  // Selected before followHeader(), which restores whatever alias is selected when it starts.
  if (f && !noted.isEmpty()) f->select(noted);
  followHeader();
}

void Navigator::requeryKeepingKey(db::Cursor* c) {
  const int col = c->columnIndex(mainKey);
  // A plain table, or a source without the key column, is left where it stands.
  if (!viewDbf || col < 0) return;
  // Key and type are copied before the query, which replaces the rows they come from.
  const QVariant key = c->value(col);
  const db::FieldDef type = c->column(col).type;
  c->requery();
  // This relies on rows sorted by the key. Standing on 20 in 10, 20, 30, the search finds 20
  // again; if another workstation has deleted it, the search stops at 30, and previous() then goes
  // to 10.
  c->locate([&](const db::Cursor& cur) { return db::compareValues(type, cur.value(col), key) >= 0; });
}

namespace {
// When no alias is selected, the header source is the one selected at the end.
QString notedAlias(FormSet* f, const QString& fallback) {
  const QString a = f ? f->selectedAlias() : QString();
  return a.isEmpty() ? fallback : a;
}
}  // namespace

void Navigator::first() {
  FormSet* f = FormSet::of(this);
  const QString noted = notedAlias(f, tableName);
  db::Cursor* c = source();
  if (!c) return;
  // No key is kept here, since the move goes to the first record wherever the cursor stood.
  if (viewDbf) c->requery();
  // An empty source is reported and the step ends there, with the buttons and detail views as they
  // were.
  if (!c->first()) {
    frame::msgbox(QStringLiteral("S檔內無任何資料"));
    if (f) f->select(noted);
    return;
  }
  onoffbtn(1);
  finish(noted);
}

void Navigator::last() {
  FormSet* f = FormSet::of(this);
  const QString noted = notedAlias(f, tableName);
  db::Cursor* c = source();
  if (!c) return;
  if (viewDbf) c->requery();
  if (!c->last()) {
    frame::msgbox(QStringLiteral("S檔內無任何資料"));
    if (f) f->select(noted);
    return;
  }
  // Next and end go off, top and back come on.
  onoffbtn(2);
  finish(noted);
}

void Navigator::previous() {
  FormSet* f = FormSet::of(this);
  const QString noted = notedAlias(f, tableName);
  db::Cursor* c = source();
  if (!c) return;
  // Before the step, so that it is taken from the current record in fresh rows.
  requeryKeepingKey(c);
  if (c->eof()) {
    platformBox(this, QStringLiteral("檔內無任何資料"), BoxIcon::Exclamation);
    if (f) f->select(noted);
    return;
  }
  // No earlier record: the cursor is put back on the first and the two backward buttons go off.
  // The details are still refreshed below, as the query may have brought in changes.
  if (!c->prev()) {
    QApplication::beep();
    platformBox(this, QStringLiteral("已最上一筆"), BoxIcon::Exclamation);
    c->first();
    onoffbtn(1);
  } else {
    onoffbtn(3);
  }
  finish(noted);
}

void Navigator::next() {
  FormSet* f = FormSet::of(this);
  const QString noted = notedAlias(f, tableName);
  db::Cursor* c = source();
  if (!c) return;
  requeryKeepingKey(c);
  if (c->isEmpty()) {
    QApplication::beep();
    platformBox(this, QStringLiteral("無任何資料"), BoxIcon::Exclamation);
    if (f) f->select(noted);
    return;
  }
  if (!c->next()) {
    QApplication::beep();
    // A failed next() may leave the cursor past the last row, so it is brought back before the
    // message opens and the form is redisplayed.
    c->last();
    platformBox(this, QStringLiteral("已最後一筆"), BoxIcon::Exclamation);
    onoffbtn(2);
  } else {
    onoffbtn(3);
  }
  finish(noted);
}

}  // namespace sp::forms
