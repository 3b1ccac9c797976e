// Fuzz target of the INI reader: any text is read without fault; written back unchanged it
// reads the same; an edit reads back and changes nothing else; a file that is not text takes
// no edit.
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/internal/ini_document.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

using plat::internal::IniDocument;
using Entries = std::vector<std::tuple<std::string, std::string, std::string>>;

Entries entries(const IniDocument& doc) {
    Entries out;
    for (const std::string& section : doc.sections())
        for (const std::string& key : doc.keys(section)) {
            const std::string* value = doc.find(section, key);
            FUZZ_CHECK(value != nullptr);
            out.emplace_back(section, key, *value);
        }
    return out;
}

IniDocument reread(const IniDocument& doc) {
    IniDocument again;
    again.parse(doc.serialise());
    return again;
}

// Every entry of `before` but the one named reads the same in `doc`.
void others_unchanged(const Entries& before, const IniDocument& doc, const std::string& section,
                      const std::string& key) {
    for (const auto& [s, k, v] : before) {
        if (s == section && (key.empty() || k == key)) continue;
        const std::string* now = doc.find(s, k);
        FUZZ_CHECK(now != nullptr && *now == v);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    IniDocument doc;
    doc.parse(std::string_view(reinterpret_cast<const char*>(data), size));
    const Entries before = entries(doc);
    if (!doc.is_text()) {
        FUZZ_CHECK(before.empty());
        FUZZ_CHECK(!doc.set("s", "k", "v"));
        return 0;
    }
    FUZZ_CHECK(entries(reread(doc)) == before);

    // An edit of an existing section (or a new one) reads back after a rewrite.
    const std::string section = before.empty() ? "fuzz" : std::get<0>(before.back());
    IniDocument edited = doc;
    edited.set(section, "fuzz_key", "v = 1 ; not a comment");
    edited = reread(edited);
    const std::string* value = edited.find(section, "fuzz_key");
    FUZZ_CHECK(value && *value == "v = 1 ; not a comment");
    others_unchanged(before, edited, section, "fuzz_key");

    // So does a new value of an existing key, and the removal of a key or a section.
    if (!before.empty()) {
        const auto& [s, k, v] = before.front();
        IniDocument changed = doc;
        changed.set(s, k, "changed");
        changed = reread(changed);
        FUZZ_CHECK(changed.find(s, k) && *changed.find(s, k) == "changed");
        others_unchanged(before, changed, s, k);

        IniDocument removed = doc;
        FUZZ_CHECK(removed.remove_key(s, k));
        removed = reread(removed);
        FUZZ_CHECK(removed.find(s, k) == nullptr);
        others_unchanged(before, removed, s, k);

        removed = doc;
        FUZZ_CHECK(removed.remove_section(s));
        removed = reread(removed);
        FUZZ_CHECK(removed.keys(s).empty());
        others_unchanged(before, removed, s, "");
    }
    return 0;
}

std::vector<std::string> fuzz_dictionary() {
    return {"[", "]", "=", " = ", "\n", "\r", "\r\n", ";", "#", " ", "\t", "\xEF\xBB\xBF",
            "[engine]", "[game_saves]", "data", "resume_game", "key", "value", "\\n", "\\x41",
            std::string(1, '\0'), "\x89PNG"};
}

void fuzz_finish() {}
