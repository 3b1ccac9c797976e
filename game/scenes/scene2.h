#pragma once
#include "game/scenes/scene_object.h"

namespace game {

// Scene 2 (room 5), reached only by keeping the money in scene 1: Amarel comes to ask her
// father for money and finds Angela instead, who gives it to her. Then scene 3 (room 6).
class Scene2 : public SceneObject {
protected:
    void story() override;
    std::string_view analytics_event() const override { return "Scene2 Launched"; }
    Stance stance(std::string_view who) const override;

private:
    void opening();
};

}  // namespace game
