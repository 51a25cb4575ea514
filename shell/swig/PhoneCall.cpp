// PhoneMakeCall: places a call through the phone with the platform's default call behaviour. The phone's
// answer is not passed on: a call it refuses goes unnoticed, as scripts expect no result.

#include "Functions.h"
#include "Parvel/script/Conventions.h"

#include "Bstrlib/BString.h"
#include "platform/Phone.h"

namespace Parvel::script {
namespace {

using Bstrlib::BString;

void Call(const BString& number, const char16_t* calledParty) {
    platform::PHONEMAKECALLINFO call{};
    call.cbSize = sizeof call;
    call.dwFlags = platform::PMCF_DEFAULT;
    call.pszDestAddress = number.data();
    call.pszCalledParty = calledParty;
    platform::PhoneMakeCall(&call);
}

void CallNumber(BString number) { Call(number, nullptr); }
void CallParty(BString number, BString calledParty) { Call(number, calledParty.data()); }

constexpr char kPhoneMakeCall[] = "PhoneMakeCall";

}  // namespace

int PhoneMakeCall(lua_State* L) {
    return Overloaded<kPhoneMakeCall, Form<1, Function<&CallNumber>>, Form<2, Function<&CallParty>>>(L);
}

}  // namespace Parvel::script
