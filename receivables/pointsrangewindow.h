#pragma once
// The window of the two balance rebuilds: one customer code range, a confirm key that runs the
// rebuild and a quit key. Modal, in a private data workspace; stays open for another range.
#include "forms/framework/formset.h"
#include "forms/framework/rangepicker.h"

namespace sp::forms {
class CommandButton;
}

namespace sp::receivables {

struct RecomputeResult;

class PointsRangeWindow : public forms::FormSet {
  Q_OBJECT
 public:
  PointsRangeWindow(const QString& name, const QString& caption, QWidget* parent = nullptr);

  forms::CodeRangePicker* range() const { return range_; }
  forms::CommandButton* okButton() const { return ok_; }
  forms::CommandButton* quitButton() const { return quit_; }
  QString from() const;
  QString to() const;

  // Confirm: the rebuild over the range, then its message.
  void confirm();
  const RecomputeResult* lastResult() const { return last_.get(); }

 protected:
  void build() override;
  void created() override;
  virtual RecomputeResult recompute() = 0;

 private:
  forms::CodeRangePicker* range_ = nullptr;
  forms::CommandButton *ok_ = nullptr, *quit_ = nullptr;
  std::shared_ptr<RecomputeResult> last_;
};

}  // namespace sp::receivables
