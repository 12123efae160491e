/*
 * Checks that a backup appears under its final name only once it is finished, and that an
 * abandoned or failed one leaves nothing behind. The fixture supplies a scratch folder and the
 * target path in it. Inner blocks end the writer's life before the folder's entries are counted,
 * so the count includes what its destructor does.
 */
#include "updater/dbupdate/BackupFileWriter.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <string>

#include "tests/support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

class BackupFileWriterTest : public ::testing::Test {
  protected:
    std::size_t Entries() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()));
    }

    testsupport::ScratchFolder folder{"backup-writer"};
    // Initialized from folder, so it must stay declared after it.
    std::string target = folder.Path() + "/UPDATE_DB_01.FBK";
};

TEST_F(BackupFileWriterTest, AFinishedFileHasItsNameOnlyAtTheEnd) {
    const std::string piece(100'000, 'b');
    {
        updater::BackupFileWriter writer(target);
        for (int i = 0; i < 3; ++i)
            writer.Write(piece.data(), piece.size());
        EXPECT_FALSE(fs::exists(target));
        EXPECT_EQ(writer.Written(), 300'000u);
        writer.Finish();
    }
    EXPECT_EQ(testsupport::ReadFile(target), piece + piece + piece);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // A single entry means no working file remains beside the target.
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(BackupFileWriterTest, AnUnfinishedFileLeavesNothing) {
    {
        updater::BackupFileWriter writer(target);
        writer.Write("half", 4);
    }
    EXPECT_EQ(Entries(), 0u);
}

// A volume that fills up half-way (root passes permissions, not the file
// size limit): the failure names the backup file, and nothing is left.
TEST_F(BackupFileWriterTest, AFullVolumeRaisesAndLeavesNothing) {
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    // By default SIGXFSZ ends the process; ignored, it lets the write past the limit fail with
    // EFBIG instead.
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    const std::string piece(64'000, 'b');
    // Stays empty if nothing throws, and the search for the target below then fails.
    std::string error;
    {
        updater::BackupFileWriter writer(target);
        // Two pieces make 128,000 bytes, past the 100,000 limit. Only the soft limit drops, so it
        // can be raised again without privileges.
        const rlimit small{100'000, before.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &small);
        try {
            for (int i = 0; i < 4; ++i)
                writer.Write(piece.data(), piece.size());
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
        ::setrlimit(RLIMIT_FSIZE, &before);
    }
    std::signal(SIGXFSZ, previousSignal);
    EXPECT_NE(error.find(target), std::string::npos) << error;
    EXPECT_EQ(Entries(), 0u);
}

TEST_F(BackupFileWriterTest, AFolderThatCannotTakeTheFileRaisesWithItsName) {
    const std::string inMissingFolder = folder.Path() + "/no/UPDATE_DB_01.FBK";
    try {
        updater::BackupFileWriter writer(inMissingFolder);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(inMissingFolder), std::string::npos) << e.what();
    }
}

}  // namespace
