#pragma once
// PageGroup: a named group of pages and groups. Pages are filed by name and by their "Order"; the top-level
// group has the address "Parvel://" and level 0, each group below one more level and its parent's address
// extended by its name.

#include "Parvel/ConfigurationObject.h"
#include "Parvel/Page.h"
#include "tarnwell/LuaMapIterator.h"
#include "tarnwell/URL.h"

#include <boost/intrusive_ptr.hpp>

#include <map>

namespace Parvel {

class PageGroup final : public IConfigurationObject {
public:
    using OrderIndex = std::map<std::int32_t, Page*>;
    using OrderedPages = tarnwell::ILUAMapIterator<std::int32_t, Page, OrderIndex>;

    PageGroup() = default;
    PageGroup(const PageGroup&) = delete;
    PageGroup& operator=(const PageGroup&) = delete;

    // Pages (type 1) by name and order, groups (type 2) by name; a taken name drops the newcomer, a taken
    // order goes to the newcomer. Other children are destroyed.
    void AddConfigurationObject(std::int32_t type, Bstrlib::BString name,
                                std::unique_ptr<IConfigurationObject> child) override;
    void Deserialize(IConfigurationDeserializer& deserializer) override;

    // Stores address and level, then gives every child group (by name) and every page (by name) its address.
    void SetPath(const tarnwell::URL& path, std::int32_t level);

    // An iterator over the pages by ascending order, holding one reference for the caller.
    boost::intrusive_ptr<OrderedPages> GetOrderedPages() const;
    std::int32_t GetLevel() const { return level_; }
    tarnwell::URL GetPath() const { return path_; }

    const std::map<Bstrlib::BString, std::unique_ptr<Page>>& GetPages() const { return pages_; }
    const std::map<Bstrlib::BString, std::unique_ptr<PageGroup>>& GetGroups() const { return groups_; }
    const OrderIndex& GetOrderIndex() const { return orderIndex_; }

    static void* s_pvSwigType;

private:
    OrderIndex orderIndex_;
    tarnwell::URL path_;
    std::map<Bstrlib::BString, std::unique_ptr<Page>> pages_;
    std::map<Bstrlib::BString, std::unique_ptr<PageGroup>> groups_;
    std::int32_t level_ = 0;
};

}  // namespace Parvel
