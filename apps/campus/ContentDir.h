#pragma once
#include <filesystem>

namespace campus {

// The content folder the tools read: $CAMPUS_CONTENT_DIR when set, else the one in the source tree.
std::filesystem::path ToolContentDir();

}  // namespace campus
