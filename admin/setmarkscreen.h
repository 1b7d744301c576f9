#pragma once
// setmark "系統參數設定處理": the administrator's parameter editor, seven pages over
// admin::SettingsEditor. Every control is named by its setting (or counter field) and carries its
// caption as accessible name. Confirm stores the settings and closes; leave closes and drops them.
// The counter boxes write their counters when they are left changed.
#include <QHash>
#include <memory>
#include <vector>

#include "admin/counterbox.h"
#include "admin/settingseditor.h"
#include "forms/framework/inputs/inputs.h"
#include "forms/framework/screens/formlayout.h"
#include "forms/framework/screens/formset.h"

class QLabel;

namespace sp::admin {

class SetmarkScreen : public forms::FormSet {
  Q_OBJECT
 public:
  explicit SetmarkScreen(QWidget* parent = nullptr);
  ~SetmarkScreen() override;

  SettingsEditor& editor() { return editor_; }
  forms::PageFrame* pages() const { return pages_; }

  // The buttons' work.
  void confirm();
  void chooseColour();
  // Printer row 1..4: its receipt layout, or its label layout.
  void openLayout(int printer, bool label);
  void openInvoiceLayouts();

  // The layout a box names: the default when its first ten characters are all "0"; empty when
  // the name is no plain file name.
  static QString layoutFor(const QString& box, const QString& defaultName);

 protected:
  bool setup() override;
  void build() override;
  void created() override;

 private:
  QWidget* option(frame::setting::FlagKey key, int columns = 0);
  // The spinner with its range beside it.
  forms::Field spinner(frame::setting::NumberKey key, int low, int high);
  QWidget* tick(frame::setting::FlagKey key, const QString& caption);
  forms::TextBox* textBox(frame::setting::Id id, const QString& accessible = {});
  forms::TextBox* counterBox(CounterBoxKind kind, const QString& caption);
  QWidget* folderBox(frame::setting::Link link, const char* name, const QString& caption);
  void paintSample(qint64 rgb);
  // The pages: their items declared, made by the form builder.
  void place(QWidget* page, forms::FormBuilder& builder, const QList<forms::Section>& sections);
  QList<forms::Section> systemPage();
  void buildOrderingPage(QWidget* page, forms::FormBuilder& builder);
  QList<forms::Section> tillAndInvoiceItems();
  QList<forms::Row> receiptPrinters();
  forms::Section orderingScreenItems();
  QList<forms::Section> linkPage();
  QList<forms::Section> basicPage();
  void buildCustomFieldsPage(QWidget* page, forms::FormBuilder& builder);
  QList<forms::Section> workPage();
  QList<forms::Section> numbersPage();

  SettingsEditor editor_;
  forms::PageFrame* pages_ = nullptr;
  QLabel* sample_ = nullptr;
  std::vector<std::unique_ptr<CounterBox>> counters_;
  QHash<QObject*, CounterBox*> counterOf_;
};

void registerSetmark();

}  // namespace sp::admin
