#pragma once
// Script references: keyframe scripts and story scripts are passed around and stored in table
// cells as numbers. The registry turns such a number back into something callable.
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/value.h"

namespace plat {

using ScriptArgs = std::span<const Value>;
using ScriptFn = Value (*)(ScriptArgs);
constexpr int max_script_args = 32;

// Number of a plain function; the same function always gets the same number. Numbers start at 1
// (so a cell left at 0 names no script) and are never reused. `name` is kept for the debug console and error texts (may be empty; a
// later non-empty name of the same function is kept). A null function answers -1.
int script_ref(ScriptFn fn, std::string_view name = {});
// Number of a closure (a new number every call).
int script_add(std::function<Value(ScriptArgs)> fn, std::string_view name = {});
bool script_exists(const Value& ref);
// Calls the script with up to 32 arguments; a missing script, or more arguments, answers
// undefined without calling anything.
Value script_call(const Value& ref, ScriptArgs args = {});
std::string script_name(const Value& ref);  // "" when unknown
int script_find(std::string_view name);     // -1 when no script carries the name

}  // namespace plat
