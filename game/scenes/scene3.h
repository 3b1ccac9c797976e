#pragma once
#include "game/scenes/scene_object.h"

namespace game {

// Scene 3 (room 6), on both routes: at Mallam's food stall Amarel orders breakfast; Tony, a
// stranger, chats with her and insists on paying. Then scene 4 (room 7).
class Scene3 : public SceneObject {
protected:
    void story() override;
    std::string_view analytics_event() const override { return "Scene3 Launched"; }
    Stance stance(std::string_view who) const override;

private:
    void opening();
};

}  // namespace game
