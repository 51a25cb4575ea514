#pragma once
// One of the home screen's own pages: launching it asks the running shell to
// switch to the page, and it can show the page's preview (a character of the
// page's preview movie) under a node.

#include "items/LaunchItem.h"
#include "ondrel/Node.h"

namespace Orvo::Services::Launcher {

class ParvelItem : public LaunchItem {
public:
    ParvelItem() = default;
    ParvelItem(const Bstrlib::BString& name, std::int32_t index, const Bstrlib::BString& pagePath,
               const Bstrlib::BString& previewCharacter, const Bstrlib::BString& previewLibrary);

    const Bstrlib::BString& GetPagePath() const { return pagePath_; }
    const Bstrlib::BString& GetPreviewCharacter() const { return previewCharacter_; }
    const Bstrlib::BString& GetPreviewLibrary() const { return previewLibrary_; }

    // Writes "--switchtopage Parvel://<page>" where the shell watches for command
    // lines. False when the value cannot be written, or when the page name holds
    // a blank, a quote or a control unit: the address goes into a command line
    // unquoted, so such a name would change what the line says.
    bool Launch() const;
    // Shows the preview character in a new component under node (through the
    // library manager of node's movie). False for a null node, a refused attach
    // or a character the library lacks.
    bool Attach(ondrel::Node* node) const;

private:
    Bstrlib::BString pagePath_;
    Bstrlib::BString previewCharacter_;
    Bstrlib::BString previewLibrary_;
};

}  // namespace Orvo::Services::Launcher
