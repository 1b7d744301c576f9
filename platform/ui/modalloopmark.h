#pragma once
#include <QPointer>

class QDialog;

namespace sp::ui {

// The dialog property that counts its marked runs.
inline constexpr char kModalRunsProperty[] = "sp_modalRuns";

// Marks the dialog's run while the object lives (runs nested in one another count).
class ModalLoopMark {
 public:
  explicit ModalLoopMark(QDialog* dialog);
  ~ModalLoopMark();
  ModalLoopMark(const ModalLoopMark&) = delete;
  ModalLoopMark& operator=(const ModalLoopMark&) = delete;

 private:
  QPointer<QDialog> dialog_;
};

}  // namespace sp::ui
