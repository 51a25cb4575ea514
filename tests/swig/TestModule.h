#pragma once
// A small script module over a few native test classes, written the way every module of the system
// is written. Native objects record their destruction so tests can check ownership.

#include "Bstrlib/BString.h"
#include "tarnwell/fixed.h"
#include "tarnwell/swig/Runtime.h"
#include "tarnwell/swig/ScriptVisible.h"

#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

namespace swigtest {

// Names of the native objects destroyed since the last Reset().
std::vector<std::string>& DestroyedLog();
// Forgets the log and destroys every object that native code was keeping.
void Reset();

class Shape : public tarnwell::ScriptVisible {
public:
    explicit Shape(std::string name = "shape") : name_(std::move(name)) {}
    Shape(const Shape&) = default;
    virtual ~Shape() { DestroyedLog().push_back(name_); }

    virtual double Area() const { return 0.0; }
    Bstrlib::BString GetName() const;
    void Rename(const Bstrlib::BString& name);
    Shape* GetPartner() const { return partner_; }
    void SetPartner(Shape* partner) { partner_ = partner; }

    int sides = 0;

private:
    std::string name_;
    Shape* partner_ = nullptr;
};

// A value class without life token.
struct Point {
    Point() = default;
    Point(tarnwell::fixed x, tarnwell::fixed y) : x(x), y(y) {}
    Point Add(const Point& other) const { return Point(x + other.x, y + other.y); }

    tarnwell::fixed x;
    tarnwell::fixed y;
};

class Circle : public Shape {
public:
    explicit Circle(double radius = 1.0) : Shape("circle"), radius(radius) {}
    double Area() const override { return 3.0 * radius * radius; }

    double radius;
    Point center;
};

class Labelled {
public:
    virtual ~Labelled() = default;
    Bstrlib::BString GetLabel() const { return label; }

    Bstrlib::BString label{u"badge"};
};

// Two bases: a Badge converts to Labelled with a pointer adjustment.
class Badge : public Circle, public Labelled {
public:
    Badge() { radius = 2.0; }
};

struct Item {
    int value = 0;
};

// A collection whose items live inside it.
class Bag : public tarnwell::ScriptVisible {
public:
    Bag();
    ~Bag() { DestroyedLog().push_back("bag"); }
    Item* GetItem(int index);
    int GetCount() const { return static_cast<int>(items_.size()); }

private:
    std::vector<Item> items_;
};

// An intrusively counted object; the script holds one reference per proxy.
class CountedThing {
public:
    static void AddReference(void* object) { ++static_cast<CountedThing*>(object)->references; }
    static void Release(void* object);
    int references = 0;
};

// A value class without life token, returned by value: its destruction is logged as "note:<text>" (a note
// emptied by a move logs nothing), so tests see each note end exactly once.
struct Note {
    explicit Note(Bstrlib::BString text) : text(std::move(text)) {}
    Note(const Note&) = default;
    Note(Note&&) noexcept = default;
    ~Note();

    Bstrlib::BString text;
};

// A type without class: owned proxies delete it through the type record.
struct Token {
    ~Token() { DestroyedLog().push_back("token"); }
};

// Opens the module into the state's globals.
int luaopen_swigtest(lua_State* L);

// Records of the module, for tests of the type table.
swig_module_info* TestModuleRecord();
extern swig_type_info* const kShapeType;
extern swig_type_info* const kBadgeType;

// A second and third module that declare the test's shared type by the same mangled name: "alpha"
// gives it a class, "beta" does not; they are always opened alpha first.
int luaopen_alpha(lua_State* L);
int luaopen_beta(lua_State* L);
swig_module_info* AlphaRecord();
swig_module_info* BetaRecord();
// "gamma" gives its shared type a class, "delta" does not; they are always opened delta first.
int luaopen_gamma(lua_State* L);
int luaopen_delta(lua_State* L);
swig_module_info* GammaRecord();
swig_module_info* DeltaRecord();

}  // namespace swigtest
