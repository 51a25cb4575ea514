#pragma once
// Orvo::Services::Launcher::IconLoader: turns icon handles of the shell into engine images.

#include "ondrel/Image.h"
#include "platform/Window.h"

#include <boost/intrusive_ptr.hpp>

namespace Orvo::Services::Launcher {

class IconLoader {
public:
    // The icon drawn at width x height pixels (colour pass, then transparency from the mask pass: alpha 0 where
    // the icon is transparent, 0xFF elsewhere) in a new image; empty when a bitmap cannot be made or the image
    // does not decode. The caller keeps the icon. Any thread; no state is kept between calls.
    static boost::intrusive_ptr<ondrel::Image> CreateImageFromIcon(platform::HICON icon, int width, int height);
};

}  // namespace Orvo::Services::Launcher
