// The text layer's motion and shader actions: the entity kit's family on each kind's table.
#include "engine/text/text_layer_motion.h"

#include "engine/core/constants.h"
#include "engine/core/engine_object.h"
#include "engine/entity/entity_ops.h"
#include "engine/text/text_action.h"

using plat::Value;

// The six members of one kind, each handing its arguments to the kit with the kind's rows.
#define TEXT_LAYER_MOTION(kind, table, type)                                                    \
    void tavelo_##kind##_anim_start(const Value& id, const Value& script, double duration,      \
                                    double loop, double reverse, double ease) {                 \
        entity_anim_start(entity_pick(&EngineObject::table, type, id), script, duration, loop,  \
                          reverse, ease);                                                       \
    }                                                                                           \
    void tavelo_##kind##_anim_stop(const Value& id) {                                           \
        entity_anim_stop(entity_pick(&EngineObject::table, type, id));                          \
    }                                                                                           \
    void tavelo_##kind##_deform_start(const Value& id, const Value& script, double duration,    \
                                      double loop, double reverse, double ease) {               \
        entity_deform_start(entity_pick(&EngineObject::table, type, id), script, duration,      \
                            loop, reverse, ease);                                               \
    }                                                                                           \
    void tavelo_##kind##_deform_stop(const Value& id) {                                         \
        entity_deform_stop(entity_pick(&EngineObject::table, type, id));                        \
    }                                                                                           \
    void tavelo_##kind##_shader_start(const Value& id, const Value& shader, double duration,    \
                                      double ease) {                                            \
        entity_shader_start(entity_pick(&EngineObject::table, type, id), shader,                \
                            text_duration(duration), ease);                                     \
    }                                                                                           \
    void tavelo_##kind##_shader_stop(const Value& id, double duration, double ease) {           \
        entity_shader_stop(entity_pick(&EngineObject::table, type, id), text_duration(duration), \
                           ease);                                                               \
    }

// Each use defines six free functions, so no semicolon follows; the first argument is pasted into
// their names, and label gives tavelo_label_anim_start through tavelo_label_shader_stop, which
// must match the header's declarations, where the default ease of 0 is set. The second and third
// arguments must belong to the same kind, because entity_pick takes the table to search and the
// entity type separately and a mixed pair would send one kind's calls to another's rows. Only the
// shader pair passes its duration through text_duration, so a fade of -1 reaches the kit as 0,
// while animation and deformation durations arrive there unchanged.
TEXT_LAYER_MOTION(label, ds_label, tavelo_type_label)
TEXT_LAYER_MOTION(prompt, ds_prompt, tavelo_type_prompt)
TEXT_LAYER_MOTION(text, ds_text, tavelo_type_text)
