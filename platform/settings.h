#pragma once
// Settings of the outside services: the browser, the dialogs, the analytics, advertising and
// share clients, and the game's keys, ids and web addresses. Every such value lives here, with
// its default, so that none is written as a literal anywhere else in the code.
#include <string>

namespace plat {

struct ServiceSettings {
    // Program that opens web addresses, started with the address as its one argument (never
    // through a shell). Empty: nothing is started, the address is only recorded. Test runs
    // (TAVELO_TEST set in the environment) start with it empty.
    std::string browser_command = "xdg-open";

    // Dialogs. Title of the message boxes; whether dialogs stay headless even with a window
    // open (test runs start with true); the answer a headless yes/no question gets.
    std::string dialog_title = "Tavelo";
    bool dialogs_headless = false;
    bool headless_question_answer = false;

    // Analytics lines are appended to this file in the save directory.
    std::string analytics_file = "analytics.log";
    // Share requests put the image, the text and the link in this folder of the save directory.
    std::string share_folder = "share";

    // The game's keys, ids and addresses (filled in by the game's build).
    std::string analytics_key_android;
    std::string analytics_key_ios;
    std::string ads_publisher_id;
    std::string rating_page;
    std::string more_games_page;
    std::string next_episode_page;
    std::string share_link;
};

// The process-wide settings; change them before the calls that use them.
ServiceSettings& service_settings();
// Back to the defaults (as at start, test-run defaults included).
void service_settings_reset();

}  // namespace plat
