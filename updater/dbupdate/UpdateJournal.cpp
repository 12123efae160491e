/*
 * Stores one update run as a small text file of KEY=value lines, one file per configuration name.
 * Write and Read share the key constants, so a changed key makes journals already on disk
 * unreadable.
 */
#include "updater/dbupdate/UpdateJournal.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/shell/FileOperations.h"
#include "platform/shell/InstallPaths.h"

namespace updater {

namespace {

const char kDatabase[] = "DATABASE=";
const char kBackup[] = "BACKUP=";
const char kStart[] = "START=";

// On a mismatch the value stays untouched, so several keys can be tried on one line.
// "BACKUP=/b/x.fbk" with the backup key gives "/b/x.fbk".
bool Take(const std::string& line, const char* key, std::string& value) {
    const std::string prefix = key;
    if (line.compare(0, prefix.size(), prefix) != 0)
        return false;
    value = line.substr(prefix.size());
    return true;
}

}  // namespace

std::string TUpdateJournal::PathFor(const std::string& nome) {
    return shell::InstallPath("UPDATE_DB_" + nome + ".JOURNAL");
}

std::optional<TUpdateJournal> TUpdateJournal::Read(const std::string& nome) {
    std::ifstream in(PathFor(nome), std::ios::binary);
    if (!in)
        return std::nullopt;
    TUpdateJournal journal;
    std::string line;
    while (std::getline(in, line)) {
        // The file is opened in binary mode and its lines end in CRLF; without this the "\r" would
        // become part of the paths.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The || chain stops at the first key that fits. Unknown lines are skipped, and of a
        // repeated key the last line counts.
        Take(line, kDatabase, journal.Database) || Take(line, kBackup, journal.BackupFile) ||
            Take(line, kStart, journal.StartTime);
    }
    // The start time may be missing; without the database or the backup there is nothing to
    // restore.
    if (journal.Database.empty() || journal.BackupFile.empty())
        return std::nullopt;
    return journal;
}

void TUpdateJournal::Write(const std::string& nome) const {
    // Written whole or not at all, and replaceable by another user of the
    // installation's group.
    shell::WriteNewFile(PathFor(nome),
                        std::string(kDatabase) + Database + "\r\n" + kBackup + BackupFile + "\r\n" +
                            kStart + StartTime + "\r\n",
                        0644);
}

// The error code overload keeps a missing journal from raising.
void TUpdateJournal::Remove(const std::string& nome) {
    std::error_code ec;
    std::filesystem::remove(PathFor(nome), ec);
}

}  // namespace updater
