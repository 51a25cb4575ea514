#include "AsyncIconLoader.h"

#include "IconLoader.h"
#include "TaskPriority.h"

namespace Orvo::Services::Launcher {

void* AsyncIconLoader::s_pvSwigType = nullptr;

AsyncIconLoader::AsyncIconLoader() { SetPriority(static_cast<int>(Parvel::IO::TaskPriority::AboveNormal)); }

bool AsyncIconLoader::BeginLoadIcon(const Bstrlib::BString& path) { return IconLoader::Instance().RequestIcon(this, path); }

tarnwell::SwigScriptObject AsyncIconLoader::GetScriptObject() {
    return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
}

// The icon thread does the work; this task's own thread never starts.
int AsyncIconLoader::Run() { return 1; }

}  // namespace Orvo::Services::Launcher
