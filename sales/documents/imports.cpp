/*
 * Connects the form's import buttons and the invoice pick to SalesImports. Each entry point first
 * checks that both cursors exist, that the header has a row and that the form is being added to or
 * edited. Pickers answer through properties of the form, which are cleared before opening and read
 * afterwards. The imports work directly on the form's cursors, so the form is refreshed when they
 * report a change, and messages follow. An invoice import with a blank number goes through the
 * pick first.
 */
#include "sales/documents/imports.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <array>

#include "forms/framework/screens/formset.h"
#include "forms/framework/search/pickers.h"
#include "frame/messages/msgbox.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/dbf/dbf.h"
#include "platform/text/big5.h"
#include "platform/text/literals.h"
#include "sales/documents/invoicetables.h"
#include "sales/documents/linepricing.h"
#include "sales/documents/salesimports.h"
#include "schema/doc_totals.h"
#include "schema/line_keys.h"

namespace sp::sales {

using namespace importparts;

namespace {

namespace st = frame::setting;

using sp::text::F;

}  // namespace

namespace importparts {

// Fields filled up with spaces count as blank, as do empty and null strings.
bool blank(const QString& s) { return s.trimmed().isEmpty(); }

// A document number as the tables key it, blank-filled to ten.
QString paddedNumber(const QString& number) { return text::big5Pad(db::keyText(number, kNumberWidth), kNumberWidth); }

// Sets a column when the cursor has it.
void put(db::Cursor& c, const QString& field, const QVariant& v) {
  // A missing column is skipped silently, so the same values can be put into cursors with
  // different columns.
  if (c.columnIndex(field) >= 0) c.setValue(field, v);
}
void put(db::Cursor& c, const QString& field, const Decimal& v) { put(c, field, QVariant::fromValue(v)); }

}  // namespace importparts

// ---- settings

ImportSettings ImportSettings::read() {
  ImportSettings s;
  s.costRule = st::costRule();
  s.priceRule = st::priceRule();
  // Dealer prices and the safety warning stay on unless the setting has its one off value. The
  // archive and the combo marks work the other way: just one value turns them on.
  s.dealerPrices = st::dealerPrices() != st::DealerPrices::None;
  s.salesArchive = st::salesArchive() == st::SalesArchive::Searched;
  s.safetyWarning = st::safetyStockWarning() != st::SafetyStockWarning::Silent;
  s.comboMarks = st::comboMarks() == st::ComboMarks::FromGoods;
  s.invoiceFolder = st::text(st::invofolder);
  s.money = MoneyRules::fromSettings();
  return s;
}

// ---- the outside invoice tables

QString invoiceFolderPath(const QString& setting) {
  const QString f = setting.trimmed();
  // A blank setting must stay an empty path; joined like a relative name, it would turn into the
  // program folder itself.
  if (f.isEmpty()) return {};
  if (QDir::isAbsolutePath(f)) return QDir::cleanPath(f);
  // Cleaning resolves the dots: "../inv" with the program in /app/prog gives /app/inv.
  return QDir::cleanPath(QDir(frame::programFolder()).filePath(f));
}

// ---- the form's buttons

namespace {

struct FormCursors {
  db::Cursor* header = nullptr;
  db::Cursor* lines = nullptr;
  // The pointers are tested before eof() is called. The lines cursor may be empty, but the header
  // must stand on a row.
  bool ok() const { return header && lines && !header->eof(); }
};

FormCursors formCursors(forms::FormSet* output) {
  FormCursors c;
  // A null form leaves both pointers null, so ok() is false.
  if (!output) return c;
  c.header = output->cursor(F("outp_v"));
  c.lines = output->cursor(F("opitem_v"));
  return c;
}

bool editing(forms::FormSet* output) {
  return output->condFlag() == forms::EditState::Add || output->condFlag() == forms::EditState::Edit;
}

void showOutcome(const ImportResult& r) {
  // Warnings come one box at a time, ahead of any error or closing message.
  for (const QString& w : r.warnings) frame::msgbox(w);
  if (!r.error.isEmpty()) frame::msgbox(QStringLiteral("W") + r.error);
  if (!r.message.isEmpty()) frame::msgbox(r.message);
}

}  // namespace

bool runDocumentImport(forms::FormSet* output, ImportResult* result) {
  const FormCursors c = formCursors(output);
  // The order matters: for a null form c.ok() is already false, so editing() never dereferences
  // it.
  if (!c.ok() || !editing(output)) return false;
  output->flush();
  // Cleared so that a picker closed without a choice can't leave the answer of an earlier import
  // behind.
  output->setProp(F("cType"), 0);
  output->setProp(F("cSalctemp"), QString());
  forms::PickRequest req;
  req.caller = output;
  forms::openPicker(F("salcref"), req);
  const QString number = output->prop(F("cSalctemp")).toString();
  const int kind = output->prop(F("cType")).toInt();
  // The range check makes the cast to ImportKind below valid; 0 is the cleared value and means no
  // choice.
  if (blank(number) || kind < 1 || kind > 3) return false;
  SalesImports imports(output->database(), *c.header, *c.lines, ImportSettings::read(),
                       MoneyLookups::fromWorkspace(output->ws()));
  // The question comes up only when there are lines to lose, and any answer but yes leaves the
  // document as it was.
  if (imports.hasLines() && frame::msgbox(QString::fromUtf8(kMsgReplaceLines)) != frame::kMsgYes) return false;
  const ImportResult r = imports.importDocument(static_cast<ImportKind>(kind), number);
  if (r.changed) output->refresh();
  showOutcome(r);
  // The early returns above don't touch *result, so a caller sees a new value only after an import
  // has run.
  if (result) *result = r;
  return r.changed;
}

bool pickInvoiceNumber(forms::FormSet* output) {
  const FormCursors c = formCursors(output);
  if (!c.ok() || !editing(output)) return false;
  const InvoiceTables tables(invoiceFolderPath(ImportSettings::read().invoiceFolder));
  QList<InvoiceListRow> rows;
  QString err;
  // A failed read shows its own error, apart from the case of a list that is merely empty.
  if (!tables.list(output->database(), &rows, &err)) {
    frame::msgbox(QStringLiteral("W") + err);
    return false;
  }
  if (rows.isEmpty()) {
    frame::msgbox(QString::fromUtf8(kMsgNoData));
    return false;
  }
  int width = kNumberWidth;
  // The column grows to the longest number, so the list can show in full one that exceeds ten
  // places.
  for (const InvoiceListRow& r : rows) width = std::max(width, text::big5Width(r.invono));
  auto list = db::Cursor::inMemory(
      {db::C(F("invono"), width), db::D(F("datadate")), db::C(F("ctmno"), 10), db::C(F("ctmname"), 98)});
  for (const InvoiceListRow& r : rows) {
    list->append();
    list->setValue(F("invono"), QVariant(r.invono));
    list->setValue(F("datadate"), QVariant(r.datadate));
    list->setValue(F("ctmno"), QVariant(r.ctmno));
    list->setValue(F("ctmname"), QVariant(r.ctmname));
  }
  list->first();
  const QString alias = frame::tempfile(QStringLiteral("C"));
  // The workspace takes over the cursor here, so list must not be used after this line. Selecting
  // the alias makes it the current one for the picker.
  output->ws().adopt(std::move(list), alias);
  output->select(alias);
  output->setProp(F("cInvono"), QString());
  forms::PickRequest req;
  req.caller = output;
  forms::openPicker(F("lookinvo"), req);
  // The list is closed once the picker is done and the header alias selected again. The choice is
  // not lost, as it is held in the form's property.
  output->ws().close(alias);
  output->select(F("outp_v"));
  // The header gets at most ten places: of a chosen ABCDEFGHIJKL, ABCDEFGHIJ is kept.
  const QString chosen = text::big5Left(output->prop(F("cInvono")).toString(), kNumberWidth);
  // Without a choice the header keeps the number it had.
  if (blank(chosen)) return false;
  c.header->setValue(F("invono"), QVariant(chosen));
  output->refresh();
  return true;
}

bool runInvoiceImport(forms::FormSet* output, ImportResult* result) {
  const FormCursors c = formCursors(output);
  if (!c.ok() || !editing(output)) return false;
  output->flush();
  // The pick writes the number into this same header cursor, where importInvoice() below gets it.
  // Cancelling the pick ends the import.
  if (blank(c.header->text(F("invono"))) && !pickInvoiceNumber(output)) return false;
  const ImportSettings s = ImportSettings::read();
  const InvoiceTables tables(invoiceFolderPath(s.invoiceFolder));
  SalesImports imports(output->database(), *c.header, *c.lines, s, MoneyLookups::fromWorkspace(output->ws()));
  const ImportResult r = imports.importInvoice(tables, c.header->text(F("invono")));
  if (r.changed) output->refresh();
  showOutcome(r);
  if (r.focusInvoice) {
    // The field is found by its accessible name. Disabled widgets and those that refuse focus are
    // passed over; with no match the focus stays where it is.
    for (QWidget* w : output->findChildren<QWidget*>())
      if (w->accessibleName() == QLatin1String("INVOICE") && w->isEnabled() && w->focusPolicy() != Qt::NoFocus) {
        w->setFocus();
        break;
      }
  }
  if (result) *result = r;
  return r.changed;
}

}  // namespace sp::sales
