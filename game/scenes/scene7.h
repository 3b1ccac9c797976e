#pragma once
#include "game/scenes/scene_object.h"

namespace game {

class Scene7 : public SceneObject {
protected:
    void story() override;
    std::string_view analytics_event() const override { return "Scene7 Launched"; }
    Stance stance(std::string_view who) const override;

private:
    void opening();
    // Amarel leans forward between the front seats (body 31), or sits back (body 30).
    void lean(bool forward);
    void near_crash();
};

}  // namespace game
