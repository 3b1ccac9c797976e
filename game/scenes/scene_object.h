#pragma once
// The shape every scene object of the episode shares: an engine object whose creation sets the
// engine up, whose step carries the room's story as numbered event blocks, whose input maps keys
// and the pointer onto the player controls, and whose draw draws the stage. A scene writes its
// story in story(), one `if (tavelo_event(...)) { ... }` block an event, never skipping or
// reordering a block conditionally, with the helpers below for the forms the scenes repeat.
#include <string>
#include <string_view>

#include "engine/core/engine_object.h"
#include "engine/core/scaling.h"
#include "engine/entity/entity_ops.h"
#include "game/scenes/story_text.h"
#include "platform/script.h"
#include "platform/value.h"

namespace game {

// A keyframe script by reference, as the engine's actions take it.
plat::Value script(plat::ScriptFn fn);

class SceneObject : public EngineObject {
public:
    // Set at creation: "L key", or "back button" on Android and iOS.
    std::string str_log_btn;

    void on_create() override;
    void on_step() override;
    void on_draw() override;
    void on_input() override;
    void on_user(int n) override;

protected:
    // The room's story: every event block, in order.
    virtual void story() = 0;
    // The analytics event sent at every creation ("Scene1 Launched").
    virtual std::string_view analytics_event() const = 0;
    virtual double text_speed() const { return 20; }
    virtual double draw_multiplier() const { return 0.5; }
    // Scenes 1 to 10 go back to the start screen on a Backspace release; the quote and the
    // intro do not.
    virtual bool backspace_leaves() const { return true; }
    // Extra set-up after the common creation steps.
    virtual void on_setup() {}

    // View 0's size (the display size once the scale is set).
    double W() const;
    double H() const;
    // Whether the event block running now was entered in this step (plain statements that must
    // run once per entry of their event go under it).
    static bool entered();

    // The story-text row of the event block running now, and its words ("" when missing).
    const StoryLine* line() const;
    std::string line_text() const;
    std::string caption(std::string_view option_id) const;

    // The dialogue layer of an opening event: the panel "tb" at twice its sprite's size, the
    // dialogue text "txt" with the first line when a speaker is given (a scene that shows its
    // first line later calls first_line then), the automatic label "names", the prompt
    // "prompt" and, unless the scene started it already, the music "bg_music".
    void dialogue_layer(std::string_view speaker = {}, const std::string& text = {},
                        bool with_music = true);
    static void first_line(std::string_view speaker, const std::string& text);
    // A dialogue line: the event's row replaces "txt" with a 0.5 s cross-fade, and its clips
    // play under the row's voice id.
    void say();
    // The row's clips only, under its voice id.
    void voice();
    // Restyles the speaker label at once: top corners, bottom corners.
    static void label_colours(int top, int bottom);
    static void breathe(std::string_view who, double pass);
    // Walk beat: move with a looping hop; with a hold, the rest of the event waits for the move
    // and the hop then settles; without, the hop runs on.
    static void walk(std::string_view who, double x, double y, double z, double seconds,
                     double hop, bool hold = true, double ease = 1);
    // How a character stands: the origin codes, scaling mode and idle-face pause its creation
    // and every change of body share, so that a new body stands where the old one stood.
    struct Stance {
        double xorig, yorig, scaling, face_pause;
    };
    // Scene 1's cast by default; a scene whose cast stands otherwise overrides it.
    virtual Stance stance(std::string_view who) const;
    // The cast of scenes 6 to 10: every figure on the left edge and the bottom of its body,
    // scaled relative to the view.
    static constexpr Stance feet_left{0, origin_end, scale_relative, 3.25};
    // A character without faces entering by a fade of `seconds`, standing by its stance; the
    // faces' place is the default (-1) unless given.
    void enter(std::string_view who, int sprite, double x, double y, double z, bool mirrored,
               double face_pause, double seconds, double face_x = -1, double face_y = -1);
    // A change of body that keeps the name, the faces, the stance and (unless flip) the facing.
    void body(std::string_view who, int sprite, double seconds, bool flip = false,
              double ease = 1);
    // The decision: the option block with its two options, then the chosen id (-1 until the
    // block has wholly finished; answered once).
    plat::Value decision(std::string_view first, std::string_view second,
                         bool both_enter_right = false);
    // Jumps once, as the event's one action, to the labelled event.
    static void jump(std::string_view label);
    // The ending: the black fade layer over the background's sprite, raised over `seconds`
    // with the dialogue layer removed and the music stopped, every character and scene
    // removed, and the next room.
    static void fade_layer(int sprite);
    static void fade_out(double seconds);
    static void clear_stage();
    static void next_room(int room);
};

// Every story line a scene has shown (its key), and the keys it asked for that the table lacks:
// what the tests compare against the table.
std::vector<std::string>& story_keys_shown();
std::vector<std::string>& story_keys_missing();

}  // namespace game
