/*
 * Declares a scene whose story() calls money_offer() and parting() between events, as they open
 * their own, and the other helpers inside one.
 */
#pragma once
#include "game/scenes/scene_object.h"

namespace game {

class Scene10 : public SceneObject {
protected:
    void story() override;
    std::string_view analytics_event() const override { return "Scene10 Launched"; }
    double draw_multiplier() const override { return 0.05; }
    // The name is ignored: each figure gets the same stance.
    Stance stance(std::string_view) const override { return feet_left; }

private:
    void opening();
    void turn_amarel();
    void car_arrives();
    void money_offer();
    void parting();
};

}  // namespace game
