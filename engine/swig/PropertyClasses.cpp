// The animatable properties that scripts make and tween: FixedProperty, RectFProperty, Vector2Property,
// Vector3Property and Size (a width and height pair).

#include "Classes.h"
#include "Interpolation.h"
#include "NativeTypes.h"

#include "tarnwell/swig/Wrap.h"

namespace ondrel::script {
namespace {

using namespace tarnwell::swig;
using tarnwell::fixed;

// The value as a new script-owned copy.
template <class P>
typename P::ValueType CopyValue(P& property) {
    // The script's RectF or vector is detached from the property: changing a field on the returned
    // object leaves the property as it was until the script hands the object back through Set.
    return property.Get();
}

// Reads one field of the value; writes it by setting the whole value (which notifies).
template <class P, class V, fixed V::*Field>
fixed GetField(P& property) {
    // The call binds tighter than `.*`, so this picks the field out of the value that Get returns.
    // Field is fixed at compile time, which gives one plain function per field for the tables
    // below.
    return property.Get().*Field;
}
// A read, change and write back of the whole value, so the fields not named keep what they had.
// With a rectangle of 1, 2, 3, 4, writing 9 to y passes 1, 9, 3, 4 to Set.
template <class P, class V, fixed V::*Field>
void SetField(P& property, fixed value) {
    V changed = property.Get();
    changed.*Field = value;
    // Two field writes are two Sets: a script that assigns x and then y passes through a value
    // with the new x and the old y. Where that step matters, write the whole value in one Set.
    property.Set(changed);
}

// Vector3 keeps its components private: read and write them through its accessors.
template <fixed (Vector3::*Get)() const, void (Vector3::*Set)(fixed)>
fixed GetVector3Field(Vector3Property& property) {
    // The parentheses are required: without them the call would bind before `.*` and the line
    // would not compile.
    return (property.Get().*Get)();
}
template <fixed (Vector3::*Get)() const, void (Vector3::*Set)(fixed)>
void SetVector3Field(Vector3Property& property, fixed value) {
    // Work on a copy, since the accessor changes only the object it is called on; the property
    // learns of the new component from the Set at the end.
    Vector3 changed = property.Get();
    (changed.*Set)(value);
    property.Set(changed);
}

// Replaces the four fields in a single Set, so no mixed rectangle is ever stored and the old value
// need not be read. The braces fill RectF by position, so the order here has to follow the order
// of its fields.
void SetRectFields(RectFProperty& property, fixed x, fixed y, fixed width, fixed height) {
    property.Set(RectF{x, y, width, height});
}

// Size passes its numbers through single precision on the way in and out.
template <fixed SizePair::*Field>
float GetSizeFloat(SizeProperty& property) {
    return (property.Get().*Field).ToFloat();
}
// Only the named side goes through a float. The other side is carried over in the copy as the
// fixed it already was, so writing the width repeatedly cannot drift the height.
template <fixed SizePair::*Field>
void SetSizeFloat(SizeProperty& property, float value) {
    SizePair changed = property.Get();
    changed.*Field = fixed::FromFloat(value);
    property.Set(changed);
}

// Takes the number by pointer because the argument arrives as a handle to a fixed; the pointer is
// dereferenced at once and must not be null. The new property belongs to the caller, which the
// Owned mark in FixedProperty_class passes on to the script.
FixedProperty* NewFixedPropertyOf(fixed* value) { return new FixedProperty(*value); }

// ---- FixedProperty ----------------------------------------------------------------------------------

constexpr char kNewFixedProperty[] = "new_FixedProperty";
// A named array and not a literal in the table, because a string literal cannot be a template
// argument while an array with static storage can.
constexpr char kFixedPropertyInterpolate[] = "FixedProperty_Interpolate";
// Get and Set bind straight to the member functions here: the value is a single number, with no
// fields to pick out and no need for CopyValue. The pair of nulls ends the table, so new rows go
// above it.
const swig_lua_method FixedProperty_methods[] = {
    {"Get", Method<&FixedProperty::Get, SelfAs<FixedProperty>>},
    {"Set", Method<&FixedProperty::Set, SelfAs<FixedProperty>>},
    {"Interpolate", FixedInterpolate<kFixedPropertyInterpolate>},
    {"ClearInterpolate", Method<&FixedProperty::ClearInterpolate, SelfAs<FixedProperty>>},
    {nullptr, nullptr}};
// Each row is a name, a getter and a setter. Reading or assigning `value` runs the same wrappers
// as Get and Set, so both spellings behave alike.
const swig_lua_attribute FixedProperty_attributes[] = {
    {"value", Method<&FixedProperty::Get, SelfAs<FixedProperty>>, Method<&FixedProperty::Set, SelfAs<FixedProperty>>},
    {nullptr, nullptr, nullptr}};
// A null-ended list with nothing before the null: the class has no base. It runs parallel to the
// name list below, and the two must keep the same length.
swig_lua_class* FixedProperty_bases[] = {nullptr};
const char* FixedProperty_base_names[] = {nullptr};

// ---- RectFProperty ----------------------------------------------------------------------------------

constexpr char kNewRectFProperty[] = "new_RectFProperty";
constexpr char kRectFPropertyInterpolate[] = "RectFProperty_Interpolate";
// Named once because two tables use it: GetXFixed and the `x` attribute then share one wrapper and
// cannot come to differ.
constexpr auto kRectX = Function<&GetField<RectFProperty, RectF, &RectF::x>>;
constexpr auto kRectY = Function<&GetField<RectFProperty, RectF, &RectF::y>>;
constexpr auto kRectWidth = Function<&GetField<RectFProperty, RectF, &RectF::width>>;
constexpr auto kRectHeight = Function<&GetField<RectFProperty, RectF, &RectF::height>>;
// Assigning `x` and calling SetX both land in SetField, and so set the whole rectangle again with
// one field changed.
constexpr auto kSetRectX = Function<&SetField<RectFProperty, RectF, &RectF::x>>;
constexpr auto kSetRectY = Function<&SetField<RectFProperty, RectF, &RectF::y>>;
constexpr auto kSetRectWidth = Function<&SetField<RectFProperty, RectF, &RectF::width>>;
constexpr auto kSetRectHeight = Function<&SetField<RectFProperty, RectF, &RectF::height>>;
// Two names differ only in case, and Lua tells them apart: `Set` takes one RectF, `set` takes four
// numbers. The getters end in Fixed but the setters do not, though both work in fixed.
const swig_lua_method RectFProperty_methods[] = {
    {"Get", Function<&CopyValue<RectFProperty>>},
    {"Set", Method<&RectFProperty::Set, SelfAs<RectFProperty>>},
    {"set", Function<&SetRectFields>},
    {"GetXFixed", kRectX},
    {"SetX", kSetRectX},
    {"GetYFixed", kRectY},
    {"SetY", kSetRectY},
    {"GetWidthFixed", kRectWidth},
    {"SetWidth", kSetRectWidth},
    {"GetHeightFixed", kRectHeight},
    {"SetHeight", kSetRectHeight},
    {"Interpolate", ValueInterpolate<RectFProperty, kRectFPropertyInterpolate>},
    {"ClearInterpolate", Method<&RectFProperty::ClearInterpolate, SelfAs<RectFProperty>>},
    {nullptr, nullptr}};
// `value` reads out a copy, so assigning to `property.value.x` changes that copy alone, while
// assigning to `property.x` goes through SetField and reaches the property.
const swig_lua_attribute RectFProperty_attributes[] = {
    {"value", Function<&CopyValue<RectFProperty>>, Method<&RectFProperty::Set, SelfAs<RectFProperty>>},
    {"x", kRectX, kSetRectX},
    {"y", kRectY, kSetRectY},
    {"width", kRectWidth, kSetRectWidth},
    {"height", kRectHeight, kSetRectHeight},
    {nullptr, nullptr, nullptr}};
swig_lua_class* RectFProperty_bases[] = {nullptr};
const char* RectFProperty_base_names[] = {nullptr};

// ---- Vector2Property --------------------------------------------------------------------------------

constexpr char kNewVector2Property[] = "new_Vector2Property";
constexpr char kVector2PropertyInterpolate[] = "Vector2Property_Interpolate";
constexpr auto kVector2X = Function<&GetField<Vector2Property, Vector2, &Vector2::x>>;
constexpr auto kVector2Y = Function<&GetField<Vector2Property, Vector2, &Vector2::y>>;
constexpr auto kSetVector2X = Function<&SetField<Vector2Property, Vector2, &Vector2::x>>;
constexpr auto kSetVector2Y = Function<&SetField<Vector2Property, Vector2, &Vector2::y>>;
// The component getters carry no Fixed suffix here, unlike those of RectFProperty, though they too
// return fixed. Scripts look the names up as strings, so renaming a row breaks its callers.
const swig_lua_method Vector2Property_methods[] = {
    {"Get", Function<&CopyValue<Vector2Property>>},
    {"Set", Method<&Vector2Property::Set, SelfAs<Vector2Property>>},
    {"GetX", kVector2X},
    {"SetX", kSetVector2X},
    {"GetY", kVector2Y},
    {"SetY", kSetVector2Y},
    {"Interpolate", ValueInterpolate<Vector2Property, kVector2PropertyInterpolate>},
    {"ClearInterpolate", Method<&Vector2Property::ClearInterpolate, SelfAs<Vector2Property>>},
    {nullptr, nullptr}};
const swig_lua_attribute Vector2Property_attributes[] = {
    {"value", Function<&CopyValue<Vector2Property>>, Method<&Vector2Property::Set, SelfAs<Vector2Property>>},
    {"x", kVector2X, kSetVector2X},
    {"y", kVector2Y, kSetVector2Y},
    {nullptr, nullptr, nullptr}};
swig_lua_class* Vector2Property_bases[] = {nullptr};
const char* Vector2Property_base_names[] = {nullptr};

// ---- Vector3Property --------------------------------------------------------------------------------

constexpr char kNewVector3Property[] = "new_Vector3Property";
constexpr char kVector3PropertyInterpolate[] = "Vector3Property_Interpolate";
// The accessor pair is passed whole, reader first, to both templates. Keep the two of one
// component together: a GetX paired with SetY would still compile.
constexpr auto kVector3X = Function<&GetVector3Field<&Vector3::GetX, &Vector3::SetX>>;
constexpr auto kVector3Y = Function<&GetVector3Field<&Vector3::GetY, &Vector3::SetY>>;
constexpr auto kVector3Z = Function<&GetVector3Field<&Vector3::GetZ, &Vector3::SetZ>>;
constexpr auto kSetVector3X = Function<&SetVector3Field<&Vector3::GetX, &Vector3::SetX>>;
constexpr auto kSetVector3Y = Function<&SetVector3Field<&Vector3::GetY, &Vector3::SetY>>;
constexpr auto kSetVector3Z = Function<&SetVector3Field<&Vector3::GetZ, &Vector3::SetZ>>;
const swig_lua_method Vector3Property_methods[] = {
    {"Get", Function<&CopyValue<Vector3Property>>},
    {"Set", Method<&Vector3Property::Set, SelfAs<Vector3Property>>},
    {"GetX", kVector3X},
    {"SetX", kSetVector3X},
    {"GetY", kVector3Y},
    {"SetY", kSetVector3Y},
    {"GetZ", kVector3Z},
    {"SetZ", kSetVector3Z},
    {"Interpolate", ValueInterpolate<Vector3Property, kVector3PropertyInterpolate>},
    {"ClearInterpolate", Method<&Vector3Property::ClearInterpolate, SelfAs<Vector3Property>>},
    {nullptr, nullptr}};
// Assigning `z` copies the vector, calls SetZ on the copy and sets it back, so x and y stay as
// they were.
const swig_lua_attribute Vector3Property_attributes[] = {
    {"value", Function<&CopyValue<Vector3Property>>, Method<&Vector3Property::Set, SelfAs<Vector3Property>>},
    {"x", kVector3X, kSetVector3X},
    {"y", kVector3Y, kSetVector3Y},
    {"z", kVector3Z, kSetVector3Z},
    {nullptr, nullptr, nullptr}};
swig_lua_class* Vector3Property_bases[] = {nullptr};
const char* Vector3Property_base_names[] = {nullptr};

// ---- Size -------------------------------------------------------------------------------------------

constexpr auto kSizeWidth = Function<&GetSizeFloat<&SizePair::width>>;
constexpr auto kSizeHeight = Function<&GetSizeFloat<&SizePair::height>>;
constexpr auto kSetSizeWidth = Function<&SetSizeFloat<&SizePair::width>>;
constexpr auto kSetSizeHeight = Function<&SetSizeFloat<&SizePair::height>>;
// This class offers no whole-value Get, Set or Interpolate: a script changes one side at a time,
// as a float.
const swig_lua_method Size_methods[] = {{"GetWidthFloat", kSizeWidth},
                                        {"SetWidthFloat", kSetSizeWidth},
                                        {"GetHeightFloat", kSizeHeight},
                                        {"SetHeightFloat", kSetSizeHeight},
                                        {nullptr, nullptr}};
const swig_lua_attribute Size_attributes[] = {
    {"width", kSizeWidth, kSetSizeWidth}, {"height", kSizeHeight, kSetSizeHeight}, {nullptr, nullptr, nullptr}};
swig_lua_class* Size_bases[] = {nullptr};
const char* Size_base_names[] = {nullptr};

}  // namespace

// One argument: the value form when it is a handle of the value type, else a copy of another property.
swig_lua_class FixedProperty_class = {
    "FixedProperty",
    &TypeSlot<FixedProperty>,
    Overloaded<kNewFixedProperty, Form<0, Constructor<FixedProperty>>,
               Form<1, Function<&NewFixedPropertyOf, Owned>, IsObject<1, fixed>>,
               Form<1, Constructor<FixedProperty, const FixedProperty&>>>,
    Destructor<FixedProperty>,
    FixedProperty_methods,
    FixedProperty_attributes,
    FixedProperty_bases,
    FixedProperty_base_names,
    nullptr};

// The forms are tried in order. A single RectF handle matches the tested form; the last form has
// no test and takes whatever single argument remains, so it must stay last or it would hide the
// one above.
swig_lua_class RectFProperty_class = {
    "RectFProperty",
    &TypeSlot<RectFProperty>,
    Overloaded<kNewRectFProperty, Form<0, Constructor<RectFProperty>>,
               Form<1, Constructor<RectFProperty, const RectF&>, IsObject<1, RectF>>,
               Form<1, Constructor<RectFProperty, const RectFProperty&>>>,
    Destructor<RectFProperty>,
    RectFProperty_methods,
    RectFProperty_attributes,
    RectFProperty_bases,
    RectFProperty_base_names,
    nullptr};

swig_lua_class Vector2Property_class = {
    "Vector2Property",
    &TypeSlot<Vector2Property>,
    Overloaded<kNewVector2Property, Form<0, Constructor<Vector2Property>>,
               Form<1, Constructor<Vector2Property, const Vector2&>, IsObject<1, Vector2>>,
               Form<1, Constructor<Vector2Property, const Vector2Property&>>>,
    Destructor<Vector2Property>,
    Vector2Property_methods,
    Vector2Property_attributes,
    Vector2Property_bases,
    Vector2Property_base_names,
    nullptr};

// A Vector3 argument starts the property at that value, a Vector3Property argument goes to the
// copy constructor, and no argument gives the default one.
swig_lua_class Vector3Property_class = {
    "Vector3Property",
    &TypeSlot<Vector3Property>,
    Overloaded<kNewVector3Property, Form<0, Constructor<Vector3Property>>,
               Form<1, Constructor<Vector3Property, const Vector3&>, IsObject<1, Vector3>>,
               Form<1, Constructor<Vector3Property, const Vector3Property&>>>,
    Destructor<Vector3Property>,
    Vector3Property_methods,
    Vector3Property_attributes,
    Vector3Property_bases,
    Vector3Property_base_names,
    nullptr};

// The script name is Size but the C++ type is SizeProperty. The last field points at the static
// that PushValueCopy for SizePair reads to type its handles; the other four records leave that
// field null.
swig_lua_class Size_class = {"Size",          &TypeSlot<SizeProperty>, Constructor<SizeProperty>,
                             Destructor<SizeProperty>, Size_methods, Size_attributes,
                             Size_bases,      Size_base_names,          &SizeProperty::s_pvSwigType};

}  // namespace ondrel::script
