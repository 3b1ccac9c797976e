#pragma once
// Files: existence, deletion, the working directory and the per-user save directory.
// Relative names resolve in the save directory; absolute names are used as they stand.
#include <string>
#include <string_view>

namespace plat {

// The per-user save directory, ending in '/': $XDG_DATA_HOME/tavelo/ (when XDG_DATA_HOME is an
// absolute path), else ~/.local/share/tavelo/. Created on first use. Test runs (TAVELO_TEST set
// in the environment) use a fresh folder of their own in the temporary directory instead,
// removed when the program ends.
std::string save_directory();
// Points the save directory elsewhere (tests use a fresh temporary folder); created on use.
// An empty text goes back to the default.
void set_save_directory(std::string_view dir);
// The directory the program was started in, ending in '/'.
std::string working_directory();
// A relative name joined to the save directory; an absolute one unchanged; "" for "".
std::string resolve_path(std::string_view name);

// True for a bare file name that stays inside the folder it is resolved in: not empty, no
// slash or backslash, not "." or "..", no control bytes. For names typed by players (the console).
bool is_plain_file_name(std::string_view name);

// True when the name is an existing regular file.
bool file_exists(std::string_view name);
// Deletes a regular file; true when it was deleted (false for a missing file or a folder).
bool file_delete(std::string_view name);

// Creates a folder and its missing parents (mode 0700 for new ones); true when it exists after.
bool make_directories(std::string_view dir);
// Writes a whole file safely: to a temporary file in the same folder, flushed to disk, then
// renamed over the target, so a crash leaves either the old file or the new one. True when
// the new file is in place.
bool write_file_atomic(const std::string& path, std::string_view data);
// Reads a whole file; false when it cannot be read.
bool read_file(const std::string& path, std::string& out);

}  // namespace plat
