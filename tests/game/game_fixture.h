#pragma once
// Boots the whole game headless in a test: the real rooms, objects and asset sets, the progress
// file in the test's own save directory, and the services' records.
#include <gtest/gtest.h>

#include <string>

#include "game/frontend/front_end.h"
#include "game/frontend/progress.h"
#include "game/frontend/rooms.h"
#include "game/main/game_setup.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "tests/support/harness.h"

// Headless, 1/60 s frames, the 1920x1080 window the game's view follows.
inline plat::RunOptions game_run_options() {
    plat::RunOptions o = plat::test::Harness::default_options();
    o.window_width = 1920;
    o.window_height = 1080;
    return o;
}

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::service_settings_reset();
        plat::service_log_clear();
        plat::reset_os_type();
        game::progress() = {};
        plat::file_delete(game::progress_file_name);
    }
    void TearDown() override { plat::reset_os_type(); }

    // The game's rooms and hooks, then the start screen is entered.
    bool boot() {
        game::game_setup();
        return h.start();
    }
    // The same for runs that read no pixel back (whole scenes, the episode): the draw passes
    // run in full but colour nothing, which is most of what a headless frame costs.
    bool boot_without_pixels() {
        h.options().discard_pixels = true;
        return boot();
    }
    template <class T>
    T* first() const {
        return h.first<T>();
    }
    // A pointer release on the instance in the next frame (the press is in this one).
    void click(const plat::Instance* i) { h.click_room(h.frame(), i->x, i->y); }
    void key(const std::string& name) { h.input(h.frame(), "key_press " + name); }
    // Runs frames until the room is `room` (at most `limit`); false when it never came.
    bool run_until_room(int room, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (plat::room_current() == room) return true;
            if (!h.run(1)) return false;
        }
        return plat::room_current() == room;
    }

    static void write_progress(const char* key, double value) {
        plat::IniFile f;
        f.open(game::progress_file_name);
        f.write_number(game::progress_section, key, value);
        f.close();
    }
    static double read_progress(const char* key, double def = -99) {
        plat::IniFile f;
        f.open(game::progress_file_name);
        return f.read_number(game::progress_section, key, def);
    }

    plat::test::Harness h{game_run_options()};
};
