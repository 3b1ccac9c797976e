/*
 * Stages records in named tables and later turns them into backlog lines in the order they were
 * added. Enqueueing makes the table on demand and appends a row. Submitting walks the rows and
 * hands each to tavelo_log_add_v, except those whose text is value_none, which only restyle lines
 * already logged. The map global.sys_queue ties each name to its table's handle.
 */
#include "engine/core/log_queue.h"

#include <algorithm>
#include <string>

#include "engine/core/columns.h"
#include "engine/core/config.h"
#include "engine/core/backlog_store.h"

plat::Handle sys_queue_table(std::string_view name) {
    auto it = global.sys_queue.find(name);
    if (it == global.sys_queue.end() || !plat::grid_exists(it->second)) return -1;
    return it->second;
}

void sys_queue_enqueue_v(std::string_view name, std::span<const plat::Value> values) {
    // A call without values still counts as one column, so it appends an unwritten row instead of
    // asking for a table of width 0.
    const int n = std::max<int>(1, static_cast<int>(values.size()));
    plat::Handle t = sys_queue_table(name);
    if (t < 0) {
        t = plat::grid_create(n, 0);
        global.sys_queue[std::string(name)] = t;
    }
    // The width only grows: after a record of 8 values, one of 3 leaves the table 8 columns wide
    // and writes the first three.
    const int w = std::max(plat::grid_width(t), n);
    const int row = plat::grid_height(t);
    plat::grid_resize(t, w, row + 1);
    for (size_t i = 0; i < values.size(); ++i) plat::grid_set(t, static_cast<int>(i), row, values[i]);
}

namespace {

// A style-only record restyles the newest line of its speaker in the entry of its key.
void restyle(plat::Handle q, int r) {
    const plat::Handle log = global.ds_log;
    if (!plat::grid_exists(log)) return;
    const plat::Value& key = plat::grid_get(q, record_key, r);
    const plat::Value& name = plat::grid_get(q, record_name, r);
    for (int e = plat::grid_height(log) - 1; e >= 0; --e) {
        if (plat::grid_get(log, entry_key, e) != key) continue;
        const plat::Handle lines = plat::grid_get(log, entry_lines, e).as_int();
        for (int l = plat::grid_height(lines) - 1; l >= 0; --l) {
            if (plat::grid_get(lines, line_name, l) != name) continue;
            for (int i = 0; i < 4; ++i)
                plat::grid_set(lines, line_col1 + i, l, plat::grid_get(q, record_col1 + i, r));
            plat::grid_set(lines, line_shadow, l, plat::grid_get(q, record_shadow, r));
            plat::grid_set(lines, line_outline, l, plat::grid_get(q, record_outline, r));
            plat::grid_set(lines, line_halign, l, plat::grid_get(q, record_halign, r));
            // Ends only the search in this entry; the outer loop goes on to older entries with the
            // same key.
            break;
        }
    }
}

}  // namespace

void sys_queue_submit(std::string_view name) {
    const plat::Handle q = sys_queue_table(name);
    if (q < 0) return;
    // Detach first so that whatever the commit stages goes into a fresh queue.
    global.sys_queue.erase(global.sys_queue.find(name));
    const int rows = plat::grid_height(q);
    const int w = plat::grid_width(q);
    for (int r = 0; r < rows; ++r) {
        if (plat::grid_get(q, record_text, r) == plat::Value(value_none)) {
            restyle(q, r);
            continue;
        }
        std::array<plat::Value, record_length> rec;
        // The table is only as wide as its longest record, so the columns from w up to
        // record_length are filled with 0.
        for (int i = 0; i < record_length; ++i)
            rec[i] = i < w ? plat::grid_get(q, i, r) : plat::Value(0);
        tavelo_log_add_v(rec);
    }
    plat::grid_destroy(q);
}

void sys_queue_destroy(std::string_view name) {
    // Looked up directly, not through sys_queue_table, so that a name whose table is already gone
    // is still erased.
    auto it = global.sys_queue.find(name);
    if (it == global.sys_queue.end()) return;
    if (plat::grid_exists(it->second)) plat::grid_destroy(it->second);
    global.sys_queue.erase(it);
}

int sys_queue_empty(std::string_view name) {
    const plat::Handle q = sys_queue_table(name);
    return (q < 0 || plat::grid_height(q) == 0) ? 1 : 0;
}
