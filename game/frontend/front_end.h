#pragma once
// The front end: the start screen, the exterior shot, the end screen and their buttons. None of
// these is an engine object; each is a plain runtime object driven by its alarms (counted in
// frames), the pointer's left-button release on it (a tap on phones) and Backspace (the
// Android back button).
#include <string>

#include "platform/runtime.h"

namespace game {

// The title music (sound 196): started by the start screen unless it already plays, stopped
// whenever the start screen leaves for a story room, and by the intro and the exterior shot.
void title_music_start();
void title_music_stop();
bool title_music_playing();

// Plays the button sound once.
void play_select();

// The set-up of the start screen: title music, the clients, the progress file, the interstitial.
class StartScreenSetup : public plat::Instance {
public:
    void on_create() override;
    void on_alarm(int n) override;
    void on_input() override;
};

// A front-end button: one frame of its sprite, 0 idle and 1 pressed.
class FrontButton : public plat::Instance {
public:
    void on_create() override;
    // The button's sprite; the default empty name keeps the object's own.
    virtual std::string sprite_asset() const { return {}; }
    // Whether the pointer's left button was released on the button in this frame.
    bool released_on() const;
};

class MenuNewGame : public FrontButton {
public:
    std::string sprite_asset() const override { return "spr_menu_new_game"; }
    void on_input() override;
    void on_alarm(int n) override;
};

class MenuResumeGame : public FrontButton {
public:
    std::string sprite_asset() const override { return "spr_menu_resume_game"; }
    void on_input() override;
    void on_alarm(int n) override;
};

// Back to the start screen, half a second after a press or a Backspace release.
class MenuButton : public FrontButton {
public:
    std::string sprite_asset() const override { return "spr_menu_button"; }
    void on_input() override;
    void on_alarm(int n) override;
};

// To the end screen, half a second after a press or a Backspace release; its frame never changes.
class JumpToEnd : public FrontButton {
public:
    void on_create() override;
    void on_input() override;
    void on_alarm(int n) override;
};

// Opens a web page 20 frames after a press; the room stays.
class PageButton : public FrontButton {
public:
    virtual std::string page() const = 0;
    void on_input() override;
    void on_alarm(int n) override;
};
class NextEpisodeButton : public PageButton {
public:
    std::string sprite_asset() const override { return "spr_get_next_episode_button"; }
    std::string page() const override;
};
class MoreGamesButton : public PageButton {
public:
    std::string sprite_asset() const override { return "spr_more_games_button"; }
    std::string page() const override;
};

// Shares a screenshot with the backdrop in it, 10 frames after a press.
class ShareButton : public FrontButton {
public:
    std::string sprite_asset() const override { return "spr_share_button"; }
    void on_input() override;
    void on_alarm(int n) override;
};
// The share backdrop: only its sprite.
class ShareBackdrop : public plat::Instance {
public:
    void on_create() override;
};

// The exterior establishing shot between the intro and scene 1: a slow zoom out, then the
// next room after six seconds.
class ExteriorSetup : public plat::Instance {
public:
    double scale = 1;
    void on_create() override;
    void on_step() override;
    void on_alarm(int n) override;
    void on_room_end() override;
};

// The end screen: asks the rating question 30 frames after each entry until it was once agreed.
class EndScreen : public plat::Instance {
public:
    void on_create() override;
    void on_alarm(int n) override;
};

// A picture that only shows its sprite (titles and backdrops of the front-end rooms).
class Backdrop : public plat::Instance {
public:
    virtual std::string sprite_asset() const = 0;
    void on_create() override;
};
class TitleBackdrop : public Backdrop {
public:
    std::string sprite_asset() const override { return "spr_title_backdrop"; }
};
class EndBackdrop : public Backdrop {
public:
    std::string sprite_asset() const override { return "spr_end_backdrop"; }
};

// Stands in for a story room that is not built yet: a card naming the room, then after two
// seconds the next room of the route.
class RoomStandIn : public plat::Instance {
public:
    void on_create() override;
    void on_alarm(int n) override;
    void on_draw() override;
};

inline constexpr const char* rating_question =
    "You seem to have enjoyed this Episode, Will you Rate Us Now?";
inline constexpr const char* share_text =
    "Wow!, I totally love this African game, You should check it out ";
inline constexpr const char* screenshot_file = "verdora_screenshot.png";

// Registers every front-end object under its name (once).
void front_end_register();

}  // namespace game
