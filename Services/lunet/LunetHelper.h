#pragma once
// Text measurement for the widget captions: the size a string takes in the font of an engine text node,
// wrapped at the node's width. UI thread.

#include "Bstrlib/BString.h"

namespace ondrel {
class GLESText;
}

namespace Parvel::Services::Lunet {

class LunetHelper {
public:
    // Width and height in pixels of the string wrapped at the node's width; 0 without a node. A font that does
    // not load measures with the default font, as the node renders.
    static int GetStringWidth(ondrel::GLESText* text, const Bstrlib::BString& s);
    static int GetStringHeight(ondrel::GLESText* text, const Bstrlib::BString& s);
};

}  // namespace Parvel::Services::Lunet
