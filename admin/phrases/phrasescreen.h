#pragma once
// phrase "片語資料建立系統": the phrase groups (phmst_v) with their phrases (phrase_v) as lines.
// The phrases of a group are numbered from the group's counter as the user reaches them; the
// group row is saved unforced with its phrases, so that a counter another workstation moved
// meanwhile fails the save instead of giving a number twice.
#include <QModelIndex>

#include "forms/framework/screens/screens.h"

namespace sp::admin {

class PhraseScreen : public forms::RecordScreen {
  Q_OBJECT
 public:
  static constexpr char kName[] = "phrase";
  explicit PhraseScreen(QWidget* parent = nullptr);
  forms::KeyField* titleField() const { return title_; }
  forms::LabeledText* dateField() const { return date_; }
  forms::LineGrid* phraseGrid() const { return grid_; }

 protected:
  bool setup() override;
  void build() override;
  void onNew() override;
  void onEdit() override;
  bool beforeSave() override;

 private:
  db::Cursor* groups() const;
  db::Cursor* phrases() const;
  void cellEntered(const QModelIndex& index);
  void copied();
  void openCalendar();
  void save();
  forms::KeyField* title_ = nullptr;
  forms::LabeledText* date_ = nullptr;
  forms::LineGrid* grid_ = nullptr;
};

// Registers phrase, lookphrase and seekphra.
void registerPhraseScreens();

}  // namespace sp::admin
