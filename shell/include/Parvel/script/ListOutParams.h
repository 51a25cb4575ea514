#pragma once
// The list hooks' out_param classes that a service module lists again under names of its own
// ("out_paramIListItemp_2", "out_paramVector3F_2", "out_paramVector3_2"). Each is a second type record of the
// same native holder type, with a class made from the engine's member code; the module declares the engine's
// record (under the engine's names) with a cast list that accepts the second record's handles, so the members,
// which convert their holder as the engine's type, work on both. A module declares, in its type table,
//
//   SecondOutParamType<ondrel::IListItem*> t_out_param_IListItem;
//   ... t_out_param_IListItem.SharedEntry(), t_out_param_IListItem.SecondEntry(), ...
//
// and its class record as
//
//   swig_lua_class out_paramIListItemp_2_class = ListItemOutParamClass2(t_out_param_IListItem);

#include "ondrel/script/OutParamMembers.h"
#include "ondrel/script/SharedTypeNames.h"
#include "tarnwell/out_param.h"
#include "tarnwell/swig/Types.h"

namespace Parvel::script {

// The second record's mangled name: the engine's, with "_2" appended.
template <class T>
inline constexpr const char* kSecondOutParamName = nullptr;
template <>
inline constexpr const char* kSecondOutParamName<ondrel::IListItem*> = "_p_out_paramTondrel__IListItem_p_t_2";
template <>
inline constexpr const char* kSecondOutParamName<ondrel::Vector3F> = "_p_out_paramTondrel__Vector3F_t_2";
template <>
inline constexpr const char* kSecondOutParamName<ondrel::Vector3> = "_p_out_paramTondrel__Vector3_t_2";

template <class T>
class SecondOutParamType {
    using Holder = tarnwell::out_param<T>;

public:
    constexpr SecondOutParamType() = default;
    SecondOutParamType(const SecondOutParamType&) = delete;
    SecondOutParamType& operator=(const SecondOutParamType&) = delete;

    // The engine's record, accepting the second record's handles too.
    constexpr swig_type_entry SharedEntry() { return tarnwell::swig::TypeEntry<Holder>(shared_, sharedCasts_); }
    constexpr swig_type_entry SecondEntry() { return {&second_, secondCasts_, &secondSlot_}; }
    // Where the module keeps the second record once it opened: the class record's type.
    constexpr swig_type_info** SecondSlot() { return &secondSlot_; }

private:
    swig_type_info shared_ = tarnwell::swig::MakeSharedType<Holder>();
    swig_type_info second_ = tarnwell::swig::MakeType<Holder>(kSecondOutParamName<T>,
                                                              tarnwell::swig::SharedTypeNames<Holder>.readable);
    swig_cast_info sharedCasts_[3] = {tarnwell::swig::CastFrom(shared_), tarnwell::swig::CastFrom(second_),
                                      tarnwell::swig::CastEnd()};
    swig_cast_info secondCasts_[2] = {tarnwell::swig::CastFrom(second_), tarnwell::swig::CastEnd()};
    swig_type_info* secondSlot_ = nullptr;
};

inline constexpr char kListItemSet2[] = "out_paramIListItemp_2_set";

inline swig_lua_class ListItemOutParamClass2(SecondOutParamType<ondrel::IListItem*>& type) {
    namespace members = ondrel::script::out_params;
    return members::OutParamClass<ondrel::IListItem*, members::IListItempMembers<kListItemSet2>>(
        "out_paramIListItemp_2", type.SecondSlot(), nullptr);
}
inline swig_lua_class Vector3FOutParamClass2(SecondOutParamType<ondrel::Vector3F>& type) {
    namespace members = ondrel::script::out_params;
    return members::OutParamClass<ondrel::Vector3F, members::Vector3FMembers>("out_paramVector3F_2",
                                                                             type.SecondSlot(), nullptr);
}
inline swig_lua_class Vector3OutParamClass2(SecondOutParamType<ondrel::Vector3>& type) {
    namespace members = ondrel::script::out_params;
    return members::OutParamClass<ondrel::Vector3, members::Vector3Members>("out_paramVector3_2", type.SecondSlot(),
                                                                           nullptr);
}

}  // namespace Parvel::script
