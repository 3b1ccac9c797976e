#pragma once
#include "game/scenes/scene_object.h"

namespace game {

class Scene6 : public SceneObject {
public:
    // 1 once the lift was accepted, 0 when it was refused (and before any choice). A plain
    // member: it survives the replay rebuild that re-initialises the engine state.
    int accept_lift_from_lara = 0;

protected:
    void story() override;
    std::string_view analytics_event() const override { return "Scene6 Launched"; }
    Stance stance(std::string_view who) const override;

private:
    void opening();
    void decide();
};

}  // namespace game
