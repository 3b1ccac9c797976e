/*
 * Holds INI text as a list of classified lines, so that setting a key leaves comments, blank lines
 * and lines it cannot read untouched. parse fills lines_ and counts what it could not read in
 * unreadable_; the queries and edits then work on that list, and serialise joins the raw text of
 * its lines again. Where a key appears more than once, the last entry is the one that find returns
 * and set changes. Data that does not look like text leaves the list empty, and set then refuses
 * to add to it.
 */
#include "platform/internal/ini_document.h"

#include <algorithm>

namespace plat::internal {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

bool is_comment(std::string_view trimmed) {
    return !trimmed.empty() && (trimmed.front() == ';' || trimmed.front() == '#');
}

// Control bytes other than the line and page breaks and tab mark a file that is not text
// (an image, a compressed file), which must never be rewritten as if it were one.
bool looks_like_text(std::string_view data) {
    // Read as unsigned char so that UTF-8 bytes from 0x80 up do not turn negative and fail the <
    // 0x20 test. Empty data passes.
    for (unsigned char c : data)
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || c == 0x7f)
            return false;
    return true;
}

// The one line splitter: "\r\n", "\n" and a lone "\r" each end a line.
std::vector<std::string_view> split_lines(std::string_view data) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] != '\n' && data[i] != '\r') continue;
        out.push_back(data.substr(start, i - start));
        // Step over the '\n' of a "\r\n" pair, or it would add an empty line: "a\r\nb" gives "a"
        // and "b".
        if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Only an unfinished last line is left here; text ending in a line break gets no extra empty
    // line.
    if (start < data.size()) out.push_back(data.substr(start));
    return out;
}

}  // namespace

void IniDocument::parse(std::string_view data) {
    lines_.clear();
    unreadable_ = 0;
    is_text_ = looks_like_text(data);
    if (!is_text_) return;
    std::string section;
    bool in_unreadable_block = false;
    for (std::string_view raw : split_lines(data)) {
        Line line;
        // The untouched text, indentation and byte-order mark included, is what serialise writes,
        // unless set rewrites the line.
        line.raw = std::string(raw);
        // A byte-order mark counts as blank wherever a line starts with one (text pasted
        // together from files that each began with it).
        std::string_view t = trim(raw);
        while (t.substr(0, 3) == "\xEF\xBB\xBF") t = trim(t.substr(3));
        if (t.empty() || is_comment(t)) {
            line.kind = Kind::other;
        } else if (t.front() == '[') {
            const std::size_t close = t.find(']');
            // Only a comment may follow the bracket: "[a] ; note" is a header named a, while "[a]
            // x" is a bad header.
            const std::string_view rest =
                close == std::string_view::npos ? t : trim(t.substr(close + 1));
            if (close != std::string_view::npos && (rest.empty() || is_comment(rest))) {
                line.kind = Kind::header;
                line.name = std::string(trim(t.substr(1, close - 1)));
                section = line.name;
                in_unreadable_block = false;
            } else {
                line.kind = Kind::bad_header;
                // Entries below a bad header belong to an unknown section, so they are unreadable
                // until the next good header rather than being credited to the section before.
                in_unreadable_block = true;
            }
        } else {
            const std::size_t eq = t.find('=');
            const std::string_view key = eq == std::string_view::npos ? "" : trim(t.substr(0, eq));
            if (key.empty() || in_unreadable_block) {
                line.kind = Kind::unreadable;
            } else {
                line.kind = Kind::entry;
                line.name = std::string(key);
                // Only the first '=' splits the line, and a ';' or '#' after it is part of the
                // value: "k = a=b ; c" gives "a=b ; c".
                line.value = std::string(trim(t.substr(eq + 1)));
                line.section = section;
            }
        }
        if (line.kind == Kind::unreadable || line.kind == Kind::bad_header) ++unreadable_;
        lines_.push_back(std::move(line));
    }
}

std::string IniDocument::serialise() const {
    std::string out;
    for (const Line& l : lines_) {
        out += l.raw;
        // Every line ends in "\n" here, whatever break it had when parsed.
        out += '\n';
    }
    return out;
}

const std::string* IniDocument::find(std::string_view section, std::string_view key) const {
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it)
        if (it->kind == Kind::entry && it->section == section && it->name == key) return &it->value;
    return nullptr;
}

bool IniDocument::section_exists(std::string_view section) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) {
        // The section "" needs no header, so it exists only while it has an entry; a named one
        // exists even when empty.
        return section.empty() ? l.kind == Kind::entry && l.section.empty()
                               : l.kind == Kind::header && l.name == section;
    });
}

long IniDocument::end_of_section(std::string_view section) const {
    // The section's last block starts at its last readable header (the top of the text for
    // the section ""), and a new key goes after its last entry.
    long start = -1;
    if (section.empty()) {
        start = 0;
    } else {
        for (long i = static_cast<long>(lines_.size()) - 1; i >= 0 && start < 0; --i)
            if (lines_[i].kind == Kind::header && lines_[i].name == section) start = i + 1;
        if (start < 0) return -1;
    }
    long end = start;
    for (long i = start; i < static_cast<long>(lines_.size()); ++i) {
        const Line& l = lines_[i];
        if (l.kind == Kind::header || l.kind == Kind::bad_header) break;
        // Comments and blank lines after the last entry stay below the new key. With no entry at
        // all the key goes straight under the header.
        if (l.kind == Kind::entry) end = i + 1;
    }
    return end;
}

bool IniDocument::set(std::string_view section, std::string_view key, std::string_view value) {
    if (!is_text_) return false;
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
        if (it->kind != Kind::entry || it->section != section || it->name != key) continue;
        if (it->value == value) return false;
        it->value = std::string(value);
        // The line is rebuilt, so its original spacing is lost: "k=1" set to 2 becomes "k = 2".
        it->raw = it->name + " = " + it->value;
        return true;
    }
    Line entry;
    entry.kind = Kind::entry;
    entry.name = std::string(key);
    entry.value = std::string(value);
    entry.section = std::string(section);
    entry.raw = entry.name + " = " + entry.value;
    const long at = end_of_section(section);
    // end_of_section never returns -1 for "", so no header is written for it.
    if (at >= 0) {
        lines_.insert(lines_.begin() + at, std::move(entry));
        return true;
    }
    if (!lines_.empty() && !trim(lines_.back().raw).empty()) lines_.push_back(Line{});
    Line header;
    header.kind = Kind::header;
    header.name = std::string(section);
    header.raw = "[" + header.name + "]";
    lines_.push_back(std::move(header));
    lines_.push_back(std::move(entry));
    return true;
}

bool IniDocument::remove_key(std::string_view section, std::string_view key) {
    const auto before = lines_.size();
    // All duplicates go, since removing just the last would let find return an earlier one.
    std::erase_if(lines_, [&](const Line& l) {
        return l.kind == Kind::entry && l.section == section && l.name == key;
    });
    return lines_.size() != before;
}

bool IniDocument::remove_section(std::string_view section) {
    const auto before = lines_.size();
    if (section.empty()) {
        std::erase_if(lines_, [](const Line& l) { return l.kind == Kind::entry && l.section.empty(); });
        return lines_.size() != before;
    }
    // A block runs from its header to the next header, readable or not.
    std::vector<Line> kept;
    bool dropping = false;
    for (Line& l : lines_) {
        // A bad header ends the drop, so the unreadable lines under it are kept.
        if (l.kind == Kind::header || l.kind == Kind::bad_header)
            dropping = l.kind == Kind::header && l.name == section;
        if (!dropping) kept.push_back(std::move(l));
    }
    lines_ = std::move(kept);
    return lines_.size() != before;
}

std::vector<std::string> IniDocument::sections() const {
    std::vector<std::string> out;
    auto add = [&out](const std::string& name) {
        // Names come out once each, in the order they first appear.
        if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
    };
    for (const Line& l : lines_) {
        if (l.kind == Kind::header) add(l.name);
        if (l.kind == Kind::entry && l.section.empty()) add("");
    }
    return out;
}

std::vector<std::string> IniDocument::keys(std::string_view section) const {
    std::vector<std::string> out;
    for (const Line& l : lines_)
        if (l.kind == Kind::entry && l.section == section &&
            std::find(out.begin(), out.end(), l.name) == out.end())
            out.push_back(l.name);
    return out;
}

}  // namespace plat::internal
