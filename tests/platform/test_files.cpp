#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include <sys/stat.h>

#include "platform/files.h"
#include "platform/internal/files_hook.h"

using namespace plat;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one test and puts the old value back.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~EnvVar() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

fs::path fresh_dir(const std::string& tag) {
    fs::path d = fs::temp_directory_path() / ("tavelo_files_" + std::to_string(::getpid()) + tag);
    fs::remove_all(d);
    return d;
}

}  // namespace

TEST(Files, SaveDirectoryFollowsXdgDataHomeAndIsCreated) {
    fs::path base = fresh_dir("xdg");
    EnvVar not_a_test_run("TAVELO_TEST", nullptr);
    {
        EnvVar xdg("XDG_DATA_HOME", base.c_str());
        set_save_directory("");
        EXPECT_EQ(save_directory(), base.string() + "/tavelo/");
        EXPECT_TRUE(fs::is_directory(base / "tavelo"));
    }
    {
        // A relative XDG_DATA_HOME is not valid and falls back to ~/.local/share.
        EnvVar xdg("XDG_DATA_HOME", "relative/dir");
        EnvVar home("HOME", base.c_str());
        EXPECT_EQ(save_directory(), base.string() + "/.local/share/tavelo/");
        EXPECT_TRUE(fs::is_directory(base / ".local/share/tavelo"));
    }
    fs::remove_all(base);
}

TEST(Files, TestRunsGetAFreshSaveDirectoryOfTheirOwn) {
    EnvVar test_run("TAVELO_TEST", "1");
    EnvVar home("HOME", "/nonexistent-home");
    set_save_directory("");
    std::string dir = save_directory();
    EXPECT_EQ(dir.rfind(fs::temp_directory_path().string(), 0), 0u) << dir;
    EXPECT_NE(dir.find(std::to_string(::getpid())), std::string::npos);
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(save_directory(), dir);
}

TEST(Files, RelativeNamesLiveInTheSaveDirectory) {
    fs::path dir = fresh_dir("rel");
    set_save_directory(dir.string());
    EXPECT_EQ(resolve_path("savedata.ini"), dir.string() + "/savedata.ini");
    EXPECT_EQ(resolve_path("/abs/x.ini"), "/abs/x.ini");
    EXPECT_EQ(resolve_path(""), "");

    EXPECT_FALSE(file_exists("a.txt"));
    EXPECT_FALSE(file_delete("a.txt"));
    ASSERT_TRUE(write_file_atomic(resolve_path("a.txt"), std::string("x\0y", 3)));
    EXPECT_TRUE(file_exists("a.txt"));
    EXPECT_TRUE(file_exists(resolve_path("a.txt")));
    std::string back;
    ASSERT_TRUE(read_file(resolve_path("a.txt"), back));
    EXPECT_EQ(back, std::string("x\0y", 3));
    EXPECT_TRUE(file_delete("a.txt"));
    EXPECT_FALSE(file_exists("a.txt"));
    EXPECT_FALSE(file_delete("a.txt"));

    // A folder is not a file: neither reported nor deleted.
    fs::create_directory(dir / "sub");
    EXPECT_FALSE(file_exists("sub"));
    EXPECT_FALSE(file_delete("sub"));
    EXPECT_TRUE(fs::is_directory(dir / "sub"));
    EXPECT_FALSE(read_file((dir / "sub").string(), back));

    set_save_directory("");
    fs::remove_all(dir);
}

TEST(Files, WorkingDirectoryEndsWithASlash) {
    std::string wd = working_directory();
    ASSERT_FALSE(wd.empty());
    EXPECT_EQ(wd.back(), '/');
    EXPECT_TRUE(fs::equivalent(wd, fs::current_path()));
}

TEST(Files, PlainFileNames) {
    for (const char* ok : {"save.ini", "tavelo save 1.ini", "..hidden", "日本.ini"})
        EXPECT_TRUE(is_plain_file_name(ok)) << ok;
    for (const char* bad : {"", ".", "..", "../x.ini", "/etc/passwd", "a/b", "a\\b", "a\nb"})
        EXPECT_FALSE(is_plain_file_name(bad)) << bad;
}

// The safe writer's temporary file has a name of its own: a file the player named like it is
// never touched, two writers of one name never share it, and the file keeps its mode.
TEST(Files, SafeWritesUseATemporaryNameOfTheirOwn) {
    fs::path dir = fresh_dir("tmpname");
    set_save_directory(dir.string());
    const std::string keep = resolve_path("keep.ini");
    const std::string players = resolve_path("keep.ini.tmp");
    ASSERT_TRUE(write_file_atomic(players, "the player's own file"));
    ASSERT_TRUE(write_file_atomic(keep, "first"));
    std::string back;
    ASSERT_TRUE(read_file(players, back));
    EXPECT_EQ(back, "the player's own file");

    // A second writer finishes while the first waits before its rename: both succeed, and the
    // file holds one whole text (the first writer's, renamed last).
    bool nested = false;
    internal::before_rename_hook() = [&](const std::string&) {
        if (!nested) {
            nested = true;
            EXPECT_TRUE(write_file_atomic(keep, "second writer"));
        }
        return true;
    };
    EXPECT_TRUE(write_file_atomic(keep, "first writer, longer text"));
    internal::before_rename_hook() = nullptr;
    ASSERT_TRUE(read_file(keep, back));
    EXPECT_EQ(back, "first writer, longer text");

    for (mode_t mode : {0600, 0640}) {
        ASSERT_EQ(::chmod(keep.c_str(), mode), 0);
        ASSERT_TRUE(write_file_atomic(keep, "again"));
        struct stat st;
        ASSERT_EQ(::stat(keep.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
    }
    // Nothing is left behind but the two files.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"keep.ini", "keep.ini.tmp"}));

    set_save_directory("");
    fs::remove_all(dir);
}
