// How scene files and templates are read: an asset path such as "scenes/1.json" to the file's
// text, or nothing when there is no such file; a file it refuses to read (too large) throws a
// SceneFileError. Must be safe to call from a worker thread.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace outpost {

using FileReader = std::function<std::optional<std::string>(const std::string& path)>;

}  // namespace outpost
