/*
 * The constructor chains the parts: the database gets the scratch name and login, the connection
 * gets the database, the executor gets the connection, and two events append to log and errors.
 * Tests queue statements with Add, run exec, then read the result through Scalar, Count or
 * TableExists. A plain ExecBench can be built inside a loop, one per pass, while ExecFixture
 * serves TEST_F.
 */
#pragma once

// An executor wired to a scratch database on the test server, with its log
// and error texts collected, and a way to read the database back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "schema/connect/DBCConnectionIBX.h"
#include "schema/execute/IBSQLExec.h"
#include "tests/support/ScratchDatabase.h"
#include "tests/support/TestSettings.h"

namespace exectest {

struct ExecBench {
    ExecBench() {
        db.SetDatabaseName(scratch.Name());
        db.Params().Set("user_name", "SYSDBA");
        db.Params().Set("password", testsupport::AdminPassword());
        db.Params().Set("lc_ctype", "WIN1252");
        connection.SetDatabase(&db);
        exec.SetDBCConnection(&connection);
        // The handlers capture this, so a bench has to stay where it was built.
        exec.OnLogNextLine = [this](dbc::TObject*, const std::string& text) {
            log.push_back(text);
        };
        exec.OnErrorMessage = [this](dbc::TObject*, const std::string& text) {
            errors.push_back(text);
        };
    }

    dbc::TStatement* Add(const std::string& sql, dbc::TStatType type = dbc::TStatType::stStatement,
                         const std::string& name = {},
                         dbc::TDbObject kind = dbc::TDbObject::dboTable,
                         dbc::TDbOperation operation = dbc::TDbOperation::odbCreate,
                         const std::string& parent = {}) {
        return exec.AddStatement(sql, type, name, kind, operation, parent);
    }

    // The first column of the first row, as text; "<none>" without a row.
    std::string Scalar(const std::string& sql) {
        // A connection the caller opened stays open. Otherwise it is opened for this one read and
        // closed again, so reading does not change the state that tests check.
        const bool was = connection.GetConnected();
        if (!was)
            connection.SetConnected(true);
        std::string value = "<none>";
        {
            auto q = connection.CreateQuery();
            q->SQL()->SetText(sql);
            q->Open();
            if (!q->Eof())
                value = q->Fields()->Fields(0)->AsString();
            q->Close();
        }
        if (!was)
            connection.SetConnected(false);
        return value;
    }
    std::int64_t Count(const std::string& sql) {
        const bool was = connection.GetConnected();
        if (!was)
            connection.SetConnected(true);
        // No row gives -1, which a COUNT(*) cannot return.
        std::int64_t value = -1;
        {
            auto q = connection.CreateQuery();
            q->SQL()->SetText(sql);
            q->Open();
            if (!q->Eof())
                value = q->Fields()->Fields(0)->AsInt64();
            q->Close();
        }
        if (!was)
            connection.SetConnected(false);
        return value;
    }
    bool TableExists(const std::string& name) {
        // The name goes into the literal as it is, so give it as the server stores it: upper case
        // if it was created unquoted.
        return Count("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '" + name +
                     "'") == 1;
    }
    bool Logged(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    bool LoggedStartingWith(const std::string& head) const {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& l) { return l.rfind(head, 0) == 0; });
    }

    // Members are destroyed in reverse order: the executor goes before the connection it uses, the
    // connection before the database, and the scratch database last.
    testsupport::ScratchDatabase scratch;
    dbc::TIBDatabase db;
    dbc::TDBCConnectionIBX connection;
    dbc::TIBSQLExec exec;
    std::vector<std::string> log;
    std::vector<std::string> errors;
};

class ExecFixture : public ::testing::Test, public ExecBench {};

}  // namespace exectest
