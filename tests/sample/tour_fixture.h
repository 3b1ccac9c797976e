#pragma once
// Boots the sample tour's room headless in a test, at the 1920x1080 the tour is laid out on,
// with the mixed sound written to a file of the test's own and the services' records cleared.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/columns.h"
#include "engine/core/queries.h"
#include "engine/tavelo.h"
#include "game/sample/log_object.h"
#include "game/sample/tour.h"
#include "game/sample/tour_room.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "tests/support/harness.h"

class TourTest : public ::testing::Test {
protected:
    // The frame time of the run (the whole-tour runs take 1/30 s frames: the same story in half
    // the frames).
    virtual double frame_time() const { return 1.0 / 60; }
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("tavelo_tour_" + std::to_string(::getpid()) + "_" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        plat::service_settings_reset();
        plat::service_log_clear();
        plat::reset_os_type();
        game::tour_voice_lang().clear();
        plat::RunOptions o = plat::test::Harness::default_options();
        o.window_width = 1920;
        o.window_height = 1080;
        o.audio_out = (dir / "out.wav").string();
        o.dt = frame_time();
        h = std::make_unique<plat::test::Harness>(o);
    }
    void TearDown() override {
        h.reset();
        plat::reset_os_type();
        game::tour_voice_lang().clear();
        std::filesystem::remove_all(dir);
    }

    bool boot() {
        game::tour_setup();
        if (!h->start()) return false;
        tavelo_vox_seed(7);  // the beeps' pitches and picks, the same on every run
        return tour() != nullptr && backlog() != nullptr;
    }
    game::TourObject* tour() const { return h->first<game::TourObject>(); }
    game::LogBacklogObject* backlog() const { return h->first<game::LogBacklogObject>(); }
    void press(const std::string& key) { h->input_next("key_press " + key); }

    // The words the dialogue text "txt" holds now ("" without it).
    std::string dialogue() const {
        std::string out;
        game::TourObject* t = tour();
        plat::with_instance(t, [&] {
            const plat::Value r = tavelo_get_index("txt", tavelo_type_text);
            if (r.is_number()) out = plat::grid_get(t->ds_text, text_string, r.as_int()).to_text();
        });
        return out;
    }

    // Ends the run and answers the left channel of everything that was mixed, at its rate.
    std::vector<float> finish(int& rate) {
        h.reset();
        SF_INFO info{};
        SNDFILE* f = sf_open((dir / "out.wav").c_str(), SFM_READ, &info);
        if (!f) return {};
        std::vector<float> all(static_cast<size_t>(info.frames) * info.channels);
        sf_readf_float(f, all.data(), info.frames);
        sf_close(f);
        rate = info.samplerate;
        std::vector<float> left(static_cast<size_t>(info.frames));
        for (size_t i = 0; i < left.size(); ++i) left[i] = all[i * info.channels];
        return left;
    }

    std::filesystem::path dir;
    std::unique_ptr<plat::test::Harness> h;
};
