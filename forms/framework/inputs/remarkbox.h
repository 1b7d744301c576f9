#pragma once
#include <QPlainTextEdit>
#include <QWidget>

#include "forms/framework/controls/controlbase.h"
#include "forms/framework/screens/binding.h"

namespace sp::forms {

// textget: a remark box, read-only outside the input states, with the phrase picker of
// the group pphrasefilter on double-click.
class RemarkBox : public QPlainTextEdit, public StateControl, public DataControl {
  Q_OBJECT
 public:
  explicit RemarkBox(const QString& source = {}, QWidget* parent = nullptr);
  void bind(const QString& source) { binding_.set(source); }
  bool enablePhrase = false;
  QString phraseFilter = QStringLiteral("備註片語");  // pphrasefilter
  QString showForm = QStringLiteral("seekphra"), lookForm = QStringLiteral("lookphrase");
  int showRow = 5, showCol = 20;
  void applyState(EditState state) override;
  void refreshFromData() override;
  void flushToData() override;

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  Binding binding_;
  bool dirty_ = false;
};

}  // namespace sp::forms
