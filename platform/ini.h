#pragma once
// INI files: sections of key = value lines, read into memory at open and written back at close.
//
// Any text can be stored as a value: line breaks, control bytes, backslashes and leading or
// trailing spaces are escaped with backslashes, so a value reads back exactly as written
// (serialised maps are stored this way). Numbers are written in their shortest exact form and
// read back exactly. Sections and keys are case sensitive.
//
// A missing file opens as empty. Lines that cannot be read (neither a section header, a
// key = value pair, a comment nor blank; and every line under a header that cannot be read)
// are skipped, and kept as they are when the file is written; a message on stderr names the
// file. A file that is not text (an image, say) reads as empty and is never written: its close
// answers failed. Reading and writing split lines alike (see platform/internal/ini_document.h),
// so a rewritten file reads back as what was written. Close writes the file only when
// something changed, through a temporary file in the same folder that is flushed and then
// renamed into place: a crash leaves the old file whole.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class IniClose {
    not_open,   // no file was open
    unchanged,  // nothing changed, nothing written
    written,    // the changes are on disk
    failed,     // the changes could not be written; the old file is intact
};

class IniFile {
public:
    IniFile();
    ~IniFile();  // closes, writing any changes
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // Opens a file (a relative name in the save directory), closing the one open before.
    // False only for an empty name; a missing or corrupt file opens as empty.
    bool open(std::string_view name);
    IniClose close();
    bool is_open() const;
    // The full path of the open file ("" when none); whether it had lines that cannot be read,
    // or was not text, when opened.
    const std::string& path() const;
    bool was_corrupt() const;

    double read_number(std::string_view section, std::string_view key, double def) const;
    std::string read_text(std::string_view section, std::string_view key,
                          std::string_view def) const;
    void write_number(std::string_view section, std::string_view key, double value);
    void write_text(std::string_view section, std::string_view key, std::string_view value);
    bool section_exists(std::string_view section) const;
    bool key_exists(std::string_view section, std::string_view key) const;
    void section_delete(std::string_view section);
    void key_delete(std::string_view section, std::string_view key);
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The one INI file the engine keeps open at a time. Calls with no file open read the
// defaults and write nothing.
bool ini_open(std::string_view name);
// True when the file was written; ini_last_close() tells "unchanged" from "failed".
bool ini_close();
IniClose ini_last_close();
double ini_read_number(std::string_view section, std::string_view key, double def);
std::string ini_read_text(std::string_view section, std::string_view key, std::string_view def);
void ini_write_number(std::string_view section, std::string_view key, double value);
void ini_write_text(std::string_view section, std::string_view key, std::string_view value);
bool ini_section_exists(std::string_view section);
bool ini_key_exists(std::string_view section, std::string_view key);
void ini_section_delete(std::string_view section);
void ini_key_delete(std::string_view section, std::string_view key);

}  // namespace plat
