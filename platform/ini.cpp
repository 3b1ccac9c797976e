/*
 * Keeps an INI document in memory between open and close, and puts an escaping layer between
 * callers and that document. Names and values are encoded on the way in and decoded on the way
 * out, so the document holds only their escaped form. Edits touch memory and set a dirty flag;
 * close is the step that writes to disk, and only when the flag is set. The free functions at the
 * end forward to one shared IniFile, so they depend on an earlier ini_open.
 */
#include "platform/ini.h"

#include <charconv>
#include <cstdio>

#include "platform/files.h"
#include "platform/internal/ini_document.h"
#include "platform/value.h"

namespace plat {
namespace {

const char hex_digits[] = "0123456789abcdef";

// Writes two digits even for small values, because decode expects exactly two: byte 7 becomes
// \x07.
void put_hex(std::string& out, unsigned char c) {
    out += "\\x";
    out += hex_digits[c >> 4];
    out += hex_digits[c & 15];
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Escapes a value so that the INI reader gives back exactly these bytes: backslashes, control
// bytes and spaces at either end (which the reader would trim) are written as escapes.
std::string encode(std::string_view s, bool is_name) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, do not turn negative and pass
        // the c < 0x20 test below; they are copied as they are.
        unsigned char c = static_cast<unsigned char>(s[i]);
        bool at_edge = i == 0 || i + 1 == s.size();
        switch (c) {
        // The continue goes on with the for loop, so a character with a short escape skips the hex
        // test below.
        case '\\': out += "\\\\"; continue;
        case '\n': out += "\\n"; continue;
        case '\r': out += "\\r"; continue;
        case '\t': out += "\\t"; continue;
        default: break;
        }
        // Section and key names also escape what would end or hide them on their line.
        bool special = is_name && (c == '=' || c == '[' || c == ']' || c == ';' || c == '#');
        // Only the outermost space at each end needs an escape, since it shields the ones further
        // in: " a b " becomes \x20a b\x20, with the inner space left plain.
        if (c < 0x20 || c == 0x7f || special || (c == ' ' && at_edge))
            put_hex(out, c);
        else
            out += static_cast<char>(c);
    }
    return out;
}

// Answers -1 for anything but a hex digit, which decode takes as a broken escape.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The reverse of encode. A backslash not followed by a known escape stays as it is, so
// hand-written values such as folder names with backslashes read back unchanged.
std::string decode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        // A backslash that ends the text has nothing to escape and is kept.
        if (c != '\\' || i + 1 >= s.size()) {
            out += c;
            continue;
        }
        char e = s[i + 1];
        switch (e) {
        case '\\': out += '\\'; ++i; break;
        case 'n': out += '\n'; ++i; break;
        case 'r': out += '\r'; ++i; break;
        case 't': out += '\t'; ++i; break;
        case 'x': {
            // The bounds are checked before each digit is read, so a text cut off after \x or \x4
            // counts as a broken escape.
            int hi = i + 2 < s.size() ? hex_value(s[i + 2]) : -1;
            int lo = i + 3 < s.size() ? hex_value(s[i + 3]) : -1;
            if (hi < 0 || lo < 0) {
                // Only the backslash is copied and i stays on it, so the next passes copy the x
                // and what follows as plain characters.
                out += c;
            } else {
                // For \x41 this is 4 * 16 + 1 = 65, the letter A. Adding 3 here and 1 in the loop
                // steps over all four characters.
                out += static_cast<char>(hi * 16 + lo);
                i += 3;
            }
            break;
        }
        default: out += c; break;
        }
    }
    return out;
}

// A whole text as a number: surrounding blanks allowed, anything else after the number not.
bool parse_number(std::string_view s, double& out) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    // from_chars accepts a minus sign but no plus sign, so a plus is taken off first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // The end pointer must reach the end of the text: "12" passes, while "12px" stops at the p and
    // is refused.
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

// The document and its state. doc holds names and values in escaped form, and dirty means that
// close has something to write.
struct IniFile::Impl {
    internal::IniDocument doc;
    std::string path;
    bool open = false;
    bool dirty = false;

    // Looks a value up by its encoded names, as write_text stored them: key a=b is searched for as
    // a\x3db. The result is still escaped, so readers must decode it; nullptr means there is no
    // such key.
    const std::string* raw(std::string_view section, std::string_view key) const {
        return doc.find(encode(section, true), encode(key, true));
    }
};

IniFile::IniFile() : impl_(std::make_unique<Impl>()) {}
IniFile::~IniFile() { close(); }

bool IniFile::open(std::string_view name) {
    // Runs before the new name is checked, so the earlier file is written and closed even when
    // this open then fails.
    close();
    std::string path = resolve_path(name);
    if (path.empty()) return false;
    Impl& d = *impl_;
    d.path = path;
    d.open = true;
    d.dirty = false;
    std::string data;
    // A failed read counts as empty text, so open still succeeds; the file is not created until a
    // close that has edits to write.
    d.doc.parse(read_file(path, data) ? data : std::string());
    if (!d.doc.is_text())
        std::fprintf(stderr, "ini: %s is not a text file: it reads as empty and is never written\n",
                     path.c_str());
    else if (d.doc.has_unreadable())
        std::fprintf(stderr, "ini: %s has lines that cannot be read: they are skipped and kept\n",
                     path.c_str());
    return true;
}

IniClose IniFile::close() {
    Impl& d = *impl_;
    if (!d.open) return IniClose::not_open;
    IniClose result = IniClose::unchanged;
    if (d.dirty) {
        // A file that is not text (edits to it are refused) is never overwritten.
        const bool ok = d.doc.is_text() && write_file_atomic(d.path, d.doc.serialise());
        result = ok ? IniClose::written : IniClose::failed;
    }
    d.doc.parse("");
    // The state is reset after a failed write too: the edits are dropped, and a second close
    // answers not_open.
    d.open = false;
    d.dirty = false;
    d.path.clear();
    return result;
}

bool IniFile::is_open() const { return impl_->open; }
const std::string& IniFile::path() const { return impl_->path; }
bool IniFile::was_corrupt() const { return impl_->open && impl_->doc.has_unreadable(); }

double IniFile::read_number(std::string_view section, std::string_view key, double def) const {
    const std::string* v = impl_->raw(section, key);
    double n;
    // n is set only when parsing succeeds, so the order of the tests matters. A missing key and a
    // text that is no number both give def.
    return v && parse_number(decode(*v), n) ? n : def;
}

std::string IniFile::read_text(std::string_view section, std::string_view key,
                               std::string_view def) const {
    const std::string* v = impl_->raw(section, key);
    return v ? decode(*v) : std::string(def);
}

void IniFile::write_text(std::string_view section, std::string_view key, std::string_view value) {
    Impl& d = *impl_;
    if (!d.open || key.empty()) return;
    // A file that is not text takes no edits; the close then reports the write as failed.
    if (!d.doc.is_text()) {
        // Marks a change that was not made, so that close tries to write, is stopped by its
        // is_text test and answers failed instead of unchanged.
        d.dirty = true;
        return;
    }
    if (d.doc.set(encode(section, true), encode(key, true), encode(value, false))) d.dirty = true;
}

void IniFile::write_number(std::string_view section, std::string_view key, double value) {
    // Stored encoded like any text, so the escape rules need no special case here.
    write_text(section, key, number_to_exact_text(value));
}

bool IniFile::section_exists(std::string_view section) const {
    return impl_->doc.section_exists(encode(section, true));
}

bool IniFile::key_exists(std::string_view section, std::string_view key) const {
    // Tests the pointer and not the text, so a key whose value is empty still exists.
    return impl_->raw(section, key) != nullptr;
}

void IniFile::section_delete(std::string_view section) {
    Impl& d = *impl_;
    // Dirty is set only when the document reports a removal, and is never cleared here, so earlier
    // edits still get written.
    if (d.open && d.doc.remove_section(encode(section, true))) d.dirty = true;
}

void IniFile::key_delete(std::string_view section, std::string_view key) {
    Impl& d = *impl_;
    if (d.open && d.doc.remove_key(encode(section, true), encode(key, true))) d.dirty = true;
}

std::vector<std::string> IniFile::sections() const {
    std::vector<std::string> out;
    // Decoded names can be passed straight back to the other methods, which encode them again.
    for (const std::string& n : impl_->doc.sections()) out.push_back(decode(n));
    return out;
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
    std::vector<std::string> out;
    for (const std::string& n : impl_->doc.keys(encode(section, true))) out.push_back(decode(n));
    return out;
}

// ---------------------------------------------------------------- the open file

namespace {
// Built on first use. Its destructor runs at normal program exit and closes the file, writing
// pending edits.
IniFile& current() {
    static IniFile f;
    return f;
}
// Kept outside the IniFile so the outcome outlasts the close. Only ini_close stores here; the
// close that open performs does not.
IniClose& last_close() {
    static IniClose c = IniClose::not_open;
    return c;
}
}  // namespace

bool ini_open(std::string_view name) { return current().open(name); }
bool ini_close() {
    last_close() = current().close();
    // An unchanged file gives false as well, so false alone does not mean that writing failed.
    return last_close() == IniClose::written;
}
IniClose ini_last_close() { return last_close(); }
double ini_read_number(std::string_view section, std::string_view key, double def) {
    return current().read_number(section, key, def);
}
std::string ini_read_text(std::string_view section, std::string_view key, std::string_view def) {
    return current().read_text(section, key, def);
}
void ini_write_number(std::string_view section, std::string_view key, double value) {
    current().write_number(section, key, value);
}
void ini_write_text(std::string_view section, std::string_view key, std::string_view value) {
    current().write_text(section, key, value);
}
bool ini_section_exists(std::string_view section) { return current().section_exists(section); }
bool ini_key_exists(std::string_view section, std::string_view key) {
    return current().key_exists(section, key);
}
void ini_section_delete(std::string_view section) { current().section_delete(section); }
void ini_key_delete(std::string_view section, std::string_view key) {
    current().key_delete(section, key);
}

}  // namespace plat
