#pragma once
// A generated story for the benchmarks: a setup event that puts a scene, a textbox, a dialogue
// text with its automatic label and prompt, and characters with attachments on stage, then
// events of the same build as a scene's: a scene or textbox modify, a character move, an event
// pause and a dialogue line laid out. The last event carries the label "last".
//
//     if (!bench_story::session_start()) { ...no GL context... }
//     bench_story::GenStory* s = bench_story::story_start({.events = 10000});
//     bench_story::request(*s, [] { tavelo_goto("last"); });
//     plat::runtime_frame();  // the replay runs in this frame's step
//
// The session is one headless runtime per process (offscreen video, no audio device); a story
// is one engine object in its room, replaced by the next story_start.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine_object.h"

namespace bench_story {

struct Shape {
    int events = 1000;      // every event, the setup event included (at least 2)
    int characters = 10;    // on stage from the setup event, named "C0", "C1", ...
    int attachments = 2;    // per character
    // Scenes on stage from the setup event: the background "bg", then a second background
    // layer "bg2" over its lower half, then a foreground strip "fg" along the bottom.
    int scenes = 1;
    int width = 1280, height = 720;  // of the window and the room (the first session's count)
};

// The sprites and font the stories use, made once per session.
struct Assets {
    int background = -1, background_alt = -1, textbox = -1, body = -1, face_idle = -1,
        face_talk = -1, attachment = -1, prompt = -1, font = -1, label_font = -1;
};
const Assets& assets();

// The engine object of a generated story. Its step is the story: the setup event, then the
// generated events, each guarded by its own tavelo_event call.
struct GenStory : EngineObject {
    Shape shape;
    std::vector<std::string> lines;  // the dialogue line of each event (the setup's at 0)
    void on_create() override;
    void on_step() override;
    void on_draw() override;
};

// Starts the headless runtime once (the later calls answer what the first did): false when no
// GL context can be had, so that a benchmark can skip with an error.
bool session_start(int width = 1280, int height = 720);

// Clears and destroys the running story, if any, then makes a story of the shape and runs its
// first frame, so that its events are counted and the setup event has started.
GenStory* story_start(const Shape& shape);
GenStory* story_running();  // nullptr when none

// Runs fn as the story (the way an input event of the story would run it), before the next
// frame's step: a jump requested here resolves in that step.
void request(GenStory& s, const std::function<void()>& fn);

// Runs only the story's step (no draw, no other object), as the story.
void step_only(GenStory& s);

// Marks every event of the story read, as if the player had seen the whole story once.
void mark_all_read(GenStory& s);

// True when no jump or read-skip is pending or running.
bool settled(const GenStory& s);

// Runs frames until the story's current event is `event` and it has settled; false when it has
// not got there within `max_frames`.
bool run_until_event(GenStory& s, int event, int max_frames = 8);

// The speaker of the generated event (every character speaks in turn).
std::string speaker_of(int event, int characters);

}  // namespace bench_story
