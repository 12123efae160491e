// The compare phase of the database step on a large database (gen-schema,
// 1000 tables, WIN1252; built once and kept) against a master that changes
// about 5 % of its objects: live extraction + parse of the master script +
// comparison + rendering of the change script, median of three, as a ratio
// to isql-fb -x of the same database in the same run. The 250-table
// database shows the growth.
//
// It also gives the peak memory of the phase (the process's VmHWM, reset
// before each run); the target is at most 100 MB at 1000 tables.
//
// The master is the generated script edited line by line, the same way on
// every run: every 20th table gets a new column, every 20th procedure and
// every 20th trigger a new first statement, and five new tables with a view
// each are added at the end.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchFirebird.h"
#include "bench/BenchMaster.h"
#include "bench/BenchMemory.h"
#include "bench/BenchTiming.h"
#include "schema/compare/DBComparer.h"
#include "schema/connect/DBCConnectionIBX.h"
#include "schema/connect/IBDatabase.h"
#include "schema/execute/IBSQLExec.h"
#include "schema/extract/IBDBExtract.h"
#include "schema/extract/IBScriptExtract.h"
#include "schema/model/DBStructure.h"
#include "schema/model/Objs.h"
#include "tests/support/TestSettings.h"

namespace {

using namespace dbc;

struct LiveSide {
    explicit LiveSide(const std::string& name) {
        db.SetDatabaseName(name);
        db.Params().Set("user_name", "SYSDBA");
        db.Params().Set("password", testsupport::AdminPassword());
        db.Params().Set("lc_ctype", "WIN1252");
        connection.SetDatabase(&db);
    }
    TIBDatabase db;
    TDBCConnectionIBX connection;
};

struct Phases {
    double total = 0, live = 0, parse = 0, compare = 0, render = 0;
    std::size_t statements = 0, lines = 0, errors = 0;
    long peak = 0, before = 0;  // the process's peak during the phase, its size before
    std::string firstError;
    std::vector<std::string> script;
};

// One compare phase as the update window runs it.
Phases CompareOnce(const bench::GeneratedDatabase& db, const std::string& master) {
    using Clock = std::chrono::steady_clock;
    auto since = [](Clock::time_point t) {
        return std::chrono::duration<double>(Clock::now() - t).count();
    };
    Phases p;
    bench::HandBackFreed();
    if (!bench::ResetPeak())
        throw std::runtime_error("the peak memory cannot be reset here");
    p.before = bench::Resident("VmRSS:");
    LiveSide live(db.name());
    TDBStructure masterStructure, targetStructure;
    TIBScriptExtract script;
    TIBDBExtract target;
    TDBComparer comparer;
    TIBSQLExec exec;
    script.Name = "Master";
    script.ShowFullLog = false;
    target.ShowFullLog = false;
    script.SetScriptFileName(master);
    target.SetDBCConnection(&live.connection);
    exec.SetDBCConnection(&live.connection);
    comparer.SetDatabaseType(TDatabaseType::dbInterBase);
    comparer.SetDBStructureMaster(&masterStructure);
    comparer.SetDBStructureTarget(&targetStructure);
    comparer.SetExtractorMaster(&script);
    comparer.SetExtractorTarget(&target);
    comparer.SetSQLExec(&exec);
    comparer.SetShowFullLog(false);
    masterStructure.Objs()->IBServerOptions.SQLServerVersion =
        TIBSQLServerVersionType::st_Firebird_30;

    Clock::time_point phase;
    comparer.OnBeforeExtractTarget = [&](TObject*) { phase = Clock::now(); };
    comparer.OnAfterExtractTarget = [&](TObject*) { p.live = since(phase); };
    comparer.OnBeforeExtractMaster = [&](TObject*) { phase = Clock::now(); };
    comparer.OnAfterExtractMaster = [&](TObject*) { p.parse = since(phase); };

    const Clock::time_point start = Clock::now();
    comparer.Extract();
    phase = Clock::now();
    comparer.Compare();
    p.compare = since(phase);
    phase = Clock::now();
    std::vector<std::string> lines;
    exec.GetScript(lines, false);
    p.render = since(phase);
    p.total = since(start);
    p.peak = bench::Resident("VmHWM:");

    p.statements = static_cast<std::size_t>(exec.Count());
    p.lines = lines.size();
    p.script = std::move(lines);
    for (std::size_t i = 0; i < comparer.Messages.Count(); ++i)
        if (comparer.Messages.Items(i).Kind == TMsgManager::KindError && p.errors++ == 0)
            p.firstError = comparer.Messages.Items(i).Text;
    return p;
}

struct Figures {
    Phases median;
    double isql = 0;
    long peak = 0, before = 0;
    bench::MasterEdits edits;
};

Figures Measure(int tables) {
    const bench::GeneratedDatabase db = bench::KeptDatabase(tables);
    const std::string stem = QV_BINARY_DIR "/bench/compare-" + std::to_string(tables);
    const std::string master = stem + "-master.sql";
    const std::string output = stem + "-isql-x.sql";
    Figures f;
    f.edits = bench::WriteMaster(db.script, master);
    // A first read of each warms the server's page cache for both alike.
    bench::IsqlExtract(db, output);
    CompareOnce(db, master);
    // Taken in turns, so that a change of the shared machine's load falls on
    // both alike.
    std::vector<double> isql;
    std::vector<Phases> runs;
    for (int i = 0; i < 3; ++i) {
        isql.push_back(bench::Seconds([&] { bench::IsqlExtract(db, output); }));
        runs.push_back(CompareOnce(db, master));
    }
    f.isql = bench::MedianOf(isql);
    for (const Phases& run : runs) {
        f.peak = std::max(f.peak, run.peak);
        f.before = std::max(f.before, run.before);
    }
    std::sort(runs.begin(), runs.end(),
              [](const Phases& a, const Phases& b) { return a.total < b.total; });
    f.median = runs[1];
    // The change script, for a look at what the comparison made.
    std::ofstream out(stem + "-changes.sql", std::ios::binary);
    for (const std::string& line : f.median.script)
        out << line << '\n';
    return f;
}

void Report(int tables, const Figures& f) {
    const Phases& p = f.median;
    std::printf("%5d tables: compare phase %.3f s, isql-fb -x %.3f s, ratio %.2f\n", tables,
                p.total, f.isql, p.total / f.isql);
    std::printf(
        "       live extraction %.3f s, master parse %.3f s, comparison %.3f s, "
        "rendering %.3f s\n",
        p.live, p.parse, p.compare, p.render);
    std::printf(
        "       master edits: %d new columns, %d procedures, %d triggers, %d new tables, "
        "%d new views; %zu statements, %zu script lines, %zu errors\n",
        f.edits.columns, f.edits.procedures, f.edits.triggers, f.edits.tables, f.edits.views,
        p.statements, p.lines, p.errors);
    if (p.errors)
        std::printf("       first error: %s\n", p.firstError.c_str());
    const double mb = 1024.0 * 1024.0;
    std::printf("       peak memory %.0f MB (%.0f MB before the phase)%s\n", f.peak / mb,
                f.before / mb, f.peak <= 100 * mb ? "" : " (target <= 100 MB: MISSED)");
}

}  // namespace

int main(int argc, char** argv) {
    const int tables = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int small = tables / 4;
    try {
        const Figures large = Measure(tables);
        const Figures quarter = Measure(small);
        Report(tables, large);
        Report(small, quarter);
        std::printf("growth %d -> %d tables: ours x %.2f, isql-fb -x x %.2f\n", small, tables,
                    large.median.total / quarter.median.total, large.isql / quarter.isql);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_compare: %s\n", e.what());
        return 1;
    }
    return 0;
}
