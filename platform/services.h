#pragma once
// Outside services: dialogs, the browser, and the analytics, advertising and share clients.
// Every call is fire-and-forget apart from the yes/no question. Each request is also kept in an
// in-memory log, which is how tests (and headless runs) see what would have happened.
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// ---- Dialogs ----
// With a window open these are system message boxes; headless (no window, a headless video
// driver, or the dialogs_headless setting) nothing is shown and the request is only logged.
void message_show(std::string_view text);        // modal: returns when dismissed
void message_show_async(std::string_view text);  // returns at once
// Modal yes/no question; true for yes. Headless: the headless_question_answer setting.
bool question_ask(std::string_view text);

// ---- Browser ----
// Opens a web address or a local file in the browser: only "http://…", "https://…" and
// "file:/…" (an absolute path, "file:///…" too) are accepted; anything else, or an address
// holding control characters, is refused and answers false. The browser_command setting is
// started with the address as its single argument, without a shell; an empty command only
// logs the address. True when the address was accepted and the browser started (or logged).
bool url_open(std::string_view url);
bool url_is_openable(std::string_view url);

// ---- Analytics: lines appended to the analytics file in the save directory ----
void analytics_start(std::string_view key);
void analytics_event(std::string_view name);

// ---- Advertising: requests are logged, and appended as lines to the ads file in the save
// directory; nothing is fetched ----
void ads_start(std::string_view publisher_id, int flag);
void ads_interstitial_show();
void ads_video_load();
void ads_video_show();

// ---- Share sheet ----
// Copies the image (a relative name in the save directory) into the share folder and writes
// "text.txt" and, when the link is not empty, "link.txt" beside it. False when the image is
// missing or a file cannot be written; the request is logged either way.
bool share_open(std::string_view image_path, std::string_view text, std::string_view link);

// ---- What was asked of the services ----
struct DialogRecord {
    enum class Kind { message, message_async, question } kind;
    std::string text;
    bool shown = false;   // a real message box was used
    bool answer = false;  // questions only
};
struct ShareRecord {
    std::string image_path, text, link;
    bool ok = false;
};
struct ServiceLog {
    std::vector<DialogRecord> dialogs;
    std::vector<std::string> urls_opened;   // accepted addresses, in order
    std::vector<std::string> urls_refused;  // refused ones
    bool analytics_started = false;
    std::string analytics_key;  // kept in memory only, never written to a file
    std::vector<std::string> analytics_events;
    // "start <flag>", "interstitial_show", "video_load", "video_show"
    std::vector<std::string> ads_requests;
    std::string ads_publisher_id;  // kept in memory only
    std::vector<ShareRecord> shares;
};
const ServiceLog& service_log();
void service_log_clear();

}  // namespace plat
