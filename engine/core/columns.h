#pragma once
// Column numbers of the entity tables and of the engine's other tables. Every subsystem
// addresses cells by these numbers, so they never change. Where a kind gives a column of the
// common block a meaning of its own, both names stand here with the same number.

// ---- Table widths ----
constexpr int width_perspective = 105;
constexpr int width_scene = 124;
constexpr int width_character = 129;
constexpr int width_attachment = 115;  // also the engine object's attach_length
constexpr int width_emote = 123;
constexpr int width_textbox = 115;
constexpr int width_text = 147;
constexpr int width_label = 136;
constexpr int width_prompt = 122;
constexpr int width_button = 139;
constexpr int width_option = 139;
constexpr int width_log_button = 141;
constexpr int width_audio = 37;
constexpr int width_vox = 37;
constexpr int width_effect = 113;

// Sub-tables held in cells.
constexpr int width_def_points = 4;
constexpr int width_ef_vars = 2;
constexpr int width_shader_floats = 3;
constexpr int width_shader_matrices = 2;
constexpr int width_shader_samplers = 3;
constexpr int width_text_links = 10;

// ---- Common block, columns 0 to 114 ----
// Base properties.
constexpr int ent_id = 0;
constexpr int ent_sprite = 1;
constexpr int ent_left = 2;
constexpr int ent_top = 3;
constexpr int ent_width = 4;
constexpr int ent_height = 5;
constexpr int ent_xorig = 6;
constexpr int ent_yorig = 7;
constexpr int ent_x = 8;
constexpr int ent_y = 9;
constexpr int ent_z = 10;
constexpr int ent_xscale = 11;
constexpr int ent_yscale = 12;
constexpr int ent_rot = 13;
constexpr int ent_col1 = 14;
constexpr int ent_col2 = 15;
constexpr int ent_col3 = 16;
constexpr int ent_col4 = 17;
constexpr int ent_alpha = 18;
// Modify and replace state.
constexpr int ent_modify_timer = 19;
constexpr int ent_fade_surf = 20;    // scenes, characters, texts, labels
constexpr int ent_fade_sprite = 20;  // attachments, textboxes, prompts
constexpr int ent_fade_alpha = 21;
constexpr int ent_replace_timer = 22;
// Display-fit factors.
constexpr int ent_offset_xscale = 23;
constexpr int ent_offset_yscale = 24;
// Tween start values.
constexpr int ent_start_xorig = 25;
constexpr int ent_start_yorig = 26;
constexpr int ent_start_x = 27;
constexpr int ent_start_y = 28;
constexpr int ent_start_xscale = 29;
constexpr int ent_start_yscale = 30;
constexpr int ent_start_rot = 31;
constexpr int ent_start_col1 = 32;
constexpr int ent_start_col2 = 33;
constexpr int ent_start_col3 = 34;
constexpr int ent_start_col4 = 35;
constexpr int ent_start_alpha = 36;
constexpr int ent_start_offset_xscale = 37;
constexpr int ent_start_offset_yscale = 38;
// Drawn geometry (written by the renderers every frame).
constexpr int ent_drawn_width = 39;
constexpr int ent_drawn_height = 40;
constexpr int ent_drawn_x = 41;
constexpr int ent_drawn_y = 42;
constexpr int ent_drawn_xscale = 43;
constexpr int ent_drawn_yscale = 44;
constexpr int ent_drawn_rot = 45;
// Transition block.
constexpr int ent_trans_script = 46;
constexpr int ent_trans_keyframe = 47;
constexpr int ent_trans_duration = 48;
constexpr int ent_trans_reverse = 49;
constexpr int ent_trans_left = 50;
constexpr int ent_trans_top = 51;
constexpr int ent_trans_width = 52;
constexpr int ent_trans_height = 53;
constexpr int ent_trans_x = 54;
constexpr int ent_trans_y = 55;
constexpr int ent_trans_xscale = 56;
constexpr int ent_trans_yscale = 57;
constexpr int ent_trans_rot = 58;
constexpr int ent_trans_alpha = 59;
constexpr int ent_trans_timer = 60;
constexpr int ent_trans_start_left = 61;
constexpr int ent_trans_start_top = 62;
constexpr int ent_trans_start_width = 63;
constexpr int ent_trans_start_height = 64;
constexpr int ent_trans_start_x = 65;
constexpr int ent_trans_start_y = 66;
constexpr int ent_trans_start_xscale = 67;
constexpr int ent_trans_start_yscale = 68;
constexpr int ent_trans_start_rot = 69;
constexpr int ent_trans_start_alpha = 70;
// Shader block.
constexpr int ent_shader = 71;
constexpr int ent_shader_time = 72;
constexpr int ent_shader_amount = 73;
constexpr int ent_shader_floats = 74;
constexpr int ent_shader_matrices = 75;
constexpr int ent_shader_samplers = 76;
constexpr int ent_shader_timer = 77;
// Animation block.
constexpr int ent_anim_script = 78;
constexpr int ent_anim_keyframe = 79;
constexpr int ent_anim_duration = 80;
constexpr int ent_anim_loop = 81;
constexpr int ent_anim_reverse = 82;
constexpr int ent_anim_ease = 83;
constexpr int ent_anim_x = 84;
constexpr int ent_anim_y = 85;
constexpr int ent_anim_xscale = 86;
constexpr int ent_anim_yscale = 87;
constexpr int ent_anim_rot = 88;
constexpr int ent_anim_base_col1 = 89;  // sprite kinds: colours an animation returns to
constexpr int ent_anim_base_col2 = 90;
constexpr int ent_anim_base_col3 = 91;
constexpr int ent_anim_base_col4 = 92;
constexpr int ent_anim_col1 = 89;  // texts and labels: animated tint
constexpr int ent_anim_col2 = 90;
constexpr int ent_anim_col3 = 91;
constexpr int ent_anim_col4 = 92;
constexpr int ent_anim_alpha = 93;
constexpr int ent_anim_timer = 94;
constexpr int ent_anim_start_x = 95;
constexpr int ent_anim_start_y = 96;
constexpr int ent_anim_start_xscale = 97;
constexpr int ent_anim_start_yscale = 98;
constexpr int ent_anim_start_rot = 99;
constexpr int ent_anim_start_col1 = 100;
constexpr int ent_anim_start_col2 = 101;
constexpr int ent_anim_start_col3 = 102;
constexpr int ent_anim_start_col4 = 103;
constexpr int ent_anim_start_alpha = 104;
// Deformation block.
constexpr int ent_def_script = 105;
constexpr int ent_def_keyframe = 106;
constexpr int ent_def_duration = 107;
constexpr int ent_def_loop = 108;
constexpr int ent_def_reverse = 109;
constexpr int ent_def_ease = 110;
constexpr int ent_def_points = 111;
constexpr int ent_def_timer = 112;
constexpr int ent_def_surf = 113;
constexpr int ent_def_fade_surf = 114;

// ---- Own meanings of common columns ----
// Texts: speaker name. Prompts: the auto-mode sprite.
constexpr int ent_name = 1;
constexpr int ent_sprite_auto = 1;
// Emotes: current frame position.
constexpr int ent_emote_frame = 19;

// Perspective record (the camera).
constexpr int ent_per_surf = 1;
constexpr int ent_per_xoffset = 6;
constexpr int ent_per_yoffset = 7;
constexpr int ent_per_zoom = 11;
constexpr int ent_per_strength = 12;
constexpr int ent_per_snapshot = 20;
constexpr int ent_per_snapshot_alpha = 21;
constexpr int ent_per_capture = 22;
constexpr int ent_per_start_xoffset = 25;
constexpr int ent_per_start_yoffset = 26;
constexpr int ent_per_start_zoom = 29;
constexpr int ent_per_start_strength = 30;
constexpr int ent_per_anim_xoffset = 32;
constexpr int ent_per_anim_yoffset = 33;
constexpr int ent_per_anim_start_xoffset = 34;
constexpr int ent_per_anim_start_yoffset = 35;

// Effect table.
constexpr int ent_ef_state = 1;  // 0 running, -2 returning to rest, -1 ended
constexpr int ent_ef_script = 105;
constexpr int ent_ef_keyframe = 106;
constexpr int ent_ef_duration = 107;
constexpr int ent_ef_loop = 108;
constexpr int ent_ef_reverse = 109;
constexpr int ent_ef_ease = 110;
constexpr int ent_ef_vars = 111;
constexpr int ent_ef_timer = 112;

// Buttons, options and log buttons: state tweens.
constexpr int ent_idle_col = 14;
constexpr int ent_state_duration = 80;
constexpr int ent_state_ease = 83;
constexpr int ent_select_x = 84;
constexpr int ent_select_y = 85;
constexpr int ent_select_xscale = 86;
constexpr int ent_select_yscale = 87;
constexpr int ent_select_col = 89;
constexpr int ent_state_timer = 94;
constexpr int ent_hover_x = 95;
constexpr int ent_hover_y = 96;
constexpr int ent_hover_xscale = 97;
constexpr int ent_hover_yscale = 98;
constexpr int ent_hover_col = 100;
constexpr int ent_idle_x = 135;
constexpr int ent_idle_y = 136;
constexpr int ent_idle_xscale = 137;
constexpr int ent_idle_yscale = 138;

// ---- Kind columns, from 115 up ----
// Scenes.
constexpr int scene_layer = 115;  // 0 background, 1 foreground
constexpr int scene_repeat = 116;
constexpr int scene_redraw = 122;
constexpr int scene_surf = 123;

// Characters.
constexpr int char_face_idle = 115;
constexpr int char_face_talk = 116;
constexpr int char_face_x = 117;
constexpr int char_face_y = 118;
constexpr int char_face_pause = 119;
constexpr int char_face_timer = 120;
constexpr int char_face_frame = 121;
constexpr int char_face_last = 122;
constexpr int char_surf = 123;
constexpr int char_attachments = 124;
constexpr int char_speaker = 125;
constexpr int char_dim = 126;
constexpr int char_talking = 127;

// Emotes.
constexpr int emote_last_frame = 122;

// Text block (texts and labels).
constexpr int text_linebreak = 115;
constexpr int text_char_height = 116;
constexpr int text_char_x = 117;
constexpr int text_char_y = 118;
constexpr int text_frame = 119;
constexpr int text_char_index = 121;
constexpr int text_char_count = 122;
constexpr int text_surf = 123;
constexpr int text_done = 124;   // texts
constexpr int label_auto = 124;  // labels
constexpr int text_redraw_count = 125;
constexpr int text_font = 126;
constexpr int text_shadow = 127;
constexpr int text_outline = 128;
constexpr int text_start_shadow = 129;
constexpr int text_start_outline = 130;
constexpr int text_string = 131;
constexpr int text_source = 132;
constexpr int text_halign = 133;
constexpr int text_line_widths = 134;
// Texts only: markup state and links.
constexpr int markup_font = 135;
constexpr int markup_yoffset = 136;
constexpr int markup_shadow = 137;
constexpr int markup_outline = 138;
constexpr int markup_col1 = 139;
constexpr int markup_col2 = 140;
constexpr int markup_col3 = 141;
constexpr int markup_col4 = 142;
constexpr int markup_speed = 143;
constexpr int markup_pause_timer = 144;
constexpr int markup_pause = 145;
constexpr int text_links = 146;
// Labels only.
constexpr int label_auto_event = 135;

// Prompts.
constexpr int prompt_sprite_wait = 115;
constexpr int prompt_sprite_active = 116;
constexpr int prompt_trigger = 119;
constexpr int prompt_mode = 121;  // 1 auto, 2 wait, 3 active

// Button block (buttons, options, log buttons).
constexpr int button_sprite_hover = 115;
constexpr int button_sprite_select = 116;
constexpr int button_text_xorig = 117;
constexpr int button_text_yorig = 118;
constexpr int button_state = 119;  // -1 new, 0 idle, 1 hover, 2 select
constexpr int button_frame = 121;
constexpr int option_number = 122;  // options only
constexpr int button_text_surf = 123;
constexpr int button_snd_hover = 124;
constexpr int button_snd_select = 125;
constexpr int button_font = 126;
constexpr int button_text = 131;
// Log buttons only.
constexpr int log_button_gui_width = 139;
constexpr int log_button_gui_height = 140;

// ---- Audio table ----
constexpr int audio_id = 0;
constexpr int audio_handle = 1;
constexpr int audio_kind = 2;
constexpr int audio_event = 3;          // event that started the entry or replaced its clip
constexpr int audio_length = 4;         // seconds of the clip
// Event and action number of the play action that set the row up (with audio_play_action):
// that action follows this row, and a replay resumes only a row whose own play runs again.
constexpr int audio_play_event = 5;
constexpr int audio_loop_start = 6;
constexpr int audio_loop_end = 7;       // an even kind ends here, an odd kind wraps to the start
constexpr int audio_position = 8;       // tracked play position (seconds)
constexpr int audio_volume = 9;
constexpr int audio_play_action = 10;
constexpr int audio_pitch = 12;
constexpr int audio_fade_timer = 19;    // fade-in of a play, fade-out of a stop; -1 none
constexpr int audio_old_handle = 20;    // the previous clip while a replace cross-fades, or -1
constexpr int audio_cross_volume = 21;  // the new clip's share of audio_volume in a replace
constexpr int audio_cross_timer = 22;
constexpr int audio_start_volume = 28;  // audio_volume when a modify or stop started
constexpr int audio_start_pitch = 30;
constexpr int audio_modify_timer = 36;

// ---- Vox table ----
constexpr int vox_id = 0;
constexpr int vox_sounds = 1;
constexpr int vox_muted = 2;
constexpr int vox_volume = 9;
constexpr int vox_pitch_min = 11;
constexpr int vox_pitch_max = 12;
constexpr int vox_fade_timer = 19;      // fade-out of a stop; -1 none
constexpr int vox_old_sounds = 20;      // sounds a running replace fades out, or -1
constexpr int vox_cross_weight = 21;    // weight of vox_sounds against vox_old_sounds
constexpr int vox_cross_timer = 22;
constexpr int vox_start_volume = 28;
constexpr int vox_start_pitch_min = 29;
constexpr int vox_start_pitch_max = 30;
constexpr int vox_modify_timer = 36;

// ---- Pending log record (a row of the "log" queue) ----
constexpr int record_key = 0;
constexpr int record_text = 1;
constexpr int record_name = 2;
constexpr int record_font = 3;
constexpr int record_col1 = 4;
constexpr int record_col2 = 5;
constexpr int record_col3 = 6;
constexpr int record_col4 = 7;
constexpr int record_shadow = 8;
constexpr int record_outline = 9;
constexpr int record_halign = 10;
constexpr int record_length = 11;

// ---- Backlog entry table (global ds_log) ----
constexpr int width_log = 3;
constexpr int entry_key = 0;
constexpr int entry_lines = 1;
constexpr int voice_list = 2;

// Line grid of an entry.
constexpr int width_log_lines = 19;
constexpr int line_surf = 0;
constexpr int line_name = 1;
constexpr int line_font = 2;
constexpr int line_shadow = 3;
constexpr int line_outline = 4;
constexpr int line_block_height = 5;
constexpr int line_yoffset = 9;
constexpr int line_string = 10;
constexpr int line_source = 11;
constexpr int line_halign = 12;
constexpr int line_widths = 13;
constexpr int line_col1 = 14;
constexpr int line_col2 = 15;
constexpr int line_col3 = 16;
constexpr int line_col4 = 17;
constexpr int line_alpha = 18;

// Replay queue table (global ds_log_queue).
constexpr int width_log_queue = 2;
constexpr int replay_row = 0;
constexpr int replay_clips = 1;
