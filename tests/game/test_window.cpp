// The real program in a real X server: Xvfb runs it in a window, xdotool clicks New game, and
// the frames the program writes show the start screen leave for the story and, once the opening
// rooms have run their course by themselves, scene 1 (its morning background).
//
// The machine may be busy (the rest of the suite runs beside this test), so nothing here counts
// on a timing: the window is awaited until it is mapped, the click is repeated until a frame
// shows the start screen gone, and every wait has a generous limit. There is no window manager
// on Xvfb, so the window is never activated; the pointer is moved over it and pressed.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/image.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    const std::string p = path ? path : "";
    size_t start = 0;
    while (start <= p.size()) {
        const size_t end = p.find(':', start);
        const std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

// Starts a program with the given environment; `keep_fd`, when not negative, is passed to it as
// descriptor 3.
pid_t spawn(std::vector<std::string> args, const std::vector<std::string>& env, int keep_fd = -1) {
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> e(env);
    for (std::string& s : e) envp.push_back(s.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (keep_fd >= 0) posix_spawn_file_actions_adddup2(&actions, keep_fd, 3);
    pid_t pid = -1;
    const int err = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return err == 0 ? pid : -1;
}

// The exit status of `pid` once it ends within `seconds`; otherwise it is killed and -2 answered.
int wait_for(pid_t pid, int seconds) {
    const auto until = clock_type::now() + std::chrono::seconds(seconds);
    while (clock_type::now() < until) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -2;
}

// Ends a started program when the test leaves, however it leaves.
struct Child {
    pid_t pid = -1;
    ~Child() { stop(); }
    void stop() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        wait_for(pid, 20);
        pid = -1;
    }
};

// Starts Xvfb on a display it picks itself (so parallel runs never meet) and answers its number,
// once the server takes connections; empty when it did not start within the limit.
std::string start_xvfb(Child& xvfb) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    xvfb.pid = spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"},
                     {"PATH=/usr/bin:/bin"}, fds[1]);
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const auto until = clock_type::now() + std::chrono::seconds(120);
    while (xvfb.pid > 0 && clock_type::now() < until && number.find('\n') == std::string::npos) {
        if (poll(&p, 1, 500) <= 0) continue;
        char buf[16];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) return "";
    // Appended rather than `":" + ...`, which GCC 12 warns about wrongly (-Wrestrict).
    std::string display = ":";
    display += number.substr(0, number.find('\n'));
    return display;
}

struct Rgb {
    int r, g, b;
};

// The newest frame the program has written, read whole (a frame still being written is not
// read and the one before it stands in); false when there is none yet.
bool newest_frame(const fs::path& dir, std::vector<std::uint8_t>& rgba, int& w, int& h) {
    std::vector<fs::path> frames;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().extension() == ".png") frames.push_back(entry.path());
    std::sort(frames.begin(), frames.end());
    for (auto it = frames.rbegin(); it != frames.rend() && it != frames.rbegin() + 2; ++it)
        if (plat::image_read(it->string(), w, h, rgba) && w > 0 && h > 0) return true;
    return false;
}

// The colour near the top of the picture, midway across: clear of the buttons and labels.
Rgb top_colour(const std::vector<std::uint8_t>& rgba, int w) {
    const std::uint8_t* px = &rgba[(static_cast<size_t>(8) * w + w / 2) * 4];
    return {px[0], px[1], px[2]};
}

bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Polls the newest frame until `wanted` holds for its top colour or `seconds` pass; answers
// whether it held and leaves the last colour seen in `seen`.
bool wait_for_frame(const fs::path& dir, int seconds, const std::function<bool(Rgb)>& wanted, Rgb& seen) {
    const auto until = clock_type::now() + std::chrono::seconds(seconds);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    while (clock_type::now() < until) {
        if (newest_frame(dir, rgba, w, h)) {
            seen = top_colour(rgba, w);
            if (wanted(seen)) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return false;
}

std::string show(Rgb c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

// The title backdrop's top (#2a1a40) and scene 1's morning background at its top (#e8c890).
constexpr Rgb title_top{0x2a, 0x1a, 0x40};
constexpr Rgb morning_top{0xe8, 0xc8, 0x90};

}  // namespace

TEST(GameWindow, ClickingNewGameInARealWindowLeavesTheStartScreenForSceneOne) {
    if (!on_path("Xvfb") || !on_path("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is missing (scripts/setup installs them)";
    Child xvfb, game;
    const std::string display = start_xvfb(xvfb);
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";

    const fs::path dir = fs::temp_directory_path() / ("tavelo_window_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "frames");
    std::vector<std::string> env = {"DISPLAY=" + display, "PATH=/usr/bin:/bin", "ALSOFT_DRIVERS=null",
                                    "TAVELO_TEST=1", "SDL_NO_SIGNAL_HANDLERS=1", "HOME=" + dir.string(),
                                    "XDG_DATA_HOME=" + dir.string()};
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* v = std::getenv(name)) env.push_back(std::string(name) + "=" + v);
    // A frame limit only so that a program left behind ends by itself; the test stops it sooner.
    game.pid = spawn({TAVELO_GAME_PROGRAM, "--frames", "216000", "--frames-every", "20", "--frames-dir",
                      (dir / "frames").string()},
                     env);
    ASSERT_GT(game.pid, 0);

    const pid_t mapped = spawn({"xdotool", "search", "--sync", "--onlyvisible", "--name", "Verdora"}, env);
    ASSERT_EQ(wait_for(mapped, 180), 0) << "the game's window was not mapped";
    Rgb seen{-1, -1, -1};
    ASSERT_TRUE(wait_for_frame(dir / "frames", 180, [](Rgb c) { return near(c, title_top, 12); }, seen))
        << "the start screen was not shown; the top of the last frame is " << show(seen);

    // The New game button stands at (960, 700) of the 1920x1080 room and window. The button is
    // held a moment, as a hand would, so that the press and the release fall in different frames.
    bool left = false;
    for (int attempt = 0; attempt < 6 && !left; ++attempt) {
        const pid_t click = spawn({"xdotool", "search", "--onlyvisible", "--name", "Verdora", "mousemove",
                                   "--window", "%1", "960", "700", "sleep", "0.5", "mousedown", "1", "sleep",
                                   "0.3", "mouseup", "1"},
                                  env);
        ASSERT_EQ(wait_for(click, 60), 0) << "xdotool could not click";
        left = wait_for_frame(dir / "frames", 30, [](Rgb c) { return !near(c, title_top, 12); }, seen);
    }
    ASSERT_TRUE(left) << "the start screen stayed after six clicks on New game";

    // The opening rooms (the quote, the voice-over, the exterior) lead on by themselves; they
    // play their whole length (over a minute), slower than real time in a sanitizer build on a
    // busy machine.
    EXPECT_TRUE(wait_for_frame(dir / "frames", 600, [](Rgb c) { return near(c, morning_top, 16); }, seen))
        << "scene 1 was not reached; the top of the last frame is " << show(seen);
    game.stop();
    xvfb.stop();
    fs::remove_all(dir);
}
