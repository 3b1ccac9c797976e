#include "platform/files.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/internal/files_hook.h"

namespace plat {
namespace {

// These live for the whole run (never destroyed), so files written while other statics are
// torn down at exit still find them.
std::mutex& dir_mutex() {
    static auto* m = new std::mutex;
    return *m;
}
std::string& save_dir_override() {
    static auto* s = new std::string;
    return *s;
}

std::string with_slash(std::string s) {
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

std::string home_directory() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

// Test runs (TAVELO_TEST set) each get a fresh folder of their own, removed at exit, so no
// test reads what an earlier run left behind and none writes into the user's real saves.
std::string test_save_directory() {
    // Never destroyed: the exit handler below still reads it.
    static const std::string* dir = new std::string([] {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec) base = "/tmp";
        std::string d = with_slash((base / ("tavelo-test-" + std::to_string(::getpid()))).string());
        std::filesystem::remove_all(d, ec);
        std::atexit([] {
            std::error_code e;
            std::filesystem::remove_all(test_save_directory(), e);
        });
        return d;
    }());
    return *dir;
}

std::string default_save_directory() {
    if (std::getenv("TAVELO_TEST")) return test_save_directory();
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Relative values of XDG_DATA_HOME are invalid and ignored.
    if (xdg && xdg[0] == '/') return with_slash(xdg) + "tavelo/";
    std::string home = home_directory();
    if (home.empty()) return working_directory() + "tavelo/";
    return with_slash(home) + ".local/share/tavelo/";
}

// 0644 less the process's umask, read from the kernel's status file (changing the umask to
// read it would race with other threads creating files); 022 when it cannot be read.
mode_t new_file_mode() {
    static const mode_t mode = [] {
        mode_t mask = 022;
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("Umask:", 0) == 0) mask = static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
        return static_cast<mode_t>(0644 & ~mask);
    }();
    return mode;
}

bool is_regular(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

namespace internal {
std::function<bool(const std::string&)>& before_rename_hook() {
    static auto* hook = new std::function<bool(const std::string&)>;
    return *hook;
}
}  // namespace internal

std::string save_directory() {
    std::string dir;
    {
        std::lock_guard lock(dir_mutex());
        dir = save_dir_override().empty() ? default_save_directory() : save_dir_override();
    }
    make_directories(dir);
    return dir;
}

void set_save_directory(std::string_view dir) {
    std::lock_guard lock(dir_mutex());
    save_dir_override() = dir.empty() ? std::string() : with_slash(std::string(dir));
}

std::string working_directory() {
    // Taken once; never destroyed, so code running at exit can still ask.
    static const std::string* dir = new std::string([] {
        std::string buf(4096, '\0');
        while (!::getcwd(buf.data(), buf.size())) {
            if (errno != ERANGE) return std::string("./");
            buf.resize(buf.size() * 2);
        }
        return with_slash(buf.c_str());
    }());
    return *dir;
}

std::string resolve_path(std::string_view name) {
    if (name.empty()) return {};
    if (name.front() == '/') return std::string(name);
    return save_directory() + std::string(name);
}

bool is_plain_file_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    return true;
}

bool file_exists(std::string_view name) { return is_regular(resolve_path(name)); }

bool file_delete(std::string_view name) {
    std::string path = resolve_path(name);
    return is_regular(path) && ::unlink(path.c_str()) == 0;
}

bool make_directories(std::string_view dir) {
    std::string path(dir);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path.empty()) return false;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    auto slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !make_directories(path.substr(0, slash)))
        return false;
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

bool write_file_atomic(const std::string& path, std::string_view data) {
    if (path.empty()) return false;
    // A temporary name of its own, in the same folder (so the rename stays on one file
    // system), made with O_EXCL: no other file is ever truncated, and two writers of one
    // name never share a temporary file.
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string tmp = folder + "." + base + ".XXXXXX";
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // The new file keeps the mode of the one it replaces; a new one gets the usual mode.
    struct stat st;
    const mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : new_file_mode();
    bool ok = ::fchmod(fd, mode) == 0;
    for (std::size_t done = 0; ok && done < data.size();) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Tests stop here to act out a crash between the flush and the rename.
    if (auto& hook = internal::before_rename_hook(); hook && !hook(tmp)) return false;
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    if (int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool read_file(const std::string& path, std::string& out) {
    if (!is_regular(path)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return false;
    out = std::move(ss).str();
    return true;
}

}  // namespace plat
