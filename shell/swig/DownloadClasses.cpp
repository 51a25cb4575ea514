// File downloads: HttpFileDownloader (constructors `HttpFileDownloader`, owned) and the FileDownloadStatus of a
// finished download.

#include "Classes.h"
#include "NativeTypes.h"
#include "Parvel/script/Conventions.h"

#include "tarnwell/lua/ExceptionGuard.h"

namespace Parvel::script {
namespace {

using Services::HTTP::HttpFileDownloader;
using Services::HTTP::RequestID;
using tarnwell::LuaObjectRef;
using tarnwell::URL;
using tarnwell::WebURL;

// The name is a constexpr array because Overloaded takes it as a template argument, and C++ does
// not accept a string literal there.
constexpr char kNewHttpFileDownloader[] = "new_HttpFileDownloader";

// The request number is a plain number natively; scripts receive a RequestID object that owns its copy.
int GetRequestIDBody(lua_State* L) {
    // Argument 1 is converted before anything is allocated, so a bad handle leaves no copy to
    // free.
    const RequestID id = tarnwell::swig::detail::ConvertSelf<HttpFileDownloader>(L).GetRequestID();
    // The last argument, 1, makes the new handle the owner of the heap copy. With 0 nothing would
    // delete it.
    SWIG_Lua_NewPointerObj(L, new RequestID(id), TypeSlot<RequestID>, 1);
    return 1;
}

// GetRequestID is a raw Lua function, so it goes through Guarded by hand; the other entries get
// their wrapper from Method. The null pair ends the table.
const swig_lua_method HttpFileDownloader_methods[] = {
    {"StartDownload", Method<&HttpFileDownloader::StartDownload>},
    {"StopDownload", Method<&HttpFileDownloader::StopDownload>},
    {"GetRequestID", &tarnwell::lua::Guarded<&GetRequestIDBody>},
    {"GetWebURL", Method<&HttpFileDownloader::GetWebURL>},
    {"GetFileURL", Method<&HttpFileDownloader::GetFileURL>},
    {"GetContext", Method<&HttpFileDownloader::GetContext>},
    {"SetContext", Method<&HttpFileDownloader::SetContext>},
    {"GetOnlyDownloadIfModified", Method<&HttpFileDownloader::GetOnlyDownloadIfModified>},
    {"SetOnlyDownloadIfModified", Method<&HttpFileDownloader::SetOnlyDownloadIfModified>},
    {nullptr, nullptr}};
// The two properties use the same native calls as the Get and Set methods above, so both spellings
// behave alike. The request number and the two addresses are reachable as methods only.
const swig_lua_attribute HttpFileDownloader_attributes[] = {
    {"Context", Method<&HttpFileDownloader::GetContext>, Method<&HttpFileDownloader::SetContext>},
    {"OnlyDownloadIfModified", Method<&HttpFileDownloader::GetOnlyDownloadIfModified>,
     Method<&HttpFileDownloader::SetOnlyDownloadIfModified>},
    EventAttribute<&HttpFileDownloader::OnCompletion>("OnCompletion"),
    {nullptr, nullptr, nullptr}};

}  // namespace

// The constructor form goes by the number of arguments: a web address and a file address make 2,
// and a Lua context value after them makes 3. Scripts own what they construct, hence the
// destructor here.
swig_lua_class HttpFileDownloader_class = {
    "HttpFileDownloader",
    &TypeSlot<HttpFileDownloader>,
    Overloaded<kNewHttpFileDownloader, Form<2, Constructor<HttpFileDownloader, const WebURL&, const URL&>>,
               Form<3, Constructor<HttpFileDownloader, const WebURL&, const URL&, LuaObjectRef>>>,
    Destructor<HttpFileDownloader>,
    HttpFileDownloader_methods,
    HttpFileDownloader_attributes,
    kNoBases,
    kNoBaseNames,
    &HttpFileDownloader::s_pvSwigType};
swig_lua_class FileDownloadStatus_class =
    MemberlessClass("FileDownloadStatus", &TypeSlot<Services::HTTP::FileDownloadStatus>);

}  // namespace Parvel::script
