#pragma once
// The autoplay driver: plays the game by itself as a player would, from the start screen to the
// end screen. On the start screen it releases the pointer on New game (or Resume); in a story
// room it sends a continue (a Space release) every few frames; at a decision it answers from
// its choices by keyboard (Down and Enter for the first option, Up and Enter for the second);
// on the end screen it waits for the rating question. A watchdog stops a run whose room,
// object and event have stood still too long and names where.
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime.h"

namespace game {

struct AutoplayConfig {
    std::string choices;            // '1' / '2' a decision; '1' where it runs out
    bool resume = false;            // press Resume instead of New game
    int continue_every = 12;        // frames between continues
    double watchdog_seconds = 90;   // game time one (room, object, event) may last
    bool print_rooms = true;        // "room NAME" on stdout for every room entered
    // Where the run ends when not at the end screen (the sample tour's last event): true once
    // it is reached. With it set, nothing is pressed on a start screen.
    std::function<bool()> finished;
    std::string goal = "the end screen";  // what the run's report calls where it ends
    // Auto mode: A is pressed once in scene 1 and no continue is sent, so lines end by their
    // own timing and fades and music run their length.
    bool auto_mode = false;
};

class Autoplay {
public:
    explicit Autoplay(AutoplayConfig config);

    enum class Outcome { running, finished, stalled };
    // Queues the input of the frame about to run.
    void before_frame();
    // Looks at the frame that ran: rooms entered, decisions, the end, the watchdog.
    Outcome after_frame();

    const std::vector<std::string>& rooms_entered() const { return rooms_; }
    int decisions_answered() const { return decisions_; }
    // Where the run stood still (room, object, event and its actions); "" while it has not.
    const std::string& stall_report() const { return stall_; }

private:
    struct Where {
        int room = -1;
        std::string object;
        int event = -1;
        bool operator==(const Where&) const = default;
    };
    Where where_now() const;
    void press(const std::string& key);
    void click_instance_of(int object);
    void drive_decision();

    AutoplayConfig config_;
    std::vector<std::string> rooms_;
    int room_ = -1;
    long long room_frames_ = 0;
    Where where_;
    double still_seconds_ = 0;
    int decisions_ = 0;
    int decision_step_ = 0;  // 0 none open, 1 hover sent, 2 choice sent
    bool auto_pressed_ = false;
    long long decision_frame_ = 0;
    std::size_t questions_at_entry_ = 0;
    std::string stall_;
};

// The whole autoplay run: frames every few seconds to out/frames and the mixed sound to
// out/autoplay.wav (unless the run options name other places), the loop, the report. Answers
// the exit status: 0 at the end screen (or the config's goal), 3 when the run stood still, 1
// when the game ended or the frame limit came first.
int autoplay_run(plat::RunOptions run, const AutoplayConfig& config);

}  // namespace game
