#pragma once
#include "game/scenes/scene_object.h"

namespace game {

// The intro (room 2): Amarel and her father Yongu over the dawn sky while the voice-over tells
// where the story stands, then the episode's title, then the exterior shot. It plays through
// by itself; neither the continue input nor Backspace does anything here.
class IntroVoiceover : public SceneObject {
public:
    void on_create() override;
    void on_alarm(int n) override;

protected:
    void story() override;
    std::string_view analytics_event() const override { return "Intro Watched"; }
    double text_speed() const override { return 15; }
    bool backspace_leaves() const override { return false; }
};

}  // namespace game
