/*
 * Builds a KeyBox with true as its first argument and binds it to source.
 */
#include "forms/framework/controls/barekeyfield.h"

namespace sp::forms {

BareKeyField::BareKeyField(const QString& source, QWidget* parent) : KeyBox(true, parent) { bind(source); }

}  // namespace sp::forms
