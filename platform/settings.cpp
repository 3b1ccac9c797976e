#include "platform/settings.h"

#include <cstdlib>

namespace plat {
namespace {

ServiceSettings defaults() {
    ServiceSettings s;
    // A test run must never open a real browser or wait on a dialog nobody can answer.
    if (std::getenv("TAVELO_TEST")) {
        s.browser_command.clear();
        s.dialogs_headless = true;
    }
    return s;
}

}  // namespace

ServiceSettings& service_settings() {
    static ServiceSettings s = defaults();
    return s;
}

void service_settings_reset() { service_settings() = defaults(); }

}  // namespace plat
