#pragma once
// The asset manifest: the sprites, sounds and fonts a program loads at start-up.
//
// A manifest is a text file, one asset a line:
//
//     # comment (a line whose first field starts with '#'); blank lines are skipped
//     sprite NAME FILE FRAMES XORIG YORIG     a horizontal strip of FRAMES equal frames,
//                                             origin in frame pixels
//     sound  NAME FILE [GAIN]                 WAV or Ogg Vorbis; GAIN is the asset's gain
//                                             (default 1)
//     font   NAME FILE SIZE                   TrueType, SIZE in points
//
// Fields are separated by spaces or tabs; a field holding spaces is written in double quotes
// (no escapes inside). A relative FILE is taken from the manifest's own folder. Assets are
// numbered per kind in manifest order, from 1, provided the manifest is the first thing that
// adds assets of that kind (load it before anything else is added).
//
// The whole manifest is checked before anything is loaded (a name listed twice for one kind is
// an error); then the assets are loaded in order and loading stops at the first one that cannot
// be read, so that numbers never shift. A manifest that was loaded in full is not loaded again
// (a game restart runs the start-up code again): the second call answers true and adds nothing.
#include <string>

namespace plat {

// Loads every asset the manifest lists. True when all were loaded; false, with
// assets_last_error() set and printed to stderr, when the manifest cannot be read, a line is
// malformed, or an asset file is missing or unreadable (the error names the file and the line).
bool assets_load_manifest(const std::string& path);
const std::string& assets_last_error();
// Tests that clear the asset registries: manifests may be loaded again.
void assets_forget_loaded();

// Where the build wrote the generated assets: $TAVELO_ASSETS_DIR when set, else the build
// tree's assets folder. A program's set lives in assets_dir()/<set>/manifest.txt.
std::string assets_dir();
std::string assets_manifest_path(const std::string& set);

}  // namespace plat
