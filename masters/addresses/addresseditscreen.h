/*
 * Declares a form whose state is one chosen county code, one chosen township code and a line grid.
 * An instance is created by the factory in registerAddressScreens, which hands it over only once
 * start has succeeded.
 */
#pragma once
#include "masters/addresses/addressscreens.h"

namespace sp::masters {

// addredit "全省地址維護處理": one level of the address tree in a grid; ticked rows are saved.
class AddressEditScreen : public forms::FormSet {
  Q_OBJECT
 public:
  // The key under which registerAddressScreens enters this screen in the registry.
  static constexpr char kName[] = "addredit";
  explicit AddressEditScreen(QWidget* parent = nullptr);
  // Null until the grid has been made, since grid_ starts as nullptr.
  forms::LineGrid* lineGrid() const { return grid_; }
  QString countyCode() const { return county_; }
  QString townshipCode() const { return township_; }
  void pickCounty();
  void pickTownship();
  void load();
  void save();

 protected:
  bool setup() override;
  void build() override;
  void created() override;

 private:
  void addNotes();
  void makeGrid();
  void fill(const QList<AddressNode>& nodes);
  QString pick(const QString& parent);
  forms::LabeledText *countyBox_ = nullptr, *townBox_ = nullptr;
  forms::CommandButton *loadBtn_ = nullptr, *saveBtn_ = nullptr, *closeBtn_ = nullptr;
  forms::LineGrid* grid_ = nullptr;
  QLabel* status_ = nullptr;
  QString county_, township_;
};

}  // namespace sp::masters
