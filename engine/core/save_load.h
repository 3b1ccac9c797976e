#pragma once
// Saving and restoring the story position and the engine-wide reading state in an INI file:
// which engine object runs, its position, its current event, the default alignments, the two
// languages, the read table and the style memory. The stage itself is not stored: loading jumps
// to the saved event with replay, so the story rebuilds it.
//
// The file has one section, "engine", in one of two forms:
// - packed (the default): one key "data" holding a map text (plat::map_write) with the entries
//   "object" (the object's number), "x", "y", "event", "halign_text", "halign_label",
//   "lang_text", "lang_audio", and "read" (the read table as runs, engine/core/read_table.h)
//   and "style" (a map text) when those maps exist;
// - plain: the same keys directly in the section, "object" holding the object's name and the
//   languages written as texts ("-1" for none chosen).
// The packed form is not encrypted: it only bundles the values into one INI value.
#include <string_view>

#include "platform/value.h"

// Saves the calling engine object (or, when the caller is none, the first engine object);
// a cleared engine object has no story position and is passed over. Packed unless `packed` is
// 0. 1 when the file was written; 0 when no engine object with a story exists or the file
// could not be written.
int tavelo_file_save(std::string_view name, double packed = 1);
// Restores a saved state and requests the jump to the saved event in the saved object (made
// when none of it exists, and then the calling engine object is cleared and destroyed).
// 1 when restored; 0 when the file does not exist, is no save of this engine (section
// "engine" with at least its "object" and "event" keys, or a "data" map holding them), holds
// a save that does not read back, or names an object that is not an engine object (nothing is
// changed then).
int tavelo_file_load(std::string_view name);
// 1 when the file existed and was deleted, else 0.
int tavelo_file_delete(std::string_view name);

// A text with no letters (A-Z, a-z) that reads wholly as a number becomes that number; any
// other text stays a text. The rule by which saved languages and console arguments turn into
// numbers.
plat::Value sys_number_or_word(std::string_view text);

// Whether instances of the object are engine objects, told from the object's type: nothing is
// created and no event runs.
bool sys_object_is_engine(int object);
