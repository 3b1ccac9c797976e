// Configuration defaults, set once at program start.
#include "engine/core/config.h"

#include "platform/draw.h"
#include "platform/runtime.h"
#include "platform/window.h"

// Fills the global configuration with its start values and offers the start-up hook that does so.
// sys_config_register_boot hands boot_config to the platform, and boot_config calls sys_config
// when the hooks run. The window must report its size by then, because a single reading becomes
// the current, the initial and the previous display size alike.
void sys_config() {
    Config& g = global;
    g.tavelo_version = "Tavelo version 1.0.5, build 08042018";
    plat::gpu_set_texrepeat(false);
    g.cursor_default = cursor_arrow;
    g.cursor_pointer = cursor_hand;
    g.debug_helpers = 1;
    g.debug_stats = 0;
    g.debug_visible = 0;

    const double w = plat::window_width();
    const double h = plat::window_height();
    g.display_width = w;
    g.display_height = h;
    g.display_width_init = w;
    g.display_height_init = h;
    g.display_width_previous = w;
    g.display_height_previous = h;
    g.display_fullscreen = 0;
    g.display_scale_view = value_none;

    g.ds_log = -1;
    g.ds_log_button = -1;
    g.ds_log_queue = -1;
    g.log_alpha = 0;
    g.log_max = 0;
    g.log_visible = 0;
    g.ds_read = -1;
    g.read_skip = 0;
    g.event_skip_reset = -1;
    g.ds_style = -1;

    g.text_auto = 0;
    g.text_auto_pause = 0;
    g.text_auto_current = 0;
    g.text_alpha = 1;
    g.text_lineheight = 1.5;
    g.text_speed = 25;
    g.text_visible = 1;
    g.tavelo_halign_text = 0;
    g.tavelo_halign_label = 0;
    g.tavelo_lang_text = -1;
    g.tavelo_lang_audio = -1;
    g.tavelo_vol_music = 1;
    g.tavelo_vol_sound = 1;
    g.tavelo_vol_voice = 1;
    g.tavelo_vol_vox = 1;
    g.tavelo_pause = 0;
    g.tavelo_renderlevel = renderlevel_full;
    // Seeding here as well as in the declaration puts the source back at the same start whenever
    // the defaults are set again.
    g.vox_random.seed_with(1);

    const plat::Os os = plat::os_type();
    // Must follow the full level set above, which it overrides on these two systems.
    if (os == plat::Os::android || os == plat::Os::ios) g.tavelo_renderlevel = renderlevel_reduced;
}

void boot_config() { sys_config(); }

void sys_config_register_boot() { plat::add_startup_hook(boot_config); }
