// Running out of memory at any point of a movie load ends that load cleanly: Load answers false, or true
// with the whole movie; nothing throws, the process goes on, and (under LeakSanitizer) nothing leaks.

#include "kit/FailingAllocator.h"

#include "kit/DocumentBuilder.h"
#include "kit/MovieHost.h"
#include "kit/TempDeviceRoot.h"

#include "ondrel/Asset.h"
#include "ondrel/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tarnwell::fixed;

const std::vector<std::u16string> kNames = {u"outer", u"inner", u"behaviour", u"last"};

// A small movie that reaches every loading path once: properties, nested objects, a named behaviour with
// an inline script, a keyframe track and a second top-level object.
testkit::DocumentBuilder FixtureMovie() {
    testkit::DocumentBuilder builder;
    testkit::DocumentNode& movie = builder.Node(u"Movie");
    movie.Property(u"Platform").String(u"Value", u"GLESPlatform");
    movie.Property(u"Dimensions").Size(u"Value", fixed::FromInt(320), fixed::FromInt(240));
    movie.Child(u"LibraryManager").Child(u"Library");
    testkit::DocumentNode& objects = movie.Child(u"Scene").Child(u"Children");

    testkit::DocumentNode& outer = objects.Child(u"Object").String(u"Type", u"Group");
    outer.Property(u"Instance Name").String(u"Value", u"outer");
    testkit::DocumentNode& inside = outer.Child(u"Children");
    testkit::DocumentNode& inner = inside.Child(u"Object").String(u"Type", u"Group");
    inner.Property(u"Instance Name").String(u"Value", u"inner");
    testkit::DocumentNode& keyframes = inner.Property(u"Position").Bool(u"Animated", true).Child(u"Keyframes");
    keyframes.Child(u"Keyframe").Int(u"Frame", 1).Vector3(u"Value", fixed(), fixed(), fixed());
    keyframes.Child(u"Keyframe").Int(u"Frame", 5).Vector3(u"Value", fixed::FromInt(5), fixed(), fixed());
    testkit::DocumentNode& behaviour = inside.Child(u"Object").String(u"Type", u"Behavior");
    behaviour.Property(u"Instance Name").String(u"Value", u"behaviour");
    behaviour.Property(u"Script").Script(u"Value", u"loaded = (loaded or 0) + 1");

    objects.Child(u"Object").String(u"Type", u"Group").Property(u"Instance Name").String(u"Value", u"last");
    return builder;
}

// One load with the n-th allocation failing; false once a load needs fewer than n allocations.
bool LoadFailingAt(std::uint64_t n, const std::u16string& path) {
    SCOPED_TRACE(testing::Message() << "allocation " << n);
    testkit::MovieHost host;
    bool loaded = false;
    testkit::FailNthAllocation(n);
    EXPECT_NO_THROW(loaded = host.movie().Load(path.c_str(), u"en-us", false));
    testkit::StopFailing();
    const bool failed = testkit::AllocationFailed();

    EXPECT_TRUE(loaded || failed) << "a load failed without running out of memory";
    if (loaded) {
        // Nothing is silently missing.
        ondrel::Scene* scene = host.movie().GetActiveScene();
        if (scene == nullptr) {
            ADD_FAILURE() << "a loaded movie without its scene";
            return failed;
        }
        for (const std::u16string& name : kNames) {
            ondrel::Asset* found = nullptr;
            EXPECT_TRUE(scene->FindFirst(name.c_str(), found)) << platform::Utf16ToUtf8(name);
        }
        EXPECT_NO_THROW(host.StepAfterFrames(1));
        EXPECT_NO_THROW(host.StepAfterFrames(1));
    }
    return failed;
}

class AllocationFailure : public TempDeviceRoot, public testing::WithParamInterface<const char16_t*> {};

TEST_P(AllocationFailure, EveryFailedAllocationEndsTheLoadCleanly) {
    const std::u16string path = GetParam();
    const testkit::DocumentBuilder builder = FixtureMovie();
    ASSERT_TRUE(path.find(u".odv") != std::u16string::npos ? builder.WriteXml(path) : builder.WriteBinary(path));

    // Bounded, in case a load never stops allocating.
    constexpr std::uint64_t kMaxAllocations = 100000;
    std::uint64_t n = 1;
    while (n < kMaxAllocations && LoadFailingAt(n, path) && !HasFailure()) {
        ++n;
    }
    EXPECT_LT(n, kMaxAllocations);
    EXPECT_GT(n, 1u) << "the load allocates";
}

INSTANTIATE_TEST_SUITE_P(BothForms, AllocationFailure, testing::Values(u"\\fixture.ondrel", u"\\fixture.odv"));

}  // namespace
