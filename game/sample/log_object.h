#pragma once
// obj_log, the backlog object of the sample tour's room: its creation turns the backlog on (at
// most 50 entries, kept by the engine beyond the object) and makes the two log buttons "up" and
// "down" at the overlay's right edge; its keys, wheel and pointer open, scroll and replay the
// backlog, which it draws over everything in overlay coordinates. The open backlog pauses the
// engine, so the story waits while it is shown.
//
//   L, Backspace (a phone's back button)   open or close (with the click, sound 0)
//   wheel, Up / Down                       one line older / newer
//   Home / End                             as many lines as there are entries, older / newer
//   right click, Space                     replays the selected line's voices
//   a drag with the left button            scrolls, with a glide
//   the log buttons "up" and "down"        one line older / newer
#include "engine/interaction/backlog_object.h"

namespace game {

class LogBacklogObject : public LogObject {
public:
    static constexpr const char* object_name_text = "obj_log";
    static constexpr int entry_limit = 50;

    void on_create() override;
    void on_input() override;
    void on_step() override;
    void on_draw_overlay() override;
};

}  // namespace game
