// Navigation as page scripts drive it: the forms of Navigate, the history, the chrome flags and their events.

#include "NavigationScriptFixture.h"

#include "Registry/BinarySerializable.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace shellscript {
namespace {

using Bstrlib::BString;
using NavigationScriptTest = NavigationScriptFixture;

// An object that travels in addresses as the bytes it holds.
class Bytes final : public Parvel::IBinarySerializable {
public:
    explicit Bytes(std::vector<std::uint8_t> bytes) : data(std::move(bytes)) {}
    // Hands out a copy, so `data` keeps its bytes and can be compared with what another object
    // received.
    BinaryRegistryData Serialize() override { return data; }
    // Replaces the held bytes outright and reports success whatever they are. A false that a
    // script gets from Navigation_DeserializeFromURLParameter therefore cannot be this object's
    // refusal.
    bool Deserialize(const BinaryRegistryData& bytes) override {
        data = bytes;
        return true;
    }
    BinaryRegistryData data;
};

// The cases run in order and each starts on the page the one before it left. From Top.page they go
// to Right, Left and Top again, so the fourth call asks for the page already shown and gets false.
// The colon passes the navigation itself as argument 1, which is why a wrong address is reported
// as argument 2.
TEST_F(NavigationScriptTest, NavigateTakesTwoToFourArgumentsAndCopiesTheAddress) {
    const struct Case {
        const char* call;
        const char* outcome;
        std::size_t historyGrowth;  // entries the call added to the history
    } cases[] = {
        {"navigation:Navigate(URL('Parvel://Right.page'))", "true", 1},
        {"navigation:Navigate(URL('Parvel://Left.page'), false)", "true", 0},
        {"navigation:Navigate(URL('Parvel://Top.page'), true, false)", "true", 1},
        {"navigation:Navigate(URL('Parvel://Top.page'))", "false", 0},
        {"navigation:Navigate(URL('Parvel://Nowhere.page'), true)", "false", 0},
        {"navigation:Navigate(URL('Parvel://Left.page'), true, false, 1)",
         "error: No matching function for overloaded 'Navigation_Navigate'", 0},
        {"navigation.Navigate(navigation)", "error: No matching function for overloaded 'Navigation_Navigate'", 0},
        {"navigation:Navigate(nil)", "error: Invalid argument 2", 0},
        {"navigation:Navigate('Parvel://Left.page', true)", "error: Invalid argument 2", 0},
    };
    // The history grows across the cases, so each one compares it with its size just before the
    // call. Settling afterwards completes the hand-over before the next case navigates.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.call);
        const std::size_t before = navigation().GetHistory().size();
        EXPECT_EQ(Outcome(test.call), test.outcome);
        EXPECT_EQ(navigation().GetHistory().size(), before + test.historyGrowth);
        Settle();
    }

    // The script keeps its own address: changing it afterwards changes neither the history nor the page shown.
    ASSERT_EQ(Run("local address = URL('Parvel://Right.page')\n"
                  "assert(navigation:Navigate(address))\n"
                  "address:AppendToPath('Elsewhere.page')"),
              "");
    Settle();
    // The newest entry is the page that was left, not the one navigated to: the cases end on
    // Top.page, and going from there to Right.page pushes Top.page.
    EXPECT_EQ(tarnwell::URL(navigation().GetHistory().back()).ToString(), BString(u"Parvel://Top.page"));
    EXPECT_EQ(navigation().GetCurrentAddress().ToString(), BString(u"Parvel://Right.page"));
}

// Left.page is pushed by hand while Top.page is shown, so going back leads to a page that was not
// visited before. The path is altered after the push; had the history kept the script's own
// object, the address would no longer match. The second call finds the history empty and returns
// false.
TEST_F(NavigationScriptTest, NavigateBackReturnsToTheCopyThatWasPushed) {
    ASSERT_EQ(Run("local address = URL('Parvel://Left.page')\n"
                  "navigation:PushOntoHistory(address)\n"
                  "address:AppendToPath('Gone.page')"),
              "");
    EXPECT_EQ(Outcome("navigation:NavigateBack()"), "true");
    Settle();
    EXPECT_EQ(navigation().GetCurrentAddress().ToString(), BString(u"Parvel://Left.page"));
    EXPECT_TRUE(navigation().GetHistory().empty()) << "going back pushes nothing";
    EXPECT_EQ(Outcome("navigation:NavigateBack()"), "false");
}

TEST_F(NavigationScriptTest, ObjectsTravelInAnAddressParameterAndComeBackFromIt) {
    // The zero between the other bytes matters: a transfer that treated them as zero-terminated
    // text would lose the 3, and the comparison with `target` would fail.
    Bytes source({1, 2, 0, 3});
    Bytes target({});
    // T is named explicitly so that the handle carries the interface's type; deduction would take
    // Bytes. The handles are borrowed, so both objects stay owned by this function.
    Publish<Parvel::IBinarySerializable>("source", &source);
    Publish<Parvel::IBinarySerializable>("target", &target);
    // `address` is a global because the later expressions run as chunks of their own and could not
    // see a local.
    ASSERT_EQ(Run("address = URL('Parvel://Right.page?kept=1')\n"
                  "Navigation_SerializeToURLParameter(address, 'state', source)"),
              "");
    // The address carries only a key of the form store_<digits>, not the bytes themselves, and the
    // parameter it already had stays beside it.
    EXPECT_EQ(Outcome("address.Parameters:GetParameter('state'):match('^store_%d+$') ~= nil"), "true");
    EXPECT_EQ(Outcome("address.Parameters:GetParameter('kept')"), "1");

    EXPECT_EQ(Outcome("Navigation_DeserializeFromURLParameter(address, 'state', target)"), "true");
    EXPECT_EQ(target.data, source.data);
    // Nothing was stored under 'other', so the result is false rather than an error. A missing
    // object or one of another type, as in the next two calls, raises instead.
    EXPECT_EQ(Outcome("Navigation_DeserializeFromURLParameter(address, 'other', target)"), "false");
    EXPECT_EQ(Outcome("Navigation_SerializeToURLParameter(address, 'state', nil)"), "error: Invalid argument 3");
    EXPECT_EQ(Outcome("Navigation_DeserializeFromURLParameter(address, 'state', address)"),
              "error: Invalid argument 3");
}

// For each attribute the script writes back the value it has just read, twice, and then writes the
// test value. A setter that skipped equal values would leave the count at 1 or 0 instead of 3.
TEST_F(NavigationScriptTest, FlagSettersFireTheirEventAlsoWhenTheValueIsUnchanged) {
    const struct Case {
        const char* attribute;
        const char* event;
        const char* value;  // a Lua literal, which reads back as its text
        const char* text;
    } cases[] = {
        {"TabVisibility", "OnTabVisibilityChanged", "true", "true"},
        {"TabTrayOpacity", "OnTabTrayOpacityChanged", "42.5", "42.5"},
        {"TitlebarVisibility", "OnTitlebarVisibilityChanged", "false", "false"},
        {"Title", "OnTitleChanged", "'Weather'", "Weather"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.attribute);
        const std::string attribute = std::string("navigation.") + test.attribute;
        const std::string event = std::string("navigation.") + test.event;
        // `fired` is global so that it can be read after the chunk has ended. `count` is local to
        // the chunk and must be disconnected inside it, since the same function value is needed to
        // remove the listener.
        ASSERT_EQ(Run("fired = 0\n"
                      "local function count() fired = fired + 1 end\n" +
                      event + ":connect(count)\n" + attribute + " = " + attribute + "\n" + attribute + " = " +
                      attribute + "\n" + attribute + " = " + test.value + "\n" + event + ":disconnect(count)"),
                  "");
        EXPECT_EQ(Eval("fired"), "3") << "each of the three assignments fires once";
        EXPECT_EQ(Outcome(attribute), test.text);
    }
    // The fixed-point value has 16 fractional bits: 42 * 65536 is the whole part and 32768, half
    // of 65536, the .5. Half is exactly representable, so the script's 42.5 arrives without
    // rounding.
    EXPECT_EQ(navigation().GetTabTrayOpacity(), tarnwell::fixed::FromRaw(42 * 65536 + 32768));
    EXPECT_TRUE(navigation().GetTabVisibility());
    EXPECT_FALSE(navigation().GetTitlebarVisibility());
    EXPECT_EQ(navigation().GetTitle(), BString(u"Weather"));
}

// The assignment itself must raise, with the attribute's name in the message.
TEST_F(NavigationScriptTest, ReadOnlyAttributesRefuseAssignment) {
    for (const char* attribute : {"CurrentRequest", "TopLevelPageGroup", "OnNavigate"}) {
        SCOPED_TRACE(attribute);
        EXPECT_TRUE(FailsWith(std::string("navigation.") + attribute + " = nil",
                              std::string("Attempt to set immutable variable: ") + attribute));
    }
}

}  // namespace
}  // namespace shellscript
