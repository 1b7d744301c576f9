#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <utility>

#include "forms/framework/search/pagedquery.h"

namespace sp::forms {

// Reads the pages of a nameOrder. The codes no master row holds are read from the rows' side table
// of them where the data have it (made with the table's indexes); else found by stepping through
// the rows' distinct codes (one statement). They are kept for the walk's life (a new walk each
// sort, quick find or locate), and whether the side table is there is asked once a walk.
class NameWalk {
 public:
  NameWalk(const db::Database& db, const db::TableDef& master, const QString& codeField, const QString& nameField,
           const QString& codeExpr, const db::TableDef* rows = nullptr);
  // Up to `limit` raw rows after (or before) `bound`, as PagedQuery reads them.
  bool rows(const PagedQuery& q, const QVariantList& bound, bool inclusive, bool backwards, int limit,
            QList<QVariantList>* out, QString* error) const;
  QVariantList keysWhere(const PagedQuery& q, const QString& condition, const QVariantList& binds,
                         QString* error) const;
  // The kinds of statement a page runs, each with binds of `sample` (the keys of a row in the
  // second segment), to read their plans.
  QList<std::pair<QString, QVariantList>> statements(const PagedQuery& q, const QVariantList& sample) const;
  // Forgets the codes found without a master row.
  void forget() const;

 private:
  QString groups(const PagedQuery& q, const QVariantList& bound, const QString& op, bool backwards, int limit,
                 QVariantList* binds) const;
  QString oneCode(const PagedQuery& q, const QVariantList& restBound, const QString& op, bool backwards, int limit,
                  QVariantList* binds) const;
  QString strayCodes(const PagedQuery& q) const;
  QString sideCodes() const;             // the same from the side table
  bool hasSide(db::Database& db) const;  // whether the data hold the side table
  bool strays(const PagedQuery& q, QStringList* codes, QString* error) const;
  bool segment(const PagedQuery& q, int seg, const QVariantList& r, bool inclusive, bool backwards, int limit,
               QList<QVariantList>* out, QString* error) const;
  QString master_, code_, name_, codeExpr_;
  // The side table of the stray codes (empty: none declared), bare and qualified; its order.
  QString sideDatabase_, sideName_, side_, sideOrder_;
  mutable std::optional<bool> hasSide_;
  bool sqlite_;
  mutable std::optional<QStringList> strays_;  // the codes without a master row, in Big5 order
};

// A code's name from its master table for the rows of a page (a column or a sort key): the least
// name where the table holds the code twice, null where it holds none.
QString nameLookup(const db::Database& db, const db::TableDef& master, const QString& codeField,
                   const QString& nameField, const QString& codeExpr);

}  // namespace sp::forms
