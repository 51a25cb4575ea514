/*
 * Builds provisioning documents from tables of lines, hands them to the configuration call and
 * reads the push-mail state out of the answer by plain text search. QueryPushMailSetting joins
 * these steps, and SyncPushMailRegistry stores its three-way result as two registry flags.
 * ApplyPushMailSetting only sends, so the flags follow a change once SyncPushMailRegistry runs
 * again.
 */
#include "Synchronization.h"

#include "Registry/RegistryKey.h"
#include "platform/DeviceManagement.h"
#include "platform/LastError.h"

namespace Parvel::Services {
namespace {

// Each document is assembled in a buffer of this many units, as the configuration call expects.
constexpr std::size_t kDocumentCapacity = 1024;
constexpr platform::DWORD kProcessFlag = 1;

struct Line {
    int tabs;
    const char16_t* text;
};

template <std::size_t N>
std::u16string Document(const Line (&lines)[N]) {
    std::u16string document;
    document.reserve(kDocumentCapacity);
    for (const Line& line : lines) {
        document.append(static_cast<std::size_t>(line.tabs), u'\t');
        document += line.text;
        document += u'\n';
    }
    return document;
}

}  // namespace

std::u16string PushMailQueryDocument() {
    static constexpr Line kLines[] = {
        {0, u"<wap-provisioningdoc>"},
        {1, u"<characteristic type=\"Sync\">"},
        {2, u"<characteristic type=\"Connection\">"},
        {3, u"<parm-query name=\"Server\"/>"},
        {2, u"</characteristic>"},
        {2, u"<characteristic type=\"Settings\">"},
        {3, u"<parm-query name=\"PeakFrequency\"/>"},
        {3, u"<parm-query name=\"OffPeakFrequency\"/>"},
        {2, u"</characteristic>"},
        {1, u"</characteristic>"},
        {0, u"</wap-provisioningdoc>"},
    };
    return Document(kLines);
}

std::u16string PushMailSetDocument(bool on) {
    // Not static, unlike the query's table: a static one would keep the frequencies chosen by the
    // first call.
    const Line lines[] = {
        {0, u"<wap-provisioningdoc>"},
        {1, u"<characteristic type=\"Sync\">"},
        {2, u"<characteristic type=\"Settings\">"},
        {3, on ? u"<parm name=\"PeakFrequency\" value=\"-1\"/>" : u"<parm name=\"PeakFrequency\" value=\"0\"/>"},
        {3, on ? u"<parm name=\"OffPeakFrequency\" value=\"-1\"/>" : u"<parm name=\"OffPeakFrequency\" value=\"0\"/>"},
        {2, u"</characteristic>"},
        {1, u"</characteristic>"},
        {0, u"</wap-provisioningdoc>"},
    };
    return Document(lines);
}

int ReadPushMailResult(std::u16string_view answer) {
    // Tested first, so an empty value anywhere, such as the server's, gives -1 even when a
    // frequency is "-1".
    if (answer.find(u"\"\"") != std::u16string_view::npos) return -1;
    // The opening quote keeps this search from matching inside "OffPeakFrequency". Both searches
    // need the name directly before the value, one space apart.
    if (answer.find(u"\"PeakFrequency\" value=\"-1\"") != std::u16string_view::npos ||
        answer.find(u"\"OffPeakFrequency\" value=\"-1\"") != std::u16string_view::npos) {
        return 1;
    }
    return 0;
}

int QueryPushMailSetting() {
    char16_t* answer = nullptr;
    const std::u16string query = PushMailQueryDocument();
    if (platform::shell_library::Entry2021(query.c_str(), kProcessFlag, &answer) != platform::S_OK ||
        answer == nullptr) {
        // The answer is released on failure too, in case the call had set it; LocalFree accepts
        // null.
        platform::LocalFree(answer);
        return -1;
    }
    const int result = ReadPushMailResult(answer);
    platform::LocalFree(answer);
    return result;
}

void ApplyPushMailSetting(const bool& on) {
    char16_t* answer = nullptr;
    // The temporary document lives until the end of this statement, so its pointer stays valid
    // throughout the call.
    platform::shell_library::Entry2021(PushMailSetDocument(on).c_str(), kProcessFlag, &answer);
    platform::LocalFree(answer);
}

void SyncPushMailRegistry() {
    const int pushMail = QueryPushMailSetting();
    RegistryKey key(platform::HKEY_CURRENT_USER, u"Software\\Orvo\\Parvel");
    // Result 1 writes 1 and 1, 0 writes 0 and 1, and -1 writes 0 and 0. An answer with an empty
    // quoted value counts as -1 as well.
    key.SetDWORDValue(u"PushMailOn", pushMail == 1 ? 1 : 0);
    key.SetDWORDValue(u"ActiveSyncConfigured", pushMail == -1 ? 0 : 1);
}

void StartOrStopSync(const bool& start) {
    if (start) {
        platform::shell_library::Entry372();
    } else {
        platform::shell_library::Entry373();
    }
}

}  // namespace Parvel::Services
