/*
 * Collects a text about the connected server by running the fixed catalogue queries chosen for its
 * database type. Each query runs on a new query object of the connection, and its rows are
 * appended field by field, in row and select-list order. The column aliases in the SQL matter,
 * because labelled output prints the field names.
 */
#include "schema/connect/OtherServerInfo.h"

#include <vector>

#include "schema/connect/DBCCustomConnection.h"
#include "schema/model/TextHelpers.h"

namespace dbc {

namespace {

// One catalogue query: every row, every field on a line of its own, after
// the field's name when `labelled`, after `prefix` otherwise.
struct TInfoQuery {
    const char* sql;
    bool labelled;
    const char* prefix = "";
};

std::vector<TInfoQuery> InfoQueries(TDatabaseType type) {
    switch (type) {
        case TDatabaseType::dbSybaseASA:
            return {
                {"select xp_msver('ProductName') as \"Product\", "
                 "xp_msver('ProductVersion') as \"Version\", "
                 "xp_msver('CompanyName') as \"Company\", "
                 "xp_msver('FileDescription') as \"Description\", "
                 "xp_msver('LegalCopyright') as \"Copyright\", "
                 "xp_msver('LegalTrademarks') as \"Trademarks\", "
                 "property('Language') as \"Language\"",
                 true}};
        case TDatabaseType::dbMySQL:
            // The prefix stands before the value: a version() result of V gives the line "MySQL
            // V".
            return {{"Select version()", false, "MySQL "}};
        case TDatabaseType::dbOracle:
            return {{"select * from v$version", false}};
        case TDatabaseType::dbMSSQL:
            // The char(10) appended inside charindex guarantees a match, so left() never gets a
            // negative length: for "AB" without a line feed, charindex gives 3 and two characters
            // are taken. File sizes count 8 KB pages, so 256 pages give 256 * 8 / 1024 = 2 MB; the
            // cast to bigint keeps the sum from overflowing an int.
            return {{"select left(@@version, charindex(char(10), @@version + char(10)) - 1) as "
                     "Product, SERVERPROPERTY('Edition') as Edition, "
                     "SERVERPROPERTY('ProductVersion') as Version, "
                     "SERVERPROPERTY('ProductLevel') as ProductLevel, "
                     "SERVERPROPERTY('Collation') as Collation, @@language as Language",
                     true},
                    {"select d.name as [Database], suser_sname(d.owner_sid) as Owner, "
                     "(select sum(cast(f.size as bigint)) * 8 / 1024 from sys.database_files f) "
                     "as SizeMB, d.create_date as Created, d.user_access_desc + ', ' + "
                     "d.recovery_model_desc + ', ' + d.state_desc as Options "
                     "from sys.databases d where d.database_id = db_id()",
                     true}};
        case TDatabaseType::dbPostgreSQL:
            return {{"select version()", false}};
        case TDatabaseType::dbSybaseASE:
            // The page size is brought to KB before multiplying: 512 pages of 4096 bytes give 512
            // * 4 / 1024 = 2 MB.
            return {{"select @@version", false},
                    {"select d.name as [Database], (select sum(u.size) from master..sysusages u "
                     "where u.dbid = d.dbid) * (@@maxpagesize / 1024) / 1024 as SizeMB, "
                     "suser_name(d.suid) as Owner, d.crdate as Created, d.status as Status "
                     "from master..sysdatabases d where d.dbid = db_id()",
                     true}};
        // With an empty list the loop in OtherServerInfo never runs and the text stays empty.
        default:
            return {};
    }
}

}  // namespace

std::string OtherServerInfo(TDBCCustomConnection& connection) {
    std::string text;
    for (const TInfoQuery& info : InfoQueries(connection.DatabaseType())) {
        std::unique_ptr<TDBCQuery> query = connection.CreateQuery();
        // A connection that yields no usable query gives an empty result, dropping lines already
        // gathered from an earlier query.
        if (!query || !query->SQL())
            return {};
        query->SQL()->SetText(info.sql);
        query->Open();
        for (; !query->Eof(); query->Next())
            for (int i = 0; i < query->Fields()->Count(); ++i) {
                // A null field still gets its line, with nothing after the label or prefix.
                const TDBCField& field = *query->Fields()->Fields(i);
                text += (info.labelled ? field.FieldName() + ": " : std::string(info.prefix)) +
                        field.AsString() + CRLF;
            }
        query->Close();
    }
    return text;
}

}  // namespace dbc
