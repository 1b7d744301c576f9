#pragma once
// Parts a test puts in place of the screen's own (OrderingScreen::parts()) to see what the
// screen asks of them: each records its calls; a pad does what the test gives it.
#include <QStringList>
#include <functional>

#include "pos/parts/tillparts.h"

namespace sp::pos::test {

struct SpyDevices : Devices {
  QStringList poles;  // line 1, line 2, line 1 ...
  int drawers = 0;
  QString played;
  void pole(const QString& a, const QString& b) override { poles << a << b; }
  void openDrawer() override { ++drawers; }
  void play(const QString& file) override { played = file; }
};

struct SpyQuantityPanel : QuantityPanel {
  int opened = 0, reloaded = 0, gridFocuses = 0;
  void open() override { ++opened; }
  void reload() override { ++reloaded; }
  void gridFocused() override { ++gridFocuses; }
};

struct SpyPads : Pads {
  std::function<bool()> package;  // the package pad's work on the current line
  int packages = 0;
  bool packagePad() override {
    ++packages;
    return package && package();
  }
  std::optional<Flavour> flavourPad(const QString&, const db::Decimal&) override { return std::nullopt; }
};

// Puts the spy in the screen's place of its kind and hands it back.
template <class Spy, class Part>
Spy& spyOn(std::shared_ptr<Part>& place) {
  auto spy = std::make_shared<Spy>();
  Spy& ref = *spy;
  place = std::move(spy);
  return ref;
}

}  // namespace sp::pos::test
