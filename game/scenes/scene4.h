#pragma once
#include "game/scenes/scene_object.h"

namespace game {

class Scene4 : public SceneObject {
protected:
    void story() override;
    std::string_view analytics_event() const override { return "Scene4 Launched"; }
    // Every figure of the classroom stands on its left foot.
    Stance stance(std::string_view who) const override;

private:
    void opening();
    void pupils_enter();
    // The two shots the lesson cuts between, each set at once: the class (the desks in front,
    // the pupils, the teacher hidden) or the teacher (the board behind him, the pupils hidden).
    // `pupils` false leaves the pupils as they are.
    static void class_shot(bool pupils = true);
    static void teacher_shot();
    static void shot(bool class_view, bool pupils);
    void teacher_says();
    void bayo_says(int new_body = -1);
};

}  // namespace game
