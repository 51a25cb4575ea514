#pragma once
// The bindings of "TolvaneDownloads.DLL": one module handle and one address a member, bound on first use
// (BindExport) and kept for the life of the process. The process has one (Process()); tests make their own to
// see a library appear, or lack an export, from a clean start.

#include "TolvaneDownloadsContract.h"

#include "platform/Library.h"

#include <array>
#include <cstddef>

namespace Parvel::Operators::Tolvane {

class TolvaneDownloadsLibrary {
public:
    // The library's members, in the order the bindings are kept.
    enum Member : std::size_t {
        kConstruct,
        kResetCategories,
        kGetCategoryCount,
        kGetNextCategory,
        kLaunchCategory,
        kGetNextThumbnail,
        kSetNextThumbnail,
        kActionCurrentThumbnail,
        kLaunchSettings,
        kLaunchAbout,
        kUpdateNow,
        kNewContentAvailable,
        kAcceptNewContent,
        kMemberCount
    };

    static constexpr char16_t kFileName[] = u"TolvaneDownloads.DLL";

    // The bindings of the running system.
    static TolvaneDownloadsLibrary& Process();

    TolvaneDownloadsLibrary() = default;
    TolvaneDownloadsLibrary(const TolvaneDownloadsLibrary&) = delete;
    TolvaneDownloadsLibrary& operator=(const TolvaneDownloadsLibrary&) = delete;

    // The member's address as F, bound now if it was not before; null while the library or the export is missing.
    template <class F>
    F Bind(Member member) {
        return reinterpret_cast<F>(BindAddress(member));
    }

private:
    platform::FARPROC BindAddress(Member member);

    platform::HMODULE module_ = nullptr;
    std::array<platform::FARPROC, kMemberCount> addresses_{};
};

}  // namespace Parvel::Operators::Tolvane
