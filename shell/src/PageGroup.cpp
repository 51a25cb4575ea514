/*
 * Builds a tree of page groups and pages from the configuration, then passes paths down through
 * it. The name map owns the pages, while the order index only points at them. Children must be
 * created before SetPath runs, as it reaches only those already filed.
 */
#include "Parvel/PageGroup.h"

#include "Parvel/ConfigurationDeserializer.h"

namespace Parvel {

using Bstrlib::BString;

void* PageGroup::s_pvSwigType = nullptr;

void PageGroup::AddConfigurationObject(std::int32_t type, BString name, std::unique_ptr<IConfigurationObject> child) {
    if (type == ConfigurationType_Page) {
        std::unique_ptr<Page> page(static_cast<Page*>(child.release()));
        // A repeated name is dropped here, before the order index could be left pointing at a page
        // that is about to be freed.
        if (pages_.count(name) != 0) return;
        Page* filed = page.get();
        pages_.emplace(name, std::move(page));
        orderIndex_[filed->GetOrder()] = filed;
    } else if (type == ConfigurationType_PageGroup) {
        std::unique_ptr<PageGroup> group(static_cast<PageGroup*>(child.release()));
        groups_.emplace(name, std::move(group));
    }
}

void PageGroup::Deserialize(IConfigurationDeserializer& deserializer) { deserializer.CreateChildren(*this); }

// Depth grows by one per group: from level 0, child groups get 1 and their own groups 2.
void PageGroup::SetPath(const tarnwell::URL& path, std::int32_t level) {
    path_ = path;
    level_ = level;
    for (const auto& [name, group] : groups_) {
        tarnwell::URL childPath = path_;
        childPath.AppendToPath(name);
        group->SetPath(childPath, level_ + 1);
    }
    for (const auto& [name, page] : pages_) {
        tarnwell::URL pagePath = path_;
        pagePath.AppendToPath(name);
        page->SetPath(pagePath);
    }
}

boost::intrusive_ptr<PageGroup::OrderedPages> PageGroup::GetOrderedPages() const {
    return boost::intrusive_ptr<OrderedPages>(new OrderedPages(orderIndex_));
}

}  // namespace Parvel
