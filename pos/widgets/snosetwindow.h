#pragma once
// snoset "用餐起始編號設定": sets the running meal number (seqno.usesno, never reset), from
// which getusesno hands out the next as the value plus 1. The write holds the counter's lock,
// so a till taking a number meanwhile never sees a half-set counter.
#include <QString>
#include <optional>

#include "forms/framework/screens/formset.h"

namespace sp::db {
class Database;
}
namespace sp::forms {
class TextBox;
}

namespace sp::pos {

inline constexpr qlonglong kMealCounterMost = 9999999999999LL;  // thirteen digits

// The last meal number given out; 0 when the counter has no row, nullopt when it cannot be read.
std::optional<qlonglong> mealCounter(db::Database& db);
// Writes the counter under its lock (its row appended when there is none). False for a value
// below 0 or over thirteen digits, or a failed write (error says why).
bool setMealCounter(db::Database& db, qlonglong value, QString* error = nullptr);

class SnosetWindow : public forms::FormSet {
  Q_OBJECT
 public:
  static constexpr char kName[] = "snoset";
  explicit SnosetWindow(QWidget* parent = nullptr);
  forms::TextBox* numberBox() const { return number_; }
  // 確定: the typed number into the counter; the window stays open when it is refused.
  void store();
  void keyboard();

 protected:
  void build() override;

 private:
  forms::TextBox* number_ = nullptr;
};

// Registers snoset as a picker (the ordering screen's key) and as a modal screen.
void registerSnoset();

}  // namespace sp::pos
