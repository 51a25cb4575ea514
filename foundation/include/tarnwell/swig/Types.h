#pragma once
// Declaring a module's types: records made from the native type, cast lists from the class
// hierarchy, the per-type slot through which wrappers find the record shared in the state, and the
// module record itself.
//
//   swig_type_info Shape_type = MakeType<Shape>("_p_Shape", "Shape *");
//   swig_type_info Circle_type = MakeType<Circle>("_p_Circle", "Circle *");
//   swig_cast_info Shape_casts[] = {CastFrom(Shape_type), CastFrom<Circle, Shape>(Circle_type), CastEnd()};
//   swig_cast_info Circle_casts[] = {CastFrom(Circle_type), CastEnd()};
//   const swig_type_entry types[] = {TypeEntry<Shape>(Shape_type, Shape_casts),
//                                    TypeEntry<Circle>(Circle_type, Circle_casts)};
//   ModuleRecord module(types);
//
// A type that another module gives its class is declared under that module's names (SharedTypeNames), so that
// the state's modules share its record: MakeSharedType for one that this module's types derive from (its cast
// list names them), ForeignType for one that none derives from.

#include "tarnwell/swig/Runtime.h"
#include "tarnwell/swig/ScriptVisible.h"

#include <cstddef>
#include <type_traits>

namespace tarnwell::swig {

// The record of native type T shared in the script states (set by the first module that declares T).
template <class T>
inline swig_type_info* TypeSlot = nullptr;

namespace detail {

template <class T>
void Delete(void* object) {
    delete static_cast<T*>(object);
}

template <class T>
ScriptVisible* AsVisible(void* object) {
    return static_cast<T*>(object);
}

template <class T>
constexpr swig_release_func DeleterOf() {
    if constexpr (std::is_object_v<T> && std::is_destructible_v<T> &&
                  (!std::is_polymorphic_v<T> || std::has_virtual_destructor_v<T>)) {
        return &Delete<T>;
    } else {
        return nullptr;
    }
}

template <class T>
constexpr swig_visible_func VisibleOf() {
    if constexpr (std::is_base_of_v<ScriptVisible, T>) {
        return &AsVisible<T>;
    } else {
        return nullptr;
    }
}

template <class Derived, class Base>
void* UpCast(void* object) {
    return static_cast<Base*>(static_cast<Derived*>(object));
}

}  // namespace detail

// The record of native type T (a complete type; void for opaque pointers).
template <class T>
constexpr swig_type_info MakeType(const char* mangled, const char* readable) {
    return {mangled, readable, nullptr, nullptr, nullptr, 0, detail::DeleterOf<T>(), detail::VisibleOf<T>()};
}

// The names of a type whose class one module gives and other modules declare again.
struct TypeNames {
    const char* mangled;
    const char* readable;
};

// The names under which the module that gives T its class declares it. That module's header specialises this
// for each such type; every module that declares T takes them from there.
template <class T>
inline constexpr TypeNames SharedTypeNames{nullptr, nullptr};

// The record of T under its shared names.
template <class T>
constexpr swig_type_info MakeSharedType() {
    static_assert(SharedTypeNames<T>.mangled != nullptr, "the owning module's names of T are not included");
    return MakeType<T>(SharedTypeNames<T>.mangled, SharedTypeNames<T>.readable);
}

// The cast entry by which a type accepts its own pointers (or those of an identical type).
constexpr swig_cast_info CastFrom(swig_type_info& type) { return {&type, nullptr, nullptr, nullptr}; }

// The cast entry by which Base's type accepts pointers to Derived.
template <class Derived, class Base>
constexpr swig_cast_info CastFrom(swig_type_info& derived) {
    static_assert(std::is_base_of_v<Base, Derived>, "a type accepts only pointers to classes derived from it");
    return {&derived, &detail::UpCast<Derived, Base>, nullptr, nullptr};
}

constexpr swig_cast_info CastEnd() { return {nullptr, nullptr, nullptr, nullptr}; }

// A module's declaration of native type T with its record and cast list.
template <class T>
constexpr swig_type_entry TypeEntry(swig_type_info& type, swig_cast_info* casts) {
    return {&type, casts, &TypeSlot<T>};
}

// A module's declaration of a type that another module gives its class and that none of this module's types
// derive from: the record under the shared names, with a cast list of the type alone.
template <class T>
class ForeignType {
public:
    constexpr ForeignType() = default;
    ForeignType(const ForeignType&) = delete;
    ForeignType& operator=(const ForeignType&) = delete;

    // The record, for the cast lists of the types that T derives from.
    constexpr swig_type_info& Type() { return type_; }
    constexpr swig_type_entry Entry() { return TypeEntry<T>(type_, casts_); }

private:
    swig_type_info type_ = MakeSharedType<T>();
    swig_cast_info casts_[2] = {CastFrom(type_), CastEnd()};
};

// The module record over a table of type entries (which must outlive it; static data).
template <std::size_t N>
class ModuleRecord {
public:
    explicit ModuleRecord(const swig_type_entry (&entries)[N]) : record_{types_, N, nullptr, entries, nullptr, false} {}
    ModuleRecord(const ModuleRecord&) = delete;
    ModuleRecord& operator=(const ModuleRecord&) = delete;

    swig_module_info* get() { return &record_; }

private:
    swig_type_info* types_[N] = {};
    swig_module_info record_;
};

}  // namespace tarnwell::swig
