#pragma once
// Makes the controls of a declared layout (formlayout.h) and fits them to the screen.
#include <QHash>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include "forms/framework/screens/formlayout.h"
#include "frame/settings/decimals.h"

class QFontMetrics;
class QHBoxLayout;
class QPushButton;

namespace sp::forms {

class FormBuilder {
 public:
  // How the builder placed the sections to fit the screen.
  enum class Arrangement { Stacked, Columns, Pages, Scrolled };

  explicit FormBuilder(FormSet* form);
  // Makes the controls into the form's body (below what is there, above the bars); answers the
  // field area it placed there (a scroll area round the arranged sections).
  QWidget* build(const FormLayout& layout);
  // The sections' grids alone, stacked in a widget of `parent`, for a page of tabs a screen
  // keeps itself; the focus runs in their order. No fitting: the page is the screen's.
  QWidget* block(const QList<Section>& sections, QWidget* parent);

  // A builder for a plain panel (a touch screen's frame, a small window): no form, so the
  // fields are ready-made controls or unbound boxes sized by their declared widths.
  explicit FormBuilder(QWidget* panel);
  // The sections' fields on one grid of captions and boxes (titled sections stacked), made
  // for the panel and returned for its own layout; no fitting to the screen, no command row.
  QWidget* buildFields(const QList<Section>& sections);
  // The panel's button row: each button made as a form's `commands` are (its own size, named,
  // its caption its accessible name), along a row aligned left, right or centred; for the
  // panel's own layout, below its fields.
  QWidget* buildCommands(const QList<SideButton>& commands, Qt::Alignment align = Qt::AlignRight);

  // A control by its object name. Screens take their controls through into(); these serve
  // code that still looks them up.
  QWidget* control(const QString& name) const { return controls_.value(name); }
  template <class T>
  T* get(const QString& name) const {
    return qobject_cast<T*>(control(name));
  }
  Arrangement arrangement() const { return arrangement_; }

  // A button of a short caption (up to three characters, or only dots) or an icon alone is as
  // wide as what it shows.
  static void fitSmallButton(QPushButton* button);
  // The width of a box showing `bytes` Big5 bytes in the font of `fm`.
  static int boxWidth(const QFontMetrics& fm, int bytes);
  // Big5 bytes a field shows: its declared width, else its column's width (date and number
  // texts as shown), else 10.
  int fieldWidth(const Field& f) const;

 private:
  // The focus order of the controls made, in the order they take it.
  using FocusChain = QList<QWidget*>;

  QWidget* make(const Field& f, QWidget* parent, FocusChain& focus);
  QWidget* makeCaptioned(const Field& f, QWidget* parent, FocusChain& focus);
  QWidget* makeChoice(const Field& f, QWidget* parent, FocusChain& focus);
  QWidget* makePlain(const Field& f, QWidget* parent, FocusChain& focus);
  // What every control made from a declaration gets: its name, its member, its visibility.
  void finish(const Field& f, QWidget* made);
  QWidget* makeCell(const Field& f, int captionWidth, FocusChain& focus);
  QWidget* makeButton(const SideButton& b, QWidget* parent);
  QWidget* sectionGrid(const QList<int>& sections, const QList<Section>& all, FocusChain& focus);

  // A number box of a declared kind: its picture, decimals and, unless declared, width.
  void makeNumber(const Field& f, TextBox* box) const;

  // build()'s steps: the form's button row, the room the fields have, their arrangement.
  QHBoxLayout* commandRow(const FormLayout& layout, FocusChain& focus);
  QSize fieldBudget(const QHBoxLayout* commands) const;
  QWidget* arrange(const QList<QWidget*>& blocks, const QStringList& titles, const QSize& budget);
  QWidget* stacked(const QList<QWidget*>& blocks) const;
  QWidget* columnGroups(const QList<QWidget*>& blocks, int height) const;
  QWidget* pages(const QList<QWidget*>& blocks, const QStringList& titles) const;
  // Hides the controls declared hidden, once the arrangement is settled.
  void hideDeclaredHidden();

  FormSet* form_ = nullptr;
  QWidget* host_;                                               // the form, or the panel the fields are made for
  frame::Decimals decimals_ = frame::Decimals::fromSettings();  // read as the form opens
  QHash<QString, QWidget*> controls_;
  QList<QWidget*>
      hidden_;  // declared hidden: hidden after the fitting, which counts them as a screen opened before did
  Arrangement arrangement_ = Arrangement::Stacked;
};

}  // namespace sp::forms
