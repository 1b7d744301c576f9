/*
 * Implements a captioned number box whose one width and decimal count govern the typing mask, the
 * pixel width and the shown text. The value lives only in the text box: setNumber() writes it as
 * text and number() reads it back.
 */
#include "sales/dialogs/calculators/numberfield.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <algorithm>
#include <array>

#include "forms/framework/controls/support.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/hook.h"
#include "forms/framework/screens/linegrid.h"
#include "forms/framework/search/pickers.h"
#include "forms/framework/search/seekwindow.h"
#include "frame/messages/msgbox.h"
#include "frame/procedures/format.h"
#include "frame/settings/decimals.h"
#include "frame/settings/globals.h"
#include "frame/settings/settings.h"
#include "frame/settings/settingscatalog.h"
#include "masters/adjustwindow.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "sales/dialogs/calculators/ratedialogs.h"
#include "sales/dialogs/document/smalldialogs.h"
#include "sales/dialogs/goods/bigphoto.h"

namespace sp::sales {

using db::Decimal;
using forms::CommandButton;
using forms::EditState;
using forms::Field;
using forms::FormBuilder;
using forms::FormLayout;
using forms::FormSet;
using forms::Row;
using forms::Section;
namespace st = frame::setting;

// ---- NumberField

NumberField::NumberField(const QString& caption, int width, int decimals, QWidget* parent)
    : forms::LabeledText(caption, {}, parent), width_(width), decimals_(decimals) {
  box()->setNumberPicture(frame::getimk(width, QString::number(decimals)), true);
  box()->setAlignment(Qt::AlignRight);
  // The pixel width comes from the box's own font and the character width, so boxes of equal width
  // line up.
  box()->setFixedWidth(forms::FormBuilder::boxWidth(box()->fontMetrics(), width));
  // Placed in a declared row, the box takes the focus in the row's order.
  setFocusPolicy(Qt::StrongFocus);
  setFocusProxy(box());
  // An untouched box holds zero at its own scale, such as 0.00 with 2 decimals.
  setNumber(Decimal(0));
}

// Rounding comes before formatting, so with 2 decimals 12.346 is stored as 12.35, and number()
// then returns 12.35; digits beyond the scale are lost here.
void NumberField::setNumber(const Decimal& v) { box()->setText(v.rounded(decimals_).toString(decimals_)); }

Decimal NumberField::number() const { return box()->number(); }

// Read-only stops typing only; setNumber() still changes the text, which is how result boxes are
// refreshed.
void NumberField::setReadOnlyBox(bool on) {
  box()->setAlwaysClosed(on);
  box()->setReadOnly(on);
}

}  // namespace sp::sales
