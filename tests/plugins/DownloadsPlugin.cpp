// A downloads library of our own for tests: a configurable list of categories with one thumbnail each, every
// call recorded. Built in variants that lack the constructor or one member (PLUGIN_WITHOUT_CONSTRUCTOR,
// PLUGIN_WITHOUT_LAUNCH_ABOUT).

#include "PluginJournal.h"
#include "TolvaneDownloadsContract.h"

#include <cstdlib>
#include <string>

namespace {

// TestDownloads_Configure flags.
constexpr unsigned kAnswerFalse = 1;     // every bool member answers false
constexpr unsigned kNewContent = 2;      // newContentAvailable answers true
constexpr unsigned kEndless = 4;         // getNextCategory never ends
constexpr unsigned kNullTexts = 8;       // texts come back null
// Each flag is a single bit, so a test can combine them: 8 | 16 = 24 gives null texts together
// with a false thumbnail answer.
constexpr unsigned kThumbnailFalse = 16; // getNextThumbnail answers false

// One state serves the whole loaded library. The members ignore the object they are called on, so
// two objects would share the category position as well as the configuration.
struct State {
    int categoryCount = 3;
    unsigned flags = 0;
    int next = 0;
    int liveObjects = 0;
};
State& TheState() {
    static State state;
    return state;
}

const char16_t* const kNames[] = {u"News", u"Games", u"Music"};
const char16_t* const kIcons[] = {u"news.png", u"games.png", u"music.png"};

// Records before answering, so a call that is told false still shows in the journal.
bool Answer(const std::string& call) {
    testplugin::Record(call);
    return (TheState().flags & kAnswerFalse) == 0;
}

#ifndef PLUGIN_WITHOUT_CONSTRUCTOR
// Bit 0 of flags decides whether the storage goes too: 1 records "delete 1" and frees the object,
// 0 records "delete 0" and leaves the memory to the caller. Storage deleted with the bit set must
// come from malloc, because it is released with std::free.
void DeletingDestructor(TolvaneDownloads* object, unsigned flags) {
    testplugin::Record("delete " + std::to_string(flags));
    --TheState().liveObjects;
    if ((flags & 1) != 0) std::free(object);
}

const TolvaneDownloadsTable kTable = {&DeletingDestructor};
#endif

}  // namespace

PARVEL_TEST_PLUGIN_JOURNAL

PARVEL_TEST_PLUGIN_EXPORT void TestDownloads_Configure(int categoryCount, unsigned flags) {
    // Leaves the category position and the live object count alone, so configuring in the middle
    // of an enumeration does not restart it; resetCategories does.
    TheState().categoryCount = categoryCount;
    TheState().flags = flags;
}
// Constructions minus deletions; 0 after a test's objects are gone means that each construct was
// matched by a delete.
PARVEL_TEST_PLUGIN_EXPORT int TestDownloads_LiveObjects() { return TheState().liveObjects; }

#ifndef PLUGIN_WITHOUT_CONSTRUCTOR
// Allocates nothing: the caller provides the storage, and this only points it at the table through
// which it is later deleted.
PARVEL_TEST_PLUGIN_EXPORT void TolvaneDownloads_construct(TolvaneDownloads* storage) {
    testplugin::Record("construct");
    storage->table = &kTable;
    ++TheState().liveObjects;
}
#endif

PARVEL_TEST_PLUGIN_EXPORT void TolvaneDownloads_resetCategories(TolvaneDownloads*) {
    testplugin::Record("resetCategories");
    TheState().next = 0;
}
PARVEL_TEST_PLUGIN_EXPORT std::int32_t TolvaneDownloads_getCategoryCount(TolvaneDownloads*) {
    testplugin::Record("getCategoryCount");
    return TheState().categoryCount;
}
PARVEL_TEST_PLUGIN_EXPORT bool TolvaneDownloads_getNextCategory(TolvaneDownloads*, const char16_t** icon,
                                                                const char16_t** name, std::int32_t* id) {
    State& state = TheState();
    // An endless enumeration goes unrecorded, which keeps the journal from growing with every
    // step.
    if ((state.flags & kEndless) == 0) testplugin::Record("getNextCategory");
    // With the default count of 3 the fourth call ends here, leaving the caller's outputs
    // untouched and the position where it was.
    if ((state.flags & kEndless) == 0 && state.next >= state.categoryCount) return false;
    // The three sample entries repeat when more are asked for: a count of 5 yields the ids 10, 11,
    // 12, 10, 11.
    const int index = state.next++ % 3;
    const bool nullTexts = (state.flags & kNullTexts) != 0;
    *icon = nullTexts ? nullptr : kIcons[index];
    *name = nullTexts ? nullptr : kNames[index];
    *id = 10 + index;
    return true;
}
PARVEL_TEST_PLUGIN_EXPORT bool TolvaneDownloads_launchCategory(TolvaneDownloads*, std::int32_t id) {
    // The id becomes part of the line, so a test can tell which category was meant: id 11 gives
    // "launchCategory 11".
    return Answer("launchCategory " + std::to_string(id));
}
PARVEL_TEST_PLUGIN_EXPORT bool TolvaneDownloads_getNextThumbnail(TolvaneDownloads*, std::int32_t id,
                                                                 const char16_t** icon, const char16_t** title,
                                                                 const char16_t** copyright, bool* isNew) {
    testplugin::Record("getNextThumbnail " + std::to_string(id));
    const unsigned flags = TheState().flags;
    const bool nullTexts = (flags & kNullTexts) != 0;
    *icon = nullTexts ? nullptr : u"thumb.png";
    *title = nullTexts ? nullptr : u"Today";
    *copyright = nullTexts ? nullptr : u"(c) Tolvane";
    *isNew = true;
    // Either flag makes the answer false, but the outputs have been filled by then, unlike at the
    // end of getNextCategory.
    return (flags & (kThumbnailFalse | kAnswerFalse)) == 0;
}
PARVEL_TEST_PLUGIN_EXPORT bool TolvaneDownloads_setNextThumbnail(TolvaneDownloads*, std::int32_t id) {
    return Answer("setNextThumbnail " + std::to_string(id));
}
PARVEL_TEST_PLUGIN_EXPORT bool TolvaneDownloads_actionCurrentThumbnail(TolvaneDownloads*, std::int32_t id) {
    return Answer("actionCurrentThumbnail " + std::to_string(id));
}
PARVEL_TEST_PLUGIN_EXPORT bool TolvaneDownloads_launchSettings(TolvaneDownloads*) { return Answer("launchSettings"); }
#ifndef PLUGIN_WITHOUT_LAUNCH_ABOUT
PARVEL_TEST_PLUGIN_EXPORT bool TolvaneDownloads_launchAbout(TolvaneDownloads*) { return Answer("launchAbout"); }
#endif
PARVEL_TEST_PLUGIN_EXPORT bool TolvaneDownloads_updateNow(TolvaneDownloads*) { return Answer("updateNow"); }
PARVEL_TEST_PLUGIN_EXPORT bool TolvaneDownloads_newContentAvailable(TolvaneDownloads*) {
    testplugin::Record("newContentAvailable");
    // Depends on kNewContent alone: with flags 3 this still answers true although kAnswerFalse is
    // set.
    return (TheState().flags & kNewContent) != 0;
}
PARVEL_TEST_PLUGIN_EXPORT void TolvaneDownloads_acceptNewContent(TolvaneDownloads*) {
    // Only recorded: kNewContent stays set, so newContentAvailable goes on answering true until
    // the test configures other flags.
    testplugin::Record("acceptNewContent");
}
