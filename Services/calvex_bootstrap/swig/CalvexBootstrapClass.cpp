// The script class CCalvexBootstrap: constructor `CCalvexBootstrap` with a log channel or nil (owned by its
// proxy, whose collection destroys the service), one method for each operation, and the read-only events
// OnStatus and OnCompletion. Statuses cross as their numbers.

#include "CalvexBootstrapTypes.h"

#include "CCalvexBootstrap.h"

#include "Parvel/script/Conventions.h"

namespace Parvel::calvexbootstrapscript {
namespace {

using namespace Parvel::script;
using Bstrlib::BString;
using Services::CalvexBootstrap::CCalvexBootstrap;

// A named array rather than a literal, because it is passed as a template argument below and a
// string literal cannot be one.
constexpr char kNewCCalvexBootstrap[] = "new_CCalvexBootstrap";

// Wraps the raw pointer that comes from the script in the ScopedLogPtr that the service's
// constructor is given.
CCalvexBootstrap* NewCCalvexBootstrap(Log::IScopedLog* log) { return new CCalvexBootstrap(Log::ScopedLogPtr(log)); }

void Start(CCalvexBootstrap& service, BString address) { service.Start(address); }
void SetTimeout(CCalvexBootstrap& service, std::int32_t milliseconds) { service.SetTimeout(milliseconds); }
bool IsUpdated(CCalvexBootstrap& service, BString path) { return service.IsUpdated(path); }
// Casts explicitly so that the script receives a plain 32-bit number; GetStatus below does the
// same.
std::int32_t ConnectToNetwork(CCalvexBootstrap& service) {
    return static_cast<std::int32_t>(service.ConnectToNetwork());
}
std::int32_t GetStatus(CCalvexBootstrap& service) { return static_cast<std::int32_t>(service.GetStatus()); }
BString GetMEID(CCalvexBootstrap& service) { return service.GetMEID(); }
BString GetMSISDN(CCalvexBootstrap& service) { return service.GetMSISDN(); }
BString GetNAI(CCalvexBootstrap& service) { return service.GetNAI(); }

// Function entries go through the free functions above, Method entries bind the member directly.
// The null pair ends the table, so a new method belongs before it.
const swig_lua_method CCalvexBootstrap_methods[] = {
    {"Start", Function<&Start>},
    {"Stop", Method<&CCalvexBootstrap::Stop>},
    {"SetTimeout", Function<&SetTimeout>},
    {"IsOnline", Method<&CCalvexBootstrap::IsOnline>},
    {"IsUpdated", Function<&IsUpdated>},
    {"ConnectToNetwork", Function<&ConnectToNetwork>},
    {"GetRedirectURL", Method<&CCalvexBootstrap::GetRedirectURL>},
    {"GetStatus", Function<&GetStatus>},
    {"GetMEID", Function<&GetMEID>},
    {"GetMSISDN", Function<&GetMSISDN>},
    {"GetNAI", Function<&GetNAI>},
    {nullptr, nullptr}};

// RaiseImmutable stands in the setter's place, so a script can read an event but not assign over
// it.
const swig_lua_attribute CCalvexBootstrap_attributes[] = {
    EventAttribute<&CCalvexBootstrap::OnStatus>("OnStatus", &RaiseImmutable),
    EventAttribute<&CCalvexBootstrap::OnCompletion>("OnCompletion", &RaiseImmutable),
    {nullptr, nullptr, nullptr}};

}  // namespace

// The initialisers are positional and must keep the record's field order. Form<1, ...> is the
// single constructor form, taking one argument, and Owned hands the new object to its proxy. The
// record lies outside the unnamed namespace because kClasses refers to it from another source
// file.
swig_lua_class CCalvexBootstrap_class = {
    "CCalvexBootstrap",
    &TypeSlot<CCalvexBootstrap>,
    Overloaded<kNewCCalvexBootstrap, Form<1, Function<&NewCCalvexBootstrap, Owned>>>,
    Destructor<CCalvexBootstrap>,
    CCalvexBootstrap_methods,
    CCalvexBootstrap_attributes,
    kNoBases,
    kNoBaseNames,
    nullptr};
// The status values are not members of this class: they are separate entries of kConstants whose
// names start with this one.
swig_lua_class CalvexBootstrapStatus_class =
    MemberlessClass("CalvexBootstrapStatus", &TypeSlot<Services::CalvexBootstrap::CalvexBootstrapStatus>);

}  // namespace Parvel::calvexbootstrapscript
