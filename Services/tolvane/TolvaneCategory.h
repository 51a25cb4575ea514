#pragma once
// One content category of the operator downloads library and its current thumbnail, as pages show it. A
// category from the library's list has the thumbnail texts empty and the new flag false until a thumbnail is
// fetched for it.

#include "Bstrlib/BString.h"

#include <cstdint>

namespace Parvel::Operators::Tolvane {

struct TolvaneCategory {
    Bstrlib::BString name;
    Bstrlib::BString icon;
    std::int32_t id = 0;  // the library's identifier; every per-category call takes only this
    Bstrlib::BString thumbnailIcon;
    Bstrlib::BString thumbnailTitle;
    Bstrlib::BString thumbnailCopyright;
    bool thumbnailNew = false;

    const Bstrlib::BString& GetCategoryName() const { return name; }
    const Bstrlib::BString& GetCategoryIcon() const { return icon; }
    std::int32_t GetCategoryId() const { return id; }
    const Bstrlib::BString& GetThumbnailIcon() const { return thumbnailIcon; }
    const Bstrlib::BString& GetThumbnailTitle() const { return thumbnailTitle; }
    const Bstrlib::BString& GetThumbnailCopyright() const { return thumbnailCopyright; }
    bool GetThumbnailIsNew() const { return thumbnailNew; }
};

}  // namespace Parvel::Operators::Tolvane
