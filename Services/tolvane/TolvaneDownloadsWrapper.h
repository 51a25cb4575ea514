#pragma once
// Parvel::Operators::Tolvane::TolvaneDownloadsWrapper: one object of the operator downloads library, owned
// from creation to destruction. A member the library lacks (no library, no such export, or an object the
// library never constructed) is skipped and answers false, 0 or nothing. UI thread only.

#include "TolvaneCategory.h"
#include "TolvaneDownloadsLibrary.h"

#include "Parvel/SimpleCollection.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace Parvel::Operators::Tolvane {

using TolvaneCategoryCollection = SimpleCollection<TolvaneCategory>;

class TolvaneDownloadsWrapper {
public:
    // The most categories one enumeration takes: a library that never ends its list must not hang the page.
    static constexpr int kMaximumCategories = 4096;

    // Allocates the object's storage and runs the library's constructor on it when the library has one; the
    // wrapper exists either way.
    explicit TolvaneDownloadsWrapper(TolvaneDownloadsLibrary& library = TolvaneDownloadsLibrary::Process());
    // A constructed object goes to the library's deleting destructor (which frees the storage); storage the
    // library never constructed is only freed.
    ~TolvaneDownloadsWrapper();
    TolvaneDownloadsWrapper(const TolvaneDownloadsWrapper&) = delete;
    TolvaneDownloadsWrapper& operator=(const TolvaneDownloadsWrapper&) = delete;

    // Whether new content arrived; when it did, the library is told that it has been seen.
    bool NewContentAvailable();
    bool UpdateNow();
    bool LaunchCategory(const TolvaneCategory& category);
    bool LaunchSettings();
    bool LaunchAbout();
    // Restarts the enumeration, then the library's count.
    std::int32_t GetCategoryCount();
    // A snapshot of the library's categories in its order (at most kMaximumCategories), thumbnails empty.
    boost::intrusive_ptr<TolvaneCategoryCollection> GetCategories();
    // On exactly true, the category's thumbnail fields become the library's; otherwise they stay.
    bool GetNextThumbnail(TolvaneCategory& category);
    bool SetNextThumbnail(const TolvaneCategory& category);
    bool LaunchCurrentThumbnail(const TolvaneCategory& category);

private:
    struct FreeStorage {
        void operator()(TolvaneDownloads* storage) const { std::free(storage); }
    };

    // The member bound as F, or null when the call is to be skipped.
    template <class F>
    F Member(TolvaneDownloadsLibrary::Member member);
    // Calls a member without arguments beyond the object; false when skipped.
    bool Answer(TolvaneDownloadsLibrary::Member member);
    bool AnswerFor(TolvaneDownloadsLibrary::Member member, const TolvaneCategory& category);

    TolvaneDownloadsLibrary& library_;
    std::unique_ptr<TolvaneDownloads, FreeStorage> object_;
    bool constructed_ = false;
};

}  // namespace Parvel::Operators::Tolvane
