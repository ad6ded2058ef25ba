#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace campus {

// The string tables against the content that names their keys: a key that content or code uses and
// a table lacks, a table key nobody uses, a text a slot ("{coins}") is given in one language and not
// in another, and a table text that is empty or unfinished. Every fault names the file.
void CheckStringTables(const std::filesystem::path& contentDir, std::vector<std::string>& faults);

}  // namespace campus
