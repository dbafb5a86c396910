// Variants of the Dissolves group.
#include "module_registry.h"

using fxtest::Params;
using fxtest::RegisterModule;

namespace {

RegisterModule dissolve({"DISSOLVE.TXE", "Dissolves", "Cross Dissolve", 1, 0, {Params{}}});

}  // namespace
