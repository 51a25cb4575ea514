// A volume keeps every write that returned and every transaction whose end reported it kept: across kills at any
// point (with a handle kept open) and on a full disk; and it is the user's own file.

#include "kit/DurabilityTrials.h"
#include "kit/StoreFileChecks.h"
#include "kit/TempDeviceRoot.h"

#include "platform/DevicePath.h"
#include "platform/Edb.h"
#include "platform/LastError.h"
#include "platform/Text.h"
#include "platform/VolumeBuilder.h"

#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>

using namespace platform;

namespace {

constexpr const char16_t* kLibraryVolume = u"\\Vol\\library.vol";
constexpr CEPROPID kEntryName = MakePropertyId(0, CEVT_LPWSTR);
constexpr CEPROPID kEntryPosition = MakePropertyId(1, CEVT_I4);

using Names = std::set<std::string>;

// The volume mounted, and one handle on its table "entries", for as long as it lives.
class OpenTable {
public:
    // Throws when the volume or the table can't be opened, so an object that exists has both. The
    // table is opened without a sort order.
    OpenTable() {
        CEVOLUMEOPTIONS options;
        if (!CeMountDBVolEx(&volume_, kLibraryVolume, &options, OPEN_EXISTING)) throw std::runtime_error("no volume");
        CEOID oid = 0;
        handle_ = CeOpenDatabaseInSession(nullptr, &volume_, &oid, u"entries", nullptr, 0, nullptr);
        if (handle_ == nullptr) throw std::runtime_error("no table");
    }
    ~OpenTable() {
        // The handle belongs to the volume, so it is closed before the volume is unmounted.
        if (handle_ != nullptr) CloseHandle(handle_);
        CeUnmountDBVol(&volume_);
    }
    OpenTable(const OpenTable&) = delete;
    OpenTable& operator=(const OpenTable&) = delete;

    // The record id 0 asks for a new record. The result is its id, or 0 when the write failed. The
    // name is passed by pointer, so the string must live until the call returns.
    CEOID Write(const std::u16string& name, LONG position) {
        CEPROPVAL values[2];
        values[0].propid = kEntryName;
        values[0].val.lpwstr = name.c_str();
        values[1].propid = kEntryPosition;
        values[1].val.iVal = position;
        return CeWriteRecordProps(handle_, 0, 2, values);
    }
    bool Delete(CEOID oid) { return CeDeleteRecord(handle_, oid) != 0; }
    // A transaction is begun on the volume, not on the handle; the writes and deletes made through
    // handle_ before End() belong to it.
    bool Begin() { return CeBeginTransaction(&volume_) != 0; }
    // Ends the transaction: its writes are kept, or the end fails.
    bool End() { return CeEndTransaction(&volume_, 1) != 0; }

    // Walks the table from its first record and collects the names. Being a set, the result says
    // nothing about order or about a name stored twice.
    Names ReadNames() {
        Names names;
        BYTE* buffer = nullptr;
        DWORD size = 0;
        for (CEOID oid = CeSeekDatabaseEx(handle_, CEDB_SEEK_BEGINNING, 0, 0, nullptr); oid != 0;
             oid = CeSeekDatabaseEx(handle_, CEDB_SEEK_CURRENT, 1, 0, nullptr)) {
            WORD count = 0;
            // A count of 0 and no id list ask for all properties of the record, which is why the
            // name is then looked for by its id. A failed read ends the walk with the names found
            // so far.
            if (CeReadRecordProps(handle_, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &size) == 0) break;
            const auto* values = reinterpret_cast<const CEPROPVAL*>(buffer);
            for (WORD i = 0; i < count; ++i) {
                // The text lies in the shared block, which the next read overwrites, so it is
                // converted to a string of its own at once.
                if (values[i].propid == kEntryName) names.insert(Utf16ToUtf8(values[i].val.lpwstr));
            }
        }
        LocalFree(buffer);
        return names;
    }

private:
    CEGUID volume_;
    CEHANDLE handle_ = nullptr;
};

class EdbDurabilityTest : public TempDeviceRoot {
protected:
    // The device root comes first, as the volume is created beneath it. The builder is gone when
    // SetUp returns, before a test mounts the volume.
    void SetUp() override {
        TempDeviceRoot::SetUp();
        ResetEdbSimulation();
        VolumeBuilder builder(kLibraryVolume);
        builder.createTable(u"entries", {kEntryName, kEntryPosition}, {});
    }
    void TearDown() override {
        ResetEdbSimulation();
        TempDeviceRoot::TearDown();
    }

    std::filesystem::path File() const { return *HostPath(kLibraryVolume); }

    // Mounts the volume, reads it and unmounts it again within the call, so the names come from
    // the volume itself and not from a handle that wrote them.
    static Names StoredNames() {
        OpenTable table;
        return table.ReadNames();
    }
};

// One handle open for the whole run: each record is on disk once its write returned, each delete once it
// returned, whatever the handle does next.
TEST_F(EdbDurabilityTest, EveryWriteThatReturnedSurvivesAKillWithTheHandleKeptOpen) {
    // Lives across all trials, as the volume does: SetUp runs once for the test, so what one trial
    // left is still there in the next.
    Names expected;
    std::size_t trials = 0, done = 0;
    testkit::RunKillTrials(
        [](int trial, testkit::SavedReporter& reporter) {
            OpenTable table;
            std::vector<std::pair<std::string, CEOID>> written;
            // Has no end of its own: the run stops when it is killed or when a call fails and
            // throws.
            for (int n = 0;; ++n) {
                // Every fifth change deletes the oldest record of this run that is still there.
                if (n % 5 == 4) {
                    // Each change is announced before it is made and confirmed with "done" after
                    // it returned. A kill between the two leaves one change that may or may not
                    // have happened. The list can't be empty here: the first delete comes at n =
                    // 4, after four writes, and each later one follows four more.
                    reporter.Saved("try delete " + written.front().first);
                    if (!table.Delete(written.front().second)) throw std::runtime_error("a delete failed");
                    written.erase(written.begin());
                } else {
                    // The trial number keeps names apart from those of earlier trials: change 7 of
                    // trial 2 writes "t2-7".
                    const std::string name = "t" + std::to_string(trial) + "-" + std::to_string(n);
                    reporter.Saved("try write " + name);
                    const CEOID oid = table.Write(Utf8ToUtf16(name), n);
                    if (oid == 0) throw std::runtime_error("a write failed");
                    written.emplace_back(name, oid);
                }
                reporter.Saved("done");
            }
        },
        [&](const testkit::KillTrialOutcome& outcome) {
            // The names are read and the simulation is reset before the file itself is checked for
            // integrity.
            const Names stored = StoredNames();
            ResetEdbSimulation();
            EXPECT_EQ(testkit::IntegrityOf(File()), "ok");
            const std::vector<testkit::ReportedChange> changes = testkit::ReportedChangesOf(outcome.saved);
            ++trials;
            for (const testkit::ReportedChange& change : changes) done += change.done ? 1 : 0;
            // The function passed in says what one reported change does to the set of names, so
            // that the same check serves this test and the one on transactions.
            testkit::ExpectKeptAsReported(stored, expected, changes,
                                          [](Names& names, const testkit::ReportedChange& change) {
                                              if (change.verb == "write") names.insert(change.subject);
                                              if (change.verb == "delete") names.erase(change.subject);
                                          });
        });
    std::cout << trials << " kill trials, " << done << " writes and deletes reported done, each found as reported\n";
}

TEST_F(EdbDurabilityTest, EveryTransactionItsEndReportedKeptSurvivesAKill) {
    Names expected;
    testkit::RunKillTrials(
        [](int trial, testkit::SavedReporter& reporter) {
            // Transactions of three records, every third also deleting the oldest transaction of this run.
            OpenTable table;
            // Kept oldest first. At b = 2 it holds batches 0 and 1 and loses 0; at b = 5 it holds
            // 1 to 4 and loses 1, so it is never empty when a delete is due.
            std::vector<std::pair<int, std::vector<CEOID>>> batches;  // (batch, its records) still there
            for (int b = 0;; ++b) {
                if (!table.Begin()) throw std::runtime_error("no transaction");
                std::string line = "try batch";
                std::vector<CEOID> oids;
                for (int k = 0; k < 3; ++k) {
                    const std::string name =
                        "t" + std::to_string(trial) + "-" + std::to_string(b) + "-" + std::to_string(k);
                    oids.push_back(table.Write(Utf8ToUtf16(name), k));
                    if (oids.back() == 0) throw std::runtime_error("a write failed");
                    // Builds the report while writing. In trial 0, batch 2 ends up as "try batch
                    // +t0-2-0 +t0-2-1 +t0-2-2 -0": three names added and batch 0 removed.
                    line += " +" + name;
                }
                if (b % 3 == 2) {
                    for (const CEOID oid : batches.front().second) {
                        if (!table.Delete(oid)) throw std::runtime_error("a delete failed");
                    }
                    line += " -" + std::to_string(batches.front().first);
                    batches.erase(batches.begin());
                }
                batches.emplace_back(b, oids);
                // Reported after the writes but before End(), because End() is what makes them
                // last. A kill before this line must leave nothing of the batch; a kill after it
                // may leave the whole batch or none of it.
                reporter.Saved(line);
                if (!table.End()) throw std::runtime_error("a transaction was lost");
                reporter.Saved("done");
            }
        },
        [&](const testkit::KillTrialOutcome& outcome) {
            const Names stored = StoredNames();
            ResetEdbSimulation();
            EXPECT_EQ(testkit::IntegrityOf(File()), "ok");
            // A batch's deletes name the batch whose three records go.
            testkit::ExpectKeptAsReported(
                stored, expected, testkit::ReportedChangesOf(outcome.saved),
                [&outcome](Names& names, const testkit::ReportedChange& batch) {
                    // Undoes the format built above: "+name" adds that name, and "-0" in trial 0
                    // removes t0-0-0, t0-0-1 and t0-0-2. The trial number comes from the outcome,
                    // since the report gives just the batch for a delete.
                    std::istringstream words(batch.subject);
                    for (std::string word; words >> word;) {
                        if (word[0] == '+') names.insert(word.substr(1));
                        // The test for '-' is part of the loop condition, so the loop does nothing
                        // for a word that adds a name.
                        for (int k = 0; word[0] == '-' && k < 3; ++k) {
                            names.erase("t" + std::to_string(outcome.trial) + "-" + word.substr(1) + "-" +
                                        std::to_string(k));
                        }
                    }
                });
        });
}

TEST_F(EdbDurabilityTest, AFullDiskFailsTheTransactionsEndAndKeepsEveryEarlierOne) {
    testkit::RunFullDiskTrial(
        [](testkit::SavedReporter& reporter) {
            // Long names fill the disk within far fewer transactions.
            const std::u16string padding(1000, u'p');
            OpenTable table;
            for (int b = 0; b < 10000; ++b) {
                if (!table.Begin()) throw std::runtime_error("no transaction");
                bool written = true;
                for (int k = 0; k < 10; ++k) {
                    const std::u16string name = Utf8ToUtf16(std::to_string(b) + "-" + std::to_string(k)) + padding;
                    // Once a write has failed the rest are skipped, but the transaction is still
                    // ended below, since its end must be what refuses it.
                    written = written && table.Write(name, k) != 0;
                }
                if (!table.End()) {
                    // The error is read straight after End() failed, before another call can
                    // replace it.
                    reporter.Saved("refused " + std::to_string(GetLastError()));
                    return;
                }
                // Reached when End() succeeded, so a write that failed inside this transaction
                // must not have gone unnoticed.
                if (!written) throw std::runtime_error("a failed write was kept");
                // One line for each kept transaction of ten records; the check below multiplies by
                // 10, so 3 lines mean 30 names.
                reporter.Saved(std::to_string(b));
            }
        },
        [&](const testkit::FullDiskOutcome& outcome) {
            // A full file system fails as a full disk; the size limit standing in for it, as a failed write.
            EXPECT_TRUE(outcome.refusal == std::to_string(ERROR_DISK_FULL) ||
                        outcome.refusal == std::to_string(ERROR_GEN_FAILURE))
                << outcome.refusal;
            // Every transaction reported kept, and nothing of the refused one.
            EXPECT_EQ(StoredNames().size(), outcome.saved.size() * 10);
            ResetEdbSimulation();
            EXPECT_EQ(testkit::IntegrityOf(File()), "ok");
        });
}

// Read and write for the owner and nothing for anyone else, on the file as the builder in SetUp
// created it.
TEST_F(EdbDurabilityTest, ANewVolumeIsTheUsersOwn) { EXPECT_EQ(testkit::ModeOf(File()), 0600u); }

}  // namespace
