#pragma once
// The sample tour, obj_demo_classic_new: Robo Joe and Robo Schmo show the engine's features one
// after another in 66 events (0 to 65), with a choice (event 22, "choice"), its two branches
// ("result_no", 23, and "result_yes", 26), voices in English and Japanese, text beeps, faces,
// emotes, effects, a text link and a closing fade to black. It is written to share its room
// with the backlog object (game/sample/log_object.h): two of its lines tell the player to open
// the backlog with the key named in str_log_btn.
//
// It is a scene object of the game's pattern (game/scenes/scene_object.h) with a creation of
// its own: no typing speed and no analytics event, and the voice language the tour was asked
// for (tour_voice_lang).
#include <string>
#include <string_view>

#include "game/scenes/scene_object.h"

namespace game {

class TourObject : public SceneObject {
public:
    static constexpr const char* object_name_text = "obj_demo_classic_new";
    static constexpr int last_event = 65;

    void on_create() override;

    // True once the tour's last event has run: no event is current any more and the stage
    // stands empty.
    bool finished() const;
    // The line of an event with the key name and the link filled in ("" when the table has
    // none): what the tour shows.
    std::string words(int event) const;

protected:
    void story() override;
    std::string_view analytics_event() const override { return ""; }
    bool backspace_leaves() const override { return false; }

private:
    void opening();
    void first_part();
    void faces_and_effects();
    void the_backlog_lesson();
    void the_choice();
    void colours_and_links();
    void the_chase();
    void the_farewell();
    // A dialogue line of the row of the running event: a named speaker, or the current one kept
    // for a row without one; a 0.5 s cross-fade.
    void line_of(std::string_view speaker_override = {});
    // The two voices of the running event's line, one in each language, under the speaker id:
    // only the one whose tag is the voice language plays.
    void voices(int number);
    void faces(std::string_view who, std::string_view mood) const;
    void emote(int sprite, double x, double y);
};

// The voice language the tour object sets after its own "en-US" for both, "" for none: the
// program's --voice-lang flag and the tests set it before the tour starts.
std::string& tour_voice_lang();

}  // namespace game
