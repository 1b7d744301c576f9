/*
 * Turns declared sections, rows and fields into bound controls on grids, and declared commands
 * into buttons. Sections are gathered into groups, one grid each: cell places and caption widths
 * are worked out first, then the cells are made, and each field's control goes through finish()
 * for its name and its caller's member. build() then compares size hints with the room on the
 * screen to choose an arrangement, while buildFields() and block() only stack the grids. A focus
 * chain gathered on the way sets the tab order, and controls declared hidden are hidden as a last
 * step.
 */
#include "forms/framework/screens/formbuilder.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QSet>
#include <QStyle>
#include <QTabWidget>
#include <algorithm>
#include <cmath>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formset.h"

namespace sp::forms {

namespace {

// Kinds whose control carries its own caption label (LabeledText, KeyField).
bool captioned(FieldKind k) {
  // makeCell() casts by this answer: a kind listed here must come out of makeCaptioned() as a
  // KeyField (Key) or a LabeledText (the others).
  return k == FieldKind::Text || k == FieldKind::Key || k == FieldKind::Number || k == FieldKind::Date;
}

// The room a field needs left of its control. A check box and a note show their caption themselves
// and need none; a caption control supplied by the caller is measured first, whatever the kind.
int captionRoom(const QFontMetrics& fm, const Field& f) {
  if (f.ownCaption) return f.ownCaption->sizeHint().width() + 6;
  if (f.kind == FieldKind::Check || f.kind == FieldKind::Note || f.caption.isEmpty()) return 0;
  return fm.horizontalAdvance(f.caption) + 6;
}

constexpr int kColumnGap = 14;

// The scrolling field area: as large as its fields when there is room, down to a few lines
// when the window is made smaller.
class FieldScroll : public QScrollArea {
 public:
  explicit FieldScroll(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("fieldscroll"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
  }
  // The bar's width is added only when the fields are taller than the room, so that the vertical
  // bar does not cover them and bring up a horizontal one. Fields of 500 x 900 with a room of 600
  // and a bar of 16 ask for 516 x 600.
  QSize sizeHint() const override {
    if (!widget()) return QScrollArea::sizeHint();
    const QSize s = widget()->sizeHint();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return {s.width() + (s.height() > room_ ? bar : 0), std::min(s.height(), room_)};
  }
  // Fields smaller than the limit keep their own size as the minimum. With a line of 16 pixels the
  // window can shrink the area to 320 x 64 at most.
  QSize minimumSizeHint() const override {
    const int line = fontMetrics().height();
    return {std::min(sizeHint().width(), 20 * line), std::min(sizeHint().height(), 4 * line)};
  }
  // The greatest height the area asks for; unlimited until build() sets it from the budget.
  int room_ = QWIDGETSIZE_MAX;
};

}  // namespace

FormBuilder::FormBuilder(FormSet* form) : form_(form), host_(form) {}

// Without a form no column type can be looked up, buttons follow no state flag and no key input is
// registered. build() and its helpers work on the form itself and need the other constructor.
FormBuilder::FormBuilder(QWidget* panel) : host_(panel) {}

QWidget* FormBuilder::buildFields(const QList<Section>& sections) {
  FocusChain focus;
  QList<QList<int>> groups;
  for (int i = 0; i < sections.size(); ++i) {
    // Only a title starts a new group here; ownGrid is looked at in sectionGroups(), for block()
    // and build(). Titles "", "A", "", "B" give the groups {0}, {1, 2}, {3}.
    if (groups.isEmpty() || !sections[i].title.isEmpty()) groups.append(QList<int>());
    groups.last() << i;
  }
  QWidget* area = nullptr;
  if (groups.size() == 1) {
    area = sectionGrid(groups.first(), sections, focus);
  } else {
    area = new QWidget(host_);
    auto* v = new QVBoxLayout(area);
    v->setContentsMargins(0, 0, 0, 0);
    for (const QList<int>& g : groups) v->addWidget(sectionGrid(g, sections, focus));
  }
  // Done once the blocks stand under one host, since Qt orders tabs only between widgets of the
  // same window.
  for (int i = 1; i < focus.size(); ++i) QWidget::setTabOrder(focus[i - 1], focus[i]);
  hideDeclaredHidden();
  return area;
}

QWidget* FormBuilder::buildCommands(const QList<SideButton>& commands, Qt::Alignment align) {
  auto* row = new QWidget(host_);
  auto* lay = new QHBoxLayout(row);
  lay->setContentsMargins(0, 0, 0, 0);
  // Right alignment puts the stretch before the buttons only, centring puts one on each side, and
  // anything else puts it after them.
  if (align & (Qt::AlignRight | Qt::AlignHCenter)) lay->addStretch(1);
  QWidget* before = nullptr;
  for (const SideButton& b : commands) {
    QWidget* w = makeButton(b, row);
    lay->addWidget(w);
    if (before) QWidget::setTabOrder(before, w);
    before = w;
  }
  if (!(align & Qt::AlignRight)) lay->addStretch(1);
  hideDeclaredHidden();
  return row;
}

void FormBuilder::fitSmallButton(QPushButton* button) {
  // A picker's "..." (or "....."), a letter or an icon: as wide as it shows, not a full button.
  const QString t = button->text();
  const bool dots = !t.isEmpty() && t.count(QLatin1Char('.')) == t.size();
  // Up to three characters count as small, an empty text with an icon included, and so does a run
  // of dots of any length. A text 10 pixels wide gives 26, raised to 28, or to 32 when there is an
  // icon.
  if (t.size() > 3 && !dots) return;
  const int w = std::max(button->fontMetrics().horizontalAdvance(t) + 16, 28);
  button->setFixedWidth(button->icon().isNull() ? w : std::max(w, 32));
}

int FormBuilder::boxWidth(const QFontMetrics& fm, int bytes) {
  // A Big5 byte is half a Chinese character; digits and Latin letters take one each.
  const double perByte =
      std::max<double>(fm.horizontalAdvance(QLatin1Char('0')), fm.horizontalAdvance(QChar(0x4E2D)) / 2.0);
  // The wider of a digit and half a Chinese character is used, so that either kind of text fits.
  // With a digit of 8 pixels and a character of 17, a byte takes 8.5: five bytes make 42.5,
  // rounded up to 43, and the box is 57 wide.
  return int(std::ceil(perByte * std::max(bytes, 1))) + 14;
}

// The width in bytes for boxWidth(). A declared width wins, then the figure, the picture and the
// column's type. The type is known only while the cursor is open in the form's workspace, so
// cursors must be opened before the fields are built; otherwise the box gets 10. A numeric column
// of width 8 gets 9.
int FormBuilder::fieldWidth(const Field& f) const {
  if (f.width > 0) return f.width;
  if (f.figure) return frame::pictureWidth(*f.figure) + 1;
  if (!f.picture.isEmpty()) return int(f.picture.size()) + 1;
  if (f.source.isEmpty()) return 10;
  const db::FieldDef* t = form_ ? Binding(f.source).type(form_) : nullptr;
  if (!t) return 10;
  switch (t->type) {
    case db::FieldType::Char: return std::max(t->width, 2);
    case db::FieldType::Numeric: return std::max(t->width, 3) + 1;
    case db::FieldType::DateTime: return 19;
    default: return 10;
  }
}

void FormBuilder::makeNumber(const Field& f, TextBox* box) const {
  // A figure wins over a picture; a box with neither is left as it is.
  if (f.figure) box->setFigure(*f.figure, decimals_);
  else if (!f.picture.isEmpty()) box->setNumberPicture(f.picture);
}

QWidget* FormBuilder::makeButton(const SideButton& b, QWidget* parent) {
  auto* button = new CommandButton(b.caption, parent, b.letter);
  button->setObjectName(b.name);
  if (!b.icon.isEmpty()) showJpgIcon(button, b.icon);
  if (!b.tip.isEmpty()) button->setToolTip(b.tip);
  // A button without a caption is announced by its tip when no accessible name is declared.
  const QString acc = !b.accessible.isEmpty() ? b.accessible : !b.caption.isEmpty() ? b.caption : b.tip;
  button->setAccessibleName(acc);
  // Its own size, never stretched across the cell.
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Must follow the icon, because the width depends on whether the button has one.
  fitSmallButton(button);
  // The button is also the context of the connection, so the handler is dropped when the button is
  // destroyed.
  if (b.clicked) QObject::connect(button, &QPushButton::clicked, button, b.clicked);
  if (b.acts != ActsIn::Always) {
    button->setActsIn(b.acts);
    if (form_) button->followState(form_->condFlag());
  }
  if (!b.name.isEmpty()) controls_.insert(b.name, button);
  // A member declared with another control type stops the program while the screen is built,
  // rather than staying unfilled until its first use.
  if (b.member && !b.member.fill(button))
    qFatal("button %s: a CommandButton cannot fill a %s", qPrintable(b.name), b.member.type());
  if (!b.shown) hidden_ << button;
  return button;
}

// Answers null only for a ready-made control that was not given; finish() is then skipped, and
// makeCell() leaves the field out of its layout.
QWidget* FormBuilder::make(const Field& f, QWidget* parent, FocusChain& focus) {
  QWidget* made = nullptr;
  switch (f.kind) {
    case FieldKind::Text:
    case FieldKind::Number:
    case FieldKind::Date:
    case FieldKind::Key: made = makeCaptioned(f, parent, focus); break;
    case FieldKind::Check:
    case FieldKind::Combo:
    case FieldKind::Options:
    case FieldKind::Spin: made = makeChoice(f, parent, focus); break;
    case FieldKind::Remark:
    case FieldKind::Box:
    case FieldKind::Note:
    case FieldKind::Widget: made = makePlain(f, parent, focus); break;
  }
  if (made) finish(f, made);
  return made;
}

// A caption and a box: LabeledText, or KeyField with its lookup.
QWidget* FormBuilder::makeCaptioned(const Field& f, QWidget* parent, FocusChain& focus) {
  TextBox* box = nullptr;
  QWidget* made = nullptr;
  if (f.kind == FieldKind::Key) {
    auto* k = new KeyField(f.caption, f.source, parent);
    k->lookup() = f.lookup;
    // The first key field becomes the form's key input when none is set yet. A field marked
    // mainKey takes the place over from an earlier one, wherever it stands.
    if (form_ && (f.lookup.mainKey || !form_->keyInput())) form_->setKeyInput(k->box());
    box = k->box();
    made = k;
  } else {
    auto* t = new LabeledText(f.caption, f.source, parent);
    t->enablePhrase = f.phrase;
    t->enableCalendar = f.kind == FieldKind::Date;
    if (f.kind == FieldKind::Number) makeNumber(f, t->box());
    box = t->box();
    made = t;
  }
  if (f.readOnly) box->setAlwaysClosed(true);
  if (!f.tip.isEmpty()) box->setToolTip(f.tip);
  if (!f.accessible.isEmpty()) box->setAccessibleName(f.accessible);
  if (f.maxChars > 0) box->setMaxLength(f.maxChars);
  // The fixed width is that of the box alone. The caption's width depends on the grid column and
  // is set in makeCell().
  box->setFixedWidth(boxWidth(host_->fontMetrics(), fieldWidth(f)));
  // The inner box goes into the chain, not the widget around it, as the box is what takes the
  // typing.
  focus << box;
  return made;
}

// A control that holds one of some values: a check box, a drop-down, options, a spinner.
QWidget* FormBuilder::makeChoice(const Field& f, QWidget* parent, FocusChain& focus) {
  const QFontMetrics fm = host_->fontMetrics();
  QWidget* made = nullptr;
  if (f.kind == FieldKind::Check) {
    made = new CheckBox(f.caption, f.source, parent);
  } else if (f.kind == FieldKind::Combo) {
    auto* c = new ComboBox(f.source, parent);
    c->setEditable(f.editable);
    if (!f.listAlias.isEmpty()) c->setList(f.listAlias, f.listColumn);
    c->setFixedWidth(boxWidth(fm, fieldWidth(f)) + 24);
    made = c;
  } else if (f.kind == FieldKind::Options) {
    auto* o = new OptionGroup(f.options, f.source, parent);
    o->setFlat(true);
    o->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    made = o;
  } else {
    auto* s = new SpinBox(f.source, parent);
    s->setRange(f.minimum, f.maximum);
    // Without a declared width the digits of the maximum decide: a maximum of 999 gives room for
    // three.
    s->setFixedWidth(boxWidth(fm, f.width > 0 ? f.width : int(QString::number(f.maximum).size())) + 24);
    made = s;
  }
  made->setAccessibleName(f.accessible.isEmpty() ? f.caption : f.accessible);
  if (!f.tip.isEmpty()) made->setToolTip(f.tip);
  focus << made;
  return made;
}

// A remark box, a bare box, a note, or a ready-made control.
QWidget* FormBuilder::makePlain(const Field& f, QWidget* parent, FocusChain& focus) {
  const QFontMetrics fm = host_->fontMetrics();
  const QString acc = f.accessible.isEmpty() ? f.caption : f.accessible;
  if (f.kind == FieldKind::Remark) {
    auto* r = new RemarkBox(f.source, parent);
    r->enablePhrase = f.phrase;
    r->setAccessibleName(acc);
    if (!f.tip.isEmpty()) r->setToolTip(f.tip);
    // A count of lines below one still gives one line.
    r->setFixedHeight(fm.lineSpacing() * std::max(f.lines, 1) + 12);
    if (f.width > 0) r->setMinimumWidth(boxWidth(fm, f.width));
    focus << r;
    return r;
  }
  if (f.kind == FieldKind::Box) {
    auto* b = new TextBox(parent);
    b->bind(f.source);
    makeNumber(f, b);
    b->setAccessibleName(acc);
    if (!f.tip.isEmpty()) b->setToolTip(f.tip);
    if (f.readOnly) b->setAlwaysClosed(true);
    if (f.maxChars > 0) b->setMaxLength(f.maxChars);
    b->setFixedWidth(boxWidth(fm, fieldWidth(f)));
    focus << b;
    return b;
  }
  if (f.kind == FieldKind::Note) {
    auto* l = new Label(f.caption, parent);
    l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return l;
  }
  QWidget* made = f.widget;
  // The caller's control is moved under the cell. The caption becomes its accessible name only
  // when it has none, and it joins the tab order only if it can take the focus.
  if (made) {
    made->setParent(parent);
    if (!f.caption.isEmpty() && made->accessibleName().isEmpty()) made->setAccessibleName(f.caption);
    if (made->focusPolicy() != Qt::NoFocus) focus << made;
  }
  return made;
}

void FormBuilder::finish(const Field& f, QWidget* made) {
  if (!f.name.isEmpty()) {
    made->setObjectName(f.name);
    controls_.insert(f.name, made);
  }
  if (f.member && !f.member.fill(made))
    qFatal("field %s: a %s cannot fill a %s", qPrintable(f.name), made->metaObject()->className(), f.member.type());
  if (f.todayWhenBlank) {
    // The text box is the control itself or the box inside a captioned text. Any other control
    // with this setting stops the program.
    TextBox* box = qobject_cast<TextBox*>(made);
    if (auto* t = qobject_cast<LabeledText*>(made)) box = t->box();
    if (!box) qFatal("field %s: only a text box takes today's date", qPrintable(f.name));
    takeTodayWhenEmpty(box, f.todayAs);
  }
  if (!f.shown) hidden_ << made;
}

void FormBuilder::hideDeclaredHidden() {
  // Runs after the arrangement is chosen, so the size tests in build() are made before these
  // controls are hidden. The list is emptied so that a later build call does not hide again what
  // has been shown since.
  for (QWidget* w : std::as_const(hidden_)) w->hide();
  hidden_.clear();
}

QWidget* FormBuilder::makeCell(const Field& f, int captionWidth, FocusChain& focus) {
  const bool plain = f.parts.isEmpty() && f.buttons.isEmpty();
  // A captioned field with no parts or buttons is its own cell, without a wrapper around it.
  if (captioned(f.kind) && plain) {
    QWidget* w = make(f, host_, focus);
    Label* l = f.kind == FieldKind::Key ? static_cast<KeyField*>(w)->label() : static_cast<LabeledText*>(w)->label();
    l->setFixedWidth(captionWidth);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return w;
  }
  auto* cell = new QWidget(host_);
  auto* lay = new QHBoxLayout(cell);
  lay->setContentsMargins(0, 0, 0, 0);
  QWidget* main = nullptr;
  if (captioned(f.kind)) {
    main = make(f, cell, focus);
    Label* l =
        f.kind == FieldKind::Key ? static_cast<KeyField*>(main)->label() : static_cast<LabeledText*>(main)->label();
    l->setFixedWidth(captionWidth);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lay->addWidget(main);
  } else {
    Label* caption = nullptr;
    if (f.kind != FieldKind::Check && f.kind != FieldKind::Note && !f.caption.isEmpty()) {
      caption = new Label(f.caption, cell);
      caption->setObjectName(QStringLiteral("caption"));
      caption->setFixedWidth(captionWidth);
      caption->setAlignment(Qt::AlignRight | (f.kind == FieldKind::Remark ? Qt::AlignTop : Qt::AlignVCenter));
      lay->addWidget(caption, 0, f.kind == FieldKind::Remark ? Qt::AlignTop : Qt::Alignment());
    } else if (captionWidth > 0 && !f.ownCaption) {
      // Keeps the place of the missing caption, so the control starts at the same x as its
      // neighbours in the column: a caption width of 60 and a spacing of 6 leave 66. Check boxes
      // and notes come this way too.
      lay->addSpacing(captionWidth + lay->spacing());
    }
    main = make(f, cell, focus);
    if (caption && main) caption->setBuddy(main);
    // The caller's caption gets the column's width like the others, which is why no spacing was
    // added for it above.
    if (f.ownCaption && captionWidth > 0) {
      f.ownCaption->setFixedWidth(captionWidth);
      if (auto* l = qobject_cast<QLabel*>(f.ownCaption)) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (main) lay->addWidget(main, f.kind == FieldKind::Remark ? 1 : 0);
  }
  for (const Field& p : f.parts)
    if (QWidget* w = make(p, cell, focus)) lay->addWidget(w);
  for (const SideButton& b : f.buttons) {
    QWidget* w = makeButton(b, cell);
    lay->addWidget(w);
    focus << w;
  }
  // The stretch keeps the controls together at the left. A remark goes without, since it is to
  // take all the spare width itself.
  if (f.kind != FieldKind::Remark) lay->addStretch(1);
  return cell;
}

namespace {

// Where each cell of a grid goes: along its row, past the columns a taller cell above still holds.
QHash<const Field*, QPair<int, int>> cellPlaces(const QList<int>& sections, const QList<Section>& all) {
  // With A two rows high followed by B in the first row and C in the second, A takes (0,0) and
  // (1,0), B goes to (0,1) and C is pushed to (1,1). The map is keyed by the address of each
  // field, so the section list must not change or be copied between this call and the lookups.
  QSet<QPair<int, int>> taken;
  QHash<const Field*, QPair<int, int>> at;
  int gridRow = 0;
  for (int s : sections)
    for (const Row& r : all[s].rows) {
      int col = 0;
      for (const Field& f : r) {
        while (taken.contains({gridRow, col})) ++col;
        at.insert(&f, {gridRow, col});
        for (int i = 0; i < std::max(f.rowSpan, 1); ++i)
          for (int j = 0; j < std::max(f.span, 1); ++j) taken.insert({gridRow + i, col + j});
        col += std::max(f.span, 1);
      }
      // The row number runs on through all sections of the group, as they share one grid.
      ++gridRow;
    }
  return at;
}

// One caption width per column (its widest caption), so that every box of a column starts at one x.
QList<int> captionWidths(const QFontMetrics& fm, const QList<int>& sections, const QList<Section>& all,
                         const QHash<const Field*, QPair<int, int>>& at) {
  QList<int> widths;
  for (int s : sections)
    for (const Row& r : all[s].rows)
      for (const Field& f : r) {
        const int col = at.value(&f).second;
        while (widths.size() <= col) widths << 0;
        // A field counts only for the column it starts in, however many it spans. Captions needing
        // 40 and 56 in one column give both cells 56; a column where no field starts keeps 0.
        widths[col] = std::max(widths[col], captionRoom(fm, f));
      }
  return widths;
}

}  // namespace

QWidget* FormBuilder::sectionGrid(const QList<int>& sections, const QList<Section>& all, FocusChain& focus) {
  // The first section speaks for its group: its title and name become those of the block.
  const QString title = all[sections.first()].title;
  QWidget* block = title.isEmpty() ? new QWidget(host_) : new QGroupBox(title, host_);
  // Also the spare copy of the title: pages() blanks the one on the box, and arrange() restores it
  // from here when the pages do not fit.
  if (!title.isEmpty()) block->setAccessibleName(title);
  if (!all[sections.first()].name.isEmpty()) block->setObjectName(all[sections.first()].name);
  auto* grid = new QGridLayout(block);
  if (title.isEmpty()) grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(kColumnGap);
  const QHash<const Field*, QPair<int, int>> at = cellPlaces(sections, all);
  const QList<int> widths = captionWidths(host_->fontMetrics(), sections, all, at);
  for (int s : sections) {
    // Each cell keeps its own piece of the focus chain, so cells can be reordered while a box and
    // the buttons beside it stay together.
    struct Placed {
      int row, col;
      FocusChain focus;
    };
    QList<Placed> placed;
    for (const Row& r : all[s].rows)
      for (const Field& f : r) {
        const auto [row, col] = at.value(&f);
        Placed p{row, col, {}};
        QWidget* w = makeCell(f, widths.value(col), p.focus);
        w->setParent(block);
        const Qt::Alignment align = f.kind == FieldKind::Remark ? Qt::Alignment()  // a remark grows
                                    : f.rowSpan > 1             ? Qt::AlignLeft | Qt::AlignTop
                                                                : Qt::AlignLeft | Qt::AlignVCenter;
        grid->addWidget(w, row, col, std::max(f.rowSpan, 1), std::max(f.span, 1), align);
        placed << p;
      }
    // Cells (0,0), (0,1), (1,0), (1,1) are then visited as (0,0), (1,0), (0,1), (1,1). Sorting is
    // done per section, so a section is finished before the next one even where they share a grid.
    if (all[s].tabFlow == TabFlow::ByColumns)
      std::stable_sort(placed.begin(), placed.end(),
                       [](const Placed& a, const Placed& b) { return a.col != b.col ? a.col < b.col : a.row < b.row; });
    for (const Placed& p : placed) focus << p.focus;
  }
  // An empty column after the last one takes the spare width, so the real columns stay packed at
  // the left.
  grid->setColumnStretch(grid->columnCount(), 1);
  return block;
}

namespace {

// Consecutive sections without a title share the grid of the one before, unless one asks for its own.
QList<QList<int>> sectionGroups(const QList<Section>& sections) {
  QList<QList<int>> groups;
  for (int i = 0; i < sections.size(); ++i) {
    if (groups.isEmpty() || !sections[i].title.isEmpty() || sections[i].ownGrid) groups.append(QList<int>());
    groups.last() << i;
  }
  return groups;
}

}  // namespace

QWidget* FormBuilder::block(const QList<Section>& sections, QWidget* parent) {
  FocusChain focus;
  auto* w = new QWidget(parent);
  auto* v = new QVBoxLayout(w);
  for (const QList<int>& g : sectionGroups(sections)) {
    QWidget* b = sectionGrid(g, sections, focus);
    // sectionGrid() makes its block under the host, so it is moved under the new widget here.
    b->setParent(w);
    v->addWidget(b);
  }
  v->addStretch(1);
  for (int i = 1; i < focus.size(); ++i) QWidget::setTabOrder(focus[i - 1], focus[i]);
  hideDeclaredHidden();
  return w;
}

QWidget* FormBuilder::build(const FormLayout& layout) {
  QVBoxLayout* body = form_->body();
  FocusChain focus;
  const QList<QList<int>> groups = sectionGroups(layout.sections);
  QList<QWidget*> blocks;
  QStringList titles;
  for (const QList<int>& g : groups) {
    blocks << sectionGrid(g, layout.sections, focus);
    titles << layout.sections[g.first()].title;
  }
  // Made before the fields are arranged, because the row's height is taken off their budget. Its
  // buttons still come after the fields in the focus chain.
  QHBoxLayout* commands = commandRow(layout, focus);
  const QSize budget = fieldBudget(commands);
  QWidget* area = arrange(blocks, titles, budget);
  // The fields scroll in every arrangement once the window is made smaller than they are.
  auto* scroll = new FieldScroll(form_);
  // The rest of the form may leave little or even a negative height; the fields then still get 120
  // pixels to scroll in.
  scroll->room_ = std::max(budget.height(), 120);
  scroll->setWidget(area);
  if (layout.atTop) {
    body->insertWidget(0, scroll);
    if (commands) body->insertLayout(1, commands);
  } else {
    body->addWidget(scroll);
    if (commands) body->addLayout(commands);
  }
  // The focus runs in the declared order.
  for (int i = 1; i < focus.size(); ++i) QWidget::setTabOrder(focus[i - 1], focus[i]);
  hideDeclaredHidden();
  return scroll;
}

QHBoxLayout* FormBuilder::commandRow(const FormLayout& layout, FocusChain& focus) {
  // Null means there is no row at all; fieldBudget() and build() test for it.
  if (layout.commands.isEmpty() && !layout.helpBar) return nullptr;
  auto* commands = new QHBoxLayout;
  for (const SideButton& b : layout.commands) {
    QWidget* w = makeButton(b, form_);
    commands->addWidget(w);
    focus << w;
  }
  commands->addStretch(1);
  if (layout.helpBar) {
    auto* help = new HelpBar(form_);
    help->setObjectName(QStringLiteral("fhelp1"));
    commands->addWidget(help);
    controls_.insert(help->objectName(), help);
  }
  return commands;
}

// The room the field area has: the screen less the rest of the form and its bars.
QSize FormBuilder::fieldBudget(const QHBoxLayout* commands) const {
  const QVBoxLayout* body = form_->body();
  const QSize room = FormSet::screenRoom(form_);
  const QMargins m = body->contentsMargins();
  const int spacing = std::max(body->spacing(), 0);
  // To be called while neither the field area nor the command row is in the body, or their heights
  // would count as the rest of the form. With a room of 700, margins of 10 and 10, a body of 80,
  // buttons of 40 and a spacing of 6, 548 remains; a command row of 30 lowers it to 512.
  int rest = m.top() + m.bottom() + body->sizeHint().height() + form_->buttonRowHeight() + 2 * spacing;
  if (commands) rest += commands->sizeHint().height() + spacing;
  return {room.width() - m.left() - m.right(), room.height() - rest};
}

// Stacked when they fit; else column groups; else a page each; else stacked and scrolled.
QWidget* FormBuilder::arrange(const QList<QWidget*>& blocks, const QStringList& titles, const QSize& budget) {
  auto fits = [&](const QSize& s) { return s.width() <= budget.width() && s.height() <= budget.height(); };
  QWidget* area = stacked(blocks);
  arrangement_ = Arrangement::Stacked;
  if (fits(area->sizeHint())) return area;
  // Stands as the result unless an arrangement below fits. A single block has nothing to spread
  // and is scrolled at once.
  arrangement_ = Arrangement::Scrolled;
  if (blocks.size() < 2) return area;
  // Each attempt moves the same blocks into a new container. The old container may be deleted only
  // after that move, or the blocks would be destroyed with it.
  QWidget* cols = columnGroups(blocks, budget.height());
  if (fits(cols->sizeHint())) {
    delete area;
    arrangement_ = Arrangement::Columns;
    return cols;
  }
  QWidget* tabs = pages(blocks, titles);
  delete cols;
  delete area;
  if (fits(tabs->sizeHint())) {
    arrangement_ = Arrangement::Pages;
    return tabs;
  }
  // Blocks too big for a page each: back to one column, scrolled.
  for (QWidget* b : blocks)
    if (auto* g = qobject_cast<QGroupBox*>(b)) g->setTitle(g->accessibleName());
  // The blocks leave the tabs here, so the tab widget must be deleted after this and not before.
  area = stacked(blocks);
  delete tabs;
  return area;
}

QWidget* FormBuilder::stacked(const QList<QWidget*>& blocks) const {
  auto* w = new QWidget(form_);
  auto* v = new QVBoxLayout(w);
  v->setContentsMargins(0, 0, 0, 0);
  for (QWidget* b : blocks) v->addWidget(b);
  v->addStretch(1);
  return w;
}

// The blocks in order, a new column once `height` is used up.
QWidget* FormBuilder::columnGroups(const QList<QWidget*>& blocks, int height) const {
  auto* cols = new QWidget(form_);
  auto* h = new QHBoxLayout(cols);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(kColumnGap);
  QVBoxLayout* col = nullptr;
  int used = 0;
  for (QWidget* b : blocks) {
    const int bh = b->sizeHint().height();
    // With a height of 500, blocks of 300 and 150 fill 462 including their gaps, so a third of 200
    // opens a new column. A block taller than the height is still placed, in a column of its own.
    if (!col || (used > 0 && used + bh > height)) {
      if (col) col->addStretch(1);
      col = new QVBoxLayout;
      h->addLayout(col);
      used = 0;
    }
    col->addWidget(b);
    used += bh + 6;
  }
  if (col) col->addStretch(1);
  h->addStretch(1);
  return cols;
}

// A page of a tab widget for each block, titled by its section (or numbered).
QWidget* FormBuilder::pages(const QList<QWidget*>& blocks, const QStringList& titles) const {
  auto* tabs = new QTabWidget(form_);
  tabs->setObjectName(QStringLiteral("pages"));
  for (int n = 0; n < blocks.size(); ++n) {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->addWidget(blocks[n]);
    v->addStretch(1);
    QString t = titles.value(n);
    if (t.isEmpty()) t = QStringLiteral("第%1頁").arg(n + 1);
    // The tab already shows the title, so it is not repeated on the box.
    if (auto* g = qobject_cast<QGroupBox*>(blocks[n])) g->setTitle(QString());
    page->setAccessibleName(t);
    tabs->addTab(page, t);
  }
  return tabs;
}

}  // namespace sp::forms
