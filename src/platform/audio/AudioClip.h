#pragma once
#include <string>

namespace platform {
template <class T>
class TypeBuilder;

// A sound, as a data asset: the headless game needs only its name and length.
struct AudioClip {
    std::string name;
    float length = 1.0f;
    static void Describe(TypeBuilder<AudioClip>& t);
};

}  // namespace platform
