#pragma once

#include <optional>
#include <string>

namespace updater {

// The journal of one database's update run, kept in the installation
// folder (out of reach of the update button's clean-up of the work folder)
// from before the first change until the run succeeded or its backup went
// back. A journal found at a start means a run that never ended: that
// database is out of date and its backup goes back in its place before it
// is updated again.
struct TUpdateJournal {
    std::string Database;    // the target address, as the update window shows it
    std::string BackupFile;  // the backup taken at the start of the run
    std::string StartTime;   // when the run began, ISO 8601

    // The journal of the configuration `nome` (its local database list row).
    static std::string PathFor(const std::string& nome);
    // None when there is no journal or it cannot be read whole.
    static std::optional<TUpdateJournal> Read(const std::string& nome);
    // Written whole or not at all (a new file renamed into place); raises
    // when it cannot be written.
    void Write(const std::string& nome) const;
    static void Remove(const std::string& nome);
};

}  // namespace updater
