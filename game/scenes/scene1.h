#pragma once
#include "game/scenes/scene_object.h"

namespace game {

class Scene1 : public SceneObject {
public:
    // 1 once "buy_food" was chosen, 0 for "keep_money" (and before any choice). A plain member:
    // it survives the replay rebuild that re-initialises the engine state.
    int buy_food_for_mimi = 0;

protected:
    void story() override;
    std::string_view analytics_event() const override { return "Scene1 Launched"; }

private:
    void opening();
};

}  // namespace game
