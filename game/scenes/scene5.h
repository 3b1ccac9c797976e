#pragma once
#include "game/scenes/scene_object.h"

namespace game {

class Scene5 : public SceneObject {
protected:
    void story() override;
    std::string_view analytics_event() const override { return "Scene5 Launched"; }
    double draw_multiplier() const override { return 0.05; }
    // Everyone in the yard stands on the left foot; the girls and Zino hold their faces 3 s.
    Stance stance(std::string_view who) const override;

private:
    void opening();
    void first_line();
    // Lara and Yetu laughing (bodies 47 and 51) or settling back (46 and 52), 0.3 s each.
    void friends_laugh();
    void friends_settle();
    void friends_leave();
    void zino_arrives();
    static void school_bell();
};

}  // namespace game
