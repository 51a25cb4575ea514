#pragma once
// A generator of counted items on a scripted collection of ints, bound to a fake host on a fake clock, with a
// log of every event the generator fires. Items are named in the log by the data they were made for.

#include "EventLog.h"
#include "kit/FakeClock.h"
#include "kit/ListDoubles.h"

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace lists_test {

using Generator = testkit::CountedGenerator<int>;
using Collection = testkit::ScriptedCollection<int>;

// Values 0, 1, … count - 1.
inline std::vector<int> Iota(int count, int first = 0) {
    std::vector<int> values(static_cast<std::size_t>(count));
    std::iota(values.begin(), values.end(), first);
    return values;
}

// Values first, first + 1, … end - 1, as list indices.
inline std::vector<std::uint32_t> Iota32(std::uint32_t first, std::uint32_t end) {
    std::vector<std::uint32_t> values;
    for (std::uint32_t value = first; value < end; ++value) {
        values.push_back(value);
    }
    return values;
}

class GeneratorEvents {
public:
    explicit GeneratorEvents(Generator& generator) : changes(generator), generator_(generator) {
        generator.ItemCreated.Connect(this, &GeneratorEvents::Created);
        generator.ItemDestroyed.Connect(this, &GeneratorEvents::Destroyed);
        generator.HeadItemCreated.Connect(this, &GeneratorEvents::HeadCreated);
        generator.HeadItemDestroyed.Connect(this, &GeneratorEvents::HeadDestroyed);
        generator.TailItemCreated.Connect(this, &GeneratorEvents::TailCreated);
        generator.TailItemDestroyed.Connect(this, &GeneratorEvents::TailDestroyed);
        generator.SelectedIndexChanged.Connect(this, &GeneratorEvents::SelectionChanged);
    }
    ~GeneratorEvents() {
        generator_.ItemCreated.Disconnect(this, &GeneratorEvents::Created);
        generator_.ItemDestroyed.Disconnect(this, &GeneratorEvents::Destroyed);
        generator_.HeadItemCreated.Disconnect(this, &GeneratorEvents::HeadCreated);
        generator_.HeadItemDestroyed.Disconnect(this, &GeneratorEvents::HeadDestroyed);
        generator_.TailItemCreated.Disconnect(this, &GeneratorEvents::TailCreated);
        generator_.TailItemDestroyed.Disconnect(this, &GeneratorEvents::TailDestroyed);
        generator_.SelectedIndexChanged.Disconnect(this, &GeneratorEvents::SelectionChanged);
    }
    GeneratorEvents(const GeneratorEvents&) = delete;
    GeneratorEvents& operator=(const GeneratorEvents&) = delete;

    // Item events and change events, in firing order, the log left empty.
    std::vector<std::string> Take() {
        changes.lines.clear();
        return std::exchange(lines, {});
    }
    std::vector<std::string> TakeChanges() { return changes.Take(); }

    std::vector<std::string> lines;
    std::map<ondrel::IListItem*, int> data;
    EventLog changes;

private:
    Generator& generator_;

    void Created(const std::shared_ptr<int>& value, ondrel::IListItem* item) {
        data[item] = *value;
        lines.push_back("created " + std::to_string(*value));
    }
    void Destroyed(ondrel::IListItem* item) { lines.push_back("destroyed " + std::to_string(data[item])); }
    void HeadCreated(ondrel::IListItem*) { lines.push_back("head created"); }
    void HeadDestroyed(ondrel::IListItem*) { lines.push_back("head destroyed"); }
    void TailCreated(ondrel::IListItem*) { lines.push_back("tail created"); }
    void TailDestroyed(ondrel::IListItem*) { lines.push_back("tail destroyed"); }
    void SelectionChanged(std::int32_t from, std::int32_t to) {
        lines.push_back("selection " + std::to_string(from) + " " + std::to_string(to));
    }
};

class GeneratorTest : public ::testing::Test {
public:
    // A generator over `values`, initialized on the host.
    void Make(std::vector<int> values, bool head = false, bool tail = false) {
        events.reset();
        generator.reset();
        collection.reset(new Collection(std::move(values)));
        generator = std::make_unique<Generator>(collection.get(), head, tail);
        events = std::make_unique<GeneratorEvents>(*generator);
        generator->Initialize(&host, platform(), library());
    }

    void TearDown() override {
        if (generator != nullptr && generator->IsInitialized()) {
            generator->Reset();
            generator->Finalize();
        }
    }

    void Realize(std::uint32_t first, std::uint32_t count) { generator->RealizeItems(first, count); }

    // The data of the item realized at each index, in index order (-1 for head and tail items).
    std::map<std::uint32_t, int> Realized() {
        std::map<std::uint32_t, int> realized;
        for (const ondrel::ItemRecord& record : generator->GetRecords()) {
            const auto it = events->data.find(record.item);
            realized[record.index] =
                record.kind == ondrel::ItemKind::Normal && it != events->data.end() ? it->second : -1;
        }
        return realized;
    }

    std::vector<std::uint32_t> Pending() {
        return {generator->GetPendingIndices().begin(), generator->GetPendingIndices().end()};
    }

    // Stand-ins for the movie's platform and library, which this generator stores but never uses.
    static ondrel::Platform* platform() { return reinterpret_cast<ondrel::Platform*>(&platformTag); }
    static ondrel::Library* library() { return reinterpret_cast<ondrel::Library*>(&libraryTag); }

    testkit::FakeClock clock;
    testkit::FakeItemHost host;
    boost::intrusive_ptr<Collection> collection;
    std::unique_ptr<Generator> generator;
    std::unique_ptr<GeneratorEvents> events;

private:
    static inline int platformTag = 0;
    static inline int libraryTag = 0;
};

}  // namespace lists_test
