/*
 * Passes requests on to message boxes, the browser, the analytics and advertising files and the
 * share folder, and records each one in a single in-memory log. What happens outside depends on
 * the service settings, read anew at each call, so a changed setting takes effect on the next
 * request. Text files and the share folder go through path resolution first, and an empty resolved
 * path means nothing is written. The log has no lock: the detached threads started here work on
 * their own copies and never touch it.
 */
#include "platform/services.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/files.h"
#include "platform/internal/backend.h"
#include "platform/settings.h"

// POSIX leaves this declaration to the program; it is passed on so that the browser inherits the
// game's environment.
extern char** environ;

namespace plat {
namespace {

// Built on first use and shared by every function here; service_log() hands out this same object.
ServiceLog& records() {
    static ServiceLog l;
    return l;
}

// The window to parent a message box on, or nullptr when dialogs must stay headless.
SDL_Window* dialog_window() {
    if (service_settings().dialogs_headless) return nullptr;
    SDL_Window* w = internal::sdl_window();
    if (!w) return nullptr;
    const char* driver = SDL_GetCurrentVideoDriver();
    // The driver name is null while SDL video is not initialised, so that test must come before
    // the comparisons.
    if (!driver || !std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"))
        return nullptr;
    return w;
}

bool starts_with_nocase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// Keeps one log line to one line, whatever the caller's text holds.
std::string one_line(std::string_view s) {
    // Bytes from 0x80 up stay, so UTF-8 text survives. Tabs become spaces too, which leaves the
    // tab after "event" as the only one in an analytics line.
    std::string out(s);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return out;
}

// Best effort: a path that does not resolve or a file that does not open drops the line silently.
// The caller must pass text without line breaks.
void append_line(const std::string& file, const std::string& line) {
    std::string path = resolve_path(file);
    if (path.empty()) return;
    if (FILE* f = std::fopen(path.c_str(), "a")) {
        std::fputs(line.c_str(), f);
        std::fputc('\n', f);
        std::fclose(f);
    }
}

void append_analytics_line(const std::string& line) {
    append_line(service_settings().analytics_file, line);
}

void record_ads_request(std::string request) {
    // The file line comes first because the next statement moves the string away.
    append_line(service_settings().ads_file, request);
    records().ads_requests.push_back(std::move(request));
}

bool write_whole(const std::filesystem::path& p, std::string_view data) {
    return write_file_atomic(p.string(), data);
}

}  // namespace

// ---------------------------------------------------------------- dialogs

void message_show(std::string_view text) {
    DialogRecord r{DialogRecord::Kind::message, std::string(text)};
    if (SDL_Window* w = dialog_window()) {
        r.shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION,
                                           service_settings().dialog_title.c_str(),
                                           r.text.c_str(), w) == 0;
    }
    records().dialogs.push_back(std::move(r));
}

void message_show_async(std::string_view text) {
    DialogRecord r{DialogRecord::Kind::message_async, std::string(text)};
    // The thread gets copies of the title and text, since the record is moved into the log and
    // this function returns while the box may still be open.
    if (dialog_window()) {
        // The box runs on its own thread, without a parent window (parenting would tie it to
        // the main thread's event loop), so the game goes on while it is open.
        std::thread([title = service_settings().dialog_title, body = r.text] {
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), body.c_str(),
                                     nullptr);
        }).detach();
        r.shown = true;
    }
    records().dialogs.push_back(std::move(r));
}

bool question_ask(std::string_view text) {
    DialogRecord r{DialogRecord::Kind::question, std::string(text)};
    // This answer also stands when a window exists but SDL fails to show the box.
    r.answer = service_settings().headless_question_answer;
    if (SDL_Window* w = dialog_window()) {
        const SDL_MessageBoxButtonData buttons[] = {
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        };
        const std::string& title = service_settings().dialog_title;
        // SDL gets bare pointers into the title and the record, so the record may be moved into
        // the log only after the box has closed.
        SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION, w, title.c_str(), r.text.c_str(),
                                2, buttons, nullptr};
        int pressed = -1;
        if (SDL_ShowMessageBox(&data, &pressed) == 0) {
            r.shown = true;
            r.answer = pressed == 1;  // closing the box is a no
        }
    }
    bool answer = r.answer;
    records().dialogs.push_back(std::move(r));
    return answer;
}

// ---------------------------------------------------------------- browser

bool url_is_openable(std::string_view url) {
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    if (starts_with_nocase(url, "http://")) return url.size() > 7;
    if (starts_with_nocase(url, "https://")) return url.size() > 8;
    // A local file by absolute path: "file:/p", "file:///p" (an empty authority).
    if (starts_with_nocase(url, "file:")) {
        std::string_view rest = url.substr(5);
        if (rest.substr(0, 2) == "//") rest.remove_prefix(2);
        return rest.size() > 1 && rest.front() == '/';
    }
    return false;
}

bool url_open(std::string_view url) {
    // The copy supplies the writable, null-terminated buffer that argv needs. The check below
    // refuses control characters, a null byte among them, so the browser receives the address
    // uncut.
    std::string address(url);
    if (!url_is_openable(address)) {
        records().urls_refused.push_back(address);
        return false;
    }
    const std::string command = service_settings().browser_command;
    if (!command.empty()) {
        // The address is one argument of the browser program: no shell ever sees it.
        char* argv[] = {const_cast<char*>(command.c_str()), address.data(), nullptr};
        pid_t pid;
        // Returns an error number directly instead of setting errno; the program is looked up on
        // PATH.
        if (posix_spawnp(&pid, command.c_str(), nullptr, nullptr, argv, environ) != 0) {
            records().urls_refused.push_back(address);
            return false;
        }
        // Reap the browser launcher when it exits, without holding up the game.
        std::thread([pid] {
            int status;
            // A signal can interrupt the wait, so EINTR tries again; any other result ends the
            // thread.
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    }
    records().urls_opened.push_back(std::move(address));
    return true;
}

// ---------------------------------------------------------------- analytics and advertising

void analytics_start(std::string_view key) {
    records().analytics_started = true;
    records().analytics_key = std::string(key);
    append_analytics_line("start");  // the key stays out of the file
}

void analytics_event(std::string_view name) {
    records().analytics_events.emplace_back(name);
    // The in-memory list keeps the name as given; only the file line is flattened.
    append_analytics_line("event\t" + one_line(name));
}

void ads_start(std::string_view publisher_id, int flag) {
    records().ads_publisher_id = std::string(publisher_id);
    record_ads_request("start " + std::to_string(flag));
}
void ads_interstitial_show() { record_ads_request("interstitial_show"); }
void ads_video_load() { record_ads_request("video_load"); }
void ads_video_show() { record_ads_request("video_show"); }

// ---------------------------------------------------------------- share sheet

bool share_open(std::string_view image_path, std::string_view text, std::string_view link) {
    namespace fs = std::filesystem;
    ShareRecord r{std::string(image_path), std::string(text), std::string(link)};
    fs::path folder = fs::path(resolve_path(service_settings().share_folder));
    // Each step runs only if the ones before it succeeded, so without a folder the image is not
    // even read.
    bool ok = !folder.empty() && make_directories(folder.string());
    std::string image;
    std::string source = resolve_path(image_path);
    ok = ok && read_file(source, image);
    if (ok) {
        // Only the file's own name is used inside the share folder.
        fs::path name = fs::path(source).filename();
        ok = write_whole(folder / name, image) && write_whole(folder / "text.txt", text);
        std::error_code ec;
        // A link left by an earlier share would otherwise sit beside the new image. With the error
        // code the removal cannot throw on a file system error, and its outcome does not change
        // the result.
        if (ok && link.empty())
            fs::remove(folder / "link.txt", ec);
        else if (ok)
            ok = write_whole(folder / "link.txt", link);
    }
    r.ok = ok;
    records().shares.push_back(std::move(r));
    return ok;
}

// ---------------------------------------------------------------- log

const ServiceLog& service_log() { return records(); }
// Assigns into the same object, so a reference from service_log() stays valid and sees the emptied
// log, but references to its former elements do not survive.
void service_log_clear() { records() = ServiceLog(); }

}  // namespace plat
