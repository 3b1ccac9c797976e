#include "game/frontend/game_assets.h"

#include <cstdio>

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/draw.h"
#include "platform/font.h"

namespace game {

std::string sprite_name(int n) { return "spr_" + std::to_string(n); }
std::string sound_name(int n) {
    // Sound 196, which the intro and the exterior shot stop, is the title music.
    if (n == 196) return "snd_intro_outro";
    return "snd_" + std::to_string(n);
}
std::string font_name(int n) { return "fnt_" + std::to_string(n); }

int spr(int n) {
    if (n < 0) return n;
    const int s = plat::sprite_find(sprite_name(n));
    return s > 0 ? s : -1;
}

int snd(int n) {
    if (n < 0) return n;
    const int s = plat::sound_find(sound_name(n));
    return s > 0 ? s : -1;
}

int fnt(int n) {
    if (n < 0) return n;
    const int f = plat::font_find(font_name(n));
    return f > 0 ? f : -1;
}

int sprite_named(std::string_view name) {
    const int s = plat::sprite_find(name);
    return s > 0 ? s : -1;
}

int sound_named(std::string_view name) {
    const int s = plat::sound_find(name);
    return s > 0 ? s : -1;
}

bool load_game_assets() {
    bool ok = plat::assets_load_manifest(plat::assets_manifest_path(art_set));
    // The start screen, the first room, is drawn in the first frame: its pictures are decoded
    // while the rest of the start goes on.
    for (const char* picture : {"spr_title_backdrop", "spr_menu_new_game", "spr_menu_resume_game"})
        plat::sprite_prefetch(sprite_named(picture));
    ok = plat::assets_load_manifest(plat::assets_manifest_path(voice_set)) && ok;
    return ok;
}

}  // namespace game
