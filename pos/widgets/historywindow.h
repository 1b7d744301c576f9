#pragma once
// lookoutph, "客戶歷史銷售瀏覽視窗": every stored sales line of a customer (the ordering
// screen's bills and the back office's documents alike) with its document's invoice number and
// tax ID and the goods name, by document number, then line number. A customer such as the
// retail one has a very long list: it is read a page at a time as the grid scrolls.
#include <QAbstractTableModel>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

#include "forms/framework/formset.h"
#include "forms/framework/pickers.h"
#include "platform/db/decimal.h"
#include "pos/rules/bill.h"

class QTableView;

namespace sp::db {
class Database;
}

namespace sp::forms {
class CommandButton;
}

namespace sp::pos {

inline constexpr char kMsgNoHistory[] = "S 目前尚無歷史資料";

struct HistoryLine {
  QString tradeno, ctmno, goodno, rem, recpno, idno, goodname;
  QDate tradedate;
  Decimal lineNo, qty, price;
};

// The history list of one customer code (a blank code: the lines of no customer).
class CustomerHistory {
 public:
  CustomerHistory(db::Database& db, const QString& ctmno);

  // Whether the customer has any stored line; false with *error when the read failed.
  bool hasLines(QString* error = nullptr) const;
  // Appends the next n lines to out; the number appended, -1 on failure.
  int fetch(int n, QList<HistoryLine>* out, QString* error = nullptr);
  bool atEnd() const { return atEnd_; }

 private:
  db::Database& db_;
  QString code_;
  bool started_ = false, atEnd_ = false;
  QVariant lastTradeno_, lastLineNo_, lastRowid_;  // as stored: where the next page starts
};

// The grid's rows: read in pages of kPage as the grid asks for more.
class HistoryModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int kPage = 100;
  HistoryModel(std::unique_ptr<CustomerHistory> history, const Decimals& decimals, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

  const HistoryLine& line(int row) const { return rows_[row]; }
  // round(qty x price) to the amount decimals.
  Decimal subtotal(int row) const;

 private:
  std::unique_ptr<CustomerHistory> history_;
  Decimals dec_;
  QList<HistoryLine> rows_;
};

class HistoryWindow : public forms::FormSet {
  Q_OBJECT
 public:
  static constexpr char kName[] = "lookoutph";
  HistoryWindow(forms::FormSet* caller, const QString& ctmno);

  QTableView* grid() const { return grid_; }
  HistoryModel* model() const { return model_; }

  // Opens the window modally over the customer's list; nothing is handed back.
  static QVariant run(const forms::PickRequest& request);

 protected:
  void build() override;

 private:
  forms::FormSet* caller_;
  QString code_;
  QTableView* grid_ = nullptr;
  HistoryModel* model_ = nullptr;
  forms::CommandButton *ok_ = nullptr, *quit_ = nullptr;
};

}  // namespace sp::pos
