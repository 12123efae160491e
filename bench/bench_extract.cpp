// The live reading of a large database (gen-schema, 1000 tables, WIN1252)
// into a structure, against isql-fb -x of the same database in the same run:
// median of three each, as a ratio; the 250-table database shows the growth.
// Both databases are built once and kept under the build folder.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchFirebird.h"
#include "bench/BenchTiming.h"
#include "schema/connect/DBCConnectionIBX.h"
#include "schema/connect/IBDatabase.h"
#include "schema/extract/IBDBExtract.h"
#include "schema/model/DBStructure.h"
#include "schema/model/Objs.h"
#include "tests/support/TestSettings.h"

namespace {

using namespace dbc;

struct Extraction {
    std::size_t objects = 0;
    std::size_t errors = 0;
    std::string firstError;
    std::vector<std::pair<std::string, double>> steps;  // of the last run
};

// One extraction as the update window makes it: its own connection with
// the database's character set.
Extraction ExtractOnce(const bench::GeneratedDatabase& db) {
    TIBDatabase database;
    database.SetDatabaseName(db.name());
    database.Params().Set("user_name", "SYSDBA");
    database.Params().Set("password", testsupport::AdminPassword());
    database.Params().Set("lc_ctype", "WIN1252");
    TDBCConnectionIBX connection;
    connection.SetDatabase(&database);
    TDBStructure structure;
    TIBDBExtract extract;
    extract.SetDBCConnection(&connection);
    extract.SetDBStructure(&structure);
    extract.ShowFullLog = false;

    Extraction result;
    std::string step = "Connecting";
    auto at = std::chrono::steady_clock::now();
    extract.OnExtractStep = [&](TObject*, int, int, int, const std::string& text) {
        const auto now = std::chrono::steady_clock::now();
        result.steps.emplace_back(step, std::chrono::duration<double>(now - at).count());
        step = text;
        at = now;
    };
    extract.ExtractDatabase();
    for (std::size_t k = 0; k < TCustomObjs::KindListCount; ++k)
        result.objects += structure.Objs()->List(static_cast<TDbObj::TKindList>(k)).Items().size();
    for (std::size_t i = 0; i < extract.Messages().Count(); ++i)
        if (extract.Messages().Items(i).Kind == TMsgManager::KindError && result.errors++ == 0)
            result.firstError = extract.Messages().Items(i).Text;
    return result;
}

struct Figures {
    double ours = 0;
    double isql = 0;
    Extraction last;
};

Figures Measure(int tables) {
    const bench::GeneratedDatabase db = bench::KeptDatabase(tables);
    const std::string output = QV_BINARY_DIR "/bench/isql-x-" + std::to_string(tables) + ".sql";
    Figures f;
    // A first read of each warms the server's page cache for both alike.
    bench::IsqlExtract(db, output);
    f.last = ExtractOnce(db);
    // Taken in turns, so that a change of the shared machine's load falls on
    // both alike.
    std::vector<double> isql, ours;
    for (int run = 0; run < 3; ++run) {
        isql.push_back(bench::Seconds([&] { bench::IsqlExtract(db, output); }));
        ours.push_back(bench::Seconds([&] { f.last = ExtractOnce(db); }));
    }
    f.isql = bench::MedianOf(isql);
    f.ours = bench::MedianOf(ours);
    return f;
}

void Report(int tables, const Figures& f) {
    std::printf(
        "%5d tables: live extraction %.3f s, isql-fb -x %.3f s, ratio %.2f (%zu objects, "
        "%zu errors)\n",
        tables, f.ours, f.isql, f.ours / f.isql, f.last.objects, f.last.errors);
    if (f.last.errors)
        std::printf("       first error: %s\n", f.last.firstError.c_str());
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
                    large.ours / quarter.ours, large.isql / quarter.isql);
        std::printf("steps of the last %d-table run:\n", tables);
        for (const auto& [name, seconds] : large.last.steps)
            std::printf("  %-16s %.3f s\n", name.c_str(), seconds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_extract: %s\n", e.what());
        return 1;
    }
    return 0;
}
