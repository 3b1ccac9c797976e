#include "platform/script.h"

#include <cmath>
#include <deque>
#include <unordered_map>

namespace plat {
namespace {

struct Entry {
    std::function<Value(ScriptArgs)> fn;
    std::string name;
};

// A deque keeps every entry where it is while new scripts are added, so a script that adds
// another script while it runs keeps running on valid memory. Entry 0 stays empty, so a table
// cell left at its default 0 never names a live script.
struct ScriptRegistry {
    std::deque<Entry> entries = std::deque<Entry>(1);
    std::unordered_map<ScriptFn, int> by_fn;
};

ScriptRegistry& registry() {
    static ScriptRegistry r;
    return r;
}

// The entry a reference names: an integral number within the registry, else nullptr.
const Entry* lookup(const Value& ref) {
    if (!ref.is_number()) return nullptr;
    double n = ref.num();
    auto& entries = registry().entries;
    if (!(n >= 0) || n >= static_cast<double>(entries.size()) || n != std::floor(n)) return nullptr;
    const Entry& e = entries[static_cast<size_t>(n)];
    return e.fn ? &e : nullptr;
}

}  // namespace

int script_ref(ScriptFn fn, std::string_view name) {
    if (!fn) return -1;
    auto& r = registry();
    auto it = r.by_fn.find(fn);
    if (it != r.by_fn.end()) {
        if (!name.empty()) r.entries[static_cast<size_t>(it->second)].name = std::string(name);
        return it->second;
    }
    int id = static_cast<int>(r.entries.size());
    r.entries.push_back({fn, std::string(name)});
    r.by_fn.emplace(fn, id);
    return id;
}

int script_add(std::function<Value(ScriptArgs)> fn, std::string_view name) {
    if (!fn) return -1;
    auto& r = registry();
    int id = static_cast<int>(r.entries.size());
    r.entries.push_back({std::move(fn), std::string(name)});
    return id;
}

bool script_exists(const Value& ref) { return lookup(ref) != nullptr; }

Value script_call(const Value& ref, ScriptArgs args) {
    if (args.size() > static_cast<size_t>(max_script_args)) return Value();
    const Entry* e = lookup(ref);
    if (!e) return Value();
    return e->fn(args);
}

std::string script_name(const Value& ref) {
    const Entry* e = lookup(ref);
    return e ? e->name : std::string();
}

int script_find(std::string_view name) {
    if (name.empty()) return -1;
    auto& entries = registry().entries;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace plat
