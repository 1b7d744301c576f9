#pragma once
// The help window "操作說明": one topic of the help table (frame/messages/help.h), read only.
#include <QDialog>

#include "frame/messages/help.h"

namespace sp::forms {

class HelpWindow : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kName = frame::kHelpWindowName;

  HelpWindow(const frame::HelpTopic& topic, QWidget* parent);
};

}  // namespace sp::forms
