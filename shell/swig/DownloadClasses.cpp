// File downloads: HttpFileDownloader (a record without members until its downloader is built) and the
// FileDownloadStatus of a finished download.

#include "Classes.h"
#include "Conventions.h"
#include "NativeTypes.h"

namespace Parvel::script {

swig_lua_class HttpFileDownloader_class =
    MemberlessClass("HttpFileDownloader", &TypeSlot<Services::HTTP::HttpFileDownloader>);
swig_lua_class FileDownloadStatus_class =
    MemberlessClass("FileDownloadStatus", &TypeSlot<Services::HTTP::FileDownloadStatus>);

}  // namespace Parvel::script
