#pragma once
// fpointer: the record navigator. Steps through the header source (a table, or a view whose
// query is run again before each step so that other workstations' rows are seen), then runs
// the detail views again so the lines follow the header, and redisplays the form.
#include <QFrame>
#include <functional>

#include "forms/framework/controls/buttons.h"

namespace sp::db {
class Cursor;
}

class QPushButton;

namespace sp::forms {

// A button of the navigator or a command bar as wide as its caption and icon need, not the
// style's wider default: both rows then sit side by side in a 1024-wide window.
void fitToCaption(QPushButton* b);

class Navigator : public QFrame {
  Q_OBJECT
 public:
  explicit Navigator(QWidget* parent = nullptr);

  QString tableName;       // ptablename: the header source (RecordScreen::header())
  QString mainKey;         // pmainkey
  bool viewDbf = false;    // pviewdbf: the source is a view
  bool potom = false;      // potom: detail views follow the header
  QStringList itemTables;  // pitemtable .. pitemtablea

  CommandButton* topButton() const { return top_; }
  CommandButton* backButton() const { return back_; }
  CommandButton* nextButton() const { return next_; }
  CommandButton* endButton() const { return end_; }
  CommandButton* browseButton() const { return browse_; }

  void first();
  void last();
  void previous();
  void next();
  // The screen's browse-all window; the class gives it none, and without one the browse
  // button stays disabled.
  std::function<void()> browseAction;
  // The browse button on (when the screen gives it an action) or off.
  void enableBrowse(bool on);

  // 1 at the first record, 2 at the last, 3 in between; the browse button is not touched.
  void onoffbtn(int mode);
  // Every button on or off (the record bar around an edit).
  void setAllEnabled(bool on);

  // Runs the detail views again, each on its first line, and redisplays the form.
  void followHeader();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  db::Cursor* source() const;
  // A view is run again and the current record found again by its key (at or after it).
  void requeryKeepingKey(db::Cursor* c);
  void finish(const QString& noted);

  CommandButton *top_, *back_, *next_, *end_, *browse_;
};

}  // namespace sp::forms
