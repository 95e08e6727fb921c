/*
 * Turns member pointers into named, type-erased accessors, so code that holds only a Component can
 * read, write, copy and call into its concrete type. A Registration fetches the type's entry from
 * the TypeRegistry, publishes its name and lets a TypeBuilder add fields and operations. A field
 * walk runs from TypeInfo through each field's closure to the reflectField overload for the
 * member's type, which gives the FieldVisitor either the value itself or a slot wrapping it. An
 * operation call runs from an EventArgument through ArgTraits to the member function.
 */
#pragma once
// What a component type declares once: its name, its fields and its operations. Scene files set
// the fields and bind the operations through it; instancing copies and remaps through it.
//
//   static const engine::Registration<Game1> registration("Game1", [](engine::TypeBuilder<Game1>& t) {
//       t.field("Rodadas", &Game1::Rodadas).field("Som", &Game1::Som);
//       t.op("Jogar", &Game1::Jogar);
//   });
//
// Plain records declare their fields with a static describe(RecordBuilder<R>&).
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/AssetKind.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Resources by path ("Audios/AudioMenu", "Imagens/BtnMusicaON"); see AssetKind.h.
template <typename T>
struct AssetRef {
    std::string path;
    std::shared_ptr<T> value;

    AssetRef() = default;
    AssetRef(std::shared_ptr<T> v) : value(std::move(v)) {}
    T* get() const { return value.get(); }
    explicit operator bool() const { return value != nullptr; }
    T* operator->() const {
        if (!value) throw MissingReference("empty resource reference " + path);
        return value.get();
    }
    T& operator*() const { return *operator->(); }
    // Equality means sharing the same resource, whatever the paths say; two references without a
    // value are equal even if their paths differ.
    friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.value == b.value; }
};

// Lets a visitor read or fill an AssetRef without knowing its resource type. kind() tells it which
// sort of resource the slot takes.
class AssetSlot {
public:
    virtual ~AssetSlot() = default;
    virtual const char* kind() const = 0;
    virtual const std::string& path() const = 0;
    virtual void assign(std::string path, std::shared_ptr<void> value) = 0;
};

// Lets a visitor read or replace a Ref without knowing its component type. findOn() looks up a
// component of that type on an object, so the visitor can start from an object alone.
class ComponentSlot {
public:
    virtual ~ComponentSlot() = default;
    virtual Component* get() const = 0;
    // False if the component is not of the slot's type.
    virtual bool assign(Component* component) = 0;
    virtual Component* findOn(const SceneObject& object) const = 0;
    virtual std::string typeName() const = 0;
};

class FieldVisitor;

// Access to a list whatever its element type. To fill a list, resize it first and then visit each
// index below size(); visitElement does not grow it.
class ListAccess {
public:
    virtual ~ListAccess() = default;
    virtual std::size_t size() const = 0;
    virtual void resize(std::size_t size) = 0;
    virtual void visitElement(FieldVisitor& visitor, std::size_t index) = 0;
};

// Walks fields. Leaves with an empty name are the current list element. The defaults do
// nothing, so a visitor overrides only what it cares for.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void value(std::string_view, bool&) {}
    virtual void value(std::string_view, int&) {}
    virtual void value(std::string_view, float&) {}
    virtual void value(std::string_view, std::string&) {}
    virtual void value(std::string_view, Vec2&) {}
    virtual void value(std::string_view, Vec3&) {}
    virtual void value(std::string_view, Vec4&) {}
    virtual void objectRef(std::string_view, ObjectRef&) {}
    virtual void componentRef(std::string_view, ComponentSlot&) {}
    virtual void asset(std::string_view, AssetSlot&) {}
    virtual void event(std::string_view, Event&) {}
    // False skips the record's fields (and endRecord).
    virtual bool beginRecord(std::string_view) { return true; }
    virtual void endRecord() {}
    // Unlike the leaf callbacks, the default goes into the elements, so a visitor that handles
    // only references still meets those held in lists.
    virtual void list(std::string_view, ListAccess& list) {
        for (std::size_t i = 0; i < list.size(); ++i) list.visitElement(*this, i);
    }
};

// The void pointer passed to visit must point to the very type the field was declared for;
// TypeInfo::self supplies it for components.
struct FieldInfo {
    std::string name;
    std::function<void(FieldVisitor&, void*)> visit;
};

// The argument kind tells a caller which alternative invoke will read from the EventArgument. The
// component must be of the type that declared the operation, or derived from it, as invoke casts
// without a check.
struct OperationInfo {
    std::string name;
    ArgKind argument = ArgKind::None;
    std::function<void(Component&, const EventArgument&)> invoke;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    bool registered = false;
    // Null unless the description calls base(); without that link, inherited fields and operations
    // are not found from here.
    const TypeInfo* base = nullptr;
    // Empty for abstract types and those without a default constructor, so test it before a call.
    // The same goes for clone and types that cannot be copied.
    std::function<std::shared_ptr<Component>()> create;
    std::function<std::shared_ptr<Component>(const Component&)> clone;
    std::function<void*(Component&)> self;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    bool isA(const TypeInfo& other) const;
    const OperationInfo* findOperation(std::string_view name) const;
    const FieldInfo* findField(std::string_view name) const;
    bool hasField(std::string_view name) const { return findField(name) != nullptr; }
    // Base type's fields first.
    void visitFields(FieldVisitor& visitor, Component& component) const;
};

// The type map owns the entries and the name map only points into it, so a type can be used by C++
// type without having a published name.
class TypeRegistry {
public:
    static TypeRegistry& instance();
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    TypeInfo& entryFor(std::type_index type);
    // Gives the type a name under which scene files know it; false if the name is taken.
    bool publish(TypeInfo& info, const std::string& name);
    std::vector<const TypeInfo*> all() const;

    template <typename T>
    TypeInfo& of();

private:
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType_;
    std::unordered_map<std::string, TypeInfo*> byName_;
};

// Creates the entry on first use, so it also works for a type that has not been registered.
template <typename T>
const TypeInfo& typeOf() {
    return TypeRegistry::instance().of<T>();
}

// Field reflection for every type a field may have.
inline void reflectField(FieldVisitor& v, std::string_view n, bool& x) { v.value(n, x); }
inline void reflectField(FieldVisitor& v, std::string_view n, int& x) { v.value(n, x); }
inline void reflectField(FieldVisitor& v, std::string_view n, float& x) { v.value(n, x); }
inline void reflectField(FieldVisitor& v, std::string_view n, std::string& x) { v.value(n, x); }
inline void reflectField(FieldVisitor& v, std::string_view n, Vec2& x) { v.value(n, x); }
inline void reflectField(FieldVisitor& v, std::string_view n, Vec3& x) { v.value(n, x); }
inline void reflectField(FieldVisitor& v, std::string_view n, Vec4& x) { v.value(n, x); }
inline void reflectField(FieldVisitor& v, std::string_view n, ObjectRef& x) { v.objectRef(n, x); }
inline void reflectField(FieldVisitor& v, std::string_view n, Event& x) { v.event(n, x); }

// Visitors see an enum as an int. The write-back is what makes a visitor's change reach the field.
template <typename E>
    requires std::is_enum_v<E>
void reflectField(FieldVisitor& v, std::string_view n, E& x) {
    int i = static_cast<int>(x);
    v.value(n, i);
    x = static_cast<E>(i);
}

template <typename T>
class ComponentSlotFor final : public ComponentSlot {
public:
    explicit ComponentSlotFor(Ref<T>& ref) : ref_(ref) {}
    Component* get() const override { return ref_.get(); }
    // Null clears the reference and counts as success. A component of the wrong type returns false
    // and leaves the old reference in place.
    bool assign(Component* c) override {
        if (!c) {
            ref_.reset();
            return true;
        }
        auto* t = dynamic_cast<T*>(c);
        if (!t) return false;
        ref_ = Ref<T>(t);
        return true;
    }
    Component* findOn(const SceneObject& o) const override { return o.getComponent<T>(); }
    // Gives the published name, or the compiler's own type name while the type is unpublished.
    std::string typeName() const override { return typeOf<T>().name; }

private:
    Ref<T>& ref_;
};

template <typename T>
    requires std::is_base_of_v<Component, T>
void reflectField(FieldVisitor& v, std::string_view n, Ref<T>& x) {
    ComponentSlotFor<T> slot(x);
    v.componentRef(n, slot);
}

template <typename T>
class AssetSlotFor final : public AssetSlot {
public:
    explicit AssetSlotFor(AssetRef<T>& ref) : ref_(ref) {}
    const char* kind() const override { return AssetKind<T>::name; }
    const std::string& path() const override { return ref_.path; }
    void assign(std::string path, std::shared_ptr<void> value) override {
        ref_.path = std::move(path);
        // The cast is unchecked: the value must really be a T, so callers go by kind() before they
        // assign.
        ref_.value = std::static_pointer_cast<T>(value);
    }

private:
    AssetRef<T>& ref_;
};

template <typename T>
void reflectField(FieldVisitor& v, std::string_view n, AssetRef<T>& x) {
    AssetSlotFor<T> slot(x);
    v.asset(n, slot);
}

template <typename R>
class RecordBuilder {
public:
    explicit RecordBuilder(std::vector<FieldInfo>& fields) : fields_(fields) {}
    template <typename C, typename F>
    RecordBuilder& field(std::string name, F C::*member) {
        static_assert(std::is_base_of_v<C, R>);
        // The closure copies the name and member pointer because it outlives this call.
        // reflectField is found through the FieldVisitor argument when the template is
        // instantiated, so overloads declared further down take part too.
        fields_.push_back({name, [member, name](FieldVisitor& v, void* self) {
                               reflectField(v, name, static_cast<R*>(self)->*member);
                           }});
        return *this;
    }

private:
    std::vector<FieldInfo>& fields_;
};

// A type qualifies by having a static describe that accepts its builder; this keeps the record
// overload apart from those for plain values.
template <typename R>
concept Record = requires(RecordBuilder<R>& b) { R::describe(b); };

template <Record R>
const std::vector<FieldInfo>& recordFields() {
    // The field list is built once, on first use, and shared by every later walk of the same
    // record type.
    static const std::vector<FieldInfo> fields = [] {
        std::vector<FieldInfo> f;
        RecordBuilder<R> builder(f);
        R::describe(builder);
        return f;
    }();
    return fields;
}

template <Record R>
void reflectField(FieldVisitor& v, std::string_view n, R& record) {
    // A visitor that declines the record gets no endRecord, so it must not count on one to undo
    // its own state.
    if (!v.beginRecord(n)) return;
    for (const auto& f : recordFields<R>()) f.visit(v, &record);
    v.endRecord();
}

template <typename X>
class VectorAccess final : public ListAccess {
public:
    explicit VectorAccess(std::vector<X>& v) : v_(v) {}
    std::size_t size() const override { return v_.size(); }
    void resize(std::size_t n) override { v_.resize(n); }
    void visitElement(FieldVisitor& visitor, std::size_t i) override {
        // std::vector<bool> packs its bits and cannot give out a bool&, so the element is visited
        // as a copy and then stored back.
        if constexpr (std::is_same_v<X, bool>) {
            bool b = v_[i];
            reflectField(visitor, "", b);
            v_[i] = b;
        } else {
            reflectField(visitor, "", v_[i]);
        }
    }

private:
    std::vector<X>& v_;
};

// The elements go through reflectField again, so lists of records, references or further lists
// work without extra code.
template <typename X>
void reflectField(FieldVisitor& v, std::string_view n, std::vector<X>& list) {
    VectorAccess<X> access(list);
    v.list(n, access);
}

// Operations: a member function with no parameter or one of bool, int, float, text or object.
// One that returns a Sequence is started on the component.
template <typename A>
struct ArgTraits;
template <>
struct ArgTraits<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
    static bool get(const EventArgument& a) { return std::get<bool>(a); }
};
template <>
struct ArgTraits<int> {
    static constexpr ArgKind kind = ArgKind::Int;
    static int get(const EventArgument& a) { return std::get<int>(a); }
};
template <>
struct ArgTraits<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    static float get(const EventArgument& a) { return std::get<float>(a); }
};
template <>
struct ArgTraits<std::string> {
    static constexpr ArgKind kind = ArgKind::Text;
    static std::string get(const EventArgument& a) { return std::get<std::string>(a); }
};
template <>
struct ArgTraits<const std::string&> : ArgTraits<std::string> {};
template <>
struct ArgTraits<SceneObject*> {
    static constexpr ArgKind kind = ArgKind::Object;
    // A handle whose target is destroyed arrives as a null pointer, so the operation has to allow
    // for null.
    static SceneObject* get(const EventArgument& a) { return std::get<ObjectRef>(a).get(); }
};
template <>
struct ArgTraits<ObjectRef> {
    static constexpr ArgKind kind = ArgKind::Object;
    // Passes the handle itself, even when empty, so the operation can keep it and test it later.
    static ObjectRef get(const EventArgument& a) { return std::get<ObjectRef>(a); }
};
template <>
struct ArgTraits<const ObjectRef&> : ArgTraits<ObjectRef> {};

namespace detail {
// The branch is chosen at compile time, since a void result could not be passed to startSequence.
// A result of another type is dropped.
template <typename R, typename Call>
void callOperation(Component& c, Call&& call) {
    if constexpr (std::is_same_v<R, Sequence>)
        c.startSequence(call());
    else
        call();
}
} // namespace detail

template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <typename B>
    TypeBuilder& base() {
        static_assert(std::is_base_of_v<B, T> && std::is_base_of_v<Component, B>);
        // of() creates the base's entry if it is not there yet, so the base may be registered
        // before or after this type, and static initialization order does not matter.
        info_.base = &TypeRegistry::instance().of<B>();
        return *this;
    }
    template <typename C, typename F>
    TypeBuilder& field(std::string name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        // Fields are walked in the order they are declared here. The cast to T comes first, so a
        // member inherited from C is reached correctly even if C is not at the start of T.
        info_.fields.push_back({name, [member, name](FieldVisitor& v, void* self) {
                                    reflectField(v, name, static_cast<T*>(self)->*member);
                                }});
        return *this;
    }
    template <typename C, typename R>
    TypeBuilder& op(std::string name, R (C::*method)()) {
        static_assert(std::is_base_of_v<C, T>);
        info_.operations.push_back({name, ArgKind::None, [method](Component& c, const EventArgument&) {
                                        auto& t = static_cast<T&>(c);
                                        detail::callOperation<R>(c, [&] { return (t.*method)(); });
                                    }});
        return *this;
    }
    template <typename C, typename R, typename A>
    TypeBuilder& op(std::string name, R (C::*method)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        info_.operations.push_back({name, ArgTraits<A>::kind, [method](Component& c, const EventArgument& a) {
                                        auto& t = static_cast<T&>(c);
                                        // The extracted value is a named local, so a parameter
                                        // taken by const reference stays bound to something alive
                                        // for the whole call.
                                        auto value = ArgTraits<A>::get(a);
                                        detail::callOperation<R>(c, [&] { return (t.*method)(value); });
                                    }});
        return *this;
    }

private:
    TypeInfo& info_;
};

template <typename T>
TypeInfo& TypeRegistry::of() {
    TypeInfo& info = entryFor(typeid(T));
    // An empty self marks a bare entry. Once it is filled, later calls return the entry untouched;
    // otherwise they would put the raw type name back over a published one.
    if (!info.self) {
        info.name = typeid(T).name();
        info.self = [](Component& c) -> void* { return static_cast<T*>(&c); };
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info.create = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
        if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>)
            info.clone = [](const Component& c) {
                // Copies as T, so the component passed in must be exactly a T; a more derived one
                // would lose its extra part.
                return std::static_pointer_cast<Component>(std::make_shared<T>(static_cast<const T&>(c)));
            };
    }
    return info;
}

// Registers a component type under the name scene files use.
template <typename T>
struct Registration {
    // The description runs even if the name was taken, so the type stays usable by C++ type. A
    // null describe registers a type with no declared fields or operations.
    Registration(const std::string& name, void (*describe)(TypeBuilder<T>&)) {
        auto& registry = TypeRegistry::instance();
        TypeInfo& info = registry.of<T>();
        registry.publish(info, name);
        if (describe) {
            TypeBuilder<T> builder(info);
            describe(builder);
        }
    }
};

} // namespace engine
