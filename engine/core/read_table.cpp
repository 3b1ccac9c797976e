// The read table's save text: runs of read events per object, or the whole map text.
#include "engine/core/read_table.h"

#include <algorithm>
#include <climits>
#include <map>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view runs_tag = "runs:";
constexpr char key_separator = '_';

// A decimal event as the read keys write it (no sign, no leading zero, within int), or -1.
long long event_of(std::string_view digits) {
    // Ten digits are enough for INT_MAX and keep n far inside long long, so the range can be
    // checked once, after the loop.
    if (digits.empty() || digits.size() > 10) return -1;
    // "007" would be written back as "7" and so change the key; refusing it keeps the round trip
    // exact.
    if (digits.size() > 1 && digits[0] == '0') return -1;
    long long n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n <= INT_MAX ? n : -1;
}

// The table's events grouped by object; false when an entry is no "<object>_<event>" key
// holding the number 1.
bool group_by_object(plat::Handle table, std::map<std::string, std::vector<int>>& out) {
    bool fits = true;
    std::string last_object;
    std::vector<int>* events = nullptr;
    plat::map_for_each(table, [&](const std::string& key, const plat::Value& v) {
        // The walk has no early exit, so after the first unfit entry the remaining ones are
        // skipped. What is already in out is then incomplete and must not be used.
        if (!fits) return;
        // Cutting at the last underscore lets object names contain some themselves: "obj_a_12" is
        // object "obj_a" and event 12.
        const std::size_t cut = key.rfind(key_separator);
        const long long event =
            cut == std::string::npos ? -1 : event_of(std::string_view(key).substr(cut + 1));
        if (!v.is_number() || v.num() != 1 || event < 0) {
            fits = false;
            return;
        }
        // Keys of one object mostly follow each other in key order.
        const std::string_view object = std::string_view(key).substr(0, cut);
        if (!events || object != last_object) {
            last_object.assign(object);
            // The pointer stays valid while further objects are added, because std::map does not
            // move its elements.
            events = &out[last_object];
        }
        events->push_back(static_cast<int>(event));
    });
    return fits;
}

// Ascending events as runs: "0-9999,10005,10007-10010".
std::string runs_of(std::vector<int>& events) {
    // Key order is text order, where "10" comes before "9", so the events need a numeric sort
    // before neighbours can be joined.
    std::sort(events.begin(), events.end());
    std::string out;
    for (std::size_t i = 0; i < events.size();) {
        // Extends j while the next event follows directly: 3, 4, 5, 9 becomes "3-5,9". Events of
        // one object are distinct, so INT_MAX can only be last and adding 1 does not overflow.
        std::size_t j = i;
        while (j + 1 < events.size() && events[j + 1] == events[j] + 1) ++j;
        if (!out.empty()) out += ',';
        out += std::to_string(events[i]);
        if (j > i) {
            out += '-';
            out += std::to_string(events[j]);
        }
        i = j + 1;
    }
    return out;
}

// Reads a run list into first-last pairs, counting the events into `total`.
bool parse_runs(std::string_view s, std::vector<std::pair<int, int>>& out, long long& total) {
    std::size_t i = 0;
    auto number = [&](long long& n) {
        const std::size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        n = event_of(s.substr(start, i - start));
        return n >= 0;
    };
    // Starts below 0 so that the first run may begin at event 0.
    long long last = -1;
    for (;;) {
        long long first = 0, end = 0;
        if (!number(first)) return false;
        end = first;
        if (i < s.size() && s[i] == '-') {
            ++i;
            if (!number(end) || end < first) return false;
        }
        // Runs must ascend without overlap: "0-4,4" is refused, "0-4,5" is accepted.
        if (first <= last) return false;
        total += end - first + 1;
        // The total runs on across all objects, so the limit holds for the whole text, and it is
        // checked before anything is expanded.
        if (total > read_table_max_events) return false;
        out.emplace_back(static_cast<int>(first), static_cast<int>(end));
        last = end;
        if (i == s.size()) return true;
        // After a comma another number must follow, so a trailing comma fails at the top of the
        // loop, as an empty list does.
        if (s[i++] != ',') return false;
    }
}

bool read_runs(plat::Handle table, std::string_view text) {
    const plat::Handle objects = plat::map_create();
    bool ok = plat::map_read(objects, text);
    std::vector<std::pair<std::string, std::vector<std::pair<int, int>>>> parsed;
    long long total = 0;
    for (const std::string& object : ok ? plat::map_keys(objects) : std::vector<std::string>{}) {
        const plat::Value& runs = plat::map_get(objects, object);
        parsed.emplace_back(object, std::vector<std::pair<int, int>>{});
        if (!runs.is_text() || !parse_runs(runs.text(), parsed.back().second, total)) {
            ok = false;
            break;
        }
    }
    // Freed before the result is tested, so both outcomes release it; parsed holds its own copies.
    plat::map_destroy(objects);
    if (!ok) return false;
    std::vector<std::pair<std::string, plat::Value>> entries;
    entries.reserve(static_cast<std::size_t>(total));
    for (const auto& [object, runs] : parsed) {
        const std::string stem = object + key_separator;
        // The event counter is long long because an int would overflow when stepping past a run
        // that ends at INT_MAX.
        for (const auto& [first, end] : runs)
            for (long long event = first; event <= end; ++event)
                entries.emplace_back(stem + std::to_string(event), 1);
    }
    // The table is touched only here, after every run list has parsed, so a refused text adds no
    // entries.
    plat::map_set_many(table, std::move(entries));
    return true;
}

}  // namespace

std::string sys_read_table_write(plat::Handle table) {
    std::map<std::string, std::vector<int>> objects;
    // A single entry that does not fit switches the whole table to the map text; the two forms are
    // never mixed.
    if (!plat::map_exists(table) || !group_by_object(table, objects)) return plat::map_write(table);
    const plat::Handle runs = plat::map_create();
    for (auto& [object, events] : objects) plat::map_set(runs, object, runs_of(events));
    std::string out(runs_tag);
    out += plat::map_write(runs);
    plat::map_destroy(runs);
    return out;
}

bool sys_read_table_read(plat::Handle table, std::string_view text) {
    if (!plat::map_exists(table)) return false;
    if (!text.starts_with(runs_tag)) return plat::map_read(table, text);
    // read_runs only adds entries, so the old ones must go first.
    plat::map_clear(table);
    if (read_runs(table, text.substr(runs_tag.size()))) return true;
    plat::map_clear(table);
    return false;
}
