// The asset manifest reader.
#include "platform/assets.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/internal/backend.h"

#ifndef TAVELO_BUILD_ASSETS_DIR
// Used when the build does not define the folder; being relative, it depends on the current
// directory.
#define TAVELO_BUILD_ASSETS_DIR "assets"
#endif

namespace plat {
namespace {

namespace fs = std::filesystem;

// Built on first use, so it is ready even for a caller running during static initialisation. fail
// fills it, and assets_last_error hands out a reference whose text changes with the next load.
std::string& last_error() {
    static std::string e;
    return e;
}

// Manifests loaded in full, by absolute path: loading one again (a game restart runs the
// start-up code again) adds nothing twice.
std::set<std::string>& loaded() {
    static std::set<std::string> l;
    return l;
}

// The values of kind index the names array in parse, so a new kind needs a larger array there.
// Frames and origin belong to sprites, gain to sounds, size to fonts.
struct Entry {
    enum Kind { sprite, sound, font } kind = sprite;
    int line = 0;
    std::string name, file;
    int frames = 1, xorig = 0, yorig = 0, size = 0;
    double gain = 1;
};

// Splits a line into fields: runs of non-blank characters, or double-quoted text.
bool split(const std::string& line, std::vector<std::string>& out, std::string& why) {
    out.clear();
    size_t i = 0, n = line.size();
    while (i < n) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        // A quote is special only at the start of a field, and its partner ends the field even
        // with no blank after it: "a"b gives two fields, a and b.
        if (line[i] == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos) {
                why = "a quoted field is not closed";
                return false;
            }
            out.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            size_t end = i;
            while (end < n && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
            out.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return true;
}

// The whole text must be the number: from_chars stops early on 12px, takes no leading blank or
// plus sign, and reports overflow. A minus sign is accepted, which sprite origins may need.
bool to_int(const std::string& s, int& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

// Unlike to_int, this may change v even when it returns false; parse drops the entry in that case.
bool to_number(const std::string& s, double& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    v = std::strtod(s.c_str(), &end);
    return errno == 0 && end == s.c_str() + s.size() && std::isfinite(v);
}

// Returns false so that a caller can record the message and leave in one statement.
bool fail(const std::string& message) {
    last_error() = message;
    std::fprintf(stderr, "assets: %s\n", message.c_str());
    return false;
}

// Reads and checks every line; false (with the error set) at the first malformed one.
bool parse(const std::string& path, std::vector<Entry>& entries) {
    // Parsing adds nothing to the sprite, sound or font tables, so a malformed line anywhere stops
    // the load before the first asset is added.
    std::error_code ec;
    std::ifstream in;
    if (fs::is_regular_file(path, ec)) in.open(path, std::ios::binary);
    if (!in.is_open()) return fail("cannot read the asset manifest \"" + path + "\"");
    fs::path base = fs::path(path).parent_path();
    std::string line, why;
    std::vector<std::string> f;
    int number = 0;
    // One set per kind: a sprite and a sound may share a name, two sprites may not.
    std::set<std::string> names[3];
    while (std::getline(in, line)) {
        ++number;
        std::string where = path + ":" + std::to_string(number) + ": ";
        if (!split(line, f, why)) return fail(where + why);
        if (f.empty() || f[0][0] == '#') continue;
        Entry e;
        e.line = number;
        const std::string& kind = f[0];
        bool ok = false;
        if (kind == "sprite") {
            e.kind = Entry::sprite;
            // The field count is tested first, so f[3] to f[5] are read only when they exist. why
            // is filled in either way but used only when ok is false.
            ok = f.size() == 6 && to_int(f[3], e.frames) && e.frames >= 1 && to_int(f[4], e.xorig) &&
                 to_int(f[5], e.yorig);
            why = "expected: sprite NAME FILE FRAMES XORIG YORIG (frames at least 1)";
        } else if (kind == "sound") {
            e.kind = Entry::sound;
            ok = (f.size() == 3 || f.size() == 4) && (f.size() == 3 || (to_number(f[3], e.gain) && e.gain >= 0));
            why = "expected: sound NAME FILE [GAIN] (gain 0 or more)";
        } else if (kind == "font") {
            e.kind = Entry::font;
            ok = f.size() == 4 && to_int(f[3], e.size) && e.size >= 1;
            why = "expected: font NAME FILE SIZE (size at least 1)";
        } else {
            why = "unknown kind \"" + kind + "\" (sprite, sound or font)";
        }
        if (!ok) return fail(where + why);
        e.name = f[1];
        if (!names[e.kind].insert(e.name).second)
            return fail(where + "the " + kind + " name \"" + e.name + "\" is listed twice");
        fs::path file(f[2]);
        // Relative files are taken from the manifest's folder, not the current directory: in
        // /data/set/manifest.txt, ../fonts/a.ttf becomes /data/fonts/a.ttf.
        e.file = (file.is_absolute() ? file : base / file).lexically_normal().string();
        entries.push_back(std::move(e));
    }
    if (in.bad()) return fail("cannot read the asset manifest \"" + path + "\"");
    return true;
}

const char* kind_name(Entry::Kind k) {
    return k == Entry::sprite ? "sprite" : k == Entry::sound ? "sound" : "font";
}

// What is read of an entry's file before it is added.
struct Header {
    bool exists = false;
    int width = 0, height = 0;  // a sprite's picture (0 when it cannot be read)
    internal::SoundHeader sound;
};

// Every entry's file header, read on a few threads at once: a set holds hundreds of files,
// each a few reads, and the headers are independent of each other.
std::vector<Header> read_headers(const std::vector<Entry>& entries) {
    // Sized before the threads start, so the vector does not move and each index has its own slot.
    // Workers write to different slots and need no lock.
    std::vector<Header> headers(entries.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // fetch_add returns the old value, so no two workers get the same index. A worker stops
        // once its index is past the end.
        for (std::size_t i; (i = next.fetch_add(1)) < entries.size();) {
            const Entry& e = entries[i];
            Header& h = headers[i];
            std::error_code ec;
            h.exists = fs::is_regular_file(e.file, ec);
            if (!h.exists) continue;
            if (e.kind == Entry::sprite)
                image_info(e.file, h.width, h.height);
            else if (e.kind == Entry::sound)
                h.sound = internal::sound_header(e.file);
        }
    };
    constexpr std::size_t per_thread = 16;
    // The calling thread works too. Forty entries give two helpers, so three threads; fewer than
    // 16 give none, and the most is four threads in all.
    const std::size_t helpers =
        std::min<std::size_t>(3, entries.size() / per_thread);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < helpers; ++t) threads.emplace_back(work);
    work();
    // The workers refer to headers, next and entries by reference, so they must finish before this
    // function returns.
    for (std::thread& t : threads) t.join();
    return headers;
}

}  // namespace

// Works in three stages: parse checks the text, read_headers looks at the files, and the loop adds
// the assets. A manifest already loaded in full returns true without being read again.
bool assets_load_manifest(const std::string& path) {
    last_error().clear();
    std::error_code ec;
    // Makes different spellings of a path one key, such as set/../set/manifest.txt and
    // set/manifest.txt. This works on the text alone, so symbolic links are not followed.
    std::string key = fs::absolute(path, ec).lexically_normal().string();
    if (loaded().count(key)) return true;
    std::vector<Entry> entries;
    if (!parse(path, entries)) return false;
    const std::vector<Header> headers = read_headers(entries);
    // Adding is done on this one thread in manifest order, so neither the order of the assets nor
    // the error reported first depends on which header was read first.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const Header& h = headers[i];
        std::string where = path + ":" + std::to_string(e.line) + ": ";
        if (!h.exists)
            return fail(where + kind_name(e.kind) + " \"" + e.name + "\": missing file \"" + e.file +
                        "\"");
        // Each case replaces this with what its add function returns; a result below 1 counts as
        // failure.
        int n = -1;
        switch (e.kind) {
        case Entry::sprite:
            n = internal::sprite_add_with_size(e.file, h.width, h.height, e.frames, e.xorig,
                                               e.yorig, e.name);
            break;
        case Entry::sound:
            n = internal::sound_add_with_header(e.file, h.sound, e.name);
            // The gain is set through the sound's number, so it has to wait until the sound has
            // been added.
            if (n > 0) sound_set_asset_gain(n, e.gain);
            break;
        case Entry::font: n = font_add(e.file, e.size, e.name); break;
        }
        if (n < 1)
            return fail(where + kind_name(e.kind) + " \"" + e.name + "\": cannot read file \"" +
                        e.file + "\"");
    }
    // Recorded only after the last entry was added, so a failed load is tried again on the next
    // call.
    loaded().insert(key);
    return true;
}

// Makes the next load of a manifest read it and add its assets again; it does not itself remove
// assets already added.
void assets_forget_loaded() { loaded().clear(); }

const std::string& assets_last_error() { return last_error(); }

std::string assets_dir() {
    const char* env = std::getenv("TAVELO_ASSETS_DIR");
    // A variable that is set but empty counts as unset.
    return env && *env ? std::string(env) : std::string(TAVELO_BUILD_ASSETS_DIR);
}

std::string assets_manifest_path(const std::string& set) {
    return (fs::path(assets_dir()) / set / "manifest.txt").string();
}

}  // namespace plat
