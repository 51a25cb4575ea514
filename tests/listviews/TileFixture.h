#pragma once
// A tile or path layout on a generator of counted, focusable items over a scripted collection of ints, in a
// fake item host with a 480 × 600 viewport. The generator counts the virtualisation hints it receives; items
// count themselves in a counter that outlives the generator. Passes are counted; nothing depends on a clock.

#include "kit/FakeClock.h"
#include "kit/ListDoubles.h"
#include "ondrel/lists/ItemGeneratorBase.h"
#include "ondrel/lists/TileLayout.h"

#include <boost/intrusive_ptr.hpp>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

namespace listviews_test {

// A counted item whose Focus is recorded; it succeeds at once, or, with `realFocus`, the item is focusable
// and asks the movie's selection as any node does.
class TileItem : public testkit::CountedItem {
public:
    TileItem(testkit::ItemCounter& counter, ondrel::IListItem*& lastFocused, bool realFocus)
        : testkit::CountedItem(counter), lastFocused_(lastFocused), realFocus_(realFocus) {
        SetFocusable(realFocus);
    }

    using ondrel::IListItem::Focus;
    bool Focus() override {
        lastFocused_ = this;
        return realFocus_ ? ondrel::IListItem::Focus() : true;
    }

private:
    ondrel::IListItem*& lastFocused_;
    bool realFocus_;
};

class TileGenerator : public ondrel::ItemGeneratorBase<int> {
public:
    TileGenerator(ondrel::ICollection<int>* collection, testkit::ItemCounter& counter)
        : ondrel::ItemGeneratorBase<int>(collection), counter_(counter) {}
    ~TileGenerator() override {
        if (IsInitialized()) {
            Reset();
            Finalize();
        }
    }

    tarnwell::SwigScriptObject GetScriptObject() override { return {}; }
    ondrel::IListItem* CreateItem() override { return new TileItem(counter_, lastFocused, realFocus); }
    void HintDelayVirtualization() override {
        ++delays;
        ondrel::ItemGeneratorBase<int>::HintDelayVirtualization();
    }
    void HintEnableVirtualization() override {
        ++enables;
        ondrel::ItemGeneratorBase<int>::HintEnableVirtualization();
    }

    // The list index of the item that took the focus last; -1 when none did.
    std::int32_t LastFocusedIndex() { return lastFocused == nullptr ? -1 : GetIndexForItem(lastFocused); }

    ondrel::IListItem* lastFocused = nullptr;
    bool realFocus = false;
    int delays = 0;
    int enables = 0;

private:
    testkit::ItemCounter& counter_;
};

inline std::vector<int> Values(std::uint32_t count) {
    std::vector<int> values(count);
    std::iota(values.begin(), values.end(), 0);
    return values;
}

inline std::vector<std::uint32_t> Indices(std::uint32_t first, std::uint32_t end) {
    std::vector<std::uint32_t> indices;
    for (std::uint32_t i = first; i < end; ++i) {
        indices.push_back(i);
    }
    return indices;
}

// Stand-ins for the movie's platform and library, which this generator stores but never uses.
inline ondrel::Platform* FakePlatform() {
    static int tag = 0;
    return reinterpret_cast<ondrel::Platform*>(&tag);
}
inline ondrel::Library* FakeLibrary() {
    static int tag = 0;
    return reinterpret_cast<ondrel::Library*>(&tag);
}

template <class Layout = ondrel::TileLayout>
struct TileFixture {
    explicit TileFixture(std::uint32_t count, ondrel::Vector3F itemSize = {160.0f, 100.0f, 0.0f})
        : collection(new testkit::ScriptedCollection<int>(Values(count))), generator(collection.get(), items) {
        host.viewport = ondrel::Vector3F(480.0f, 600.0f, 0.0f);
        generator.Initialize(&host, FakePlatform(), FakeLibrary());
        layout.SetItemSize(itemSize);
        layout.Initialize(&generator, &host);
    }
    ~TileFixture() {
        if (layout.IsInitialized()) {
            layout.Finalize();
        }
    }

    // Arranges until the layout is clean; the number of passes that ran.
    int Settle(int limit = 2000) {
        int passes = 0;
        while (layout.IsLayoutDirty() && passes < limit) {
            layout.Arrange();
            ++passes;
        }
        return passes;
    }
    void ScrollTo(float x, float y) { layout.SetScrollOffset(ondrel::Vector3F(x, y, 0.0f)); }
    ondrel::Vector3F Offset() { return layout.GetScrollOffset(); }

    // The indices realized and not pending clean-up, ascending.
    std::vector<std::uint32_t> Shown() {
        std::vector<std::uint32_t> shown;
        for (const ondrel::ItemRecord& record : generator.GetRecords()) {
            if (generator.GetPendingIndices().count(record.index) == 0) {
                shown.push_back(record.index);
            }
        }
        std::sort(shown.begin(), shown.end());
        return shown;
    }
    // The position of the item realized at the index, as floats.
    ondrel::Vector3F PositionOf(std::uint32_t index) {
        return ondrel::Vector3F(generator.GetItem(index)->GetPosition());
    }

    testkit::FakeClock clock;
    testkit::ItemCounter items;
    testkit::FakeItemHost host;
    boost::intrusive_ptr<testkit::ScriptedCollection<int>> collection;
    TileGenerator generator;
    Layout layout;
};

}  // namespace listviews_test
