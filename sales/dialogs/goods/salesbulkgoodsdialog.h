#pragma once
#include <QDate>
#include <QList>
#include "sales/dialogs/goods/opgoodadd.h"

#include "masters/goods/bulk/bulkgoods.h"
#include "masters/goods/bulk/bulkgoodsdialog.h"
#include "masters/goods/bulk/ogoodadd.h"

namespace sp::sales {

class SalesBulkGoodsDialog : public masters::BulkGoodsDialog {
  Q_OBJECT
 public:
  SalesBulkGoodsDialog(forms::FormSet* caller, const QString& workAlias, const QString& workFile = {});

  forms::OptionGroup* sourceGroup() const { return source_; }
  forms::LabeledText* dateFromBox() const { return dateFrom_; }
  forms::LabeledText* dateToBox() const { return dateTo_; }
  SalesBulkCriteria salesCriteria() const;

  // request.value: the working table's alias with extra[0] its file, or the pair {file, alias};
  // without an alias the caller's cOldaliasy names it. Answers the alias.
  static QVariant run(const forms::PickRequest& request);

 protected:
  void build() override;
  void created() override;

 private:
  void load();

  forms::FormSet* caller_;
  forms::OptionGroup* source_ = nullptr;
  forms::LabeledText *dateFrom_ = nullptr, *dateTo_ = nullptr;
};

}  // namespace sp::sales
