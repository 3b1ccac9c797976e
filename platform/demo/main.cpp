// The demo room of the platform: a moving sprite, a line of text, a sound on click; Escape
// quits. Takes the flags of every program of ours (--help lists them).
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/audio.h"
#include "platform/input.h"
#include "platform/runtime.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// A short decaying tone, made here so the demo needs no sound files.
int make_click() {
    const int rate = 44100;
    std::vector<float> s(rate / 8);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        s[i] = static_cast<float>(0.5 * std::sin(2 * pi * 880 * t) * std::exp(-t * 30));
    }
    return plat::sound_add_samples(s.data(), static_cast<long>(s.size()), 1, rate, "snd_click");
}

struct Demo : plat::Instance {
    int click = -1;
    double t = 0;
    int clicks = 0;

    void on_create() override { click = make_click(); }
    void on_input() override {
        if (plat::key_pressed(plat::key::escape)) plat::game_end();
        if (plat::pointer_pressed(plat::pointer_left)) {
            ++clicks;
            plat::audio_play(click, 1, false);
        }
    }
    void on_step() override {
        t += plat::frame_time_us() / 1e6;
        x = 640 + 400 * std::sin(t);
        y = 360 + 120 * std::sin(t * 2);
    }
};

}  // namespace

int main(int argc, char** argv) {
    plat::RunOptions options;
    options.title = "Tavelo demo";
    if (!plat::parse_run_options(argc, argv, options, "tavelo_demo")) return 2;

    plat::object_register<Demo>("obj_demo");
    plat::RoomDef room;
    room.name = "rm_demo";
    room.width = 1280;
    room.height = 720;
    room.background = 0x402010;
    room.instances.push_back({plat::object_index<Demo>(), 640, 360});
    plat::room_add(room);
    return plat::run(options);
}
