#pragma once
// The text of an INI file as lines, edited in place. Only platform sources, platform tests and
// the fuzz targets include this; the rest of the program uses platform/ini.h.
//
// One line splitter serves both reading and writing: a line ends at "\r\n", "\n" or a lone
// "\r", and a byte-order mark at the start of a line (after blanks) counts as blank. Every
// line is then one of: blank, a comment (";" or "#" first), a section header "[name]"
// (optionally followed by a comment), an entry "key = value", or unreadable. Unreadable lines
// are skipped when reading and kept as they are when the text is written back; so is a whole
// block after an unreadable section header, up to the next readable one, since its entries
// belong to no known section. Edits touch only the lines they change, so a text written back reads as
// what was written, and every line it did not change is still there.
//
// Names and values are held in their stored (escaped) form; platform/ini.cpp escapes them.
#include <string>
#include <string_view>
#include <vector>

namespace plat::internal {

class IniDocument {
public:
    // Reads a text. A text that is not text (a NUL or another control byte than tab, line feed,
    // carriage return and form feed) reads as empty and is_text() is false.
    void parse(std::string_view data);
    // The lines joined with "\n", ending in one.
    std::string serialise() const;

    bool is_text() const { return is_text_; }
    // Whether any line could not be read (or the text was not text).
    bool has_unreadable() const { return unreadable_ > 0 || !is_text_; }

    // The stored value of a key (the last of its lines, when it has several); nullptr when
    // there is none.
    const std::string* find(std::string_view section, std::string_view key) const;
    bool section_exists(std::string_view section) const;
    // Sets a key's value: its last line in place, else a new line at the end of the section's
    // last block, else a new section at the end. False when nothing changed.
    bool set(std::string_view section, std::string_view key, std::string_view value);
    // Removes every line of the key; the section and its blocks with their lines. False when
    // there was nothing to remove.
    bool remove_key(std::string_view section, std::string_view key);
    bool remove_section(std::string_view section);
    // Names in the order they first appear. The section "" (entries above the first header)
    // is listed when it holds an entry.
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;

private:
    enum class Kind { other, header, bad_header, entry, unreadable };
    struct Line {
        Kind kind = Kind::other;
        std::string raw;    // the line as it stands in the file
        std::string name;   // section of a header, key of an entry
        std::string value;  // value of an entry
        std::string section;  // section an entry belongs to
    };
    std::vector<Line> lines_;
    int unreadable_ = 0;
    bool is_text_ = true;

    // Index after the last line of the section's last block (where a new key goes); -1 when
    // the section has no block.
    long end_of_section(std::string_view section) const;
};

}  // namespace plat::internal
