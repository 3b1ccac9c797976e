/*
 * Plays the game by scripted input and reports whether it reached its goal. autoplay_run starts
 * the runtime and then loops: before_frame queues key presses and clicks to suit the current room,
 * the runtime runs one frame, and after_frame updates the counters and decides whether to go on.
 * Both halves share the room's frame count and the decision step, so they must be called in this
 * order around each frame. The result is 0 when the goal is reached, 1 after a failed start or an
 * early end, and 3 after a stall.
 */
#include "game/main/autoplay.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/engine_object.h"
#include "engine/core/queries.h"
#include "game/frontend/front_end.h"
#include "game/frontend/progress.h"
#include "game/frontend/rooms.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/services.h"
#include "platform/window.h"

namespace game {
namespace {

// Takes the first engine object as the one that drives the room; null in rooms that have none,
// such as the front end's.
EngineObject* story_object() {
    auto all = plat::instances_of_type<EngineObject>();
    return all.empty() ? nullptr : all.front();
}

// Counts over the whole run, so after_frame compares it with the count taken on entering the room.
std::size_t questions_asked() {
    std::size_t n = 0;
    for (const plat::DialogRecord& d : plat::service_log().dialogs)
        if (d.kind == plat::DialogRecord::Kind::question) ++n;
    return n;
}

}  // namespace

Autoplay::Autoplay(AutoplayConfig config) : config_(std::move(config)) {}

// The watchdog's measure of progress: two equal results in a row mean that nothing moved. Without
// an engine object only the room can differ.
Autoplay::Where Autoplay::where_now() const {
    Where w;
    w.room = plat::room_current();
    if (const EngineObject* e = story_object()) {
        w.object = e->object_name();
        w.event = e->event_current;
    }
    return w;
}

void Autoplay::press(const std::string& key) {
    plat::input_script_add(plat::frame_number(), "key_press " + key);
}

// A click (press now, release on the next frame) in the middle of the object's instance,
// in window coordinates through view 0.
void Autoplay::click_instance_of(int object) {
    auto list = plat::instances_of(object);
    if (list.empty()) return;
    const plat::Instance* b = list.front();
    const plat::View& v = plat::view(0);
    if (v.width <= 0 || v.height <= 0) return;
    double aw = plat::surface_get_width(plat::application_surface());
    double ah = plat::surface_get_height(plat::application_surface());
    // When the surface reports no size, the far edges of the view's port stand in for it, so the
    // scaling below never divides by a zero surface size.
    if (aw <= 0 || ah <= 0) {
        aw = v.port_x + v.port_width;
        ah = v.port_y + v.port_height;
    }
    // View to port here, then surface to window below. With a 1920-wide view and port, both at 0,
    // x = 960 stays 960; on a 1920-wide surface in a 1280-wide window the click lands at 960 *
    // 1280 / 1920 = 640.
    const double sx = (b->x - v.x) * v.port_width / v.width + v.port_x;
    const double sy = (b->y - v.y) * v.port_height / v.height + v.port_y;
    plat::input_script_add(plat::frame_number(),
                           "click " + std::to_string(sx * plat::window_width() / aw) + " " +
                               std::to_string(sy * plat::window_height() / ah));
}

// Answers one decision in three steps: 0 waits for two unchosen options and presses an arrow key,
// 1 presses ENTER at least 4 frames later, 2 waits until the options are gone. Without the last
// step the same decision could be answered twice.
void Autoplay::drive_decision() {
    EngineObject* e = story_object();
    int options = 0;
    if (e) plat::with_instance(e, [&] { options = tavelo_count(tavelo_type_option); });
    if (decision_step_ == 0) {
        // Both options are there and none is chosen yet.
        if (options < 2 || !(e->option_select.is_number() && e->option_select.num() == -1)) return;
        // Each decision takes the next character of choices: "12" presses DOWN for the first and
        // UP for the second. Past the end of the string it is DOWN.
        const std::size_t i = static_cast<std::size_t>(decisions_);
        const bool second = i < config_.choices.size() && config_.choices[i] == '2';
        press(second ? "UP" : "DOWN");
        decision_step_ = 1;
        decision_frame_ = plat::frame_number();
    } else if (decision_step_ == 1 && plat::frame_number() >= decision_frame_ + 4) {
        press("ENTER");
        decision_step_ = 2;
        ++decisions_;
    } else if (decision_step_ == 2 && options == 0) {
        decision_step_ = 0;
    }
}

void Autoplay::before_frame() {
    const int r = plat::room_current();
    if (r < 0) return;
    // The menu is clicked once, at room frame 10, and only when the run has no finish test of its
    // own.
    if (r == room::start_screen && !config_.finished) {
        if (room_frames_ == 10)
            click_instance_of(config_.resume ? plat::object_index<MenuResumeGame>()
                                             : plat::object_index<MenuNewGame>());
        return;
    }
    // Rooms without an engine object get no input and move on by their own alarms.
    if (!story_object()) return;
    drive_decision();
    if (config_.auto_mode) {
        if (!auto_pressed_ && r == room::scene1 && room_frames_ == 30) {
            press("A");
            auto_pressed_ = true;
        }
        return;
    }
    // SPACE is held back while a decision is being answered. With continue_every at 20 it is
    // pressed at room frames 20, 40 and so on, but not at 0.
    if (decision_step_ == 0 && room_frames_ > 0 && room_frames_ % config_.continue_every == 0)
        press("SPACE");
}

Autoplay::Outcome Autoplay::after_frame() {
    const int r = plat::room_current();
    if (r != room_) {
        room_ = r;
        room_frames_ = 0;
        // A decision cut short by the room change must not block SPACE in the next room.
        // decisions_ is kept, so choices runs on across rooms.
        decision_step_ = 0;
        questions_at_entry_ = questions_asked();
        rooms_.push_back(plat::room_get_name(r));
        if (config_.print_rooms) {
            std::printf("room %s\n", rooms_.back().c_str());
            std::fflush(stdout);
        }
    } else {
        ++room_frames_;
    }
    // The default goal is the end screen after its question alarm at 30 frames: either a question
    // was logged since entry, or the rating was already given and none is asked.
    if (config_.finished) {
        if (config_.finished()) return Outcome::finished;
    } else if (r == room::end_room && room_frames_ > 31 &&
               (questions_asked() > questions_at_entry_ || progress().set_rated != 0)) {
        return Outcome::finished;
    }

    const Where w = where_now();
    if (w == where_) {
        // Adds up the time spent in one place; a change of room, object or event sets it back to
        // 0.
        still_seconds_ += plat::frame_time_us() / 1e6;
    } else {
        where_ = w;
        still_seconds_ = 0;
    }
    if (still_seconds_ <= config_.watchdog_seconds) return Outcome::running;
    char buf[512];
    const EngineObject* e = story_object();
    std::snprintf(buf, sizeof buf,
                  "autoplay: stood still for %.0f s in room %s, object %s, event %d (%d of %d "
                  "actions complete)",
                  still_seconds_, plat::room_get_name(w.room).c_str(),
                  w.object.empty() ? "(none)" : w.object.c_str(), w.event,
                  e ? e->action_complete : 0, e ? e->action_count : 0);
    stall_ = buf;
    return Outcome::stalled;
}

int autoplay_run(plat::RunOptions run, const AutoplayConfig& config) {
    namespace fs = std::filesystem;
    // With an error code passed in, a directory that cannot be created does not throw, and the run
    // goes on.
    std::error_code ec;
    if (run.frames_dir.empty()) run.frames_dir = "out/frames";
    if (run.frames_every <= 0) run.frames_every = plat::frame_rate() * 3;
    if (run.audio_out.empty()) run.audio_out = "out/autoplay.wav";
    fs::create_directories(run.frames_dir, ec);
    if (const fs::path p = fs::path(run.audio_out).parent_path(); !p.empty())
        fs::create_directories(p, ec);
    if (!plat::runtime_start(run)) return 1;

    Autoplay driver(config);
    Autoplay::Outcome outcome = Autoplay::Outcome::running;
    bool ended = false;
    while (outcome == Autoplay::Outcome::running) {
        driver.before_frame();
        if (!plat::runtime_frame()) {
            ended = true;
            break;
        }
        outcome = driver.after_frame();
        // Checked after the outcome is set, so a goal reached on the very last allowed frame still
        // counts as reached.
        if (run.frames > 0 && plat::frame_number() >= run.frames) break;
    }
    int status = 0;
    if (outcome == Autoplay::Outcome::stalled) {
        std::fprintf(stderr, "%s\n", driver.stall_report().c_str());
        status = 3;
    } else if (outcome != Autoplay::Outcome::finished) {
        std::fprintf(stderr, "autoplay: %s before %s, in room %s\n",
                     ended ? "the game ended" : "the frame limit came", config.goal.c_str(),
                     plat::room_get_name(plat::room_current()).c_str());
        status = 1;
    }
    // The last picture and the frame count are taken before the shutdown, while the runtime still
    // holds them.
    const std::string last = (fs::path(run.frames_dir) / "last.png").string();
    plat::surface_save_png(plat::application_surface(), last);
    if (!run.screenshot.empty()) plat::surface_save_png(plat::application_surface(), run.screenshot);
    const long long frames = plat::frame_number();
    plat::runtime_shutdown();
    std::printf("autoplay: %s%s after %lld frames; frames in %s, sound in %s\n",
                status == 0 ? "reached " : "stopped", status == 0 ? config.goal.c_str() : "",
                frames, fs::absolute(run.frames_dir, ec).c_str(), fs::absolute(run.audio_out, ec).c_str());
    return status;
}

}  // namespace game
