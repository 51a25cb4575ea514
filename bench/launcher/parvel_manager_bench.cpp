// A second request for the pages of a ten-page layout, against reading and parsing the layout file alone. The
// first request loads the ten preview movies into the host; a later one finds them registered and should cost
// little more than the file itself.

#include "kit/DocumentBuilder.h"
#include "kit/MovieHost.h"
#include "kit/ScopedDeviceRoot.h"
#include "managers/Managers.h"
#include "platform/Text.h"
#include "readers/ParvelReader.h"
#include "tarnwell/XmlDocument.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int kPages = 10;

std::u16string Number(int value) { return platform::Utf8ToUtf16(std::to_string(value)); }

// Writes a file below the device root in UTF-16LE with its byte-order mark, as the layout and language files
// are stored.
void WriteUtf16File(const std::filesystem::path& hostPath, const std::u16string& text) {
    std::filesystem::create_directories(hostPath.parent_path());
    std::ofstream out(hostPath, std::ios::binary);
    out << "\xFF\xFE";
    for (const char16_t unit : text) out << static_cast<char>(unit & 0xFF) << static_cast<char>(unit >> 8);
    if (!out.flush()) std::abort();
}

// A package in "\Previews": a movie whose library holds the preview character, and its English strings.
void WritePackage(const std::filesystem::path& root, const std::u16string& name, const std::u16string& title) {
    testkit::DocumentBuilder builder;
    testkit::DocumentNode& movie = builder.Node(u"Movie");
    movie.Property(u"Platform").String(u"Value", u"GLESPlatform");
    movie.Child(u"Locale").Child(u"Directory").String(u"Value", u".\\locales\\");
    testkit::DocumentNode& entry = movie.Child(u"LibraryManager").Child(u"Library").Child(u"Character");
    entry.String(u"Type", u"ComponentClipCharacter");
    entry.Property(u"LibraryID").Int(u"Value", 1);
    entry.Property(u"Name").String(u"Value", u"Preview");
    entry.Child(u"Object").String(u"Type", u"MovieClip");
    std::filesystem::create_directories(root / "Previews");
    if (!builder.WriteXml(u"\\Previews\\" + name + u".odv")) std::abort();
    WriteUtf16File(root / "Previews" / "locales" / "en-us" / (platform::Utf16ToUtf8(name) + ".en-us.xml"),
                   u"<?xml version=\"1.0\" encoding=\"utf-16\"?><xliff version=\"1.2\"><file original=\"" + name +
                       u"\" source-language=\"en-us\" datatype=\"plaintext\"><body><trans-unit id=\"title\"><source>" +
                       title + u"</source></trans-unit></body></file></xliff>");
}

// A device root with the layout file of ten pages, each with a preview package of its own and a localised
// title, and a host movie the manager registers the previews with.
class TenPages {
public:
    TenPages() {
        std::u16string xml = u"<?xml version=\"1.0\" encoding=\"utf-16\"?><Parvel><Navigation><PageGroup>";
        for (int page = 0; page < kPages; ++page) {
            WritePackage(root_.path(), u"page" + Number(page), u"Page " + Number(page));
            xml += u"<Page Name=\"Page" + Number(page) + u"\" Title=\"[[title]]\"><ComponentReference Name=\""
                   u"icon_selected\" OndrelPath=\"Previews\\page" + Number(page) +
                   u".odv\" Component=\"Preview\"/></Page>";
        }
        WriteUtf16File(root_.path() / "Parvel.xml", xml + u"</PageGroup></Navigation></Parvel>");
        WritePackage(root_.path(), u"host", u"Home");
        host_ = std::make_unique<testkit::MovieHost>();
        if (!host_->movie().Load(u"\\Previews\\host.odv", u"en-us", true)) std::abort();
        manager().GetBuilder().SetHost(&host_->movie(), 1033);
    }
    ~TenPages() { manager().GetBuilder().SetHost(nullptr, 1033); }

    static Orvo::Services::Launcher::ParvelManager& manager() {
        return Orvo::Services::Launcher::ParvelManager_Instance();
    }

private:
    testkit::ScopedDeviceRoot root_;
    std::unique_ptr<testkit::MovieHost> host_;
};

TenPages& Fixture() {
    static TenPages pages;
    return pages;
}

void ParseLayoutFile(benchmark::State& state) {
    Fixture();
    const tarnwell::URL layout = Orvo::Services::Launcher::ResolveLayoutPath(Bstrlib::BString(u"Parvel.xml"));
    for (auto _ : state) {
        const tarnwell::XmlNode root = tarnwell::XmlDocument::Load(layout);
        if (!root.IsValid()) state.SkipWithError("the layout file did not parse");
        benchmark::DoNotOptimize(root);
    }
}
BENCHMARK(ParseLayoutFile)->Unit(benchmark::kMicrosecond);

void SecondParvelManagerRequest(benchmark::State& state) {
    Fixture();
    if (TenPages::manager().GetLaunchItems()->GetCount() != kPages) {
        state.SkipWithError("the first request did not list ten pages");
        return;
    }
    for (auto _ : state) {
        const auto view = TenPages::manager().GetLaunchItems();
        if (view->GetCount() != kPages) state.SkipWithError("the page list is incomplete");
        benchmark::DoNotOptimize(view.get());
    }
}
BENCHMARK(SecondParvelManagerRequest)->Unit(benchmark::kMicrosecond);

}  // namespace
