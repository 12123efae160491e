#pragma once

// A database of the test server read by the live extractor, as the update
// window reads its target.
#include <string>

#include "schema/connect/DBCConnectionIBX.h"
#include "schema/extract/IBDBExtract.h"
#include "schema/model/DBStructure.h"
#include "tests/support/TestSettings.h"

namespace testsupport {

// A live connection to a scratch database, as the update window makes it.
struct LiveSide {
    explicit LiveSide(const std::string& name) {
        db.SetDatabaseName(name);
        db.Params().Set("user_name", "SYSDBA");
        db.Params().Set("password", AdminPassword());
        db.Params().Set("lc_ctype", "WIN1252");
        connection.SetDatabase(&db);
    }
    dbc::TIBDatabase db;
    dbc::TDBCConnectionIBX connection;
};

// Reads `database` into `structure`; the errors of the run, or empty.
inline std::string ReadLive(const std::string& database, dbc::TDBStructure& structure) {
    LiveSide live(database);
    dbc::TIBDBExtract x;
    std::string errors;
    x.SetDBCConnection(&live.connection);
    x.SetDBStructure(&structure);
    x.SetOnErrorMessage([&](dbc::TObject*, const std::string& text) { errors += text + "\n"; });
    if (!x.ExtractDatabase() && errors.empty())
        errors = "the extraction failed\n";
    // The structure outlives this reader.
    x.SetDBStructure(nullptr);
    return errors;
}

}  // namespace testsupport
