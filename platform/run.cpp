// A program's run from its flags: the files they name are checked before anything opens, the
// display is chosen (headless when there is none to show a window on), the frames folder is
// made ready, the frames run, and the run says where it wrote what it was asked to write.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>

#include "platform/input.h"
#include "platform/internal/backend.h"
#include "platform/runtime.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

constexpr int status_failed = 1;
constexpr int status_bad_input = 2;
constexpr int fallback_frames = 300;

void say_error(const RunOptions& o, const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", o.program.c_str(), what.c_str());
}

std::string absolute(const std::string& path) {
    if (path.empty()) return path;
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

// Why a file cannot be written at `path`, or "" when it can (its missing folders are made).
// The test writes nothing: an existing file is opened for writing without being cut short, a
// new one is made and removed.
std::string why_unwritable(const std::string& path) {
    std::error_code ec;
    fs::path p(path);
    if (p.filename().empty()) return "the name is a folder, not a file";
    if (fs::is_directory(p, ec)) return "it is a folder, not a file";
    fs::path parent = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    for (fs::path up = parent; !up.empty(); up = up.parent_path()) {
        auto kind = fs::status(up, ec).type();
        if (kind == fs::file_type::directory) break;
        if (kind != fs::file_type::not_found) return up.string() + " is not a folder";
        if (up == up.parent_path()) break;
    }
    if (!fs::is_directory(parent, ec)) {
        std::error_code made;
        fs::create_directories(parent, made);
        // Another run may have made the folder in the meantime: only a folder still missing
        // is a failure.
        if (!fs::is_directory(parent, ec))
            return "cannot make the folder " + parent.string() + ": " + made.message();
    }
    const bool existed = fs::exists(p, ec);
    int fd = ::open(path.c_str(), O_WRONLY | (existed ? 0 : O_CREAT | O_EXCL) | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    if (!existed) ::unlink(path.c_str());
    return "";
}

// Why files cannot be made in the folder (made first, with its parents), or "".
std::string why_unusable_folder(const std::string& dir) {
    std::error_code ec;
    if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) return "it is not a folder";
    return why_unwritable((fs::path(dir) / (".tavelo-probe-" + std::to_string(::getpid()))).string());
}

// The frames of an earlier run leave, so the folder holds this run's frames only. Only files
// named as the runtime names frames are touched.
std::string empty_of_frames(const std::string& dir) {
    static const std::regex frame_name(R"(frame_[0-9]{6,}\.png)");
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file(ec) ||
            !std::regex_match(entry.path().filename().string(), frame_name))
            continue;
        if (!fs::remove(entry.path(), ec) && ec)
            return "cannot remove the earlier frame " + entry.path().string() + ": " +
                   ec.message();
    }
    return ec ? ec.message() : "";
}

// Every file the flags name, before anything opens; paths become absolute (from the working
// folder), so that what is reported is where it went.
bool check_files(RunOptions& o) {
    o.input = absolute(o.input);
    o.screenshot = absolute(o.screenshot);
    o.audio_out = absolute(o.audio_out);
    if (!o.input.empty() && !input_script_check(o.input)) {
        say_error(o, "cannot use the input script " + o.input);
        return false;
    }
    const std::pair<const char*, std::string*> outputs[] = {{"screenshot", &o.screenshot},
                                                            {"sound", &o.audio_out}};
    for (auto [what, path] : outputs) {
        if (path->empty()) continue;
        if (std::string why = why_unwritable(*path); !why.empty()) {
            say_error(o, std::string("cannot write the ") + what + " " + *path + ": " + why);
            return false;
        }
    }
    return true;
}

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Starts video on the display there is; false (with the reason) when none can be opened.
// Without SDL_VIDEODRIVER, only the windowing system whose display is set is tried, so a
// display that cannot be opened fails here instead of ending on SDL's offscreen driver
// (which it also falls back to by itself: the driver it ended up with tells then).
bool open_display(std::string& why) {
    const std::string asked = env("SDL_VIDEODRIVER"), x11 = env("DISPLAY");
    const std::string wayland = env("WAYLAND_DISPLAY");
    std::string only;
#if defined(__linux__) && !defined(__ANDROID__)
    if (asked.empty()) {
        if (x11.empty() && wayland.empty()) {
            why = "no display found";
            return false;
        }
        if (wayland.empty()) only = "x11";
        if (x11.empty()) only = "wayland";
    }
#endif
    const std::string display = !wayland.empty() && only != "x11" ? wayland : x11;
    std::string error;
    if (!internal::video_start(false, error, only)) {
        why = (display.empty() ? "cannot start the video system"
                               : "cannot open the display '" + display + "'") +
              " (" + error + ")";
        return false;
    }
    const std::string driver = internal::video_driver();
    if (driver != "offscreen" && driver != "dummy") return true;
    if (!asked.empty() && driver == asked)
        why = "the video driver '" + driver + "' shows no window";
    else
        why = display.empty() ? "no display found" : "cannot open the display '" + display + "'";
    return false;
}

// A run that wants a window but has no display to show it on goes on headless, and says so.
bool choose_display(RunOptions& o) {
    std::string why, error;
    if (!o.headless) {
        if (open_display(why)) return true;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);  // also over a driver asked for that failed
    }
    if (!internal::video_start(true, error)) {
        say_error(o, (why.empty() ? "" : why + "; ") + "cannot start the video system: " + error);
        return false;
    }
    if (o.headless) return true;
    o.headless = true;
    std::string plan;
    if (o.frames < 0) {
        o.frames = fallback_frames;
        plan = std::to_string(fallback_frames) + " frames";
    }
    if (o.dt <= 0) {
        o.dt = 1.0 / 60;
        plan += (plan.empty() ? "" : ", ") + std::string("1/60 s each");
    }
    if (!plan.empty()) plan = " (" + plan + ")";
    std::fprintf(stderr, "%s: %s; running headless%s\n", o.program.c_str(), why.c_str(),
                 plan.c_str());
    return true;
}

bool prepare_frames_folder(RunOptions& o) {
    if (!o.headless && o.frames_every <= 0) {
        o.frames_dir.clear();
        return true;
    }
    if (o.frames_dir.empty()) o.frames_dir = "out/frames";
    o.frames_dir = absolute(o.frames_dir);
    std::string why = why_unusable_folder(o.frames_dir);
    if (why.empty()) why = empty_of_frames(o.frames_dir);
    if (why.empty()) return true;
    say_error(o, "cannot write frames to " + o.frames_dir + ": " + why);
    return false;
}

// After the last frame: the headless run's last frame and the screenshot are written, and each
// output is reported where it went. Answers the exit status.
int finish(const RunOptions& o) {
    int status = 0;
    const long long ran = frame_number();
    if (o.headless && ran > 0) internal::save_frame(ran - 1);
    const internal::FrameFiles& frames = internal::frame_files();
    const char* how = o.headless ? " headless" : "";
    if (!frames.failed.empty()) {
        say_error(o, "ran " + std::to_string(ran) + " frames" + how +
                         "; could not write the frame " + frames.failed);
        status = status_failed;
    } else if (frames.written > 0) {
        std::printf("%s: ran %lld frames%s; frames written to %s (last: %s)\n", o.program.c_str(),
                    ran, how, o.frames_dir.c_str(), frames.last.c_str());
    }
    if (!o.screenshot.empty()) {
        if (internal::gfx_save_frame_png(o.screenshot)) {
            std::printf("%s: screenshot written to %s\n", o.program.c_str(),
                        o.screenshot.c_str());
        } else {
            say_error(o, "could not write the screenshot " + o.screenshot);
            status = status_failed;
        }
    }
    return status;
}

}  // namespace

int run(const RunOptions& options) {
    RunOptions o = options;
    if (!check_files(o)) return status_bad_input;
    if (!choose_display(o)) return status_failed;
    if (!prepare_frames_folder(o)) return status_bad_input;
    if (!runtime_start(o)) return status_failed;
    if (!o.audio_out.empty() && !internal::audio_writing()) {
        // The audio back end has said why.
        runtime_shutdown();
        return status_failed;
    }
    while (runtime_frame()) {
        if (o.frames >= 0 && frame_number() >= o.frames) break;
    }
    int status = finish(o);
    const bool sound = !o.audio_out.empty();
    runtime_shutdown();  // closes the sound file
    if (sound) std::printf("%s: sound written to %s\n", o.program.c_str(), o.audio_out.c_str());
    std::fflush(stdout);
    return status;
}

}  // namespace plat
