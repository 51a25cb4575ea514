#pragma once
// Behavior: an asset whose script lives in a file ("Script File"); the file runs after the inline script
// each time the behaviour is loaded.

#include "ondrel/Asset.h"
#include "ondrel/Export.h"
#include "ondrel/FilepathProperty.h"

namespace ondrel {

class ONDREL_API Behavior : public Asset {
public:
    Behavior();
    ~Behavior() override;

    const Bstrlib::BString& GetScriptFile() const { return scriptFile_.Get(); }

    static void* s_pvSwigType;

protected:
    // Runs the inline script, then the script file; onLoad fires only when both ran.
    void OnLoad() override;
    tarnwell::SwigScriptObject CreateScriptObject() override;

private:
    FilepathProperty scriptFile_;
};

}  // namespace ondrel
