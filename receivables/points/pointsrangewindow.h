#pragma once
// The window of the two balance rebuilds: one customer code range, a confirm key that runs the
// rebuild and a quit key. Modal, in a private data workspace; stays open for another range.
#include "forms/framework/controls/rangepicker.h"
#include "forms/framework/screens/formset.h"
#include "frame/menus/screens.h"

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

// Registers a rebuild window under its name: modal, open for a range at once.
template <class Window>
void registerPointsRangeWindow() {
  frame::ScreenRegistry::instance().registerScreen(
      QLatin1String(Window::kName),
      [](const frame::ScreenArgs& a) -> QWidget* {
        auto* w = new Window;
        w->setAttribute(Qt::WA_DeleteOnClose);
        if (!(a ? w->start(a->pad, a->entry) : w->start())) {
          delete w;
          return nullptr;
        }
        w->setCondFlag(forms::EditState::Edit);
        return w;
      },
      frame::ScreenMode::Modal);
}

}  // namespace sp::receivables
