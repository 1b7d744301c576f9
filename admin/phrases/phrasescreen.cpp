/*
 * Edits a group of phrases: the title and date above, its phrases in a grid below. Phrases get
 * their numbers from PhraseNumbers at three points: when a row is entered, when a row is copied,
 * and before saving for rows not reached. Each of these needs both cursors, since a new number
 * also raises the counter in the group row. The registration at the end makes the screen and the
 * two phrase pickers available by name.
 */
#include "admin/phrases/phrasescreen.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>

#include "admin/phrases/lookphrase.h"
#include "admin/phrases/phrasenumbers.h"
#include "admin/phrases/seekphra.h"
#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/search/pickers.h"
#include "frame/menus/screens.h"
#include "frame/settings/globals.h"
#include "platform/db/cursor.h"

namespace sp::admin {

using namespace sp::forms;

namespace {
const QString kGroups = QStringLiteral("phmst_v");
const QString kPhrases = QStringLiteral("phrase_v");
const QString kTitle = QStringLiteral("phmstno");
}  // namespace

PhraseScreen::PhraseScreen(QWidget* parent)
    : RecordScreen(QString::fromLatin1(kName), QStringLiteral("片語資料建立系統"), parent) {}

db::Cursor* PhraseScreen::groups() const { return cursor(kGroups); }
db::Cursor* PhraseScreen::phrases() const { return cursor(kPhrases); }

// The phrase lines are set up only if the header succeeded; both are tied together by the title.
bool PhraseScreen::setup() { return header(kGroups, kTitle) && lines(kPhrases, kTitle, QStringLiteral("phrasename")); }

void PhraseScreen::build() {
  KeyLookup key;
  key.showForm = QString();  // a double-click on the title does nothing
  key.showSelect = QStringLiteral("phmst");
  key.showOrder = QStringLiteral("phmstn");
  key.showKey = kTitle;
  key.mainKey = true;
  Section head;
  head.rows = {
      {Field::key(QStringLiteral("fgetkey1"), QStringLiteral("標題"), kGroups + QLatin1Char('.') + kTitle, key)
           .into(&title_),
       Field::text(QStringLiteral("getkey1"), QStringLiteral("建檔日期"), kGroups + QStringLiteral(".datadate"))
           .todayWhenEmpty()
           .into(&date_)
           .button(SideButton(
                       QStringLiteral("cmdcalendar"), QStringLiteral("..."), QStringLiteral("萬年曆"),
                       QStringLiteral("萬年曆"), [this] { openCalendar(); }, QStringLiteral("calendar.bmp"))
                       .actingIn(ActsIn::Input))},
      {Field::note(QStringLiteral("{(共用片語)為保留字}"), QStringLiteral("slabel1")).spans(2)},
  };
  FormLayout form;
  form.sections = {head};
  FormBuilder(this).build(form);

  grid_ = grid(QStringLiteral("xbrowse1"), kPhrases,
               {{QStringLiteral("片   語  內  容"), QStringLiteral("phrasename"), 40},
                {QStringLiteral("說明/代號"), QStringLiteral("phraseno"), 16},
                {QStringLiteral("序  號"), QStringLiteral("pkno"), 8}},
               QStringLiteral("110"));
  // Moving to another cell is what gives a new row its number, so the number shows while the
  // phrase is being typed.
  connect(grid_->grid()->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { cellEntered(current); });
  // After the grid's own copy: the copy takes a number of its own.
  connect(grid_->copyButton(), &QPushButton::clicked, this, [this] { copied(); });

  bar()->forceHeader = false;
  // Saving goes through save() here instead of straight to onSave(), so that the grid is brought
  // up to date afterwards.
  bar()->setHandler(RecordBar::Save, [this] { save(); });
  for (RecordBar::Button b : {RecordBar::Search, RecordBar::Print, RecordBar::Adjust}) bar()->button(b)->hideForGood();
  resize(720, 480);
}

void PhraseScreen::onNew() {
  bar()->doNew();
  // doNew() may not have led to adding; the current group must not get today's date in that case.
  if (condFlag() != EditState::Add) return;
  if (db::Cursor* g = groups()) g->setValue(QStringLiteral("datadate"), QVariant(frame::globals().xtoday));
  refresh();
}

void PhraseScreen::onEdit() {
  // The counter is read again before the edit: a copy left from before another workstation's
  // save would only fail at the end.
  db::Cursor* g = groups();
  if (g && !g->eof() && condFlag() == EditState::Browse) {
    // The title is remembered before requery(), since the same group has to be found again in the
    // fresh rows. If it is no longer there, the first group becomes current.
    const QString title = g->text(kTitle);
    g->requery();
    if (!g->locate([&](const db::Cursor& c) { return c.text(kTitle) == title; })) g->first();
    // The phrases are read again after the group is settled, so that they and the counter come
    // from the same moment as nearly as possible.
    if (db::Cursor* p = phrases()) p->requery();
    select(kGroups);
    refresh();
  }
  bar()->doEdit();
}

// Runs on each change of the current cell, also when only browsing, hence the test for open input.
// The phrase cursor is moved to the entered row first, because numberCurrent() works on the
// current row; a row that has a number keeps it.
void PhraseScreen::cellEntered(const QModelIndex& index) {
  if (!index.isValid() || !inputOpen(condFlag())) return;
  db::Cursor* g = groups();
  db::Cursor* p = phrases();
  if (!g || !p || !p->go(index.row())) return;
  // A repaint is enough here: one value changed and no rows were added or removed.
  if (PhraseNumbers::numberCurrent(*g, *p)) grid_->grid()->viewport()->update();
}

void PhraseScreen::copied() {
  db::Cursor* g = groups();
  db::Cursor* p = phrases();
  if (!g || !p || !inputOpen(condFlag()) || p->eof()) return;
  // The copy brings along the number of its original, which numberCurrent() would take as already
  // numbered and leave alone. With a counter at 7, a copy of phrase 3 becomes 8 and the counter
  // moves to 8.
  PhraseNumbers::renumberCurrent(*g, *p);
  grid_->refreshFromData();
}

bool PhraseScreen::beforeSave() {
  // The blank phrases are gone and the rest carry the title; a phrase never reached still
  // takes its number now.
  db::Cursor* g = groups();
  db::Cursor* p = phrases();
  // Without both cursors the numbers cannot be given, so the answer is false.
  if (!g || !p) return false;
  PhraseNumbers::numberRest(*g, *p);
  return true;
}

// Returns to the first phrase and redraws the grid whatever the outcome of onSave(), as the
// numbering and the save may have changed the rows under it.
void PhraseScreen::save() {
  onSave();
  if (db::Cursor* p = phrases()) p->first();
  if (grid_) grid_->refreshFromData();
}

void PhraseScreen::openCalendar() {
  if (!inputOpen(condFlag())) return;
  // Pending input is flushed before the calendar opens, so that the refresh afterwards does not
  // work from older values.
  flush();
  pickCalendar(date_->box(), QStringLiteral("zqcalendar"));
  refresh();
}

void registerPhraseScreens() {
  frame::ScreenRegistry::instance().registerScreen(
      QString::fromLatin1(PhraseScreen::kName), [](const frame::ScreenArgs& args) -> QWidget* {
        auto* s = new PhraseScreen;
        // The screen's place in the menu is passed on when the caller gave it. A screen that fails
        // to start is deleted here and null is returned, so a caller never receives one that is
        // half set up.
        const bool ok = args ? s->start(args->pad, args->entry) : s->start();
        if (!ok) {
          delete s;
          return nullptr;
        }
        return s;
      });
  registerPicker(QStringLiteral("lookphrase"), LookPhrase::run);
  registerPicker(QStringLiteral("seekphra"), runSeekPhrase);
}

}  // namespace sp::admin
