#pragma once
// A sales document being added, as the form holds it: the program on a test database, a form set
// whose workspace has outp_v (one appended header) and opitem_v open, and the tables the imports
// and the barcode panel read.
#include <gtest/gtest.h>

#include <QDate>
#include <initializer_list>
#include <memory>

#include "forms/framework/screens/formset.h"
#include "frame/settings/globals.h"
#include "frame/settings/settingscatalog.h"
#include "platform/db/cursor.h"
#include "platform/text/big5.h"
#include "support/programfixture.h"

namespace sp::test {

inline QString u8(const char* s) { return QString::fromUtf8(s); }

// Puts raw characters at a setting's place.
template <class Key>
void setSetting(Key key, const QString& value) {
  const auto& e = frame::setting::entry(key);
  QString* s = frame::globals().flagString(e.string == 0 ? 10 : e.string);
  *s = text::big5Stuff(*s, e.pos, e.len, value);
}

class SalesDocFixture : public ProgramFixture {
 protected:
  void SetUp() override {
    startProgram(QDate(2024, 5, 20));
    if (HasFatalFailure()) return;
    createTables({"outp", "opitem", "goods", "ctm", "cgitem", "salc", "sitem", "quot", "qitem", "inp", "ipitem",
                  "pitem", "currency", "bgoods", "sup", "sender"});
    if (HasFatalFailure()) return;
    setSetting(frame::setting::qtydec, QStringLiteral("0"));
    setSetting(frame::setting::pricedec, QStringLiteral("0"));
    setSetting(frame::setting::amtdec, QStringLiteral("0"));
    setSetting(frame::setting::amtdecmode, QStringLiteral("0"));
    setSetting(frame::setting::costrule, QStringLiteral("0"));
    setSetting(frame::setting::pricerule, QStringLiteral("0"));
    setSetting(frame::setting::dlrpriceon, QStringLiteral("0"));
    form_ = std::make_unique<forms::FormSet>(QStringLiteral("output"), u8("客戶銷貨資料管理系統"));
    header_ = form_->ws().open(QStringLiteral("outp_v"), db::Buffering::Row);
    ASSERT_TRUE(header_);
    header_->append();
    header_->setValue(QStringLiteral("tradeno"), QVariant(QStringLiteral("A000000001")));
    header_->setValue(QStringLiteral("tradedate"), QVariant(QDate(2024, 5, 20)));
    header_->setValue(QStringLiteral("curtype"), QVariant(QStringLiteral("NTD")));
    header_->setValue(QStringLiteral("exrate"), dec("1"));
    lines_ = form_->ws().open(QStringLiteral("opitem_v"), db::Buffering::Table);
    ASSERT_TRUE(lines_);
    form_->ws().select(QStringLiteral("outp_v"));
    form_->setCondFlag(forms::EditState::Add);
  }
  void TearDown() override {
    form_.reset();
    stopProgram();
  }

  // Values given as text go into number columns as decimals.
  void put(const char* table, std::initializer_list<std::pair<const char*, QVariant>> values) {
    addRow(db(), table, values, TextNumbers::AsDecimals);
  }
  // A line already on the document.
  void addLine(const char* goodno, const char* qty, const char* price) {
    lines_->append();
    lines_->setValue(QStringLiteral("goodno"), QVariant(QLatin1String(goodno)));
    lines_->setValue(QStringLiteral("tradeqty"), dec(qty));
    lines_->setValue(QStringLiteral("saleprice"), dec(price));
  }
  // The document's lines, in buffer order: "goodno qty@price".
  QStringList lineTexts() {
    QStringList out;
    for (bool more = lines_->first(); more; more = lines_->next())
      out << QStringLiteral("%1 %2@%3")
                 .arg(lines_->text(QStringLiteral("goodno")).trimmed(),
                      lines_->num(QStringLiteral("tradeqty")).toString(),
                      lines_->num(QStringLiteral("saleprice")).toString());
    return out;
  }
  QString h(const char* field) const { return header_->text(QLatin1String(field)); }
  db::Decimal hn(const char* field) const { return header_->num(QLatin1String(field)); }

  std::unique_ptr<forms::FormSet> form_;
  db::Cursor* header_ = nullptr;
  db::Cursor* lines_ = nullptr;
};

}  // namespace sp::test
