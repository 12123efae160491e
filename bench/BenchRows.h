#pragma once

// The generated database with rows, as a store's would be: every fifth table
// gets 4000 rows and the others 100, made on the server from the catalogue
// (keys numbered, foreign keys empty or 1, other values fixed). A table whose
// checks or triggers refuse these rows stays empty. Built once beside the
// generated database and kept; benchmarks work on copies of it.

#include <grp.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "bench/BenchFirebird.h"
#include "tests/support/FillRows.h"

namespace bench {

// Gives a database file the server's user and group, so that the server
// opens a copy made here as it opens the files it made itself.
inline void OwnedByServer(const std::string& file) {
    const struct group* g = ::getgrnam("firebird");
    if (!g || ::chown(file.c_str(), static_cast<uid_t>(-1), g->gr_gid) != 0 ||
        ::chmod(file.c_str(), 0660) != 0)
        throw std::runtime_error("cannot give " + file + " to the server's group");
}

// A copy of `from` at `to` while nothing is attached to either: written
// beside `to` and renamed over it, so the server never sees half a file.
inline void CopyDatabase(const std::string& from, const std::string& to) {
    const std::string part = to + ".part";
    std::filesystem::copy_file(from, part, std::filesystem::copy_options::overwrite_existing);
    OwnedByServer(part);
    std::filesystem::rename(part, to);
}

// The kept database with rows; `summary` tells how many tables got rows.
inline GeneratedDatabase KeptDatabaseWithRows(int tables, std::string& summary) {
    const GeneratedDatabase plain = KeptDatabase(tables);
    GeneratedDatabase db = plain;
    const std::string stem = QV_BINARY_DIR "/bench/gen-schema-" + std::to_string(tables) + "-rows";
    db.file = stem + ".fdb";
    const std::string marker = stem + ".loaded";
    const std::string log = stem + ".fill.log";
    if (!(FileExists(marker) && FileExists(db.file))) {
        std::fprintf(stderr, "adding rows to %s (once)...\n", db.file.c_str());
        ::unlink(marker.c_str());
        CopyDatabase(plain.file, db.file);
        const std::string fill = stem + ".fill.sql";
        std::ofstream(fill, std::ios::binary)
            << "SET NAMES WIN1252;\nCONNECT '" << db.name() << "';\n"
            << testsupport::FillRowsScript(4000, 100);
        if (RunIsql({"-q", "-b", "-i", fill}, log) != 0)
            throw std::runtime_error("adding rows failed; see " + log);
        ::unlink(fill.c_str());
        std::ofstream(marker) << "loaded\n";
    }
    // The last line of the log holds the figures.
    std::ifstream in(log);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty())
            last = line;
    std::istringstream figures(last);
    long filled = 0, refused = 0, rows = 0;
    figures >> filled >> refused >> rows;
    summary = std::to_string(filled) + " tables with " + std::to_string(rows) + " rows, " +
              std::to_string(refused) + " refused";
    return db;
}

}  // namespace bench
