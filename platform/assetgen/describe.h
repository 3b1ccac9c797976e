#pragma once
// Placeholder asset generator: the description format and the makers of images and sounds.
//
// A description file lists one asset a line: its kind, its name, then key=value settings
// (a value holding spaces is written in double quotes). '#' starts a comment line.
//
//   image NAME size=WxH [frames=N] [origin=center|top-left|bottom|X,Y]
//              [shape=rect|roundrect|circle|ring|triangle|diamond|figure] [margin=PX]
//              [tint=#rrggbb] [gradient=#rrggbb,#rrggbb] [dir=vertical|horizontal|radial]
//              [pattern=checker|stripes] [cell=PX] [tint2=#rrggbb] [alpha=0..1]
//              [border=#rrggbb] [border_width=PX] [background=#rrggbb|none]
//              [label="TEXT"] [label_colour=#rrggbb] [label_size=PX]
//     A strip of N frames, each WxH; with several frames the shape shrinks a little from frame
//     to frame and each frame carries its number, so an animation is visible.
//   tone  NAME length=S freq=HZ [to=HZ] [wave=sine|square|triangle|saw] [gain=0..1]
//              [envelope=flat|decay|pluck] [attack=S] [release=S] [loop=0|1] [rate=HZ]
//     loop=1 rounds the frequency to whole cycles over the length and leaves the ends open, so
//     the sound repeats without a click.
//   noise NAME length=S [gain=0..1] [envelope=flat|decay|pluck] [attack=S] [release=S]
//              [smooth=0..1] [seed=N] [rate=HZ]
//   voice NAME length=S [pitch=HZ] [gain=0..1] [seed=N] [rate=HZ]
//     A placeholder voice line: syllables of rising and falling pitch around PITCH (default
//     160) with short pauses between them, so a line is heard to be spoken for its length.
//   font  NAME file=PATH size=PT
//
// Images are written as NAME.png, sounds as NAME.wav, and every asset gets its line in the
// manifest (see platform/assets.h) in description order.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace assetgen {

struct AssetDesc {
    std::string kind, name;
    std::map<std::string, std::string> settings;
    int line = 0;
};

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

// Parses a description file; false with `error` naming the file and line.
bool read_description(const std::string& path, std::vector<AssetDesc>& out, std::string& error);

// Reading settings: false with `error` when present but malformed.
bool get_number(const AssetDesc& s, const std::string& key, double& v, std::string& error);
bool get_int(const AssetDesc& s, const std::string& key, int& v, std::string& error);
bool get_colour(const AssetDesc& s, const std::string& key, Rgba& v, std::string& error);
std::string get_text(const AssetDesc& s, const std::string& key, const std::string& def = "");

struct ImageResult {
    int width = 0, height = 0, frames = 1, xorig = 0, yorig = 0;
    std::vector<std::uint8_t> rgba;  // the whole strip, rows top to bottom
};
// `font_path` is the font labels are drawn with ("" draws no labels).
bool make_image(const AssetDesc& s, const std::string& font_path, ImageResult& out, std::string& error);

struct SoundResult {
    int rate = 44100;
    std::vector<float> samples;  // mono
};
bool make_sound(const AssetDesc& s, SoundResult& out, std::string& error);

}  // namespace assetgen
