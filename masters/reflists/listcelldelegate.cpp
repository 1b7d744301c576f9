/*
 * Edits and paints grid cells according to the one kind given to the delegate at construction.
 * Text goes from the model through setEditorData into a line edit and comes back through
 * setModelData, which converts, drops or refuses it by kind. Check cells get no editor and are
 * toggled in editorEvent, while Button cells are only painted here. The public mask, buttonCaption
 * and accept are read at the time of use, so they must be set before cells are shown or edited.
 */
#include "masters/reflists/listcelldelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <optional>

#include "forms/framework/controls/checkcelldelegate.h"

namespace sp::masters {

ListCellDelegate::ListCellDelegate(CellKind kind, QAbstractItemView* view)
    : QStyledItemDelegate(view), kind_(kind), view_(view) {}

QWidget* ListCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
  if (kind_ == CellKind::Check || kind_ == CellKind::Button) return nullptr;
  auto* e = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
  if (!e) return nullptr;
  if (kind_ == CellKind::Upper) {
    // textEdited fires for typing but not for setText, so this handler does not trigger itself.
    // setText puts the cursor at the end, which would disturb typing in the middle of a code,
    // hence the saved position.
    connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
      const int pos = e->cursorPosition();
      e->setText(t.toUpper());
      e->setCursorPosition(pos);
    });
  } else if (kind_ == CellKind::Masked) {
    // The pattern limits typing only roughly, leaving room for separators: "999,999,999,999" has
    // 12 nines, so 12 + 12 / 3 = 16 digits or commas may be typed. The exact digit count is tested
    // by maskedNumber when the editor commits. A minus sign is not accepted.
    const MaskDigits d = maskDigits(mask);
    const QString sep = mask.contains(QLatin1Char(',')) ? QStringLiteral(",") : QString();
    const QString pattern =
        d.decimals > 0
            ? QStringLiteral("^[\\d%1]{0,%2}(\\.\\d{0,%3})?$").arg(sep).arg(d.whole + d.whole / 3).arg(d.decimals)
            : QStringLiteral("^[\\d%1]{0,%2}$").arg(sep).arg(d.whole + d.whole / 3);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
  }
  return e;
}

void ListCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* e = qobject_cast<QLineEdit*>(editor);
  if (e && kind_ == CellKind::Masked) {
    // Edited without separators and trailing decimals that say nothing.
    QString t = index.data(Qt::EditRole).toString().trimmed();
    // "12.5000" becomes "12.5" and "3.0000" becomes "3". The test for a point keeps the zeros of a
    // whole number such as "100".
    if (t.contains(QLatin1Char('.'))) {
      while (t.endsWith(QLatin1Char('0'))) t.chop(1);
      if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    e->setText(t);
    return;
  }
  QStyledItemDelegate::setEditorData(editor, index);
}

void ListCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  auto* e = qobject_cast<QLineEdit*>(editor);
  if (!e) return;
  QString t = e->text();
  if (kind_ == CellKind::Upper) t = t.toUpper();
  if (kind_ == CellKind::Masked) {
    // Text that does not fit the mask is dropped and the model keeps its old value; an emptied
    // editor commits "0".
    const auto n = maskedNumber(t, mask);
    if (!n) return;
    t = *n;
  }
  if (kind_ == CellKind::Checked && accept && !accept(t)) {
    // Refused: the cell takes the typing again.
    QAbstractItemView* v = view_;
    // A persistent index follows its cell if rows move before the queued call runs, and becomes
    // invalid if the row is removed. Nothing has been written, so the reopened editor starts from
    // the model's value.
    const QPersistentModelIndex at(index);
    // The view is still closing this editor and opens no other meanwhile: once it is done.
    QMetaObject::invokeMethod(
        v,
        [v, at] {
          if (!at.isValid()) return;
          v->setCurrentIndex(at);
          v->edit(at);
        },
        Qt::QueuedConnection);
    return;
  }
  model->setData(index, t, Qt::EditRole);
}

QString ListCellDelegate::displayText(const QVariant& value, const QLocale& locale) const {
  // The empty text lets the base class draw only the background and selection, over which paint
  // then draws the box or button.
  if (kind_ == CellKind::Check || kind_ == CellKind::Button) return {};
  if (kind_ == CellKind::Masked) return showMasked(value.toString(), mask);
  return QStyledItemDelegate::displayText(value, locale);
}

void ListCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (kind_ != CellKind::Check && kind_ != CellKind::Button) {
    QStyleOptionViewItem o(option);
    if (kind_ == CellKind::Masked) o.displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    QStyledItemDelegate::paint(painter, o, index);
    return;
  }
  QStyledItemDelegate::paint(painter, option, index);  // background and selection
  QStyle* style = view_ ? view_->style() : QApplication::style();
  if (kind_ == CellKind::Check) {
    QStyleOptionButton b;
    const QSize box(style->pixelMetric(QStyle::PM_IndicatorWidth), style->pixelMetric(QStyle::PM_IndicatorHeight));
    b.rect = QRect(option.rect.center() - QPoint(box.width() / 2, box.height() / 2), box);
    b.state = QStyle::State_Enabled | (forms::tickedText(index) ? QStyle::State_On : QStyle::State_Off);
    style->drawControl(QStyle::CE_CheckBox, &b, painter);
  } else {
    QStyleOptionButton b;
    b.rect = option.rect.adjusted(1, 1, -1, -1);
    b.text = buttonCaption;
    b.state = QStyle::State_Enabled | QStyle::State_Raised;
    style->drawControl(QStyle::CE_PushButton, &b, painter);
  }
}

bool ListCellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) {
  if (kind_ != CellKind::Check) return QStyledItemDelegate::editorEvent(event, model, option, index);
  bool toggle = false;
  if (event->type() == QEvent::MouseButtonRelease) {
    toggle = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
  } else if (event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::MouseButtonPress) {
    return true;  // no editor on this cell
  } else if (event->type() == QEvent::KeyPress) {
    toggle = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
  }
  // Returning false leaves other keys and mouse buttons to the view, so moving between cells still
  // works.
  if (!toggle) return false;
  // Only while the list is open: the grid marks the cell editable then.
  if (!(model->flags(index) & Qt::ItemIsEditable)) return true;
  // The same tickedText test decides what paint draws, so a toggle flips the state the user sees.
  const bool on = forms::tickedText(index);
  model->setData(index, QLatin1String(on ? forms::kTickOff : forms::kTickOn), Qt::EditRole);
  return true;
}

}  // namespace sp::masters
