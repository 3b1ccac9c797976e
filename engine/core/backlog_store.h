#pragma once
// The backlog store: the process-wide tables of past lines and voice clips, and the operations
// that fill, read and empty them. The backlog object and its display live in engine/interaction. Entries reach it only through the commit of the pending log
// queue (engine/core/log_queue.h), one entry per event that staged records.
#include <array>
#include <span>
#include <string>

#include "platform/containers.h"
#include "platform/value.h"

// Sets the entry limit and makes new empty tables, after releasing those of an earlier init with
// everything they own. The backlog object's init (tavelo_log_init, engine/interaction/
// backlog_object.h) calls it after giving the object its state.
void sys_log_tables_init(int limit);

// Adds to the entry with the key (made when missing): a text becomes a new line (with a
// speaker name from three arguments on, styled from eleven), an existing sound asset appends
// its name and "|" to the voice list. Then the oldest entry goes when the limit is passed.
// Arguments: key, text or sound, [name], [font, c1, c2, c3, c4, shadow, outline, halign].
void tavelo_log_add_v(std::span<const plat::Value> args);
template <class... A>
void tavelo_log_add(A&&... args) {
    const std::array<plat::Value, sizeof...(A)> v{plat::Value(std::forward<A>(args))...};
    tavelo_log_add_v(v);
}

// Number of entries; 0 without an entry table.
int tavelo_log_count();
// Key of the entry at a position (negative: the newest; past the end: the last); -1 when the
// table is missing or empty.
int tavelo_log_get_index(double position);
// Frees the backlog tables with everything they own, stops a replaying clip, hides the backlog
// (lifting the engine pause when it was shown); with destroy 1 destroys the running instance.
void tavelo_log_clear(double destroy = 0);

// The speaker name wrapped in the markup of the label style remembered for it.
std::string sys_log_get_style(const std::string& name);
