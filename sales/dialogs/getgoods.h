#pragma once
// getgoods, "貨品資料查詢選擇": goods found by their own fields, by the document customer's own
// goods codes (cgitem) and by supplier quotations (sqitem of the linked inventory program),
// one code handed back in the caller's cSelgoodno. Typed texts reach the query only as bound
// values, so quotes and "%" match themselves.
//
//   sales::GoodsQuery q(db);
//   auto hits = q.find(criteria, &error);   // the listed goods fields + ctmgno + sgoodno1, in code order
#include <QList>
#include <QString>
#include <QVariantList>
#include <array>
#include <memory>

#include "forms/framework/formlayout.h"
#include "forms/framework/formset.h"
#include "forms/framework/inputs.h"
#include "forms/framework/keyfield.h"
#include "forms/framework/pickers.h"
#include "platform/db/schema.h"

namespace sp::db {
class Cursor;
class Database;
}  // namespace sp::db

namespace sp::sales {

struct GoodsQueryCriteria {
  QString sgoodno;                 // 原廠貨號: equal, taken as 30 characters
  QString gbarcode;                // 條碼編號: equal, 25 characters
  QString ctmgno;                  // 客戶貨號: contained in the customer's code (its first 20 characters)
  QString supno;                   // 廠商代號: the supplier quotes the goods
  QString supgoodno;               // 廠商貨號: a quotation's supplier code begins with it
  QString kindno;                  // 貨品類別: equal
  QString spec, name;              // 貨品規格, 貨品名稱: contained, trimmed
  std::array<QString, 15> custom;  // C1 .. C15 begins with; only the shown fields count
  QString ctmno;                   // the document's customer (cSelctmno); blank counts only blank cgitem lines
};

class GoodsQuery {
 public:
  explicit GoodsQuery(db::Database& db);

  // Base criteria: the goods' own fields; extra: customer code, supplier, supplier code.
  static bool hasBaseCriteria(const GoodsQueryCriteria& c);
  static bool hasExtraCriteria(const GoodsQueryCriteria& c);

  // The goods fields the list of hits shows (goodno, goodname, spec, unit, quantity, supno,
  // sgoodno, gbarcode) with kindno and listprice, then ctmgno C(20) and sgoodno1 C(20).
  static QList<db::FieldDef> resultFields(const db::Database& db);

  // The goods meeting every criterion given, in goodno order, in a cursor of resultFields().
  // With an extra criterion each row carries the customer's code found, the supplier code typed
  // when a quotation matches it, and in supno the typed supplier when it quotes the goods (blank
  // otherwise). nullptr with *error when a read failed.
  std::unique_ptr<db::Cursor> find(const GoodsQueryCriteria& c, QString* error = nullptr);

 private:
  db::Database& db_;
};

// The goods meeting base criteria alone, read a page at a time in goodno order (each page goes on
// after the last row read, along the code's index): what the list of hits shows first costs the
// same among a thousand goods as among a million. Rows as find() gives them (blank ctmgno and
// sgoodno1).
class GoodsHitPages {
 public:
  static constexpr int kPage = 200;
  GoodsHitPages(db::Database& db, const GoodsQueryCriteria& c);
  // Appends up to n further hits to `into` (a cursor of GoodsQuery::resultFields()), keeping its
  // current row; the rows appended, -1 when the read failed.
  int fetch(db::Cursor& into, int n, QString* error = nullptr);
  bool atEnd() const { return atEnd_; }

 private:
  db::Database& db_;
  QStringList terms_;
  QVariantList binds_;
  QString lastCode_;
  qlonglong lastRowid_ = 0;
  bool started_ = false, atEnd_ = false;
};

// The shape of the linked inventory program's quotation lines that the query reads.
db::TableDef sqitemDefinition();

class GetGoodsDialog : public forms::FormSet {
  Q_OBJECT
 public:
  explicit GetGoodsDialog(forms::FormSet* caller);

  forms::LabeledText* makerCodeBox() const { return sgoodno_; }
  forms::LabeledText* barcodeBox() const { return barcode_; }
  forms::LabeledText* customerCodeBox() const { return ctmgno_; }
  forms::KeyField* supplierField() const { return sup_; }
  forms::LabeledText* supplierCodeBox() const { return supgood_; }
  forms::ComboBox* kindBox() const { return kind_; }
  forms::LabeledText* specBox() const { return spec_; }
  forms::LabeledText* nameBox() const { return name_; }
  forms::LabeledText* customBox(int k) const { return custom_[k - 1]; }
  forms::CommandButton* okButton() const { return ok_; }
  forms::CommandButton* quitButton() const { return quit_; }
  // Two columns of boxes when any of C8 .. C15 is shown.
  bool wide() const { return wide_; }

  GoodsQueryCriteria criteria() const;
  // The answer: a goods code (20 characters), or 20 blanks.
  QString result() const { return keyValue().toString(); }

  // Opens the dialog over request.caller and leaves the answer in its cSelgoodno.
  static QVariant run(const forms::PickRequest& request);

 protected:
  bool setup() override;
  void build() override;
  void created() override;

 private:
  forms::Section criteriaFields();
  void confirm();
  void answer(const QString& code);

  forms::FormSet* caller_;
  QStringList kinds_;
  bool wide_ = false;
  forms::LabeledText *sgoodno_ = nullptr, *barcode_ = nullptr, *ctmgno_ = nullptr, *supgood_ = nullptr,
                     *spec_ = nullptr, *name_ = nullptr;
  forms::LabeledText* custom_[15] = {};
  forms::KeyField* sup_ = nullptr;
  forms::ComboBox* kind_ = nullptr;
  forms::CommandButton *ok_ = nullptr, *quit_ = nullptr;
};

// A variable of the caller: its declared property, else its workspace's.
QVariant callerVariable(forms::FormSet* caller, const QString& name);
void setCallerVariable(forms::FormSet* caller, const QString& name, const QVariant& value);

// getgoods, lookgood2, newgoods, opgoodadd and bompart in the picker registry.
void registerGoodsDialogs();

}  // namespace sp::sales
