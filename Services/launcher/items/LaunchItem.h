#pragma once
// Orvo::Services::Launcher::LaunchItem: something a finger can start from the
// launcher page, with a display name, a slot index and an icon that is loaded
// once and then kept.

#include "Bstrlib/BString.h"
#include "ondrel/Image.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace Orvo::Services::Launcher {

class LaunchItem {
public:
    LaunchItem() = default;
    // A copy takes the texts and the index but not the icon: it loads its own
    // when asked.
    LaunchItem(const LaunchItem& other) : name_(other.name_), index_(other.index_) {}
    LaunchItem& operator=(const LaunchItem& other);
    virtual ~LaunchItem();

    // The icon, loaded on the first call (and on every call after a failed load);
    // null when there is none. The item keeps the image alive.
    ondrel::Image* GetIcon();
    // Drops the icon so the next GetIcon loads it again.
    void ClearIcon() { icon_.reset(); }

    const Bstrlib::BString& GetName() const { return name_; }
    // A null text sets an empty name.
    void SetName(const char16_t* name) { name_ = Bstrlib::BString(name != nullptr ? name : u""); }
    void SetName(const Bstrlib::BString& name) { name_ = name; }
    std::int32_t GetIndex() const { return index_; }
    void SetIndex(std::int32_t index) { index_ = index; }

protected:
    // Fills the icon as the kind of item does; false when it has none.
    virtual bool LoadIcon();
    void SetIcon(boost::intrusive_ptr<ondrel::Image> icon) { icon_ = std::move(icon); }

private:
    boost::intrusive_ptr<ondrel::Image> icon_;
    Bstrlib::BString name_;
    std::int32_t index_ = -1;
};

}  // namespace Orvo::Services::Launcher
