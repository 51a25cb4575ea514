/*
 * Keeps a fixed table from device library names to plugin files and searches it front to back,
 * folding the ASCII letters on both sides.
 */
#include "PluginTable.h"

#include <algorithm>
#include <iterator>

namespace platform::plugins {
namespace {

// Just the terminator, so walking the ordinals of such a plugin ends at once without a null check.
constexpr OrdinalName kNoOrdinals[] = {{0, nullptr}};
// The sibling ticker library is called by ordinal only.
constexpr OrdinalName kDroskTickerOrdinals[] = {
    {1, "DroskTicker_GetEntry"}, {2, "DroskTicker_GetScrollSpeed"}, {4, "DroskTicker_Launch"}, {0, nullptr}};

constexpr PluginEntry kPlugins[] = {
    {u"TolvaneDownloads.DLL", "tolvane_downloads.so", kNoOrdinals},
    {u"nbTolvanePhotoAPI.DLL", "tolvane_photo.so", kNoOrdinals},
    {u"viredazivizu.dll", "drosk_ticker.so", kDroskTickerOrdinals},
    {u"mProRssInterface.dll", "morvek_ticker.so", kNoOrdinals},
};

// Only A to Z change, so the result does not depend on the process's locale.
char16_t Folded(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

}  // namespace

bool SameLibraryName(std::u16string_view a, std::u16string_view b) {
    // The form with four iterators compares lengths too, so a mere prefix of a name does not match
    // it.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char16_t x, char16_t y) { return Folded(x) == Folded(y); });
}

const PluginEntry* FindPlugin(std::u16string_view deviceName) {
    const auto found = std::find_if(std::begin(kPlugins), std::end(kPlugins),
                                    [&](const PluginEntry& entry) { return SameLibraryName(entry.deviceName, deviceName); });
    return found == std::end(kPlugins) ? nullptr : found;
}

}  // namespace platform::plugins
