#pragma once
#include "game/scenes/scene_object.h"

namespace game {

// The opening quote (room 1): a saying and its speaker over the dawn sky, then the intro. It
// plays through by itself; neither the continue input nor Backspace does anything here.
class OpeningQuote : public SceneObject {
protected:
    void story() override;
    std::string_view analytics_event() const override { return "Quote Read"; }
    bool backspace_leaves() const override { return false; }
};

}  // namespace game
