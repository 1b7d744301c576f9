#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>

namespace sp::report {

struct EvalContext;

using Function = std::function<QVariant(const QVariantList& args, const EvalContext& ctx)>;

// The functions report expressions may call, by name; a registry may extend a parent.
class FunctionRegistry {
 public:
  struct Def {
    QString name;
    int minArgs = 0;
    int maxArgs = 0;  // -1: any number
    Function fn;
  };
  explicit FunctionRegistry(const FunctionRegistry* parent = nullptr) : parent_(parent) {}

  // Adds or replaces a function; names are case-insensitive.
  void add(const QString& name, int minArgs, int maxArgs, Function fn);
  // Exact name first, then (xBase habit) a unique abbreviation of at least four letters.
  const Def* find(const QString& name) const;
  QStringList names() const;

  // The built-in functions (read-only).
  static const FunctionRegistry& builtins();
  // The program-wide registry: the built-ins plus what the program adds at start
  // (getcomma, capprice, date forms). Layouts use it unless told otherwise.
  static FunctionRegistry& shared();

 private:
  const Def* findExact(const QString& upper) const;
  void collectNames(QStringList& out) const;
  const FunctionRegistry* parent_ = nullptr;
  std::map<QString, std::shared_ptr<Def>> defs_;
};

}  // namespace sp::report
