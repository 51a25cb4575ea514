/*
 * Turns a member number into a callable address, binding it through BindExport on first request
 * and answering from the object's own cells afterwards.
 */
#include "TolvaneDownloadsLibrary.h"

#include "ExportBinder.h"

namespace Parvel::Operators::Tolvane {
namespace {

namespace c = contract;

// Indexed by Member, so both lists need the same order: kGetNextCategory is 3 and picks the fourth
// name.
constexpr const char* kExportNames[TolvaneDownloadsLibrary::kMemberCount] = {
    c::kConstruct,        c::kResetCategories,         c::kGetCategoryCount, c::kGetNextCategory, c::kLaunchCategory,
    c::kGetNextThumbnail, c::kSetNextThumbnail,        c::kActionCurrentThumbnail, c::kLaunchSettings,
    c::kLaunchAbout,      c::kUpdateNow,               c::kNewContentAvailable,    c::kAcceptNewContent,
};

}  // namespace

TolvaneDownloadsLibrary& TolvaneDownloadsLibrary::Process() {
    // Never deleted, so the reference stays valid even during process exit.
    static TolvaneDownloadsLibrary* const library = new TolvaneDownloadsLibrary;
    return *library;
}

platform::FARPROC TolvaneDownloadsLibrary::BindAddress(Member member) {
    BindExport(module_, kFileName, addresses_[member], kExportNames[member]);
    return addresses_[member];
}

}  // namespace Parvel::Operators::Tolvane
