/*
 * Creates, changes and queries Firebird databases for the tests. Each operation opens its own
 * attachment, and Login must prepare it before it connects or creates.
 */
#include "tests/updater/support/LocalDatabase.h"

#include "platform/fb/FbAttachment.h"
#include "platform/fb/FbError.h"
#include "platform/fb/FbStatement.h"
#include "tests/support/ScratchDatabase.h"

namespace testsupport {

namespace {

void Login(fb::Attachment& db, const std::string& path) {
    LoginAsAdmin(db, path.starts_with('/') ? "127.0.0.1:" + path : path);
}

}  // namespace

void CreateFirebirdDatabase(const std::string& path, const std::vector<std::string>& statements) {
    fb::Attachment db;
    Login(db, path);
    db.CreateDatabase(4096, "ISO8859_1");
    for (const std::string& sql : statements)
        db.ExecuteImmediate(sql);
    db.Disconnect();
}

// Each megabyte is 32 rows of 32000 characters, so 2 gives 64 rows.
std::vector<std::string> BulkTable(int megabytes) {
    return {"CREATE TABLE BULK (ID INTEGER, DATA VARCHAR(32000))",
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < " +
                std::to_string(megabytes * 32) +
                ") DO BEGIN INSERT INTO BULK VALUES (:I, LPAD('', 32000, "
                "UUID_TO_CHAR(GEN_UUID()))); I = I + 1; END END"};
}

void CreateVersionedDatabase(const std::string& path, const std::optional<std::string>& version) {
    std::vector<std::string> statements{"CREATE TABLE CLIENTES (ID INTEGER)"};
    if (version)
        statements.push_back("CREATE TABLE VERSAO (\"" + *version + "\" INTEGER, OUTRA INTEGER)");
    CreateFirebirdDatabase(path, statements);
}

// The database must already exist, as this connects rather than creates.
void Execute(const std::string& path, const std::string& sql) {
    fb::Attachment db;
    Login(db, path);
    db.Connect();
    db.ExecuteImmediate(sql);
    db.Disconnect();
}

std::vector<std::string> TableColumns(const std::string& path, const std::string& table) {
    fb::Attachment db;
    Login(db, path);
    db.Connect();
    // Only the lookup of the names is covered: a failed connection still throws.
    try {
        return db.TableFieldNames(table);
    } catch (const fb::Error&) {
        return {};
    }
}

std::string QueryValue(const std::string& path, const std::string& sql) {
    fb::Attachment db;
    Login(db, path);
    db.Connect();
    // Declared after db, so the statement is destroyed before its attachment.
    fb::Statement q(db);
    q.Prepare(sql);
    q.Open();
    // A query without rows gives an empty string.
    return q.Fetch() ? q.Fields(0).AsString() : std::string();
}

}  // namespace testsupport
