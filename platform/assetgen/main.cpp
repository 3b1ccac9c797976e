// tavelo_assetgen DESCRIPTION OUTDIR [--font PATH]
// Makes the placeholder images and sounds a description lists, and their manifest, in OUTDIR.
#include <sndfile.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/assetgen/describe.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace assetgen {

namespace fs = std::filesystem;

// Parsed assets are appended to out in description order. On failure it stops at the first bad
// line and puts path:line in error, so out may already hold the earlier assets and should be used
// only after a true result.
bool read_description(const std::string& path, std::vector<AssetDesc>& out, std::string& error) {
    std::error_code ec;
    std::ifstream in;
    // The check with ec does not throw, and it turns away directories, which some platforms let a
    // stream open and then fail to read.
    if (fs::is_regular_file(path, ec)) in.open(path, std::ios::binary);
    if (!in.is_open()) {
        error = "cannot read \"" + path + "\"";
        return false;
    }
    std::string line;
    int number = 0;
    std::set<std::string> names;
    while (std::getline(in, line)) {
        ++number;
        std::string where = path + ":" + std::to_string(number) + ": ";
        std::vector<std::string> fields;
        size_t i = 0, n = line.size();
        while (i < n) {
            char c = line[i];
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
                continue;
            }
            std::string field;
            // Quotes may start anywhere inside a field and are dropped, while blanks between them
            // are kept: file="My Font.ttf" becomes the single field file=My Font.ttf. The manifest
            // reader's split differs, as there a quote counts only at the start of a field.
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                if (line[i] == '"') {
                    size_t end = line.find('"', i + 1);
                    if (end == std::string::npos) {
                        error = where + "a quoted value is not closed";
                        return false;
                    }
                    field += line.substr(i + 1, end - i - 1);
                    i = end + 1;
                } else {
                    field += line[i++];
                }
            }
            fields.push_back(field);
        }
        // A first field written as "" is empty; reading its character 0 then gives the terminating
        // null, so the line goes on to the kind check instead of being skipped.
        if (fields.empty() || fields[0][0] == '#') continue;
        if (fields.size() < 2) {
            error = where + "expected a kind and a name";
            return false;
        }
        AssetDesc s;
        s.kind = fields[0];
        s.name = fields[1];
        // The line number stays with the asset because get_number, get_int, get_colour and
        // make_sound check the settings later, when the text of the line is gone.
        s.line = number;
        // Keep this list in step with the branches in main: the last branch there takes whatever
        // is not an image or a sound to be a font.
        if (s.kind != "image" && s.kind != "tone" && s.kind != "noise" && s.kind != "voice" &&
            s.kind != "font") {
            error = where + "unknown kind \"" + s.kind + "\" (image, tone, noise, voice or font)";
            return false;
        }
        // Names become file names: keep them plain.
        for (char ch : s.name) {
            bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                         (ch >= '0' && ch <= '9') || ch == '_' || ch == '-';
            if (!plain) {
                error = where + "the name \"" + s.name + "\" may hold only letters, digits, _ and -";
                return false;
            }
        }
        // One set serves all kinds, so an image and a tone cannot share a name either. The
        // manifest reader is looser and keeps a set per kind.
        if (!names.insert(s.name).second) {
            error = where + "the name \"" + s.name + "\" is used twice";
            return false;
        }
        for (size_t k = 2; k < fields.size(); ++k) {
            // The split is at the first '=', so a=b=c stores "b=c" under a. An empty key is
            // refused, an empty value is stored, and a repeated key keeps its last value.
            size_t eq = fields[k].find('=');
            if (eq == std::string::npos || eq == 0) {
                error = where + "expected key=value, not \"" + fields[k] + "\"";
                return false;
            }
            s.settings[fields[k].substr(0, eq)] = fields[k].substr(eq + 1);
        }
        out.push_back(std::move(s));
    }
    // getline ends the loop both at end of file and on a read error; bad() tells the second case
    // apart, so a half-read description is not taken as complete.
    if (in.bad()) {
        error = "cannot read \"" + path + "\"";
        return false;
    }
    return true;
}

namespace {
std::string where(const AssetDesc& s) { return "line " + std::to_string(s.line) + " (" + s.name + "): "; }
}  // namespace

// An absent key is a success that leaves v alone, so callers put the default in v beforehand. v is
// also untouched on failure.
bool get_number(const AssetDesc& s, const std::string& key, double& v, std::string& error) {
    auto it = s.settings.find(key);
    if (it == s.settings.end()) return true;
    const std::string& t = it->second;
    char* end = nullptr;
    // strtod sets errno on a range error but does not reset it on success, so a stale value would
    // make a good number look bad.
    errno = 0;
    double d = std::strtod(t.c_str(), &end);
    // The end test refuses trailing text such as 12px, and isfinite refuses "inf" and "nan", which
    // strtod itself accepts.
    if (t.empty() || errno != 0 || end != t.c_str() + t.size() || !std::isfinite(d)) {
        error = where(s) + key + " must be a number, not \"" + t + "\"";
        return false;
    }
    v = d;
    return true;
}

bool get_int(const AssetDesc& s, const std::string& key, int& v, std::string& error) {
    // The default travels through get_number as a double, so an absent key brings the same whole
    // number back.
    double d = v;
    if (!get_number(s, key, d, error)) return false;
    // The bound keeps the cast to int in range. Since the text is read as a double, 1e3 is
    // accepted as 1000 while 2.5 is refused.
    if (d != std::floor(d) || std::abs(d) > 1e7) {
        error = where(s) + key + " must be a whole number";
        return false;
    }
    v = int(d);
    return true;
}

// Follows get_number's contract: an absent key keeps the caller's colour. The word none gives a
// value-initialised Rgba, and #rrggbb gives an opaque colour.
bool get_colour(const AssetDesc& s, const std::string& key, Rgba& v, std::string& error) {
    auto it = s.settings.find(key);
    if (it == s.settings.end()) return true;
    const std::string& t = it->second;
    if (t == "none") {
        v = Rgba{};
        return true;
    }
    unsigned value = 0;
    bool ok = t.size() == 7 && t[0] == '#';
    // ok is tested before t[i] is read, so a text of the wrong length is not indexed. A bad digit
    // makes d -1 and spoils value, but it also clears ok, so that value is not used.
    for (size_t i = 1; ok && i < 7; ++i) {
        char c = t[i];
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                              : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        ok = d >= 0;
        value = value * 16 + unsigned(d);
    }
    if (!ok) {
        error = where(s) + key + " must be a colour #rrggbb, not \"" + t + "\"";
        return false;
    }
    // The casts keep the low 8 bits of each shift: #1a2b3c gives value 0x1a2b3c, hence red 26,
    // green 43 and blue 60.
    v = Rgba{std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value), 255};
    return true;
}

// The default stands in for an absent key, not for an empty value: file= returns an empty string,
// which main then refuses for a font.
std::string get_text(const AssetDesc& s, const std::string& key, const std::string& def) {
    auto it = s.settings.find(key);
    return it == s.settings.end() ? def : it->second;
}

namespace {

bool write_wav(const fs::path& path, const SoundResult& snd) {
    SF_INFO info{};
    info.samplerate = snd.rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    // Without clipping, a float at or beyond full scale can wrap round in the conversion to 16
    // bits and be heard as a click; with it, the sample stays at the limit.
    sf_command(f, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    sf_count_t n = sf_writef_float(f, snd.samples.data(), sf_count_t(snd.samples.size()));
    sf_close(f);
    // With one channel a frame is one sample, so the frame count can be compared with the vector's
    // size. A short write, such as on a full disk, counts as failure.
    return n == sf_count_t(snd.samples.size());
}

// Quotes a value holding blanks so that split in the manifest reader gets it back as one field.
std::string as_field(const std::string& s) {
    return s.find_first_of(" \t") == std::string::npos ? s : "\"" + s + "\"";
}

// Status 2 marks a bad command line; a run that starts and then fails returns 1.
int usage() {
    std::fprintf(stderr, "usage: tavelo_assetgen DESCRIPTION OUTDIR [--font PATH]\n");
    return 2;
}

}  // namespace
}  // namespace assetgen

int main(int argc, char** argv) {
    using namespace assetgen;
    std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // When --font comes last with no path after it, this test fails and the argument falls
        // through to the "--" branch, which prints the usage.
        if (a == "--font" && i + 1 < argc) {
            font = argv[++i];
        } else if (a == "--help") {
            std::printf("usage: tavelo_assetgen DESCRIPTION OUTDIR [--font PATH]\n");
            return 0;
        } else if (a.rfind("--", 0) == 0) {
            return usage();
        } else {
            args.push_back(a);
        }
    }
    if (args.size() != 2) return usage();
    const std::string& desc = args[0];
    fs::path outdir = args[1];

    std::vector<AssetDesc> specs;
    std::string error;
    if (!read_description(desc, specs, error)) {
        std::fprintf(stderr, "tavelo_assetgen: %s\n", error.c_str());
        return 1;
    }
    std::error_code ec;
    fs::create_directories(outdir, ec);
    if (!fs::is_regular_file(font, ec)) {
        std::fprintf(stderr, "tavelo_assetgen: no font at \"%s\"; images get no labels\n", font.c_str());
        // A missing font is not an error: the empty path goes to make_image and the run continues.
        font.clear();
    }

    std::string manifest = "# Generated by tavelo_assetgen from " + as_field(fs::path(desc).filename().string()) +
                           "; edit the description, not this file.\n";
    for (const AssetDesc& s : specs) {
        std::string fail;
        if (s.kind == "image") {
            ImageResult img;
            if (!make_image(s, font, img, fail)) {
                std::fprintf(stderr, "tavelo_assetgen: %s: %s\n", desc.c_str(), fail.c_str());
                return 1;
            }
            std::string file = s.name + ".png";
            // The frames lie side by side in one picture, so the row stride covers the whole
            // strip: four frames 32 pixels wide make 128 pixels, or 512 bytes a row.
            int strip = img.width * img.frames;
            if (!stbi_write_png((outdir / file).c_str(), strip, img.height, 4, img.rgba.data(), strip * 4)) {
                std::fprintf(stderr, "tavelo_assetgen: cannot write \"%s\"\n", (outdir / file).c_str());
                return 1;
            }
            // The order must match what parse in assets.cpp expects: sprite NAME FILE FRAMES XORIG
            // YORIG. The file is given without a folder, as the reader resolves it against the
            // manifest's own.
            manifest += "sprite " + s.name + " " + file + " " + std::to_string(img.frames) + " " +
                        std::to_string(img.xorig) + " " + std::to_string(img.yorig) + "\n";
        } else if (s.kind == "tone" || s.kind == "noise" || s.kind == "voice") {
            SoundResult snd;
            if (!make_sound(s, snd, fail)) {
                std::fprintf(stderr, "tavelo_assetgen: %s: %s\n", desc.c_str(), fail.c_str());
                return 1;
            }
            std::string file = s.name + ".wav";
            if (!write_wav(outdir / file, snd)) {
                std::fprintf(stderr, "tavelo_assetgen: cannot write \"%s\"\n", (outdir / file).c_str());
                return 1;
            }
            // The optional gain field is left out, so the reader's default of 1 applies.
            manifest += "sound " + s.name + " " + file + "\n";
        } else {  // font
            // Starting at 0 makes a missing size fail the size < 1 test, since get_int reports
            // success for an absent key.
            int size = 0;
            std::string file = get_text(s, "file");
            if (!get_int(s, "size", size, fail) || size < 1 || file.empty()) {
                std::fprintf(stderr, "tavelo_assetgen: %s: line %d (%s): a font needs file=PATH and size=PT\n",
                             desc.c_str(), s.line, s.name.c_str());
                return 1;
            }
            // The font file is not copied or opened here. A relative path is written as given, and
            // the reader takes it from the manifest's folder.
            manifest += "font " + s.name + " " + as_field(file) + " " + std::to_string(size) + "\n";
        }
    }

    // The manifest last, so that its presence means every asset was written.
    fs::path tmp = outdir / "manifest.txt.tmp";
    {
        // The inner block closes the stream, and so flushes it, before the rename below.
        std::ofstream out(tmp, std::ios::binary);
        out << manifest;
        if (!out) {
            std::fprintf(stderr, "tavelo_assetgen: cannot write \"%s\"\n", tmp.c_str());
            return 1;
        }
    }
    // Both names are in the same folder, so the rename stays on one file system and a reader does
    // not meet a half-written manifest under the final name.
    fs::rename(tmp, outdir / "manifest.txt", ec);
    if (ec) {
        std::fprintf(stderr, "tavelo_assetgen: cannot write the manifest in \"%s\"\n", outdir.c_str());
        return 1;
    }
    return 0;
}
