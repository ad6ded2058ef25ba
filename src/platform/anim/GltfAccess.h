/*
 * Turns one element of a glTF accessor into floats, refusing data that does not lie where the
 * model says it does. ReadFloats is the centre: ComponentSize gives it the byte width of a
 * component, Element finds and bounds-checks the bytes, and a switch on the component type
 * converts them. AccessorAt and ComponentsOf come first in a caller's work, to fetch the accessor
 * and confirm its shape. Nothing is cached, so every element read repeats the checks, and faults
 * leave as std::runtime_error without naming the file.
 */
#pragma once
// Reading a glTF accessor's elements, checked against the buffers they point into. Included only by
// the .cpp files that read models (the model renderer and the animation reader), after tiny_gltf.h.
#if !defined(CAMPUS_PLATFORM_INTERNAL)
#error "anim/GltfAccess.h is internal to the engine; use anim/ModelAnimations.h"
#endif
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace platform::gltf_access {

// The bytes of an accessor's element i; throws std::runtime_error with `what` when the data lies
// outside its buffer.
inline const unsigned char* Element(const tinygltf::Model& model, const tinygltf::Accessor& a, std::size_t i,
                                    std::size_t elementSize) {
    // Only the byte range is checked here; `i` is not compared with the accessor's count, so
    // callers keep it below that.
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(model.bufferViews.size()))
        throw std::runtime_error("accessor without data");
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size()))
        throw std::runtime_error("buffer view without a buffer");
    const auto& data = model.buffers[static_cast<std::size_t>(view.buffer)].data;
    // A zero stride means the elements are tightly packed. With 12-byte elements and both offsets
    // 0, element 2 starts at byte 24 and needs bytes up to 36.
    const std::size_t stride = view.byteStride ? view.byteStride : elementSize;
    const std::size_t at = view.byteOffset + a.byteOffset + i * stride;
    // The element must end inside its view as well as the buffer, or it would read bytes belonging
    // to a neighbouring view.
    if (at + elementSize > data.size() || at + elementSize > view.byteOffset + view.byteLength)
        throw std::runtime_error("accessor reads past its buffer");
    return data.data() + at;
}

inline std::size_t ComponentSize(int componentType) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            return 4;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        case TINYGLTF_COMPONENT_TYPE_SHORT:
            return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        case TINYGLTF_COMPONENT_TYPE_BYTE:
            return 1;
        default:
            return 0;
    }
}

// Element i's first `n` components as floats: floats as they are, unsigned integers as numbers, or
// (when the accessor says normalized) scaled into 0..1.
inline void ReadFloats(const tinygltf::Model& model, const tinygltf::Accessor& a, std::size_t i, int n,
                       float* out) {
    // `n` is taken on trust: callers match it with ComponentsOf first, and `out` must have room
    // for that many floats.
    const std::size_t size = ComponentSize(a.componentType);
    if (size == 0) throw std::runtime_error("an accessor of an unknown component type");
    const unsigned char* b = Element(model, a, i, size * static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        const unsigned char* c = b + size * static_cast<std::size_t>(k);
        switch (a.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                // Copied rather than cast, since nothing here guarantees that the bytes are
                // aligned for a float.
                std::memcpy(&out[k], c, 4);
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v = 0;
                std::memcpy(&v, c, 2);
                out[k] = a.normalized ? static_cast<float>(v) / 65535.0f : static_cast<float>(v);
                break;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                out[k] = a.normalized ? static_cast<float>(*c) / 255.0f : static_cast<float>(*c);
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                std::uint32_t v = 0;
                std::memcpy(&v, c, 4);
                // A float holds whole numbers exactly only up to 16777216; larger ones are
                // rounded.
                out[k] = static_cast<float>(v);
                break;
            }
            // Signed types have a size in ComponentSize, so they pass the first check and are
            // refused here.
            default:
                throw std::runtime_error("signed accessor data where numbers of joints or weights go");
        }
    }
}

inline int ComponentsOf(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR:
            return 1;
        case TINYGLTF_TYPE_VEC2:
            return 2;
        case TINYGLTF_TYPE_VEC3:
            return 3;
        case TINYGLTF_TYPE_VEC4:
            return 4;
        case TINYGLTF_TYPE_MAT4:
            return 16;
        // 0 matches no count a caller expects, so other shapes fail the caller's comparison.
        default:
            return 0;
    }
}

inline const tinygltf::Accessor& AccessorAt(const tinygltf::Model& model, int index) {
    if (index < 0 || index >= static_cast<int>(model.accessors.size()))
        throw std::runtime_error("accessor " + std::to_string(index) + " out of range");
    return model.accessors[static_cast<std::size_t>(index)];
}

}  // namespace platform::gltf_access
