// Fuzz target of the console's line parser and runner: any typed line splits into a word and
// arguments without fault, and runs (here against one recording command) with a reply, a
// history of at most 32 lines and an emptied line.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/config.h"
#include "engine/core/console.h"
#include "platform/containers.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

size_t calls = 0;
plat::Value record(plat::ScriptArgs args) {
    for (const plat::Value& a : args) FUZZ_CHECK(a.is_text());
    ++calls;
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sys_cmd_init();
    sys_cmd_add("w", record);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    const ConsoleLine parsed = sys_cmd_parse(line);
    const bool has_args = line.find('(') != std::string::npos && line.find(')') != std::string::npos;
    if (has_args) {
        FUZZ_CHECK(parsed.word == line.substr(0, line.find('(')));
    } else {
        FUZZ_CHECK(parsed.args.empty());
    }
    for (const std::string& a : parsed.args)
        FUZZ_CHECK(a.find('\'') == std::string::npos && a.find('"') == std::string::npos);

    global.cmd_input = line;
    global.cmd_input_index = 1;
    const size_t calls_before = calls;
    const std::string reply = sys_cmd_execute();
    FUZZ_CHECK(!reply.empty());
    FUZZ_CHECK(calls == calls_before + (parsed.word == "w" ? 1 : 0));
    FUZZ_CHECK(global.cmd_input.empty() && global.cmd_input_index == 1);
    FUZZ_CHECK(plat::list_size(global.ds_cmd_history) <= cmd_history_max);
    return 0;
}

std::vector<std::string> fuzz_dictionary() {
    return {"w", "w(", "(", ")", ",", ", ", "^,", "'", "\"", "\\c", " ", "tavelo_goto",
            "help", "exit", "()", "\xC3\xA9", "#"};
}

void fuzz_finish() {}
