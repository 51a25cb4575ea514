#pragma once
// The C contract of the operator downloads library "TolvaneDownloads.DLL", shared by the system and any
// library that takes its place. The system allocates the object's storage, one pointer wide, with malloc and
// hands it to the constructor export, which puts there the library's table of operations; slot 0 of that
// table is the deleting destructor, which destroys the object and, when flag bit 0 is set, frees the storage
// with free (the allocator both sides agree on). Every member is a C export taking the object first. Texts
// come back as zero-terminated 16-bit strings that stay the library's; null counts as empty.

#include <cstdint>

extern "C" {

struct TolvaneDownloads;

struct TolvaneDownloadsTable {
    void (*deletingDestructor)(TolvaneDownloads* object, unsigned flags);
};

// What the storage holds once constructed: nothing but the table.
struct TolvaneDownloads {
    const TolvaneDownloadsTable* table;
};

using TolvaneDownloadsConstruct = void (*)(TolvaneDownloads* storage);
using TolvaneDownloadsAction = void (*)(TolvaneDownloads* object);
using TolvaneDownloadsCount = std::int32_t (*)(TolvaneDownloads* object);
using TolvaneDownloadsAnswer = bool (*)(TolvaneDownloads* object);
using TolvaneDownloadsCategoryAnswer = bool (*)(TolvaneDownloads* object, std::int32_t categoryId);
using TolvaneDownloadsNextCategory = bool (*)(TolvaneDownloads* object, const char16_t** icon, const char16_t** name,
                                              std::int32_t* categoryId);
using TolvaneDownloadsNextThumbnail = bool (*)(TolvaneDownloads* object, std::int32_t categoryId,
                                               const char16_t** icon, const char16_t** title,
                                               const char16_t** copyright, bool* isNew);

}  // extern "C"

namespace Parvel::Operators::Tolvane::contract {

// Flag bit 0 of the deleting destructor: free the storage as well.
constexpr unsigned kReleaseStorage = 1;

constexpr char kConstruct[] = "TolvaneDownloads_construct";
constexpr char kResetCategories[] = "TolvaneDownloads_resetCategories";
constexpr char kGetCategoryCount[] = "TolvaneDownloads_getCategoryCount";
constexpr char kGetNextCategory[] = "TolvaneDownloads_getNextCategory";
constexpr char kLaunchCategory[] = "TolvaneDownloads_launchCategory";
constexpr char kGetNextThumbnail[] = "TolvaneDownloads_getNextThumbnail";
constexpr char kSetNextThumbnail[] = "TolvaneDownloads_setNextThumbnail";
constexpr char kActionCurrentThumbnail[] = "TolvaneDownloads_actionCurrentThumbnail";
constexpr char kLaunchSettings[] = "TolvaneDownloads_launchSettings";
constexpr char kLaunchAbout[] = "TolvaneDownloads_launchAbout";
constexpr char kUpdateNow[] = "TolvaneDownloads_updateNow";
constexpr char kNewContentAvailable[] = "TolvaneDownloads_newContentAvailable";
constexpr char kAcceptNewContent[] = "TolvaneDownloads_acceptNewContent";

}  // namespace Parvel::Operators::Tolvane::contract
