#pragma once
// Engine-wide special values and named numbers. Everything here is a plain constant in the
// global namespace so that story code reads `id_all`, `action_start`, `ease_sine_in_out`, ...

// ---- Special values ----
constexpr int value_unset = -1;  // no id, handle, script; centre origin; keep-current style
constexpr int value_far = -2;    // far edge of an origin; remembered style
constexpr int id_all = -3;       // every entity of a kind
constexpr int value_none = -4;   // no script, sprite, shadow, outline, scaling view

// ---- Action answers of sys_action_init ----
constexpr int action_start = 1;
constexpr int action_perform = -1;
constexpr int action_idle = 0;

// ---- Jump modes ----
constexpr int jump_direct = 0;
constexpr int jump_replay = 1;

// ---- Entity types ----
constexpr int tavelo_type_perspective = 0;
constexpr int tavelo_type_scene = 1;
constexpr int tavelo_type_char = 2;
constexpr int tavelo_type_attach = 3;
constexpr int tavelo_type_emote = 4;
constexpr int tavelo_type_textbox = 5;
constexpr int tavelo_type_text = 6;
constexpr int tavelo_type_label = 7;
constexpr int tavelo_type_prompt = 8;
constexpr int tavelo_type_option = 9;
constexpr int tavelo_type_audio = 10;
constexpr int tavelo_type_vox = 11;
constexpr int tavelo_type_effect = 12;
constexpr int tavelo_type_button = 13;
constexpr int tavelo_type_speaker = 14;

// ---- Render levels ----
constexpr int renderlevel_full = 0;
constexpr int renderlevel_reduced = 1;
constexpr int renderlevel_legacy = 2;

// ---- Style codes of texts and labels ----
constexpr int style_keep = -1;
constexpr int style_remembered = -2;

// ---- Motion states of animation and deformation script columns ----
constexpr int motion_idle = -1;
constexpr int motion_return_to_rest = -2;

// ---- Keyframe-script passes (keyframe_current) ----
constexpr int keyframe_setup_pass = -1;
constexpr int keyframe_count_pass = -2;

// Scaling modes (scale_none ...) are in engine/core/scaling.h; ease curves (ease_linear ...)
// in engine/motion/ease.h.

// ---- Cursor codes ----
constexpr int cursor_system = 0;
constexpr int cursor_hidden = -1;
constexpr int cursor_arrow = -2;
constexpr int cursor_hand = -21;

// ---- Audio kinds (odd kinds loop; +4 while paused by the audio pause action) ----
constexpr int audio_kind_sound = 0;
constexpr int audio_kind_loop = 1;
constexpr int audio_kind_voice = 2;
constexpr int audio_kind_music = 3;
constexpr int audio_kind_paused = 4;  // added to a kind while paused

// ---- Colours (blue-green-red) ----
constexpr int colour_white = 16777215;
constexpr int colour_black = 0;

// ---- Camera limits: the smallest zoom and strength any camera value takes ----
constexpr double camera_min_zoom = 0.005;
constexpr double camera_min_strength = 0;
