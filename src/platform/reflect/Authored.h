#pragma once
// What a component's own header needs for its authored fields and its Describe declaration. The
// builder that Describe fills in (reflect/Reflection.h) is for the .cpp files that define one.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class ParsedFiles;

// Where a data asset was read from: the content folder and the file's path under it, and the files
// already parsed that its reading may reuse (none: read everything afresh).
struct AssetLocation {
    std::string contentRoot;
    std::string file;
    ParsedFiles* parsed = nullptr;
};

template <class T>
class TypeBuilder;

// A path under content/ kept as text (pictures and sounds the headless game does not decode).
struct AssetPath {
    std::string path;
    bool operator==(const AssetPath&) const = default;
};

// A shared read-only data asset loaded from a JSON file under content/ (level texts, catalogues).
template <class T>
struct AssetRef {
    std::shared_ptr<const T> data;
    std::string path;
    const T* get() const { return data.get(); }
    const T* operator->() const { return data.get(); }
    explicit operator bool() const { return static_cast<bool>(data); }
};

// Authored names of an enum, declared beside the enum as
//   template <> inline const EnumNames EnumNamesOf<MyEnum> = {{"A", 0}, {"B", 1}};
using EnumNames = std::vector<std::pair<std::string, int>>;
template <class E>
inline const EnumNames EnumNamesOf = {};

}  // namespace platform
