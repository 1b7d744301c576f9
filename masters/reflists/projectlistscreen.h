#pragma once
#include "masters/reflists/projects.h"
#include "masters/reflists/referencelistscreen.h"

namespace sp::masters {

class ProjectListScreen : public ReferenceListScreen {
  Q_OBJECT
 public:
  explicit ProjectListScreen(const RefListDef& def, QWidget* parent = nullptr);
  // The memo of a grid row in editcase; in the editing state its answer replaces the memo.
  void openMemo(int row);

 protected:
  QString columnMask(const RefColumn& c) const override;
  void buttonClicked(int row, const RefColumn& c) override;
  bool beforeSave() override;
};

}  // namespace sp::masters
