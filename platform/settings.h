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
    // Advertising requests are appended to this file in the save directory, one a line (the
    // publisher id stays out of it).
    std::string ads_file = "ads.log";
    // Share requests put the image, the text and the link in this folder of the save directory.
    std::string share_folder = "share";

    // The game's keys, ids and addresses. The defaults are obvious placeholders in the shape
    // of the real values (20 upper-case letters and digits; 32 lower-case hex digits; web
    // addresses the browser accepts); a release build sets the real ones, which never belong
    // in the sources.
    std::string analytics_key_android = "DUMMYANDROIDKEY00000";
    std::string analytics_key_ios = "DUMMYIOSKEY000000000";
    std::string ads_publisher_id = "00000000000000000000000000000000";
    std::string rating_page = "https://example.com/verdora/rate";
    std::string more_games_page = "https://example.com/games";
    std::string next_episode_page = "https://example.com/verdora/episodes";
    std::string share_link = "https://example.com/verdora";
};

// The process-wide settings; change them before the calls that use them.
ServiceSettings& service_settings();
// Back to the defaults (as at start, test-run defaults included).
void service_settings_reset();

}  // namespace plat
