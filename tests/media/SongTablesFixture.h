#pragma once
// A device root, fresh registry hives and a captured debug output around song tables of the test's own; the
// volume is written with the volume builder as the audio program would.

#include "kit/DebugOutputCapture.h"
#include "kit/TempDeviceRoot.h"
#include "kit/TempRegistry.h"

#include "platform/Edb.h"
#include "platform/RegistryNotify.h"
#include "platform/Text.h"
#include "platform/VolumeBuilder.h"
#include "songs/RecordStruct.h"
#include "songs/SongTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace media_test {

using namespace Parvel::Services::Media;
using platform::VolumeBuilder;

inline constexpr const char16_t* kInformationKey = u"\\Software\\Orvo\\Melvane_Eng\\information";

inline VolumeBuilder::Song Song(std::u16string path, std::optional<std::u16string> album,
                                std::optional<std::u16string> title, platform::LONG track = 0,
                                std::optional<std::u16string> artist = std::nullopt) {
    VolumeBuilder::Song song;
    song.path = std::move(path);
    song.album = std::move(album);
    song.title = std::move(title);
    song.track = track;
    song.artist = std::move(artist);
    return song;
}

class SongTablesTest : public TempDeviceRoot {
protected:
    void SetUp() override {
        TempDeviceRoot::SetUp();
        platform::ResetEdbSimulation();
        registry_.emplace();
        capture_.emplace();
    }
    void TearDown() override {
        tables_.reset();
        capture_.reset();
        registry_.reset();
        platform::ResetEdbSimulation();
        TempDeviceRoot::TearDown();
    }

    VolumeBuilder build() { return VolumeBuilder(Volume::path()); }

    // Sets the storage-card value before the tables are made, so that construction reads it.
    void setCards(std::u16string_view value) {
        platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, kInformationKey, u"available_storage_card",
                                        value);
        platform::WaitForRegistryNotifications();
    }

    SongTables& tables() {
        if (!tables_) tables_.emplace();
        return *tables_;
    }
    SongTables& mounted() {
        EXPECT_TRUE(tables().init()) << log();
        return *tables_;
    }

    // The debug output's lines so far, as UTF-8.
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        const std::string text = capture_->utf8();
        std::size_t start = 0;
        for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
            result.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return result;
    }
    bool logged(const std::string& line) const {
        const std::vector<std::string> all = lines();
        return std::find(all.begin(), all.end(), line) != all.end();
    }
    std::string log() const { return capture_->utf8(); }
    void clearLog() { capture_->clear(); }

    std::optional<testkit::TempRegistry> registry_;
    std::optional<testkit::DebugOutputCapture> capture_;
    std::optional<SongTables> tables_;
};

// The texts at one offset of a query's records.
inline std::vector<std::u16string> Texts(const SongQuery& query, std::uint32_t offset = 0) {
    std::vector<std::u16string> texts;
    for (std::uint32_t i = 0; i < query.recordCount; ++i) texts.emplace_back(RecordText(query.records[i], offset));
    return texts;
}

inline std::string Utf8(const std::u16string& text) { return platform::Utf16ToUtf8(text); }

}  // namespace media_test
