#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

#include "platform/files.h"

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
