// Linked into the test programs of the folders above the core: the kinds of every folder are
// registered with the core before the first test runs, as a program's boot does.
#include "engine/boot.h"

namespace {
const bool registered = [] {
    tavelo_register_kinds();
    return true;
}();
}  // namespace
