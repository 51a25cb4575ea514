/*
 * Provides the native side of the SWIG runtime tests: small C++ types and functions, and the
 * static tables that expose them to Lua. A script call goes through a table entry to a wrapper
 * such as Function or Method, which converts between Lua and C++, while policies such as Owned and
 * Disown state who keeps an object. Kept objects, the resident shape and the destroyed log are
 * process-wide, so Reset must run between tests. Four small modules at the end split a type's
 * class and its objects between them.
 */
#include "TestModule.h"

#include "tarnwell/lua/ExceptionGuard.h"
#include "tarnwell/swig/Types.h"
#include "tarnwell/swig/Wrap.h"

#include "platform/Text.h"

#include <cstdint>
#include <stdexcept>

namespace swigtest {

using namespace tarnwell::swig;
using Bstrlib::BString;
using tarnwell::fixed;

std::vector<std::string>& DestroyedLog() {
    static std::vector<std::string> log;
    return log;
}

namespace {

std::vector<std::unique_ptr<Shape>>& Kept() {
    static std::vector<std::unique_ptr<Shape>> kept;
    return kept;
}

std::vector<std::unique_ptr<Note>>& KeptNotes() {
    static std::vector<std::unique_ptr<Note>> kept;
    return kept;
}

std::unique_ptr<Shape>& ResidentShape() {
    static std::unique_ptr<Shape> resident;
    return resident;
}

}  // namespace

void Reset() {
    // Objects go before the log: deleting a kept Note can add an entry such as "note:a", which
    // would otherwise survive into the next test.
    Kept().clear();
    KeptNotes().clear();
    ResidentShape().reset();
    DestroyedLog().clear();
}

BString Shape::GetName() const {
    // The name is held as UTF-8 and handed out as UTF-16, with its length in 16-bit units.
    const std::u16string name = platform::Utf8ToUtf16(name_);
    return BString(name.data(), static_cast<std::int32_t>(name.size()));
}

void Shape::Rename(const BString& name) {
    name_ = platform::Utf16ToUtf8(std::u16string_view(name.data(), static_cast<std::size_t>(name.length())));
}

Note::~Note() {
    // A note with empty text dies without an entry.
    if (text.length() > 0) {
        DestroyedLog().push_back(
            "note:" + platform::Utf16ToUtf8(std::u16string_view(text.data(), static_cast<std::size_t>(text.length()))));
    }
}

Bag::Bag() : items_{{10}, {20}, {30}} {}

// The lower bound is tested before the cast, because -1 as size_t would be a huge index. Index 0
// gives the item built from 10; an index outside the bag gives null. The pointer leads into
// items_, so it must not outlive the bag.
Item* Bag::GetItem(int index) {
    return index >= 0 && index < GetCount() ? &items_[static_cast<std::size_t>(index)] : nullptr;
}

// The caller must pass the address of a live CountedThing, not null. With two references, the
// first call leaves 1; the second reaches 0, logs "counted" and deletes the object.
void CountedThing::Release(void* object) {
    auto* thing = static_cast<CountedThing*>(object);
    if (--thing->references == 0) {
        DestroyedLog().push_back("counted");
        delete thing;
    }
}

namespace {

// ---- free functions ---------------------------------------------------------------------------------

Shape* Resident() {
    // Created on demand and owned by ResidentShape, so callers only borrow the pointer. After
    // DestroyResident the next call makes a new shape.
    if (!ResidentShape()) {
        ResidentShape() = std::make_unique<Shape>("resident");
    }
    return ResidentShape().get();
}
void DestroyResident() { ResidentShape().reset(); }
// Takes ownership, matching Disown<1> in the function table. Null is dropped. A shape may be kept
// only once, since each call adds an owner that will delete it.
void Keep(Shape* shape) {
    if (shape != nullptr) {
        Kept().emplace_back(shape);
    }
}
Shape* NewNamedShape(const BString& name) {
    auto* shape = new Shape();
    shape->Rename(name);
    return shape;
}
// The circle is later deleted through a Shape pointer, which relies on Shape having a virtual
// destructor.
void KeepCircle(Circle* circle) { Keep(circle); }
void DeleteShape(Shape* shape) { delete shape; }
// Compares whole entries, so a Note with the text "a" is found as "note:a" and a CountedThing as
// "counted".
bool Destroyed(const BString& name) {
    const std::string wanted =
        platform::Utf16ToUtf8(std::u16string_view(name.data(), static_cast<std::size_t>(name.length())));
    for (const std::string& destroyed : DestroyedLog()) {
        if (destroyed == wanted) {
            return true;
        }
    }
    return false;
}
// The functions from here to Echo return their argument unchanged, so a script sees only the
// effect of the conversions. Single(0.1), for example, returns the nearest float, which as a
// double no longer equals 0.1.
int Int(int value) { return value; }
std::int16_t Short(std::int16_t value) { return value; }
unsigned Unsigned(unsigned value) { return value; }
long long Wide(long long value) { return value; }
fixed Fixed(fixed value) { return value; }
float Single(float value) { return value; }
bool Truth(bool value) { return value; }
BString Echo(const BString& text) { return text; }
// Counts 16-bit units: a character stored as a surrogate pair counts 2.
int Length16(const BString& text) { return text.length(); }
// Kind 1 throws a standard exception with a message; any other kind throws an int, which a handler
// for std::exception does not catch.
void Fail(int kind) {
    if (kind == 1) {
        throw std::runtime_error("native failure");
    }
    throw 42;
}
Item* FirstItem(Bag* bag) { return bag != nullptr ? bag->GetItem(0) : nullptr; }
CountedThing* MakeCounted() { return new CountedThing(); }
CountedThing* SameCounted(CountedThing* thing) { return thing; }
int References(CountedThing* thing) { return thing != nullptr ? thing->references : -1; }
Token* MakeToken() { return new Token(); }
Note MakeNote(const BString& text) { return Note(text); }
BString NoteText(const Note& note) { return note.text; }
// Keeps the note (native code takes it) and answers its address.
double KeepNote(Note* note) {
    // The list becomes the owner here. A double holds integers exactly up to 2^53, so within that
    // range a script can compare this address with the one from NoteAddress.
    KeptNotes().emplace_back(note);
    return static_cast<double>(reinterpret_cast<std::uintptr_t>(note));
}
double NoteAddress(const Note* note) { return static_cast<double>(reinterpret_cast<std::uintptr_t>(note)); }
BString KeptNoteText(int index) {
    return index >= 0 && index < static_cast<int>(KeptNotes().size()) ? KeptNotes()[static_cast<std::size_t>(index)]->text
                                                                      : BString();
}
// Adds the signed differences, so it is not a Euclidean distance: from (1, 2) to (4, 6) it gives 3
// + 4 = 7, and in the other direction -7.
double Distance(const Point& a, const Point& b) {
    return (b.x - a.x).ToFloat() + (b.y - a.y).ToFloat();
}

// Calls its first argument; script errors raised inside pass through the guard unchanged.
int CallScript(lua_State* L) {
    // Drops extra arguments and turns a missing one into nil, so that the value to call is on top
    // of the stack for lua_call.
    lua_settop(L, 1);
    lua_call(L, 0, 1);
    return 1;
}

// A wrapper written by hand against the runtime's checked conversion.
int AreaOf(lua_State* L) {
    // The conversion raises the script error itself when argument 1 has the wrong type, so there
    // is no failure branch here. Shape_casts lets a Circle or a Badge through as well.
    auto* shape = static_cast<Shape*>(SWIG_Lua_MustGetPtr(L, 1, TypeSlot<Shape>, 1, "AreaOf"));
    lua_pushnumber(L, shape->Area());
    return 1;
}

// ---- types ------------------------------------------------------------------------------------------

swig_type_info Shape_type = MakeType<Shape>("_p_swigtest__Shape", "swigtest::Shape *");
swig_type_info Circle_type = MakeType<Circle>("_p_swigtest__Circle", "swigtest::Circle *");
swig_type_info Labelled_type = MakeType<Labelled>("_p_swigtest__Labelled", "swigtest::Labelled *");
// The readable name holds two spellings separated by a bar, SWIG's notation for equivalent names
// of one type.
swig_type_info Badge_type = MakeType<Badge>("_p_swigtest__Badge", "swigtest::Badge *|swigtest::Medal *");
swig_type_info Point_type = MakeType<Point>("_p_swigtest__Point", "swigtest::Point *");
swig_type_info Item_type = MakeType<Item>("_p_swigtest__Item", "swigtest::Item *");
swig_type_info Bag_type = MakeType<Bag>("_p_swigtest__Bag", "swigtest::Bag *");
swig_type_info Counted_type = MakeType<CountedThing>("_p_swigtest__CountedThing", "swigtest::CountedThing *");
swig_type_info Token_type = MakeType<Token>("_p_swigtest__Token", "swigtest::Token *");
swig_type_info Note_type = MakeType<Note>("_p_swigtest__Note", "swigtest::Note *");

// Each list names the types accepted where its first type is expected, and ends with CastEnd.
// Shape accepts Circle and Badge, but Circle_casts has no entry for Shape, so the reverse is
// refused. Derived entries name both C++ types because the pointer may need adjusting, for example
// from a Badge to its Labelled part.
swig_cast_info Shape_casts[] = {CastFrom(Shape_type), CastFrom<Circle, Shape>(Circle_type),
                                CastFrom<Badge, Shape>(Badge_type), CastEnd()};
swig_cast_info Circle_casts[] = {CastFrom(Circle_type), CastFrom<Badge, Circle>(Badge_type), CastEnd()};
swig_cast_info Labelled_casts[] = {CastFrom(Labelled_type), CastFrom<Badge, Labelled>(Badge_type), CastEnd()};
swig_cast_info Badge_casts[] = {CastFrom(Badge_type), CastEnd()};
swig_cast_info Point_casts[] = {CastFrom(Point_type), CastEnd()};
swig_cast_info Item_casts[] = {CastFrom(Item_type), CastEnd()};
swig_cast_info Bag_casts[] = {CastFrom(Bag_type), CastEnd()};
swig_cast_info Counted_casts[] = {CastFrom(Counted_type), CastEnd()};
swig_cast_info Token_casts[] = {CastFrom(Token_type), CastEnd()};
swig_cast_info Note_casts[] = {CastFrom(Note_type), CastEnd()};

const swig_type_entry test_types[] = {
    TypeEntry<Shape>(Shape_type, Shape_casts),         TypeEntry<Circle>(Circle_type, Circle_casts),
    TypeEntry<Labelled>(Labelled_type, Labelled_casts), TypeEntry<Badge>(Badge_type, Badge_casts),
    TypeEntry<Point>(Point_type, Point_casts),         TypeEntry<Item>(Item_type, Item_casts),
    TypeEntry<Bag>(Bag_type, Bag_casts),               TypeEntry<CountedThing>(Counted_type, Counted_casts),
    TypeEntry<Token>(Token_type, Token_casts),         TypeEntry<Note>(Note_type, Note_casts),
};
// Statics in one file are initialised in order of definition, so this record must stay below the
// types, casts and entries it is built from.
ModuleRecord test_module(test_types);

// ---- classes ----------------------------------------------------------------------------------------

constexpr char kNewShape[] = "new_Shape";
// These arrays carry no length; the entry of nulls marks the end and must stay last.
const swig_lua_method Shape_methods[] = {
    {"Area", Method<&Shape::Area>},
    {"GetName", Method<&Shape::GetName>},
    {"Rename", Method<&Shape::Rename>},
    {"GetPartner", Method<&Shape::GetPartner>},
    {"SetPartner", Method<&Shape::SetPartner>},
    {nullptr, nullptr}};
// Name has no setter and is read-only. Partner reuses the two methods as accessors, while Sides
// goes straight to the data member.
const swig_lua_attribute Shape_attributes[] = {
    {"Name", Method<&Shape::GetName>, nullptr},
    {"Sides", Getter<&Shape::sides>, Setter<&Shape::sides>},
    {"Partner", Method<&Shape::GetPartner>, Method<&Shape::SetPartner>},
    {nullptr, nullptr, nullptr}};
swig_lua_class* Shape_bases[] = {nullptr};
const char* Shape_base_names[] = {nullptr};
// The constructor picks a form by argument count, then by type test: no arguments gives the
// default constructor, and one string, such as "box", leads to NewNamedShape, whose result the
// script owns.
swig_lua_class Shape_class = {
    "Shape",
    &TypeSlot<Shape>,
    Overloaded<kNewShape, Form<0, Constructor<Shape>>, Form<1, Function<&NewNamedShape, Owned>, IsString<1>>>,
    Destructor<Shape>,
    Shape_methods,
    Shape_attributes,
    Shape_bases,
    Shape_base_names,
    nullptr};

// &Shape::GetName belongs to Shape, so SelfAs<Circle> is what makes Circle the receiver type of
// CircleName.
const swig_lua_method Circle_methods[] = {{"CircleName", Method<&Shape::GetName, SelfAs<Circle>>},
                                          {nullptr, nullptr}};
const swig_lua_attribute Circle_attributes[] = {{"Radius", Getter<&Circle::radius>, Setter<&Circle::radius>},
                                                {"Center", Getter<&Circle::center>, Setter<&Circle::center>},
                                                {nullptr, nullptr, nullptr}};
// One empty slot for each name in Circle_base_names, plus the terminator. The runtime resolves the
// names into these slots, so the two arrays must stay in step.
swig_lua_class* Circle_bases[] = {nullptr, nullptr};
const char* Circle_base_names[] = {"swigtest::Shape *", nullptr};
swig_lua_class Circle_class = {"Circle",         &TypeSlot<Circle>, Constructor<Circle, double>, Destructor<Circle>,
                               Circle_methods,    Circle_attributes, Circle_bases,               Circle_base_names,
                               nullptr};

const swig_lua_method Labelled_methods[] = {{"GetLabel", Method<&Labelled::GetLabel>}, {nullptr, nullptr}};
const swig_lua_attribute Labelled_attributes[] = {{"Label", Getter<&Labelled::label>, Setter<&Labelled::label>},
                                                  {nullptr, nullptr, nullptr}};
swig_lua_class* Labelled_bases[] = {nullptr};
const char* Labelled_base_names[] = {nullptr};
// With no constructor, a script cannot create a plain Labelled; it meets the type as a base of
// Badge.
swig_lua_class Labelled_class = {"Labelled",       &TypeSlot<Labelled>, nullptr,        Destructor<Labelled>,
                                 Labelled_methods, Labelled_attributes, Labelled_bases, Labelled_base_names,
                                 nullptr};

// Badge registers no members of its own; scripts reach those of Circle and Labelled, and through
// Circle those of Shape.
const swig_lua_method Badge_methods[] = {{nullptr, nullptr}};
const swig_lua_attribute Badge_attributes[] = {{nullptr, nullptr, nullptr}};
swig_lua_class* Badge_bases[] = {nullptr, nullptr, nullptr};
// Blanks differ from the readable names on purpose: base names match with blanks ignored.
const char* Badge_base_names[] = {"swigtest::Circle*", "swigtest :: Labelled *", nullptr};
void* g_badgeTypeHolder = nullptr;
swig_lua_class Badge_class = {"Badge",       &TypeSlot<Badge>, Constructor<Badge>, Destructor<Badge>, Badge_methods,
                              Badge_attributes, Badge_bases,   Badge_base_names,   &g_badgeTypeHolder};

constexpr char kNewPoint[] = "new_Point";
// __add is the Lua metamethod behind the + operator, so a + b and a:Add(b) run the same code.
const swig_lua_method Point_methods[] = {
    {"Add", Method<&Point::Add>}, {"__add", Method<&Point::Add>}, {nullptr, nullptr}};
const swig_lua_attribute Point_attributes[] = {
    {"x", Getter<&Point::x>, Setter<&Point::x>},
    {"y", Getter<&Point::y>, Setter<&Point::y>},
    {nullptr, nullptr, nullptr}};
swig_lua_class* Point_bases[] = {nullptr};
const char* Point_base_names[] = {nullptr};
// A single argument must be a Point to reach the copy form. Two arguments are matched by count
// alone, so new_Point(3, 4) takes the last form and leaves type checks to the conversion to fixed.
swig_lua_class Point_class = {
    "Point",
    &TypeSlot<Point>,
    Overloaded<kNewPoint, Form<0, Constructor<Point>>, Form<1, Constructor<Point, const Point&>, IsObject<1, Point>>,
               Form<2, Constructor<Point, fixed, fixed>>>,
    Destructor<Point>,
    Point_methods,
    Point_attributes,
    Point_bases,
    Point_base_names,
    nullptr};

const swig_lua_method Item_methods[] = {{nullptr, nullptr}};
const swig_lua_attribute Item_attributes[] = {{"value", Getter<&Item::value>, Setter<&Item::value>},
                                              {nullptr, nullptr, nullptr}};
swig_lua_class* Item_bases[] = {nullptr};
const char* Item_base_names[] = {nullptr};
swig_lua_class Item_class = {"Item",          &TypeSlot<Item>, nullptr,   Destructor<Item>, Item_methods,
                             Item_attributes, Item_bases,      Item_base_names, nullptr};

// Both GetItem entries carry Dependent because the result points into the bag's own storage.
// __getitem is SWIG's hook for indexing, so bag[0] reaches the same function.
const swig_lua_method Bag_methods[] = {{"GetItem", Method<&Bag::GetItem, Dependent>},
                                       {"GetCount", Method<&Bag::GetCount>},
                                       {"__getitem", Method<&Bag::GetItem, Dependent>},
                                       {nullptr, nullptr}};
const swig_lua_attribute Bag_attributes[] = {{nullptr, nullptr, nullptr}};
swig_lua_class* Bag_bases[] = {nullptr};
const char* Bag_base_names[] = {nullptr};
swig_lua_class Bag_class = {"Bag",          &TypeSlot<Bag>, Constructor<Bag>, Destructor<Bag>, Bag_methods,
                            Bag_attributes, Bag_bases,      Bag_base_names,   nullptr};

const swig_lua_method Counted_methods[] = {{nullptr, nullptr}};
const swig_lua_attribute Counted_attributes[] = {{"References", Getter<&CountedThing::references>, nullptr},
                                                 {nullptr, nullptr, nullptr}};
swig_lua_class* Counted_bases[] = {nullptr};
const char* Counted_base_names[] = {nullptr};
// Has neither constructor nor destructor: objects come from MakeCounted and die in
// CountedThing::Release when the count reaches 0.
swig_lua_class Counted_class = {"CountedThing",     &TypeSlot<CountedThing>, nullptr,       nullptr, Counted_methods,
                                Counted_attributes, Counted_bases,           Counted_base_names, nullptr};

// Token and Note have type records but no class here, so scripts can pass them around but find no
// methods on them.
swig_lua_class* const test_classes[] = {&Shape_class, &Circle_class, &Labelled_class, &Badge_class, &Point_class,
                                        &Item_class,  &Bag_class,    &Counted_class,  nullptr};

// Policies must match what the C++ function does with its pointers. Keep, KeepCircle and KeepNote
// take their argument over, so they need Disown<1>; otherwise script and native code would both
// count as owner. CallScript and AreaOf handle the Lua stack themselves and get only the exception
// guard.
const swig_lua_method test_functions[] = {
    {"Resident", Function<&Resident>},
    {"DestroyResident", Function<&DestroyResident>},
    {"Keep", Function<&Keep, Disown<1>>},
    {"KeepCircle", Function<&KeepCircle, Disown<1>>},
    {"DeleteShape", Function<&DeleteShape>},
    {"Destroyed", Function<&Destroyed>},
    {"Int", Function<&Int>},
    {"Short", Function<&Short>},
    {"Unsigned", Function<&Unsigned>},
    {"Wide", Function<&Wide>},
    {"Fixed", Function<&Fixed>},
    {"Single", Function<&Single>},
    {"Truth", Function<&Truth>},
    {"Echo", Function<&Echo>},
    {"Length16", Function<&Length16>},
    {"Fail", Function<&Fail>},
    {"FirstItem", Function<&FirstItem, Dependent>},
    {"MakeCounted", Function<&MakeCounted, Counted<&CountedThing::AddReference, &CountedThing::Release>>},
    {"SameCounted", Function<&SameCounted, Counted<&CountedThing::AddReference, &CountedThing::Release>>},
    {"References", Function<&References>},
    {"MakeToken", Function<&MakeToken, Owned>},
    {"MakeNote", Function<&MakeNote>},
    {"NoteText", Function<&NoteText>},
    {"KeepNote", Function<&KeepNote, Disown<1>>},
    {"NoteAddress", Function<&NoteAddress>},
    {"KeptNoteText", Function<&KeptNoteText>},
    {"Distance", Function<&Distance>},
    {"CallScript", tarnwell::lua::Guarded<&CallScript>},
    {"AreaOf", tarnwell::lua::Guarded<&AreaOf>},
    {nullptr, nullptr}};

// ---- constants --------------------------------------------------------------------------------------

Point g_origin(fixed::FromInt(1), fixed::FromInt(2));
const Item g_packed{99};

// The kind decides which fields count: ANSWER uses the integer, HALF the double, GREETING and
// ORIGIN the pointer, and PACKED the pointer with sizeof(Item) as byte count. ORIGIN exposes
// g_origin itself, which Reset does not restore, so a script that changes it affects later tests.
const swig_lua_const_info test_constants[] = {
    {SWIG_LUA_INT, "ANSWER", 3, 0, nullptr, nullptr},
    {SWIG_LUA_FLOAT, "HALF", 0, 0.5, nullptr, nullptr},
    {SWIG_LUA_STRING, "GREETING", 0, 0, "h\xC3\xA9llo \xF0\x9F\x98\x80", nullptr},
    {SWIG_LUA_POINTER, "ORIGIN", 0, 0, &g_origin, &TypeSlot<Point>},
    {SWIG_LUA_BINARY, "PACKED", sizeof(Item), 0, &g_packed, &TypeSlot<Item>},
    {SWIG_LUA_CHAR, "LETTER", 65, 0, nullptr, nullptr},
    {9, "SKIPPED", 1, 0, nullptr, nullptr},
    {0, nullptr, 0, 0, nullptr, nullptr}};

const swig_lua_module test_definition = {test_module.get(), test_functions, test_classes, test_constants};

// ---- modules sharing a type -------------------------------------------------------------------------

struct Shared {
    int GetValue() const { return 7; }
};
Shared g_shared;
Shared* BetaShared() { return &g_shared; }

// alpha and beta each define a type record named "_p_Shared", but only alpha has the class and
// only beta the function that returns an object. GetValue on that object, giving 7, therefore
// needs the runtime to match the two records by name.
swig_type_info Alpha_Shared_type = MakeType<Shared>("_p_Shared", "Shared *");
swig_cast_info Alpha_Shared_casts[] = {CastFrom(Alpha_Shared_type), CastEnd()};
const swig_type_entry alpha_types[] = {TypeEntry<Shared>(Alpha_Shared_type, Alpha_Shared_casts)};
ModuleRecord alpha_module(alpha_types);
const swig_lua_method Shared_methods[] = {{"GetValue", Method<&Shared::GetValue>}, {nullptr, nullptr}};
const swig_lua_attribute Shared_attributes[] = {{nullptr, nullptr, nullptr}};
swig_lua_class* Shared_bases[] = {nullptr};
const char* Shared_base_names[] = {nullptr};
swig_lua_class Shared_class = {"Shared",          &TypeSlot<Shared>, nullptr,           nullptr, Shared_methods,
                               Shared_attributes, Shared_bases,      Shared_base_names, nullptr};
swig_lua_class* const alpha_classes[] = {&Shared_class, nullptr};
const swig_lua_module alpha_definition = {alpha_module.get(), nullptr, alpha_classes, nullptr};

swig_type_info Beta_Shared_type = MakeType<Shared>("_p_Shared", "Shared *");
swig_cast_info Beta_Shared_casts[] = {CastFrom(Beta_Shared_type), CastEnd()};
const swig_type_entry beta_types[] = {TypeEntry<Shared>(Beta_Shared_type, Beta_Shared_casts)};
ModuleRecord beta_module(beta_types);
const swig_lua_method beta_functions[] = {{"BetaShared", Function<&BetaShared>}, {nullptr, nullptr}};
const swig_lua_module beta_definition = {beta_module.get(), beta_functions, nullptr, nullptr};

struct Other {
    int GetValue() const { return 9; }
};
Other g_other;
Other* DeltaOther() { return &g_other; }

// The same split for a second type: delta has the function and gamma the class, with GetValue
// giving 9. The type name differs from the one in alpha and beta, so each pair can be loaded in
// its own order.
swig_type_info Delta_Other_type = MakeType<Other>("_p_Other", "Other *");
swig_cast_info Delta_Other_casts[] = {CastFrom(Delta_Other_type), CastEnd()};
const swig_type_entry delta_types[] = {TypeEntry<Other>(Delta_Other_type, Delta_Other_casts)};
ModuleRecord delta_module(delta_types);
const swig_lua_method delta_functions[] = {{"DeltaOther", Function<&DeltaOther>}, {nullptr, nullptr}};
const swig_lua_module delta_definition = {delta_module.get(), delta_functions, nullptr, nullptr};

swig_type_info Gamma_Other_type = MakeType<Other>("_p_Other", "Other *");
swig_cast_info Gamma_Other_casts[] = {CastFrom(Gamma_Other_type), CastEnd()};
const swig_type_entry gamma_types[] = {TypeEntry<Other>(Gamma_Other_type, Gamma_Other_casts)};
ModuleRecord gamma_module(gamma_types);
const swig_lua_method Other_methods[] = {{"GetValue", Method<&Other::GetValue>}, {nullptr, nullptr}};
const swig_lua_attribute Other_attributes[] = {{nullptr, nullptr, nullptr}};
swig_lua_class* Other_bases[] = {nullptr};
const char* Other_base_names[] = {nullptr};
swig_lua_class Other_class = {"Other",          &TypeSlot<Other>, nullptr,          nullptr, Other_methods,
                              Other_attributes, Other_bases,      Other_base_names, nullptr};
swig_lua_class* const gamma_classes[] = {&Other_class, nullptr};
const swig_lua_module gamma_definition = {gamma_module.get(), nullptr, gamma_classes, nullptr};

}  // namespace

// The records have internal linkage; these pointers make two of them reachable from outside. Being
// plain addresses, they are valid even before the records are filled in.
swig_type_info* const kShapeType = &Shape_type;
swig_type_info* const kBadgeType = &Badge_type;

// The luaopen functions have the signature of a Lua C function, so Lua can call them, or C++
// directly as the fixture does.
int luaopen_swigtest(lua_State* L) { return SWIG_Lua_OpenModule(L, test_definition); }
swig_module_info* TestModuleRecord() { return test_module.get(); }
int luaopen_alpha(lua_State* L) { return SWIG_Lua_OpenModule(L, alpha_definition); }
int luaopen_beta(lua_State* L) { return SWIG_Lua_OpenModule(L, beta_definition); }
swig_module_info* AlphaRecord() { return alpha_module.get(); }
swig_module_info* BetaRecord() { return beta_module.get(); }
int luaopen_gamma(lua_State* L) { return SWIG_Lua_OpenModule(L, gamma_definition); }
int luaopen_delta(lua_State* L) { return SWIG_Lua_OpenModule(L, delta_definition); }
swig_module_info* GammaRecord() { return gamma_module.get(); }
swig_module_info* DeltaRecord() { return delta_module.get(); }

}  // namespace swigtest
