#pragma once
// AsyncIconLoader: a script's request for one shell icon. It is a task without a thread of its own: the
// process's IconLoader does the work on its icon thread and reports on the UI thread (IconLoader::OnIconReady).

#include "AsyncTask.h"

#include "Bstrlib/BString.h"
#include "ondrel/Image.h"
#include "tarnwell/event.h"

#include <boost/intrusive_ptr.hpp>

namespace Orvo::Services::Launcher {

class AsyncIconLoader : public Parvel::IO::AsyncTask {
public:
    // The script type (set when "launcher_svc" is first opened).
    static void* s_pvSwigType;

    // A task of priority AboveNormal.
    AsyncIconLoader();

    // Fired on the UI thread with (the task, whether the task holds an image). It stands for AsyncTask's
    // numeric OnComplete, which never fires for this task since it never runs a thread.
    tarnwell::event<Parvel::IO::TaskReference, bool> OnComplete;

    // Hands the path to the process's icon loader with this task; true.
    bool BeginLoadIcon(const Bstrlib::BString& path);

    // The icon that arrived last; null before one arrived. UI thread.
    boost::intrusive_ptr<ondrel::Image> GetImage() const { return image_; }
    void SetImage(boost::intrusive_ptr<ondrel::Image> image) { image_ = std::move(image); }

    tarnwell::SwigScriptObject GetScriptObject() override;

private:
    int Run() override;

    boost::intrusive_ptr<ondrel::Image> image_;
};

}  // namespace Orvo::Services::Launcher
