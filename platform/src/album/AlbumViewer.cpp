/*
 * While an AlbumViewer lives, launching the viewer's image records the command line and opens a
 * foreign window in place of the previous one; the destructor withdraws the callback, which holds
 * this.
 */
#include "platform/AlbumPrograms.h"

#include "platform/Launch.h"

namespace platform::album_simulation {

AlbumViewer::AlbumViewer() {
    launch_simulation::MapInProcessProgram(kViewerImage, [this](std::u16string_view commandLine) {
        commandLine_ = std::u16string(commandLine);
        window_ = std::make_unique<ForeignWindow>(kViewerClass, u"OrvoAlbum", nullptr, kViewerImage);
        return true;
    });
}

AlbumViewer::~AlbumViewer() { launch_simulation::UnmapInProcessProgram(kViewerImage); }

}  // namespace platform::album_simulation
