// Objects nest at most 256 levels deep, in both document forms: deeper documents are refused with a trace
// instead of exhausting the stack, on the UI thread and on threads with small stacks alike.

#include "NestedMovie.h"

#include "kit/MovieHost.h"
#include "kit/TempDeviceRoot.h"
#include "kit/TraceCapture.h"

#include "ondrel/Asset.h"
#include "ondrel/Scene.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <string>

namespace {

constexpr const char* kRefusal = "Objects nested more than 256 levels deep are not loaded";

struct Case {
    const char* form;
    int depth;
    bool loads;
};

// Loads the document with `depth` nested groups on this thread, checks the outcome, and plays and unloads
// a movie that loaded.
void LoadNested(const Case& c) {
    SCOPED_TRACE(testing::Message() << c.form << " nesting " << c.depth);
    const bool binary = std::string(c.form) == "binary";
    const std::u16string path = binary ? u"\\nested.ondrel" : u"\\nested.odv";
    ASSERT_TRUE(testkit::WriteDeviceFile(path, binary ? movieload::NestedGroupsBinary(c.depth)
                                                       : movieload::NestedGroupsXml(c.depth)));
    TraceCapture trace;
    testkit::MovieHost host;
    ASSERT_EQ(host.movie().Load(path.c_str(), u"en-us", false), c.loads);
    if (!c.loads) {
        // The binary reader reads any depth, so the loader refuses; the XML reader refuses first.
        EXPECT_EQ(HasLine(trace, kRefusal), binary);
        return;
    }
    ondrel::Asset* deepest = nullptr;
    ASSERT_TRUE(host.movie().GetActiveScene()->FindFirst(u"deepest", deepest));
    host.StepAfterFrames(1);
    host.StepAfterFrames(1);
    EXPECT_TRUE(deepest->IsLoaded());
}

// Runs `body` on a new thread with a stack of `bytes` and waits for it.
void RunWithStack(std::size_t bytes, const std::function<void()>& body) {
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, bytes), 0);
    pthread_t thread;
    auto run = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&body)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// Binary documents reach the loader's bound; XML documents of objects reach the XML reader's bound of 256
// elements first (every object level takes two), so their deepest loadable nesting is lower.
const Case kCases[] = {
    {"binary", 256, true}, {"binary", 257, false}, {"binary", 100000, false},
    {"xml", 120, true},    {"xml", 257, false},    {"xml", 100000, false},
};

class Nesting : public TempDeviceRoot {};

TEST_F(Nesting, DeepestAllowedLoadsAndDeeperIsRefused) {
    for (const Case& c : kCases) {
        LoadNested(c);
    }
}

TEST_F(Nesting, BoundHoldsOnAOneMebibyteStack) {
    RunWithStack(1 << 20, [] {
        for (const Case& c : kCases) {
            LoadNested(c);
        }
    });
}

}  // namespace
