#pragma once
// Test seam of the safe file writer. Only platform sources and platform tests include this.
#include <functional>
#include <string>

namespace plat::internal {

// Called with the temporary file's path after it has been written and flushed, just before
// it is renamed over the target. Answering false stops there, as a crash at that point would:
// the temporary file stays and the target is untouched. Empty (the default) goes on.
std::function<bool(const std::string& tmp_path)>& before_rename_hook();

}  // namespace plat::internal
