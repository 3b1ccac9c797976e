#pragma once
// The read table's text in an engine save.
//
// The read table (global.ds_read) maps the key of every event shown, "<object>_<event>", to 1.
// Written as a whole map text it costs some 24 bytes an event; the save writes it as runs of
// events instead, grouped by object:
//
//     runs:{"obj_scene1":"0-9999,10005,10007-10010","obj_quote":"0-4"}
//
// that is "runs:" and a map text (plat::map_write) from each object's name to its events, in
// ascending runs "first-last" or single events, separated by commas. A table holding an entry
// the runs cannot say exactly (a key whose last underscore is not followed by a decimal event
// written without leading zeros, or a value other than the number 1) is written as the whole map
// text, as saves made before the runs were; both forms read back.
#include <string>
#include <string_view>

#include "platform/containers.h"

// The most events a runs text may name in all: a save naming more is refused unread, so a
// damaged or hostile file cannot make the load build a table without end.
constexpr long long read_table_max_events = 1LL << 22;

// The table's text: runs when every entry fits them, else the whole map text. "{}" for a map
// that does not exist.
std::string sys_read_table_write(plat::Handle table);

// Replaces the contents of `table` with the entries a text of either form names. False, and the
// table emptied, when the text is neither form, a run is malformed, out of order or overlaps the
// one before it, or the runs name more than read_table_max_events events.
bool sys_read_table_read(plat::Handle table, std::string_view text);
