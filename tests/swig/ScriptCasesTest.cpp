// The runtime driven from scripts through the test module: each case runs in a fresh state and
// checks itself with eq/fails; a case passes when its script runs to the end.

#include "ScriptFixture.h"

namespace swigtest {
namespace {

// Runs Lua scripts against the test module and checks results, error texts and object lifetimes
// from the script side. The tables below hold named scripts, and each table is instantiated as a
// group of parameters for the one test body. That body passes the script to Run, whose empty
// result means success. Inside a script, eq compares a value with the expected one, and fails
// takes the expected error, the function and its arguments. Lifetime cases drop their references,
// collect garbage and then ask Destroyed whether the native object has ended.
class ScriptCases : public ScriptFixture, public ::testing::WithParamInterface<ScriptCase> {};

// Comparing the returned text, and not just a success flag, puts the script's error into the test
// failure.
TEST_P(ScriptCases, Runs) { EXPECT_EQ(Run(GetParam().script), ""); }

// A form is picked by the number and kinds of arguments. Two nils still select the two-number
// constructor and convert to 0, and a number is accepted where text is wanted, so Shape(5) is
// named "5". A table is not accepted as text, and a Circle is not accepted as a Point, so those
// calls match no form.
const ScriptCase kOverloads[] = {
    {"ByArgumentCount", R"lua(
        local origin = Point()
        eq(origin.x, 0)
        local p = Point(1.5, -2)
        eq(p.x, 1.5) eq(p.y, -2)
        local copy = Point(p)
        eq(copy.x, 1.5)
        eq(swig_equals(copy, p), false)
        eq(Shape().Name, "shape")
        eq(Shape("named").Name, "named")
    )lua"},
    {"NoMatchingForm", R"lua(
        fails("No matching function for overloaded 'new_Point'", Point, 1, 2, 3)
        fails("No matching function for overloaded 'new_Point'", Point, "not a point")
        fails("No matching function for overloaded 'new_Point'", Point, Circle(1))
        fails("No matching function for overloaded 'new_Shape'", Shape, {})
        fails("No matching function for overloaded 'new_Shape'", Shape, "a", "b")
    )lua"},
    {"ChosenFormReportsItsOwnArguments", R"lua(
        eq(Shape(5).Name, "5")
        eq(Point(nil, nil).x, 0)
    )lua"},
};
// GoogleTest joins the group name, the suite and the case name into the test name, so case names
// must be unique within a table and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Overloads, ScriptCases, ::testing::ValuesIn(kOverloads), CaseName);

// SetPartner accepts nil, and a missing argument counts as nil, while Distance needs real objects
// and refuses nil. When both arguments are bad, the lower number is reported. Circle areas in
// these scripts are 3 * radius * radius, so Circle(2) gives 12, and Distance adds the differences
// along the axes: from (1, 1) to (2, 3) is 1 + 2 = 3.
const ScriptCase kArguments[] = {
    {"WrongObjectArgument", R"lua(
        local area = Circle(1).Area
        fails("Invalid argument 1", area, Point())
        fails("Invalid argument 1", area, 5)
        fails("Invalid argument 1", area, "text")
        fails("Invalid argument 1", area, {})
        fails("Invalid argument 1", area)
        fails("Invalid argument 1", area, nil)
        fails("Invalid argument 2", Circle(1).SetPartner, Circle(1), Point())
    )lua"},
    {"NilObjectParameters", R"lua(
        local c = Circle(1)
        c:SetPartner(Shape("partner"))
        c:SetPartner(nil)
        eq(c:GetPartner(), nil)
        c.SetPartner(c)
        fails("Invalid argument 1", Distance, nil, Point())
        fails("Invalid argument 2", Distance, Point(), nil)
        eq(Distance(Point(1, 1), Point(2, 3)), 3)
    )lua"},
    {"FirstBadArgumentIsReported", R"lua(
        fails("Invalid argument 1", Distance, 1, 2)
        fails("Invalid argument 2", Distance, Point(), Circle(1))
    )lua"},
    {"CheckedConversionOfHandWrittenWrapper", R"lua(
        eq(AreaOf(Circle(2)), 12)
        fails("Error in AreaOf, expected a swigtest::Shape * at argument number 1\n", AreaOf, Point())
    )lua"},
};
INSTANTIATE_TEST_SUITE_P(Arguments, ScriptCases, ::testing::ValuesIn(kArguments), CaseName);

// Badge has radius 2 and so area 12. Its label lives in the second base, whose address within the
// object can differ from that of the Badge, so the cast has to adjust the pointer. Checking the
// area again after writing the label shows that the write did not land in the circle part. A plain
// Circle lacks that base and is refused by GetLabel.
const ScriptCase kCasts[] = {
    {"DerivedToBase", R"lua(
        local b = Badge()
        eq(AreaOf(b), 12)
        eq(b:Area(), 12)
        eq(b.Radius, 2)
        local s = Shape()
        s:SetPartner(b)
        eq(swig_equals(s:GetPartner(), b), true)
    )lua"},
    {"SecondBaseIsAdjusted", R"lua(
        local b = Badge()
        eq(b:GetLabel(), "badge")
        b.Label = "medal"
        eq(b.Label, "medal")
        eq(b:Area(), 12)
    )lua"},
    {"UnrelatedTypesAreRefused", R"lua(
        local getLabel = Badge().GetLabel
        fails("Invalid argument 1", getLabel, Circle(1))
        fails("Invalid argument 1", Circle(1).Area, Bag())
    )lua"},
};
INSTANTIATE_TEST_SUITE_P(Casts, ScriptCases, ::testing::ValuesIn(kCasts), CaseName);

// Reading an undeclared member gives nil, but writing one raises an error whose value is nil,
// hence the direct pcall there. A read-only attribute is refused on assignment, and its entry in
// the metatable's ".set" table raises an error of its own when called directly. Center yields a
// proxy for the member itself and not a copy, so setting center.x to 5 is seen through the circle.
// Bag has three items, and index 7 gives nil instead of an error.
const ScriptCase kMembers[] = {
    {"FieldsAndAttributes", R"lua(
        local s = Shape()
        s.Sides = 2.7
        eq(s.Sides, 2)
        s.Sides = -0.5
        eq(s.Sides, -1)
        local c = Circle(1)
        s.Partner = c
        eq(swig_equals(s.Partner, c), true)
        s.Partner = nil
        eq(s.Partner, nil)
    )lua"},
    {"ReadOnlyAttribute", R"lua(
        local s = Shape("fixed")
        fails("Attempt to set immutable variable: Name", function() s.Name = "other" end)
        eq(s.Name, "fixed")
        local immutable = getmetatable(s)[".set"].Name
        fails("This variable is immutable", immutable, s, "other")
        fails("Attempt to set immutable variable: References", function() MakeCounted().References = 3 end)
    )lua"},
    {"UndeclaredMembers", R"lua(
        local s = Shape()
        eq(s.Nothing, nil)
        eq(s[1], nil)
        local ok, err = pcall(function() s.Nothing = 1 end)
        eq(ok, false)
        eq(err, nil)
    )lua"},
    {"MetamethodsFromMethods", R"lua(
        local sum = Point(1, 2) + Point(3, 4)
        eq(sum.x, 4) eq(sum.y, 6)
        local bag = Bag()
        eq(bag[1].value, 20)
        eq(bag:GetCount(), 3)
        eq(bag[7], nil)
    )lua"},
    {"MemberObjects", R"lua(
        local c = Circle(1)
        c.Center = Point(1, 2)
        eq(c.Center.x, 1)
        local center = c.Center
        center.x = 5
        eq(c.Center.x, 5)
        eq(swig_equals(c.Center, center), true)
        fails("Invalid argument 2", function() c.Center = nil end)
        fails("Invalid argument 2", function() c.Center = Circle(1) end)
    )lua"},
    {"SelfCheckedAsADerivedClass", R"lua(
        eq(Circle(1):CircleName(), "circle")
        eq(Badge():CircleName(), "circle")
        fails("Invalid argument 1", Circle(1).CircleName, Shape())
    )lua"},
    {"BaseMembersAreInherited", R"lua(
        local b = Badge()
        b.Sides = 4
        eq(b.Sides, 4)
        eq(b:GetName(), "circle")
        eq(b.Label, "badge")
    )lua"},
};
INSTANTIATE_TEST_SUITE_P(Members, ScriptCases, ::testing::ValuesIn(kMembers), CaseName);

// Two calls to Resident give separate proxies for one native object: rawequal tells them apart,
// while swig_equals and == compare what they refer to. With an argument that is no proxy,
// swig_equals returns no value at all, not false, and select("#", ...) is used because it can
// count that. A type with several readable names is reported with all of them, joined by "|".
const ScriptCase kIdentity[] = {
    {"TypeNames", R"lua(
        eq(swig_type(5), "number")
        eq(swig_type("x"), "string")
        eq(swig_type(nil), "nil")
        eq(swig_type({}), "table")
        eq(swig_type(Circle(1)), "swigtest::Circle *")
        eq(swig_type(Badge()), "swigtest::Badge *|swigtest::Medal *")
        eq(swig_type(MakeToken()), "swigtest::Token *")
        eq(swig_type(PACKED), "swigtest::Item *")
        eq(swig_type(newproxy()), "userdata (unknown type)")
    )lua"},
    {"Equality", R"lua(
        local r1, r2 = Resident(), Resident()
        eq(rawequal(r1, r2), false)
        eq(swig_equals(r1, r2), true)
        eq(r1 == r2, true)
        eq(swig_equals(r1, Shape()), false)
        eq(select("#", swig_equals(r1, 5)), 0)
        eq(select("#", swig_equals(5, 5)), 0)
        local bag = Bag()
        eq(bag:GetItem(0) == bag:GetItem(0), true)
        eq(bag:GetItem(0) == bag:GetItem(1), false)
    )lua"},
};
INSTANTIATE_TEST_SUITE_P(Identity, ScriptCases, ::testing::ValuesIn(kIdentity), CaseName);

// GREETING is compared as UTF-8 bytes in decimal escapes: two for the accented letter and four for
// the character outside the 16-bit range. PACKED is a userdata without readable members. ORIGIN is
// borrowed from native code, so dropping its global and collecting must not delete the object.
// That case has no eq, and passes by reaching its end.
const ScriptCase kConstants[] = {
    {"EveryKind", R"lua(
        eq(ANSWER, 3)
        eq(HALF, 0.5)
        eq(GREETING, "h\195\169llo \240\159\152\128")
        eq(ORIGIN.x, 1) eq(ORIGIN.y, 2)
        eq(swig_type(ORIGIN), "swigtest::Point *")
        eq(LETTER, "A")
        eq(SKIPPED, nil)
        eq(type(PACKED), "userdata")
        eq(PACKED.value, nil)
    )lua"},
    {"PointerConstantIsBorrowed", R"lua(
        ORIGIN = nil
        collectgarbage()
        collectgarbage()
    )lua"},
};
INSTANTIATE_TEST_SUITE_P(Constants, ScriptCases, ::testing::ValuesIn(kConstants), CaseName);

// After a failure the state must remain usable, which the call Int(4) shows. CallScript runs a Lua
// function from native code, so an error has to cross a native frame and arrive unchanged, even
// when it is a table that must be the same one. Level 0 in error("inner", 0) keeps Lua from
// putting a script position in front of the text.
const ScriptCase kErrors[] = {
    {"NativeExceptionsBecomeScriptErrors", R"lua(
        fails("native failure", Fail, 1)
        fails("unknown native exception", Fail, 2)
        local ok = pcall(Fail, 1)
        eq(ok, false)
        eq(Int(4), 4)
    )lua"},
    {"ScriptErrorsPassThroughNativeFrames", R"lua(
        fails("inner", CallScript, function() error("inner", 0) end)
        local value = {}
        fails(value, CallScript, function() error(value) end)
        eq(CallScript(function() return Int(8) end), 8)
        fails("Invalid argument 1", CallScript, function() return Circle(1).Area(5) end)
        fails("native failure", CallScript, function() Fail(1) end)
    )lua"},
};
INSTANTIATE_TEST_SUITE_P(Errors, ScriptCases, ::testing::ValuesIn(kErrors), CaseName);

// Out-of-range values saturate and do not wrap: Short(70000) is 32767, not 4464. Lua numbers are
// doubles, so the largest 64-bit integer comes back as 2^63, the nearest one. Fixed(0.1) stores
// 6553, and 0.1 is the shortest decimal that yields 6553 again. Fixed(40000) stores the largest
// raw value and reads back as 32768, because that input saturates to the same value. Truth follows
// Lua's rule, under which 0 and the empty string are true.
const ScriptCase kNumbers[] = {
    {"Integers", R"lua(
        eq(Int(2.5), 2)
        eq(Int(-0.5), -1)
        eq(Int(-2.5), -3)
        eq(Int(0/0), 0)
        eq(Int(1/0), 2147483647)
        eq(Int(-1/0), -2147483648)
        eq(Int(1e300), 2147483647)
        eq(Int(2147483647), 2147483647)
        eq(Int(70000), 70000)
        eq(Int("12"), 12)
        eq(Int("twelve"), 0)
        eq(Int(nil), 0)
        eq(Int({}), 0)
        eq(Short(70000), 32767)
        eq(Short(-70000), -32768)
        eq(Unsigned(-5), 0)
        eq(Unsigned(5e9), 4294967295)
        eq(Wide(2^53), 2^53)
        eq(Wide(1e30), 2^63)
        eq(Wide(-1/0), -2^63)
    )lua"},
    {"FixedValues", R"lua(
        -- Results are the shortest decimals that read back as the stored 16.16 value.
        eq(Fixed(1.5), 1.5)
        eq(Fixed(-2.25), -2.25)
        eq(Fixed(0.1), 0.1)
        eq(Fixed(-0.1), -0.1)
        eq(Fixed(1 / 3), 0.33333)
        eq(Fixed(2^-17), 0)
        eq(Fixed(0/0), 0)
        eq(Fixed(40000), 32768)
        eq(Fixed(-1/0), -32768)
        local p = Point(1/0, 0/0)
        eq(p.x, 32768)
        eq(p.y, 0)
    )lua"},
    {"Floats", R"lua(
        -- Results are the shortest decimals that read back as the stored float.
        eq(Single(0.5), 0.5)
        eq(Single(0.1), 0.1)
        eq(Single(1 / 3), 0.33333334)
        eq(Single(0/0), 0)
        eq(Single(1e300), 3.4028235e38)
        eq(Single(-1/0), -3.4028235e38)
        eq(Circle(0.5):Area(), 0.75)
    )lua"},
    {"TruthValues", R"lua(
        eq(Truth(nil), false)
        eq(Truth(false), false)
        eq(Truth(0), true)
        eq(Truth(""), true)
        eq(Truth(), false)
    )lua"},
};
INSTANTIATE_TEST_SUITE_P(Numbers, ScriptCases, ::testing::ValuesIn(kNumbers), CaseName);

// Native text uses 16-bit units, so four UTF-8 bytes for a character outside the 16-bit range
// count as 2, and 3 with the "x" after it. Numbers turn into text, while nil, booleans, tables and
// objects give the empty string without an error. The byte 255 cannot occur in UTF-8 and comes
// back as the three bytes of the replacement character U+FFFD.
const ScriptCase kText[] = {
    {"RoundTrips", R"lua(
        eq(Echo("plain"), "plain")
        eq(Echo("h\195\169llo"), "h\195\169llo")
        eq(Echo("\240\159\152\128"), "\240\159\152\128")
        eq(Echo("a\0b"), "a\0b")
        eq(Echo(""), "")
    )lua"},
    {"LengthsInSixteenBitUnits", R"lua(
        eq(Length16("h\195\169llo"), 5)
        eq(Length16("\240\159\152\128"), 2)
        eq(Length16("\240\159\152\128x"), 3)
    )lua"},
    {"OtherValues", R"lua(
        eq(Echo(12), "12")
        eq(Echo(1.5), "1.5")
        eq(Echo(nil), "")
        eq(Echo(true), "")
        eq(Echo({}), "")
        eq(Echo(Circle(1)), "")
        eq(Echo("\255"), "\239\191\189")
        local s = Shape()
        s:Rename(42)
        eq(s.Name, "42")
    )lua"},
};
INSTANTIATE_TEST_SUITE_P(Text, ScriptCases, ::testing::ValuesIn(kText), CaseName);

// Scripts collect twice, because something kept alive by an object finalised in the first pass may
// go only in the second. An item's proxy holds its bag that way. Native code takes ownership
// through Keep or after swig_disown, but a refused conversion must leave it with the proxy.
// KeepNote moves the value out of its handle, so the address changes once and the handle follows
// it. Counted objects go from 1 to 2 references with a second proxy and back to 1 when the first
// is collected. Calling __gc by hand must not lead to a second release later.
const ScriptCase kOwnership[] = {
    {"OwnedObjectsDieWithTheirProxies", R"lua(
        do local c = Circle(1) end
        do local t = MakeToken() end
        collectgarbage() collectgarbage()
        eq(Destroyed("circle"), true)
        eq(Destroyed("token"), true)
    )lua"},
    {"BorrowedObjectsStay", R"lua(
        do local r = Resident() end
        collectgarbage() collectgarbage()
        eq(Destroyed("resident"), false)
        eq(Resident():GetName(), "resident")
    )lua"},
    {"DisownHandsTheObjectToNativeCode", R"lua(
        local c = Circle(1)
        swig_disown(c)
        swig_disown(5)
        Keep(c)
        local s = Shape("kept")
        Keep(s)
        c, s = nil, nil
        collectgarbage() collectgarbage()
        eq(Destroyed("circle"), false)
        eq(Destroyed("kept"), false)
    )lua"},
    {"FailedDisowningConversionKeepsOwnership", R"lua(
        local s = Shape("refused")
        fails("Invalid argument 1", KeepCircle, s)
        s = nil
        collectgarbage() collectgarbage()
        eq(Destroyed("refused"), true)
    )lua"},
    {"ValueResultEndsWithItsHandle", R"lua(
        local n = MakeNote("mine")
        eq(NoteText(n), "mine")
        eq(swig_type(n), "swigtest::Note *")
        eq(swig_equals(n, n), true)
        n = nil
        collectgarbage() collectgarbage()
        eq(Destroyed("note:mine"), true)
    )lua"},
    {"NativeCodeTakesAValueResultWhole", R"lua(
        local n = MakeNote("kept")
        local before = NoteAddress(n)
        local kept = KeepNote(n)
        eq(kept ~= before, true)
        eq(NoteAddress(n), kept)
        eq(NoteText(n), "kept")
        n = nil
        collectgarbage() collectgarbage()
        eq(Destroyed("note:kept"), false)
        eq(KeptNoteText(0), "kept")
    )lua"},
    {"RefusedValueResultStaysWithItsHandle", R"lua(
        local n = MakeNote("refused")
        local before = NoteAddress(n)
        fails("Invalid argument 1", KeepCircle, n)
        eq(NoteAddress(n), before)
        n = nil
        collectgarbage() collectgarbage()
        eq(Destroyed("note:refused"), true)
    )lua"},
    {"DependentProxyKeepsItsParentAlive", R"lua(
        local bag = Bag()
        local item = bag:GetItem(1)
        local first = FirstItem(bag)
        bag = nil
        collectgarbage() collectgarbage()
        eq(Destroyed("bag"), false)
        eq(item.value, 20)
        item.value = 21
        eq(first.value, 10)
        item, first = nil, nil
        collectgarbage() collectgarbage()
        eq(Destroyed("bag"), true)
    )lua"},
    {"DependentProxyNeedsAnObjectAtIndexOne", R"lua(
        fails("SWIG_Lua_NewDepPointerObj: invalid object at index 1", FirstItem, nil)
    )lua"},
    {"CountedObjectsHoldOneReferencePerProxy", R"lua(
        local a = MakeCounted()
        eq(a.References, 1)
        local b = SameCounted(a)
        eq(b.References, 2)
        a = nil
        collectgarbage() collectgarbage()
        eq(b.References, 1)
        eq(Destroyed("counted"), false)
        b = nil
        collectgarbage() collectgarbage()
        eq(Destroyed("counted"), true)
    )lua"},
    {"CollectingByHandReleasesOnce", R"lua(
        local c = Circle(1)
        local gc = getmetatable(c).__gc
        gc(c)
        eq(Destroyed("circle"), true)
        fails("Invalid argument 1", c.Area, c)
        gc(c)
        gc(newproxy())
        gc(5)
        c = nil
        collectgarbage() collectgarbage()
    )lua"},
};
INSTANTIATE_TEST_SUITE_P(Ownership, ScriptCases, ::testing::ValuesIn(kOwnership), CaseName);

// A proxy can outlive its native object. Using it then has to give an error that says so, whether
// the object is the receiver, another argument or the target of a field read. swig_type still
// works, as it needs the type and not the object. A later Resident call supplies a new object. In
// the second case the proxy still counts as owner when native code deletes the shape, so
// collecting it must not delete the shape again.
const ScriptCase kDangling[] = {
    {"DestroyedNativeObject", R"lua(
        local r = Resident()
        local c = Circle(1)
        DestroyResident()
        eq(Destroyed("resident"), true)
        fails("Invalid argument 1 (the object no longer exists)", r.Area, r)
        fails("Invalid argument 1 (the object no longer exists)", function() return r.Sides end)
        fails("Invalid argument 2 (the object no longer exists)", c.SetPartner, c, r)
        fails("Invalid argument 1 (the object no longer exists)", Keep, r)
        eq(swig_type(r), "swigtest::Shape *")
        local fresh = Resident()
        eq(fresh:GetName(), "resident")
    )lua"},
    {"OwnedObjectDeletedByNativeCode", R"lua(
        local s = Shape("doomed")
        DeleteShape(s)
        fails("Invalid argument 1 (the object no longer exists)", s.Area, s)
        s = nil
        collectgarbage() collectgarbage()
    )lua"},
};
INSTANTIATE_TEST_SUITE_P(Dangling, ScriptCases, ::testing::ValuesIn(kDangling), CaseName);

// Having the right metatable contents is not enough to pass as a proxy. The fake gets every entry
// of a real one, __gc included, yet conversion, member access, comparison, disowning and
// finalising must all treat it as foreign and not read its block as a proxy. The last check, an
// area of 3 for radius 1, shows that the real circle was left unchanged. PACKED is refused as
// well, although it comes from the module itself.
const ScriptCase kForeignUserdata[] = {
    {"ScriptMadeUserdataIsRefused", R"lua(
        local area = Circle(1).Area
        fails("Invalid argument 1", area, newproxy())
        fails("Invalid argument 1", area, newproxy(true))
        fails("Invalid argument 1", area, io.stdout)
        fails("Invalid argument 1", area, PACKED)
        fails("Invalid argument 1", Keep, newproxy())
    )lua"},
    {"CopiedMetatableDoesNotMakeAProxy", R"lua(
        local c = Circle(1)
        local area = c.Area
        local fake = newproxy(true)
        for key, value in pairs(getmetatable(c)) do getmetatable(fake)[key] = value end
        fails("Invalid argument 1", area, fake)
        eq(fake.Area, nil)
        eq(swig_type(fake), "userdata (unknown type)")
        eq(swig_equals(fake, c), false)
        swig_disown(fake)
        getmetatable(fake).__gc(fake)
        fails(nil, function() fake.Radius = 3 end)
        eq(c:Area(), 3)
    )lua"},
};
INSTANTIATE_TEST_SUITE_P(ForeignUserdata, ScriptCases, ::testing::ValuesIn(kForeignUserdata), CaseName);

// Proxies must work on a coroutine's own stack and across yields. The first yield gives 3 * 2 * 2
// = 12. The second reads the item after its bag variable was cleared and garbage collected, so the
// item must still hold the bag. The third resume hits the bad call, and wrap passes the error to
// the caller, whereas coroutine.resume returns false and the message. The shape made in a finished
// coroutine has to remain usable outside it.
const ScriptCase kCoroutines[] = {
    {"ProxiesInsideCoroutines", R"lua(
        local co = coroutine.wrap(function()
            local c = Circle(2)
            coroutine.yield(c:Area())
            local bag = Bag()
            local item = bag:GetItem(2)
            bag = nil
            collectgarbage()
            coroutine.yield(item.value)
            Circle(1).Area(5)
        end)
        eq(co(), 12)
        eq(co(), 30)
        fails("Invalid argument 1", co)
    )lua"},
    {"ErrorsInsideCoroutines", R"lua(
        local co = coroutine.create(function() Fail(1) end)
        local ok, err = coroutine.resume(co)
        eq(ok, false)
        eq(err, "native failure")
        local made = coroutine.wrap(function() return Shape("made in coroutine") end)()
        eq(made.Name, "made in coroutine")
    )lua"},
};
INSTANTIATE_TEST_SUITE_P(Coroutines, ScriptCases, ::testing::ValuesIn(kCoroutines), CaseName);

}  // namespace
}  // namespace swigtest
