/*
 * Keeps two saved numbers both in an ini file and in one shared Progress object. Loading copies
 * the file's values into that object; a write changes the object first and then the file, so other
 * code can read progress() without opening anything.
 */
#include "game/frontend/progress.h"

#include "platform/ini.h"

namespace game {
namespace {

constexpr const char* key_resume = "resume_game";
constexpr const char* key_rated = "set_rated";

void write_number(const char* key, double value) {
    plat::IniFile f;
    // If the file does not open, the write is dropped without a report, while progress() already
    // holds the new value for this session.
    if (!f.open(progress_file_name)) return;
    f.write_number(progress_section, key, value);
    f.close();
}

}  // namespace

Progress& progress() {
    static Progress p;
    return p;
}

void progress_load() {
    plat::IniFile f;
    f.open(progress_file_name);
    progress().resume_game = f.read_number(progress_section, key_resume, 0);
    progress().set_rated = f.read_number(progress_section, key_rated, 0);
    f.close();
}

double progress_read_rated() {
    plat::IniFile f;
    f.open(progress_file_name);
    progress().set_rated = f.read_number(progress_section, key_rated, 0);
    f.close();
    return progress().set_rated;
}

void progress_write_resume(int scene) {
    progress().resume_game = scene;
    write_number(key_resume, scene);
}

void progress_write_rated() {
    progress().set_rated = 1;
    write_number(key_rated, 1);
}

}  // namespace game
