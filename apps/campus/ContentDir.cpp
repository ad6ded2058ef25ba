/*
 * Finds the tools' content folder; an empty CAMPUS_CONTENT_DIR variable counts as unset.
 */
#include "ContentDir.h"

#include <cstdlib>

namespace campus {

std::filesystem::path ToolContentDir() {
    if (const char* dir = std::getenv("CAMPUS_CONTENT_DIR"); dir && *dir) return dir;
    return CAMPUS_CONTENT_DIR;
}

}  // namespace campus
