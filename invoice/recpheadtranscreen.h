#pragma once
// recpheadtran (發票字軌匯入): a track file loaded into a list, then imported over the years it
// holds. The list is shown read-only; nothing reaches the track tables before the question is
// answered with Yes.
#include <QTableWidget>

#include "forms/framework/controls/buttons.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formset.h"
#include "invoice/recphead.h"

namespace sp::invoice {

// A typed track-file path as a local file: "C:\TEMP\" is the temporary folder, other
// old-style paths map as the program's drives do.
QString trackLocalPath(const QString& typed);

class RecpHeadTranScreen : public forms::FormSet {
  Q_OBJECT
 public:
  static constexpr char kName[] = "recpheadtran";  // its name in the screen registry
  explicit RecpHeadTranScreen(QWidget* parent = nullptr);
  QTableWidget* list() const { return list_; }
  forms::TextBox* path() const { return path_; }
  forms::CommandButton* browseButton() const { return browse_; }
  forms::CommandButton* loadButton() const { return load_; }
  forms::CommandButton* importButton() const { return import_; }
  const QList<TrackLine>& lines() const { return lines_; }

  void browse();
  void loadFile();
  void importList();

 protected:
  bool setup() override { return true; }
  void build() override;
  void created() override;

 private:
  void showLines();
  QTableWidget* list_ = nullptr;
  forms::TextBox* path_ = nullptr;
  forms::CommandButton *browse_ = nullptr, *load_ = nullptr, *import_ = nullptr, *quit_ = nullptr;
  QList<TrackLine> lines_;
};

}  // namespace sp::invoice
