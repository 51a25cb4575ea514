// Addresses: URL, WebURL and URLParameters.

#include "Classes.h"
#include "NativeTypes.h"

#include "tarnwell/swig/Wrap.h"

namespace ondrel::script {
namespace {

using namespace tarnwell::swig;
using Bstrlib::BString;
using tarnwell::URL;
using tarnwell::URLParameters;
using tarnwell::WebURL;

// Describes the address types to the Lua scripting runtime: each type's methods, attributes and
// bases are gathered into one class record, which also says how its objects are made and
// destroyed. Wrapper templates turn the C++ members into functions that Lua can call. A URL hands
// out its parameter set as a dependent handle, and WebURL refers to URL through its base name.
// This helper calls ToString with no arguments, because a call through a member pointer cannot use
// default arguments.
BString WholeText(URL& url) { return url.ToString(); }

constexpr char kNewURL[] = "new_URL";
constexpr char kToString[] = "URL_ToString";
// The parameter set lives inside its address: its handle keeps the address's handle alive.
constexpr auto kParameters = Method<&URL::GetParametersForSWIG, Dependent>;
// The form numbers count the object itself: url:ToString() passes one value and reaches WholeText,
// while url:ToString(x) passes two and reaches URL::ToString. The null row ends the table and must
// stay last.
const swig_lua_method URL_methods[] = {
    {"ToString", Overloaded<kToString, Form<1, Function<&WholeText>>, Form<2, Method<&URL::ToString>>>},
    {"AppendToPath", Method<&URL::AppendToPath>},
    {"PushRootDirectory", Method<&URL::PushRootDirectory>},
    {"PopRootDirectory", Method<&URL::PopRootDirectory>},
    {"GetCustomProtocolName", Method<&URL::GetCustomProtocolName>},
    {"GetParametersForSWIG", kParameters},
    {nullptr, nullptr}};
// Each row is name, getter, setter; both setters are null, so neither attribute has a write
// function. Parameters shares kParameters with the method, so either route gives a dependent
// handle.
const swig_lua_attribute URL_attributes[] = {{"CustomProtocolName", Method<&URL::GetCustomProtocolName>, nullptr},
                                             {"Parameters", kParameters, nullptr},
                                             {nullptr, nullptr, nullptr}};
swig_lua_class* URL_bases[] = {nullptr};
const char* URL_base_names[] = {nullptr};

constexpr char kNewWebURL[] = "new_WebURL";
const swig_lua_method WebURL_methods[] = {{"GetServer", Method<&WebURL::GetServer>},
                                          {"GetUsername", Method<&WebURL::GetUsername>},
                                          {"GetPassword", Method<&WebURL::GetPassword>},
                                          {"GetPath", Method<&WebURL::GetPath>},
                                          {"GetPort", Method<&WebURL::GetPort>},
                                          {nullptr, nullptr}};
const swig_lua_attribute WebURL_attributes[] = {{nullptr, nullptr, nullptr}};
// The first slot starts null and pairs by index with the base name below; the second ends the
// list.
swig_lua_class* WebURL_bases[] = {nullptr, nullptr};
const char* WebURL_base_names[] = {"tarnwell::URL *", nullptr};

const swig_lua_method URLParameters_methods[] = {{"Clear", Method<&URLParameters::Clear>},
                                                 {"AddParameter", Method<&URLParameters::AddParameter>},
                                                 {"GetParameter", Method<&URLParameters::GetParameter>},
                                                 {"AppendParameters", Method<&URLParameters::AppendParameters>},
                                                 {"ToString", Method<&URLParameters::ToString>},
                                                 {nullptr, nullptr}};
const swig_lua_attribute URLParameters_attributes[] = {{nullptr, nullptr, nullptr}};
swig_lua_class* URLParameters_bases[] = {nullptr};
const char* URLParameters_base_names[] = {nullptr};

}  // namespace

// A URL is made from a text, or from a text and a URLType; unlike WebURL, it has no form without
// arguments.
swig_lua_class URL_class = {
    "URL",
    &TypeSlot<URL>,
    Overloaded<kNewURL, Form<1, Constructor<URL, BString>>, Form<2, Constructor<URL, BString, tarnwell::URLType>>>,
    Destructor<URL>,
    URL_methods,
    URL_attributes,
    URL_bases,
    URL_base_names,
    nullptr};

swig_lua_class WebURL_class = {
    "WebURL",
    &TypeSlot<WebURL>,
    Overloaded<kNewWebURL, Form<0, Constructor<WebURL>>, Form<1, Constructor<WebURL, BString>>>,
    Destructor<WebURL>,
    WebURL_methods,
    WebURL_attributes,
    WebURL_bases,
    WebURL_base_names,
    nullptr};

// Parameter sets are members of their addresses: a handle never releases one.
swig_lua_class URLParameters_class = {"URLParameters",       &TypeSlot<URLParameters>, nullptr,
                                      nullptr,               URLParameters_methods,    URLParameters_attributes,
                                      URLParameters_bases,   URLParameters_base_names, nullptr};

}  // namespace ondrel::script
