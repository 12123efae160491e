#include "platform/shell/GroupAccess.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/shell/FileError.h"
#include "platform/shell/FileOperations.h"
#include "tests/support/ShellFixtures.h"

namespace {

using testsupport::ScratchFolder;
using testsupport::UmaskScope;

struct stat StatOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        throw std::runtime_error("cannot stat " + path);
    return st;
}

unsigned ModeOf(const std::string& path) {
    return StatOf(path).st_mode & 07777;
}

// The group of the server's user, as an installer gives the installation;
// without the rights to give it, the process's own group.
gid_t InstallationGroup() {
    const struct group* g = ::getgrnam("firebird");
    return g && ::geteuid() == 0 ? g->gr_gid : ::getegid();
}

// What the program makes, by the mode of the folder it makes it in and the
// umask of the user who runs it: a folder its group may write shares what
// is made inside with that group, never with others; elsewhere the owner's
// modes, the same whatever the umask.
TEST(GroupAccess, NewFoldersAndFilesFollowTheFolderNotTheUmask) {
    struct Case {
        const char* name;
        mode_t folderMode;
        unsigned folders, file, privateFile;  // expected modes
    };
    const Case cases[] = {
        {"shared with set-group-ID", 02770, 02775, 0664, 0660},
        {"shared without set-group-ID", 0775, 0775, 0664, 0660},
        {"the owner's alone", 0755, 0755, 0644, 0640},
    };
    const gid_t group = InstallationGroup();
    for (const Case& c : cases)
        for (const mode_t mask : {022, 077, 002}) {
            SCOPED_TRACE(std::string(c.name) + ", umask " + std::to_string(mask));
            ScratchFolder root("group-access");
            const std::string install = root / "install";
            ASSERT_EQ(::mkdir(install.c_str(), 0700), 0);
            ASSERT_EQ(::chown(install.c_str(), static_cast<uid_t>(-1), group), 0);
            ASSERT_EQ(::chmod(install.c_str(), c.folderMode), 0);
            const UmaskScope umask(mask);

            shell::ForceFolders(install + "/ATUALIZA/sub/");
            shell::WriteNewFile(install + "/ATUALIZA/sub/file", "bytes", 0644);
            shell::WriteNewFile(install + "/ATUALIZA/backup", "rows", 0640);
            shell::WriteNewFile(install + "/ATUALIZA/secrets.ini", "pw", 0600);

            const bool shared = (c.folderMode & S_IWGRP) != 0;
            for (const char* folder : {"/ATUALIZA", "/ATUALIZA/sub"}) {
                EXPECT_EQ(ModeOf(install + folder), c.folders) << folder;
                if (shared) {
                    EXPECT_EQ(StatOf(install + folder).st_gid, group) << folder;
                }
            }
            EXPECT_EQ(ModeOf(install + "/ATUALIZA/sub/file"), c.file);
            EXPECT_EQ(ModeOf(install + "/ATUALIZA/backup"), c.privateFile);
            EXPECT_EQ(ModeOf(install + "/ATUALIZA/secrets.ini"), 0600u);
            EXPECT_EQ(testsupport::ReadFile(install + "/ATUALIZA/sub/file"), "bytes");
        }
}

TEST(GroupAccess, ForceFoldersKeepsWhatExistsAndSaysWhyItFails) {
    ScratchFolder root("group-access-existing");
    ASSERT_EQ(::mkdir((root / "kept").c_str(), 0700), 0);
    shell::ForceFolders(root / "kept/new");
    EXPECT_EQ(ModeOf(root / "kept"), 0700u);
    EXPECT_EQ(ModeOf(root / "kept/new"), 0755u);

    testsupport::WriteFile(root / "file", "x");
    std::error_code error;
    EXPECT_FALSE(shell::ForceFolders(root / "file/below", error));
    EXPECT_EQ(error, std::errc::not_a_directory);
    EXPECT_THROW(shell::ForceFolders(root / "file/below"), std::filesystem::filesystem_error);
}

TEST(GroupAccess, WriteNewFileReplacesInOneStepAndLeavesNothingOnFailure) {
    ScratchFolder root("group-access-replace");
    const std::string file = root / "Atualiza.ini";
    testsupport::WriteFile(file, "old", 0444);  // not writable, but its folder is
    shell::WriteNewFile(file, "new", 0644);
    EXPECT_EQ(testsupport::ReadFile(file), "new");

    try {
        shell::WriteNewFile(root / "missing/x.ini", "y", 0644);
        ADD_FAILURE() << "a file in a missing folder was written";
    } catch (const shell::FileError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Cannot write " + root / "missing/x.ini" + ": ", 0),
                  0u)
            << e.what();
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root.path()), {}), 1);
}

// Runs `action` in a child process as the user `uid` with the primary group
// `gid` and the supplementary groups `groups`, umask 022 as a desktop
// session has it. Empty when it succeeded, else what failed.
std::string RunAs(uid_t uid, gid_t gid, const std::vector<gid_t>& groups,
                  const std::function<void()>& action) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return "no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        std::string failure;
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(gid) != 0 ||
            ::setuid(uid) != 0) {
            failure = "cannot become the user";
        } else {
            ::umask(022);
            try {
                action();
            } catch (const std::exception& e) {
                failure = e.what();
                if (failure.empty())
                    failure = "failed";
            }
        }
        const ssize_t n = ::write(pipeFds[1], failure.data(), failure.size());
        ::_exit(n == static_cast<ssize_t>(failure.size()) ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string failure;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        failure.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child did not end normally";
    return failure;
}

// Two desktop users of the server's group (not root, each with a primary
// group of their own) update the same installation in turns: what the first
// made, the second cleans and writes again. A user outside the group can
// do neither.
TEST(GroupAccess, ASecondUserOfTheGroupCleansAndWritesWhatTheFirstMade) {
    const struct group* firebird = ::getgrnam("firebird");
    if (::geteuid() != 0 || !firebird)
        GTEST_SKIP() << "needs root and the group firebird to act as other users";
    const gid_t group = firebird->gr_gid;
    ScratchFolder root("group-access-users");
    ASSERT_EQ(::chmod(root.Path().c_str(), 0755), 0);
    // The installation as an installer leaves it: root's, for the group.
    const std::string install = root / "TRAVENDELSOFT";
    ASSERT_EQ(::mkdir(install.c_str(), 0700), 0);
    ASSERT_EQ(::chown(install.c_str(), 0, group), 0);
    ASSERT_EQ(::chmod(install.c_str(), 02775), 0);

    const std::string work = install + "/ATUALIZA";
    const std::string backups = install + "/BACKUP";
    EXPECT_EQ(RunAs(61001, 61001, {group},
                    [&] {
                        shell::ForceFolders(work);
                        shell::WriteNewFile(work + "/METADATA1.TXT", "script", 0644);
                        shell::ForceFolders(backups);
                        shell::WriteNewFile(backups + "/UPDATE_DB_01.FBK", "rows", 0640);
                    }),
              "");
    EXPECT_EQ(StatOf(work).st_uid, 61001u);
    EXPECT_EQ(ModeOf(work), 02775u);
    EXPECT_EQ(ModeOf(backups + "/UPDATE_DB_01.FBK"), 0660u);

    EXPECT_EQ(RunAs(61002, 61002, {group},
                    [&] {
                        shell::DeleteTree(work);
                        shell::ForceFolders(work);
                        shell::WriteNewFile(work + "/METADATA1.TXT", "again", 0644);
                        shell::WriteNewFile(backups + "/UPDATE_DB_01.FBK", "newer", 0640);
                        shell::WriteNewFile(backups + "/UPDATE_DB_02.FBK", "rows", 0640);
                    }),
              "");
    EXPECT_EQ(StatOf(work).st_uid, 61002u);
    EXPECT_EQ(testsupport::ReadFile(work + "/METADATA1.TXT"), "again");
    EXPECT_EQ(testsupport::ReadFile(backups + "/UPDATE_DB_01.FBK"), "newer");

    // Others: no write, and no reading of a backup.
    EXPECT_NE(RunAs(61003, 61003, {}, [&] { shell::DeleteTree(work); }), "");
    EXPECT_NE(RunAs(61003, 61003, {},
                    [&] { shell::WriteNewFile(backups + "/UPDATE_DB_03.FBK", "x", 0640); }),
              "");
    EXPECT_NE(RunAs(61003, 61003, {},
                    [&] { testsupport::ReadFile(backups + "/UPDATE_DB_01.FBK").at(0); }),
              "");
    EXPECT_TRUE(std::filesystem::exists(work + "/METADATA1.TXT"));
}

}  // namespace
