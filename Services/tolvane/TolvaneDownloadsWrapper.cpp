/*
 * Drives one object of the downloads library through its C exports and turns the answers into the
 * program's own strings and records. The constructor settles once whether the object is usable;
 * later member calls go through Member, which yields null for an unusable object or an absent
 * export. Categories are read by resetting the library's position and pulling entries until it
 * reports the end. The id taken there is what the launch and thumbnail calls send back.
 */
#include "TolvaneDownloadsWrapper.h"

namespace Parvel::Operators::Tolvane {
namespace {

using Library = TolvaneDownloadsLibrary;

// The library's text as ours: copied at once (the pointer stays the library's); null is empty.
Bstrlib::BString Copy(const char16_t* text) { return text != nullptr ? Bstrlib::BString(text) : Bstrlib::BString(); }

}  // namespace

TolvaneDownloadsWrapper::TolvaneDownloadsWrapper(TolvaneDownloadsLibrary& library)
    : library_(library), object_(static_cast<TolvaneDownloads*>(std::calloc(1, sizeof(TolvaneDownloads)))) {
    if (object_ == nullptr) return;
    if (const auto construct = library_.Bind<TolvaneDownloadsConstruct>(Library::kConstruct)) {
        construct(object_.get());
        constructed_ = true;
    }
}

TolvaneDownloadsWrapper::~TolvaneDownloadsWrapper() {
    if (!constructed_ || object_ == nullptr) return;
    const TolvaneDownloadsTable* table = object_->table;
    // A library that installed no destructor cannot release the object: the storage is then only freed.
    if (table == nullptr || table->deletingDestructor == nullptr) return;
    // release() gives up ownership first, because the flag makes the library free the storage; a
    // pointer still held would be freed a second time by object_.
    table->deletingDestructor(object_.release(), contract::kReleaseStorage);
}

template <class F>
F TolvaneDownloadsWrapper::Member(TolvaneDownloadsLibrary::Member member) {
    // An object the library never constructed is skipped even once the library can be loaded.
    if (!constructed_ || object_ == nullptr) return nullptr;
    return library_.Bind<F>(member);
}

bool TolvaneDownloadsWrapper::Answer(TolvaneDownloadsLibrary::Member member) {
    const auto call = Member<TolvaneDownloadsAnswer>(member);
    // False has two meanings here: the library said no, or the member could not be called.
    return call != nullptr && call(object_.get());
}

bool TolvaneDownloadsWrapper::AnswerFor(TolvaneDownloadsLibrary::Member member, const TolvaneCategory& category) {
    const auto call = Member<TolvaneDownloadsCategoryAnswer>(member);
    // Only the id crosses to the library, so the record's name and thumbnail texts have no effect
    // on the call.
    return call != nullptr && call(object_.get(), category.id);
}

bool TolvaneDownloadsWrapper::NewContentAvailable() {
    // The answer is taken before the acknowledgement and returned unchanged, so the caller still
    // sees true after the library has been told, or when it has no export for being told.
    const bool available = Answer(Library::kNewContentAvailable);
    if (available) {
        if (const auto accept = Member<TolvaneDownloadsAction>(Library::kAcceptNewContent)) accept(object_.get());
    }
    return available;
}

bool TolvaneDownloadsWrapper::UpdateNow() { return Answer(Library::kUpdateNow); }
bool TolvaneDownloadsWrapper::LaunchSettings() { return Answer(Library::kLaunchSettings); }
bool TolvaneDownloadsWrapper::LaunchAbout() { return Answer(Library::kLaunchAbout); }

bool TolvaneDownloadsWrapper::LaunchCategory(const TolvaneCategory& category) {
    return AnswerFor(Library::kLaunchCategory, category);
}
bool TolvaneDownloadsWrapper::SetNextThumbnail(const TolvaneCategory& category) {
    return AnswerFor(Library::kSetNextThumbnail, category);
}
bool TolvaneDownloadsWrapper::LaunchCurrentThumbnail(const TolvaneCategory& category) {
    return AnswerFor(Library::kActionCurrentThumbnail, category);
}

std::int32_t TolvaneDownloadsWrapper::GetCategoryCount() {
    if (const auto reset = Member<TolvaneDownloadsAction>(Library::kResetCategories)) reset(object_.get());
    const auto count = Member<TolvaneDownloadsCount>(Library::kGetCategoryCount);
    return count != nullptr ? count(object_.get()) : 0;
}

boost::intrusive_ptr<TolvaneCategoryCollection> TolvaneDownloadsWrapper::GetCategories() {
    boost::intrusive_ptr<TolvaneCategoryCollection> categories(new TolvaneCategoryCollection());
    // The library keeps the position in its list, so without the reset a second snapshot could
    // start where the first one ended.
    if (const auto reset = Member<TolvaneDownloadsAction>(Library::kResetCategories)) reset(object_.get());
    const auto next = Member<TolvaneDownloadsNextCategory>(Library::kGetNextCategory);
    if (next == nullptr) return categories;
    const char16_t* icon = nullptr;
    const char16_t* name = nullptr;
    std::int32_t id = 0;
    // The limit is tested first: after 4096 entries the library is not asked again. A list of
    // three ends at the fourth call, which returns false.
    for (int taken = 0; taken < kMaximumCategories && next(object_.get(), &icon, &name, &id); ++taken) {
        TolvaneCategory category;
        category.name = Copy(name);
        category.icon = Copy(icon);
        category.id = id;
        categories->AddItem(std::move(category));
    }
    return categories;
}

bool TolvaneDownloadsWrapper::GetNextThumbnail(TolvaneCategory& category) {
    const auto next = Member<TolvaneDownloadsNextThumbnail>(Library::kGetNextThumbnail);
    if (next == nullptr) return false;
    const char16_t* icon = nullptr;
    const char16_t* title = nullptr;
    const char16_t* copyright = nullptr;
    bool isNew = false;
    // The library writes to locals, so a refused call cannot leave the category with half of a new
    // thumbnail.
    if (!next(object_.get(), category.id, &icon, &title, &copyright, &isNew)) return false;
    category.thumbnailIcon = Copy(icon);
    category.thumbnailTitle = Copy(title);
    category.thumbnailCopyright = Copy(copyright);
    category.thumbnailNew = isNew;
    return true;
}

}  // namespace Parvel::Operators::Tolvane
