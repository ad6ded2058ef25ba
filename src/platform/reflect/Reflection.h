#pragma once
// Each component type (and each record or data asset type) describes its fields and bindable
// methods once, in a static Describe(TypeBuilder<T>&). The scene loader, Instantiate and
// SendMessage work from these descriptions only. Included by the .cpp files that define a Describe
// or read the descriptions; a component's header needs only reflect/Authored.h.
#include <cmath>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/Component.h"
#include "core/Event.h"
#include "core/Math.h"
#include "core/SceneObject.h"
#include "reflect/Authored.h"

namespace platform {

struct RecordInfo;
struct TypeInfo;

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Color,
    Enum,
    Object,
    Transform,
    Component,
    Asset,
    AssetPath,
    Array,
    Record,
    Event
};

// A lower limit the loader holds authored numbers to (each part of a vector), so a bad value is a
// load error naming its place rather than a fault at run time.
enum class FieldBound { None, NotNegative, Positive };

struct FieldType {
    FieldKind kind = FieldKind::Int;
    FieldBound bound = FieldBound::None;  // for Int, Float, Vec2 and Vec3
    // Enum: authored names and their values.
    std::vector<std::pair<std::string, int>> enumValues;
    void (*setEnum)(void* address, int value) = nullptr;
    int (*getEnum)(const void* address) = nullptr;
    // Component: the C++ type wanted, and how to store a found component through the field.
    std::type_index componentType = typeid(void);
    bool (*acceptsComponent)(Component*) = nullptr;
    void (*setComponent)(void* address, Component* value) = nullptr;
    Component* (*getComponent)(const void* address) = nullptr;
    // Asset: the record describing the asset's contents, and how to store a loaded one.
    const RecordInfo* assetRecord = nullptr;
    std::shared_ptr<void> (*newAsset)() = nullptr;
    void (*setAsset)(void* address, std::shared_ptr<void> data, const std::string& path) = nullptr;
    // Array: the element type, and access to the vector.
    std::shared_ptr<FieldType> element;
    void (*resize)(void* address, std::size_t n) = nullptr;
    std::size_t (*size)(const void* address) = nullptr;
    void* (*elementAt)(void* address, std::size_t i) = nullptr;
    // Record: its description.
    const RecordInfo* record = nullptr;
    // Event: its authored bindings.
    std::vector<EventBinding>* (*bindings)(void* address) = nullptr;
    // Event: drops the listeners added in code and keeps the bindings (a copy starts without them).
    void (*dropListeners)(void* address) = nullptr;
};

struct FieldInfo {
    std::string name;
    FieldType type;
    // The member inside an object of the owning type (given as that type's own address; for a
    // component, TypeInfo::self turns a Component* into it).
    std::function<void*(void*)> access;
    // A reference field's path where a file leaves the field out: from the component's own object
    // when it starts with "." or "..", else from the scene's roots. Empty: left out means none.
    std::string defaultPath;
    void* Address(void* object) const { return access(object); }
    const void* Address(const void* object) const { return access(const_cast<void*>(object)); }
};

enum class ArgKind { None, Bool, Int, Float, String, Object, Transform, Vec3, Component };

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    // For a Component argument: which type it must be.
    bool (*acceptsComponent)(Component*) = nullptr;
    std::type_index componentType = typeid(void);
    // The thunk a binding to this method calls, made for this one method (see MethodThunk).
    EventBinding::Thunk invoke = nullptr;
    // Calls a float-argument method by message (SendMessage); null for other kinds.
    void (*sendFloat)(Component&, float) = nullptr;
    // Calls the method from an animation clip's event (SendAnimationEvent): no argument, or the
    // event's number as a bool, int or float, or its text; null for other kinds.
    void (*sendClipEvent)(Component&, float number, const std::string& text) = nullptr;
    // Calls a method without argument by message (the message's value is not needed); null otherwise.
    void (*sendPlain)(Component&) = nullptr;
};

struct RecordInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    // Data assets only: completes and checks an asset once all its fields are read (a sound reads
    // its length from its file; an animator controller resolves its names). A static
    // `AfterRead(T&, const AssetLocation&)`; it throws SceneError naming the place, or any
    // std::runtime_error, which the cache prefixes with the asset's file.
    void (*afterRead)(void* object, const AssetLocation& where) = nullptr;
    const FieldInfo* FindField(std::string_view n) const;
};

struct TypeInfo : RecordInfo {
    std::type_index type = typeid(void);
    std::uint8_t hooks = 0;
    std::unique_ptr<Component> (*create)() = nullptr;
    std::unique_ptr<Component> (*clone)(const Component&) = nullptr;
    bool (*isInstance)(const Component*) = nullptr;
    void* (*self)(Component*) = nullptr;
    std::map<std::string, MethodInfo, std::less<>> methods;
    // Checks a loaded component once every field of its scene is read and every reference
    // resolved: a static `CheckAuthored(const T&)` that throws std::runtime_error saying what is
    // wrong (the loader adds the file and the component's place). Null when the type has none.
    void (*checkAuthored)(const Component&) = nullptr;
    const MethodInfo* FindMethod(std::string_view n) const;
};

template <class T>
const RecordInfo& RecordOf();

// ---- field type deduction ---------------------------------------------------------------------
template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};
template <class T>
struct IsAssetRef : std::false_type {};
template <class A>
struct IsAssetRef<AssetRef<A>> : std::true_type {
    using Asset = A;
};
template <class T>
struct IsEvent : std::false_type {};
template <class... A>
struct IsEvent<Event<A...>> : std::true_type {};

template <class T>
concept Describable = requires(TypeBuilder<T>& b) {
    T::Describe(b);
};

template <class M>
std::string ComponentTypeNameOf();

template <class M>
FieldType FieldTypeOf() {
    FieldType t;
    if constexpr (std::is_same_v<M, bool>) {
        t.kind = FieldKind::Bool;
    } else if constexpr (std::is_same_v<M, int>) {
        t.kind = FieldKind::Int;
    } else if constexpr (std::is_same_v<M, float>) {
        t.kind = FieldKind::Float;
    } else if constexpr (std::is_same_v<M, std::string>) {
        t.kind = FieldKind::String;
    } else if constexpr (std::is_same_v<M, Vec2>) {
        t.kind = FieldKind::Vec2;
    } else if constexpr (std::is_same_v<M, Vec3>) {
        t.kind = FieldKind::Vec3;
    } else if constexpr (std::is_same_v<M, Color>) {
        t.kind = FieldKind::Color;
    } else if constexpr (std::is_enum_v<M>) {
        t.kind = FieldKind::Enum;
        t.enumValues = EnumNamesOf<M>;
        t.setEnum = [](void* a, int v) { *static_cast<M*>(a) = static_cast<M>(v); };
        t.getEnum = [](const void* a) { return static_cast<int>(*static_cast<const M*>(a)); };
    } else if constexpr (std::is_same_v<M, SceneObject*>) {
        t.kind = FieldKind::Object;
    } else if constexpr (std::is_same_v<M, Transform*>) {
        t.kind = FieldKind::Transform;
    } else if constexpr (std::is_pointer_v<M> && std::is_base_of_v<Component, std::remove_pointer_t<M>>) {
        using C = std::remove_pointer_t<M>;
        t.kind = FieldKind::Component;
        t.componentType = typeid(C);
        t.acceptsComponent = [](Component* c) { return dynamic_cast<C*>(c) != nullptr; };
        t.setComponent = [](void* a, Component* c) { *static_cast<C**>(a) = dynamic_cast<C*>(c); };
        t.getComponent = [](const void* a) -> Component* { return *static_cast<C* const*>(a); };
    } else if constexpr (IsAssetRef<M>::value) {
        using A = typename IsAssetRef<M>::Asset;
        t.kind = FieldKind::Asset;
        t.assetRecord = &RecordOf<A>();
        t.newAsset = []() -> std::shared_ptr<void> { return std::make_shared<A>(); };
        t.setAsset = [](void* a, std::shared_ptr<void> data, const std::string& path) {
            auto& ref = *static_cast<AssetRef<A>*>(a);
            ref.data = std::static_pointer_cast<const A>(std::static_pointer_cast<A>(data));
            ref.path = path;
        };
    } else if constexpr (std::is_same_v<M, AssetPath>) {
        t.kind = FieldKind::AssetPath;
    } else if constexpr (IsVector<M>::value) {
        using E = typename IsVector<M>::Element;
        t.kind = FieldKind::Array;
        t.element = std::make_shared<FieldType>(FieldTypeOf<E>());
        t.resize = [](void* a, std::size_t n) { static_cast<M*>(a)->resize(n); };
        t.size = [](const void* a) { return static_cast<const M*>(a)->size(); };
        t.elementAt = [](void* a, std::size_t i) -> void* { return &(*static_cast<M*>(a))[i]; };
    } else if constexpr (IsEvent<M>::value) {
        t.kind = FieldKind::Event;
        t.bindings = [](void* a) { return &static_cast<M*>(a)->Bindings(); };
        t.dropListeners = [](void* a) {
            auto& event = *static_cast<M*>(a);
            std::vector<EventBinding> kept = std::move(event.Bindings());
            event.RemoveAllListeners();
            event.Bindings() = std::move(kept);
        };
    } else if constexpr (Describable<M>) {
        t.kind = FieldKind::Record;
        t.record = &RecordOf<M>();
    } else {
        static_assert(sizeof(M) == 0, "this field type cannot be authored");
    }
    return t;
}

// ---- method argument deduction ----------------------------------------------------------------
template <class A>
constexpr ArgKind ArgKindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, int>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string>)
        return ArgKind::String;
    else if constexpr (std::is_same_v<D, SceneObject*>)
        return ArgKind::Object;
    else if constexpr (std::is_same_v<D, Transform*>)
        return ArgKind::Transform;
    else if constexpr (std::is_same_v<D, Vec3>)
        return ArgKind::Vec3;
    else if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Component, std::remove_pointer_t<D>>)
        return ArgKind::Component;
    else
        static_assert(sizeof(A) == 0, "this argument type cannot be bound");
}

// A bindable method's class and argument (void for none), from its member pointer type.
template <class F>
struct MethodShape {
    static_assert(sizeof(F) == 0, "a bindable method returns void and takes at most one argument");
};
template <class C>
struct MethodShape<void (C::*)()> {
    using Class = C;
    using Arg = void;
};
template <class C>
struct MethodShape<void (C::*)() noexcept> : MethodShape<void (C::*)()> {};
template <class C, class A>
struct MethodShape<void (C::*)(A)> {
    using Class = C;
    using Arg = A;
};
template <class C, class A>
struct MethodShape<void (C::*)(A) noexcept> : MethodShape<void (C::*)(A)> {};

template <class D>
constexpr bool IsComponentPointer =
    std::is_pointer_v<D>&& std::is_base_of_v<Component, std::remove_pointer_t<D>>;

// The call of one binding to method M of T. M is a constant here, so the call is direct (or
// inlined) and reads only the binding's hot part.
template <class T, auto M>
void MethodThunk(const EventBinding& b) {
    T& self = *static_cast<T*>(static_cast<Component*>(b.self));
    using A = typename MethodShape<decltype(M)>::Arg;
    if constexpr (std::is_void_v<A>) {
        (self.*M)();
    } else {
        using D = std::remove_cvref_t<A>;
        const BoundValue& v = b.value;
        if constexpr (std::is_same_v<D, bool>) {
            (self.*M)(v.b);
        } else if constexpr (std::is_same_v<D, int>) {
            (self.*M)(v.i);
        } else if constexpr (std::is_same_v<D, float>) {
            (self.*M)(v.f);
        } else if constexpr (std::is_same_v<D, std::string>) {
            // A copy: the method may clear the event, and the binding's source with it.
            (self.*M)(std::string(std::get<std::string>(b.source->argument)));
        } else if constexpr (std::is_same_v<D, Vec3>) {
            const Vec3 arg = std::get<Vec3>(b.source->argument);  // a copy, as for a string
            (self.*M)(arg);
        } else if constexpr (IsComponentPointer<D>) {
            (self.*M)(static_cast<D>(static_cast<Component*>(v.p)));
        } else {
            (self.*M)(static_cast<D>(v.p));  // SceneObject* or Transform*
        }
    }
}

template <class T, auto M>
void SendFloatThunk(Component& c, float value) {
    (static_cast<T&>(c).*M)(value);
}

template <class T, auto M>
void SendClipEventThunk(Component& c, float number, const std::string& text) {
    using A = typename MethodShape<decltype(M)>::Arg;
    T& self = static_cast<T&>(c);
    if constexpr (std::is_void_v<A>) {
        (self.*M)();
    } else {
        using D = std::remove_cvref_t<A>;
        if constexpr (std::is_same_v<D, bool>) {
            (self.*M)(number != 0);
        } else if constexpr (std::is_same_v<D, int>) {
            (self.*M)(static_cast<int>(std::lround(number)));
        } else if constexpr (std::is_same_v<D, float>) {
            (self.*M)(number);
        } else if constexpr (std::is_same_v<D, std::string>) {
            (self.*M)(std::string(text));  // a copy: the receiver may swap the controller
        }
    }
}

template <class A>
constexpr bool kClipEventArg =
    std::is_void_v<A> || std::is_same_v<std::remove_cvref_t<A>, bool> ||
    std::is_same_v<std::remove_cvref_t<A>, int> || std::is_same_v<std::remove_cvref_t<A>, float> ||
    std::is_same_v<std::remove_cvref_t<A>, std::string>;

template <class T, auto M>
void SendPlainThunk(Component& c) {
    (static_cast<T&>(c).*M)();
}

// An authored binding built from what the loader read: `source.method` called on
// `source.component`, or, with no method, SceneObject::SetActive on `source.target` (the argument a
// bool).
EventBinding MakeBinding(BindingSource source);

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(RecordInfo& record, TypeInfo* type = nullptr) : record_(record), type_(type) {}

    template <class M>
    TypeBuilder& Field(std::string name, M T::*member, FieldBound bound = FieldBound::None) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = FieldTypeOf<M>();
        f.type.bound = bound;
        f.access = [member](void* object) -> void* { return &(static_cast<T*>(object)->*member); };
        record_.fields.push_back(std::move(f));
        return *this;
    }

    // Gives the field just added (a reference: an object, a transform or a component) the path it
    // names when a file leaves it out: t.Field("start", &T::start).DefaultPath("./Start").
    TypeBuilder& DefaultPath(std::string path) {
        FieldInfo& f = record_.fields.back();
        if (f.type.kind != FieldKind::Object && f.type.kind != FieldKind::Transform &&
            f.type.kind != FieldKind::Component)
            throw std::logic_error("DefaultPath on " + f.name + ", which names no object");
        f.defaultPath = std::move(path);
        return *this;
    }

    // Registers M as bindable by `name`: t.Method<&T::SetSpeed>("SetSpeed").
    template <auto M>
    TypeBuilder& Method(std::string name) {
        using Shape = MethodShape<decltype(M)>;
        static_assert(std::is_base_of_v<typename Shape::Class, T>, "the method belongs to another type");
        using A = typename Shape::Arg;
        MethodInfo m;
        m.name = std::move(name);
        m.invoke = &MethodThunk<T, M>;
        if constexpr (std::is_void_v<A>) m.sendPlain = &SendPlainThunk<T, M>;
        if constexpr (!std::is_void_v<A>) {
            using D = std::remove_cvref_t<A>;
            m.arg = ArgKindOf<A>();
            if constexpr (IsComponentPointer<D>) {
                using C = std::remove_pointer_t<D>;
                m.acceptsComponent = [](Component* c) {
                    return c == nullptr || dynamic_cast<C*>(c) != nullptr;
                };
                m.componentType = typeid(C);
            }
            if constexpr (std::is_same_v<D, float>) m.sendFloat = &SendFloatThunk<T, M>;
        }
        if constexpr (kClipEventArg<A>) m.sendClipEvent = &SendClipEventThunk<T, M>;
        Add(std::move(m));
        return *this;
    }

  private:
    void Add(MethodInfo m) {
        if (type_) {
            std::string key = m.name;
            type_->methods.insert_or_assign(std::move(key), std::move(m));
        }
    }
    RecordInfo& record_;
    TypeInfo* type_;
};

// A record type's description, built once from its Describe (a fact about the type, shared by every
// engine, hence the function-local static).
template <class T>
const RecordInfo& RecordOf() {
    static const RecordInfo info = [] {
        RecordInfo r;
        TypeBuilder<T> b(r);
        T::Describe(b);
        if constexpr (requires(T & a, const AssetLocation& where) { T::AfterRead(a, where); }) {
            r.afterRead = [](void* object, const AssetLocation& where) {
                T::AfterRead(*static_cast<T*>(object), where);
            };
        }
        return r;
    }();
    return info;
}

// Every component type by name; filled once at start-up (see the game's component list).
class TypeRegistry {
  public:
    static TypeRegistry& Instance();

    template <class T>
    TypeInfo& Register(std::string name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = typeid(T);
        info->hooks = HookMaskOf<T>();
        info->create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        if constexpr (std::is_copy_constructible_v<T>) {
            info->clone = [](const Component& c) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(c));
            };
        }
        info->isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        info->self = [](Component* c) -> void* { return static_cast<T*>(c); };
        if constexpr (requires(const T& c) { T::CheckAuthored(c); }) {
            info->checkAuthored = [](const Component& c) { T::CheckAuthored(static_cast<const T&>(c)); };
        }
        if constexpr (Describable<T>) {
            TypeBuilder<T> b(*info, info.get());
            T::Describe(b);
        }
        return Add(std::move(info));
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    const TypeInfo* Of(const Component& c) const { return Find(std::type_index(typeid(c))); }
    std::vector<const TypeInfo*> All() const;

  private:
    TypeInfo& Add(std::unique_ptr<TypeInfo> info);
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
};

// The registered name of a component type, for messages ("GamePlayManager"); the C++ name when
// the type is not registered yet.
std::string ComponentTypeNameOf(std::type_index type);
template <class M>
std::string ComponentTypeNameOf() {
    return ComponentTypeNameOf(std::type_index(typeid(M)));
}

// Calls every method `name` with one float on the object's components, and every method `name`
// that takes nothing without it (clip events name both kinds). No receiver is no error.
void SendMessage(SceneObject& object, std::string_view name, float value);
// An animation clip's event: calls every method `name` on the object's components that takes no
// argument, a bool, int or float (from `number`) or a string (`text`). No receiver is no error.
void SendAnimationEvent(SceneObject& object, std::string_view name, float number, const std::string& text);

}  // namespace platform
