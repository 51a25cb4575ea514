// Vector2, Vector3, Vector3F, RectF and Color: small values that scripts make, read and pass by handle.

#include "Classes.h"
#include "NativeTypes.h"

#include "tarnwell/swig/Wrap.h"

#include <cmath>
#include <cstdint>

namespace ondrel::script {
namespace {

using namespace tarnwell::swig;
using tarnwell::fixed;

// ---- Vector2 ----------------------------------------------------------------------------------------

Vector2* NewVector2(fixed x, fixed y) { return new Vector2{x, y}; }

// The name is a constexpr array because Overloaded takes it as a template argument, where a string
// literal is not allowed.
constexpr char kNewVector2[] = "new_Vector2";
const swig_lua_method Vector2_methods[] = {{nullptr, nullptr}};
// Both Vector2 tables hold just their end rows, so this record offers scripts no method or
// attribute for the components.
const swig_lua_attribute Vector2_attributes[] = {{nullptr, nullptr, nullptr}};
swig_lua_class* Vector2_bases[] = {nullptr};
const char* Vector2_base_names[] = {nullptr};

// ---- Vector3 ----------------------------------------------------------------------------------------

constexpr char kNewVector3[] = "new_Vector3";
// These entries and the attributes below wrap the same member functions, so v:SetX(2) and v.x = 2
// both end in Vector3::SetX. A change in those accessors reaches both spellings.
const swig_lua_method Vector3_methods[] = {
    {"GetX", Method<&Vector3::GetX>}, {"SetX", Method<&Vector3::SetX>}, {"GetY", Method<&Vector3::GetY>},
    {"SetY", Method<&Vector3::SetY>}, {"GetZ", Method<&Vector3::GetZ>}, {"SetZ", Method<&Vector3::SetZ>},
    {nullptr, nullptr}};
const swig_lua_attribute Vector3_attributes[] = {{"x", Method<&Vector3::GetX>, Method<&Vector3::SetX>},
                                                 {"y", Method<&Vector3::GetY>, Method<&Vector3::SetY>},
                                                 {"z", Method<&Vector3::GetZ>, Method<&Vector3::SetZ>},
                                                 {nullptr, nullptr, nullptr}};
swig_lua_class* Vector3_bases[] = {nullptr};
const char* Vector3_base_names[] = {nullptr};

// ---- Vector3F ---------------------------------------------------------------------------------------

// Component writes are the one place where a nil object is allowed: they then do nothing.
template <float Vector3F::*Component>
int SetComponentUnlessNil(lua_State* L) {
    // Starts null so that a nil object, which converts successfully, can be told from a real one
    // afterwards. A value of the wrong type fails the conversion instead and is reported as
    // argument 1.
    void* object = nullptr;
    if (SWIG_Lua_ConvertSelfPtr(L, 1, &object, TypeSlot<Vector3F>) != 0) {
        RaiseArgumentError(L, 1);
    }
    // The new value at position 2 is read inside this branch, so with a nil object it is not even
    // converted or checked.
    if (object != nullptr) {
        static_cast<Vector3F*>(object)->*Component = ScriptValue<float>::Get(L, 2);
    }
    // The count of Lua results: a write returns nothing to the script.
    return 0;
}

// The length in double precision, from the float sum of squares.
double Length(const Vector3F& vector) { return std::sqrt(static_cast<double>(vector.LengthSquared())); }

constexpr char kNewVector3F[] = "new_Vector3F";
// Length takes the root of LengthSquared: (3, 4, 0) gives 25 and then 5. Widening to double comes
// after the float sum, so it sharpens the root but cannot bring back digits the sum has already
// rounded away.
const swig_lua_method Vector3F_methods[] = {{"LengthSquared", Method<&Vector3F::LengthSquared>},
                                            {"Length", Function<&Length>},
                                            {"Normalize", Method<&Vector3F::Normalize>},
                                            {nullptr, nullptr}};
// Reads use the plain Getter, while writes use one instance of SetComponentUnlessNil for each
// component, chosen by its member pointer. That function works on the lua_State directly, so it is
// wrapped in Guarded here rather than in Method or Setter.
const swig_lua_attribute Vector3F_attributes[] = {
    {"x", Getter<&Vector3F::x>, tarnwell::lua::Guarded<&SetComponentUnlessNil<&Vector3F::x>>},
    {"y", Getter<&Vector3F::y>, tarnwell::lua::Guarded<&SetComponentUnlessNil<&Vector3F::y>>},
    {"z", Getter<&Vector3F::z>, tarnwell::lua::Guarded<&SetComponentUnlessNil<&Vector3F::z>>},
    {nullptr, nullptr, nullptr}};
swig_lua_class* Vector3F_bases[] = {nullptr};
const char* Vector3F_base_names[] = {nullptr};

// ---- RectF ------------------------------------------------------------------------------------------

RectF* NewRectF(fixed x, fixed y, fixed width, fixed height) { return new RectF{x, y, width, height}; }
// Assigns all four fields of the existing object, so handles already pointing at it see the new
// values. The last two numbers are a size, not a far corner: set(10, 20, 30, 40) spans x from 10
// to 40 and y from 20 to 60.
void SetRect(RectF& rect, fixed x, fixed y, fixed width, fixed height) { rect = RectF{x, y, width, height}; }

constexpr char kNewRectF[] = "new_RectF";
// The Get and Set entries reach the same fields as the attributes below, so rect:SetWidth(5) and
// rect.width = 5 are equal in effect.
const swig_lua_method RectF_methods[] = {
    {"set", Function<&SetRect>},
    {"GetX", Getter<&RectF::x>},           {"SetX", Setter<&RectF::x>},
    {"GetY", Getter<&RectF::y>},           {"SetY", Setter<&RectF::y>},
    {"GetWidth", Getter<&RectF::width>},   {"SetWidth", Setter<&RectF::width>},
    {"GetHeight", Getter<&RectF::height>}, {"SetHeight", Setter<&RectF::height>},
    {nullptr, nullptr}};
const swig_lua_attribute RectF_attributes[] = {{"x", Getter<&RectF::x>, Setter<&RectF::x>},
                                               {"y", Getter<&RectF::y>, Setter<&RectF::y>},
                                               {"width", Getter<&RectF::width>, Setter<&RectF::width>},
                                               {"height", Getter<&RectF::height>, Setter<&RectF::height>},
                                               {nullptr, nullptr, nullptr}};
swig_lua_class* RectF_bases[] = {nullptr};
const char* RectF_base_names[] = {nullptr};

// ---- Color ------------------------------------------------------------------------------------------

// Each channel keeps the low 8 bits of the number's integer part.
std::uint8_t Channel(int value) { return static_cast<std::uint8_t>(value & 0xff); }
// Channels wrap rather than clamp: 300 becomes 44, 256 becomes 0 and -1 becomes 255. Alpha is not
// passed here, so it is left to Color's three-channel constructor.
Color* NewColor(int r, int g, int b) { return new Color(Channel(r), Channel(g), Channel(b)); }
// Alpha goes through the same mask as the colour channels, so 256 gives 0, not full range.
Color* NewColorWithAlpha(int r, int g, int b, int a) {
    return new Color(Channel(r), Channel(g), Channel(b), Channel(a));
}

constexpr char kNewColor[] = "new_Color";
// As with Vector2, there are no entries for reading channels back; a script passes the colour on
// as a handle.
const swig_lua_method Color_methods[] = {{nullptr, nullptr}};
const swig_lua_attribute Color_attributes[] = {{nullptr, nullptr, nullptr}};
swig_lua_class* Color_bases[] = {nullptr};
const char* Color_base_names[] = {nullptr};

}  // namespace

// NewVector2 returns an object made with new and nothing else here keeps it, so Owned gives it to
// the script's handle, and the Destructor entry is what releases it. Forms exist for zero and two
// arguments.
swig_lua_class Vector2_class = {
    "Vector2",
    &TypeSlot<Vector2>,
    Overloaded<kNewVector2, Form<0, Constructor<Vector2>>, Form<2, Function<&NewVector2, Owned>>>,
    Destructor<Vector2>,
    Vector2_methods,
    Vector2_attributes,
    Vector2_bases,
    Vector2_base_names,
    &Vector2::s_pvSwigType};

// The three components are taken as fixed, whereas Vector3F below takes floats, so the same script
// numbers can be held with different precision in the two types.
swig_lua_class Vector3_class = {
    "Vector3",
    &TypeSlot<Vector3>,
    Overloaded<kNewVector3, Form<0, Constructor<Vector3>>, Form<3, Constructor<Vector3, fixed, fixed, fixed>>>,
    Destructor<Vector3>,
    Vector3_methods,
    Vector3_attributes,
    Vector3_bases,
    Vector3_base_names,
    &Vector3::s_pvSwigType};

swig_lua_class Vector3F_class = {
    "Vector3F",
    &TypeSlot<Vector3F>,
    Overloaded<kNewVector3F, Form<0, Constructor<Vector3F>>, Form<3, Constructor<Vector3F, float, float, float>>>,
    Destructor<Vector3F>,
    Vector3F_methods,
    Vector3F_attributes,
    Vector3F_bases,
    Vector3F_base_names,
    &Vector3F::s_pvSwigType};

// A rectangle needs either no arguments or all four; there is no form for a position or a size
// alone.
swig_lua_class RectF_class = {
    "RectF",
    &TypeSlot<RectF>,
    Overloaded<kNewRectF, Form<0, Constructor<RectF>>, Form<4, Function<&NewRectF, Owned>>>,
    Destructor<RectF>,
    RectF_methods,
    RectF_attributes,
    RectF_bases,
    RectF_base_names,
    &RectF::s_pvSwigType};

// The argument count picks the maker: three numbers go to NewColor and four to NewColorWithAlpha.
// Both results are Owned, because each call allocates a new Color.
swig_lua_class Color_class = {"Color",
                              &TypeSlot<Color>,
                              Overloaded<kNewColor, Form<0, Constructor<Color>>, Form<3, Function<&NewColor, Owned>>,
                                         Form<4, Function<&NewColorWithAlpha, Owned>>>,
                              Destructor<Color>,
                              Color_methods,
                              Color_attributes,
                              Color_bases,
                              Color_base_names,
                              &Color::s_pvSwigType};

}  // namespace ondrel::script
