// A conversation shown in a sequential list, as the conversation page shows it: messages exchanged with one number
// (received and sent, an hour apart), a group header where the day changes, each item reading its message's
// text and sender as it is made. Threads of 100, 1,000 and 10,000 messages (goal: flat per entry at 1,000).
//   BM_ConversationFling/<messages>: a fling from a spread-out position until the list rests, per entry made;
//   the jump that starts it (which empties the generator's pools) is not timed. The thread is built once.
// Counters: entries made per fling, and the CPU time per entry made (per_entry).

#include "kit/FakeClock.h"
#include "kit/ListDoubles.h"
#include "ondrel/lists/SequentialItemGeneratorBase.h"
#include "ondrel/lists/SequentialLayout.h"
#include "platform/MessageStore.h"
#include "tarnwell/ThreadDispatcher.h"
#include "thread/MessageThreader.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

namespace {

namespace store_sim = platform::message_store_simulation;
using Parvel::database::IThreadedMessage;
using Parvel::database::MessageThreader;
using Parvel::database::MessageThreaderPtr;

constexpr const char16_t* kNumber = u"+4655";
constexpr std::uint64_t kHour = 36000000000ull;

// The process's UI-thread dispatcher, as the shell registers it.
CThreadDispatcher& MainDispatcher() {
    static CThreadDispatcher dispatcher;
    CThreadDispatcher::RegisterMainDispatcher(&dispatcher);
    return dispatcher;
}

// A fresh "SMS" store holding `count` messages with kNumber, received and sent in turn.
void FillConversation(std::int64_t count) {
    store_sim::Reset();
    store_sim::SetDeterministic(true);
    const platform::mapi::EntryId store = store_sim::AddStore(u"SMS");
    const platform::mapi::EntryId inbox = store_sim::Inbox(store);
    const platform::mapi::EntryId sent = store_sim::SentItems(store);
    for (std::int64_t i = 0; i < count; ++i) {
        store_sim::MessageSpec spec;
        spec.Class(u"IPM.SMStext").Subject(u"see you at eight").DeliveryTime(
            130000000000000000ull + static_cast<std::uint64_t>(i) * kHour).Flags(1).Status(0);
        if (i % 2 == 0) {
            spec.Sender(u"Anna", kNumber).Recipient(1, u"Me");
            store_sim::DeliverMessage(inbox, spec);
        } else {
            spec.Sender(u"Me", u"+46000").Recipient(1, kNumber);
            store_sim::DeliverMessage(sent, spec);
        }
    }
    store_sim::ClearJournal();
}

// Items that read what a message bubble shows; headers for the days. Nothing is recycled, so every entry made
// reads its message.
class ConversationGenerator : public ondrel::SequentialItemGeneratorBase<IThreadedMessage> {
public:
    using SequentialItemGeneratorBase::SequentialItemGeneratorBase;
    tarnwell::SwigScriptObject GetScriptObject() override { return {}; }

    testkit::ItemCounter items;

protected:
    bool CanCreateHeaders() override { return true; }
    ondrel::IListItem* CreateItem(const IThreadedMessage& message) override {
        benchmark::DoNotOptimize(message.GetMessageBody().length() + message.GetSender().length());
        return new testkit::CountedItem(items);
    }
    ondrel::IListItem* CreateHeader(const IThreadedMessage& message) override {
        benchmark::DoNotOptimize(message.GetReceivedTime().GetFileTimeInt64());
        return new testkit::CountedItem(items);
    }
};

// A new group starts where the day changes.
int NewDay(const IThreadedMessage& message, const IThreadedMessage& previous) {
    constexpr std::int64_t kDay = 24 * static_cast<std::int64_t>(kHour);
    return message.GetReceivedTime().GetFileTimeInt64() / kDay != previous.GetReceivedTime().GetFileTimeInt64() / kDay;
}

struct ConversationRig {
    explicit ConversationRig(std::int64_t messages) : generator(nullptr) {
        CThreadDispatcher& dispatcher = MainDispatcher();
        FillConversation(messages);
        thread = MessageThreaderPtr(new MessageThreader(u"bench", kNumber, nullptr));
        dispatcher.ProcessAll();
        generator.SetCollection(thread.get());
        generator.SetNativeGroupFunction(&NewDay);
        host.viewport = ondrel::Vector3F(240.0f, 320.0f, 0.0f);
        generator.Initialize(&host, nullptr, nullptr);
        layout.SetItemSize(ondrel::Vector3F(0.0f, 60.0f, 0.0f));
        layout.SetHeaderSize(ondrel::Vector3F(0.0f, 20.0f, 0.0f));
        layout.Initialize(&generator, &host);
    }
    ~ConversationRig() {
        layout.Finalize();
        generator.Finalize();
    }
    ConversationRig(const ConversationRig&) = delete;
    ConversationRig& operator=(const ConversationRig&) = delete;

    // One pass with its frame: the layout arranges, the clock moves a frame on and queued clean-up runs.
    void Pass() {
        layout.Arrange();
        clock.AdvanceMilliseconds(33);
        host.RunFrame();
    }

    testkit::FakeClock clock;
    testkit::FakeItemHost host;
    MessageThreaderPtr thread;
    ConversationGenerator generator;
    ondrel::SequentialLayout layout;
};

void BM_ConversationFling(benchmark::State& state) {
    ConversationRig rig(state.range(0));
    const auto count = static_cast<std::int64_t>(rig.thread->GetCount());
    std::int64_t fling = 0;
    std::int64_t made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rig.layout.JumpToIndex(static_cast<std::int32_t>((fling++ * 7919) % std::max<std::int64_t>(count - 40, 1)));
        rig.Pass();
        rig.layout.ApplyMomentum(ondrel::Vector3F(0.0f, 40.0f, 0.0f));
        const int created = rig.generator.items.created;
        state.ResumeTiming();
        while (rig.layout.IsLayoutDirty()) rig.Pass();
        made += rig.generator.items.created - created;
    }
    state.counters["made_per_fling"] =
        static_cast<double>(made) / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["per_entry"] =
        benchmark::Counter(static_cast<double>(made), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ConversationFling)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
