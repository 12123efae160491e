/*
 * Sends names written by the quoting rule to a real Firebird server and reads its system tables to
 * see which names it stored. The first test writes a script and runs it through isql, searching
 * the printed output; the second attaches directly and creates one table per word. Each works in a
 * scratch database of its own, so the tables of one cannot collide with those of the other. Both
 * need a working server, and the first needs isql as well.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/fb/FbAttachment.h"
#include "platform/fb/FbError.h"
#include "platform/fb/FbStatement.h"
#include "schema/model/IdentifierQuoting.h"
#include "schema/model/Keywords.h"
#include "schema/model/TextHelpers.h"
#include "tests/support/Isql.h"
#include "tests/support/ScratchDatabase.h"

namespace dbc {
namespace {

using V = TIBSQLServerVersionType;

// Runs the statements through isql in a fresh database of their own;
// returns isql's exit status and output.
int RunInFreshDatabase(const std::string& statements, std::string& output) {
    // Must live until isql has finished, since the script lies in its folder and isql connects to
    // its database.
    testsupport::ScratchDatabase db;
    const std::string script = db.FolderPath() + "/script.sql";
    {
        // The inner block closes the stream, which writes out its buffer before isql opens the
        // file. Binary mode keeps the line ends as they are.
        std::ofstream out(script, std::ios::binary);
        out << statements << "COMMIT;\n";
    }
    testsupport::IsqlRun run = testsupport::RunIsql(script, db.Name());
    output = std::move(run.output);
    return run.exitCode;
}

// Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value. After a
// failure the caller goes on with whatever text was left.
std::string Quoted(const std::string& name) {
    std::string text;
    EXPECT_TRUE(IBQuoteIdentifier(name, V::st_Firebird_30, 3, text));
    return text;
}

// Names that need quotes under the rules of Firebird 3 (keywords, reserved
// words, mixed case, blanks, a double quote), and one that does not (DOMAIN
// is no keyword of Firebird 3), written through the quoting rule: the real
// server must create them with exactly these names.
TEST(QuotedNamesServerTest, Firebird3CreatesTableFromQuotedText) {
    const std::string table = "Order \"Lines\"";
    const std::vector<std::string> fields = {
        "ROWS",    "RETURN",      "OFFSET", "BOOLEAN", "Mixed",
        "QUO\"TE", "TRANSACTION", "DOMAIN", "_X",      "RDB$RECORD_VERSION"};
    std::string columns;
    for (const auto& f : fields) {
        if (!columns.empty())
            columns += ", ";
        columns += Quoted(f) + " INTEGER";
    }
    // Settles the expected spelling before the server is asked: DOMAIN stays bare, and Order
    // "Lines" gets outer quotes with both inner ones doubled.
    EXPECT_EQ(Quoted("DOMAIN"), "DOMAIN");
    EXPECT_EQ(Quoted(table), "\"Order \"\"Lines\"\"\"");

    // The table name is written in two ways: through Quoted where SQL expects an identifier, and
    // through SingleQuoted where it is compared as a value with RDB$RELATION_NAME. The COMMIT
    // after CREATE TABLE makes the table available to the INSERT. The marks < and > around each
    // field name keep a short name from matching inside a longer one.
    std::ostringstream sql;
    sql << "CREATE TABLE " << Quoted(table) << " (" << columns << ");\n"
        << "COMMIT;\n"
        << "INSERT INTO " << Quoted(table) << " (" << Quoted("QUO\"TE") << ", " << Quoted("RETURN")
        << ") VALUES (7, 8);\n"
        << "SET HEADING OFF;\n"
        << "SELECT '<' || TRIM(RDB$FIELD_NAME) || '>' FROM RDB$RELATION_FIELDS"
        << " WHERE RDB$RELATION_NAME = " << SingleQuoted(table) << " ORDER BY RDB$FIELD_POSITION;\n"
        << "SELECT '#' || (" << Quoted("QUO\"TE") << " + " << Quoted("RETURN") << ") FROM "
        << Quoted(table) << ";\n";
    std::string output;
    ASSERT_EQ(RunInFreshDatabase(sql.str(), output), 0) << output;
    // The position carries over from field to field, so the names must be printed in the order of
    // their creation. After one miss it is npos, and the searches that follow fail as well.
    std::size_t at = 0;
    for (const auto& f : fields) {
        at = output.find("<" + f + ">", at);
        EXPECT_NE(at, std::string::npos) << f << " in\n" << output;
    }
    // 7 + 8 = 15, so the quoted columns can be written and read back, not just created. The # sets
    // the sum apart from other digits in the output.
    EXPECT_NE(output.find("#15"), std::string::npos) << output;
}

// Words of the Firebird 3 grammar, reserved or not, as its language
// reference lists them; the keyword table and the reserved lists come on top.
const char* const kFirebird3Words =
    "ABS ABSOLUTE ACCENT ACOS ACOSH ACTION ACTIVE ADD ADMIN AFTER ALL ALTER ALWAYS AND ANY AS "
    "ASC ASCENDING ASCII_CHAR ASCII_VAL ASIN ASINH AT ATAN ATAN2 ATANH AUTO AUTONOMOUS AVG "
    "BACKUP BEFORE BEGIN BETWEEN BIGINT BIN_AND BIN_NOT BIN_OR BIN_SHL BIN_SHR BIN_XOR "
    "BIT_LENGTH BLOB BLOCK BODY BOOLEAN BOTH BREAK BY CALLER CASCADE CASE CAST CEIL CEILING "
    "CHAR CHAR_LENGTH CHAR_TO_UUID CHARACTER CHARACTER_LENGTH CHECK CLOSE COALESCE COLLATE "
    "COLLATION COLUMN COMMENT COMMIT COMMITTED COMMON COMPUTED CONDITIONAL CONNECT CONSTRAINT "
    "CONTAINING CONTINUE CORR COS COSH COT COUNT COVAR_POP COVAR_SAMP CREATE CROSS CSTRING "
    "CURRENT CURRENT_CONNECTION CURRENT_DATE CURRENT_ROLE CURRENT_TIME CURRENT_TIMESTAMP "
    "CURRENT_TRANSACTION CURRENT_USER CURSOR DATA DATABASE DATE DATEADD DATEDIFF DAY DDL DEC "
    "DECIMAL DECLARE DECODE DECRYPT DEFAULT DEFINER DELETE DELETING DENSE_RANK DESC DESCENDING "
    "DESCRIPTOR DETERMINISTIC DIFFERENCE DISCONNECT DISTINCT DO DOMAIN DOUBLE DROP ELSE "
    "ENCRYPT END ENGINE ENTRY_POINT ESCAPE EXCEPTION EXECUTE EXISTS EXIT EXP EXTERNAL EXTRACT "
    "FALSE FETCH FILTER FIRST FIRST_VALUE FIRSTNAME FLOAT FLOOR FOR FOREIGN FREE_IT FROM FULL "
    "FUNCTION GDSCODE GEN_ID GEN_UUID GENERATED GENERATOR GLOBAL GRANT GRANTED GROUP HASH "
    "HAVING HOUR IDENTITY IGNORE IIF IN INACTIVE INCREMENT INDEX INNER INPUT_TYPE INSENSITIVE "
    "INSERT INSERTING INT INTEGER INTO INVOKER IS ISOLATION JOIN KEY LAG LAST LAST_VALUE "
    "LASTNAME LEAD LEADING LEAVE LEFT LENGTH LEVEL LIFETIME LIKE LIMBO LINGER LIST LN LOCALTIME "
    "LOCALTIMESTAMP LOCK LOG LOG10 LONG LOWER LPAD MANUAL MAPPING MATCHED MATCHING MAX "
    "MAXIMUM_SEGMENT MAXVALUE MERGE MESSAGE MIDDLENAME MILLISECOND MIN MINUTE MINVALUE MOD "
    "MODULE_NAME MONTH NAME NAMES NATIONAL NATURAL NCHAR NEXT NO NOT NTH_VALUE NULL NULLIF "
    "NULLS NUMERIC OCTET_LENGTH OF OFFSET ON ONLY OPEN OPTION OR ORDER OS_NAME OUTER "
    "OUTPUT_TYPE OVER OVERFLOW OVERLAY OWNER PACKAGE PAD PAGE PAGE_SIZE PAGES PARAMETER "
    "PARTITION PASSWORD PI PLACING PLAN POSITION POST_EVENT POWER PRECISION PRESERVE PRIMARY "
    "PRIOR PRIVILEGE PRIVILEGES PROCEDURE PROTECTED RAND RANK RDB$DB_KEY RDB$RECORD_VERSION "
    "READ REAL RECORD_VERSION RECREATE RECURSIVE REFERENCES REGR_AVGX REGR_AVGY REGR_COUNT "
    "REGR_INTERCEPT REGR_R2 REGR_SLOPE REGR_SXX REGR_SXY REGR_SYY RELATIVE RELEASE REPLACE "
    "REQUESTS RESERV RESERVING RESTART RESTRICT RETAIN RETURN RETURNING RETURNING_VALUES "
    "RETURNS REVERSE REVOKE RIGHT ROLE ROLLBACK ROUND ROW ROW_COUNT ROW_NUMBER ROWS RPAD "
    "SAVEPOINT SCALAR_ARRAY SCHEMA SCROLL SECOND SEGMENT SELECT SENSITIVE SEQUENCE SERVERWIDE "
    "SET SHADOW SHARED SIGN SIMILAR SIN SINGULAR SINH SIZE SKIP SMALLINT SNAPSHOT SOME SORT "
    "SOURCE SPACE SQLCODE SQLSTATE SQRT STABILITY START STARTING STATEMENT STATISTICS "
    "STDDEV_POP STDDEV_SAMP SUB_TYPE SUBSTRING SUM SUSPEND TABLE TAN TANH TEMPORARY THEN TIME "
    "TIMEOUT TIMESTAMP TO TRAILING TRANSACTION TRIGGER TRIM TRUE TRUNC TWO_PHASE TYPE "
    "UNCOMMITTED UNDO UNION UNIQUE UNKNOWN UPDATE UPDATING UPPER USAGE USER USING UUID_TO_CHAR "
    "VALUE VALUES VAR_POP VAR_SAMP VARCHAR VARIABLE VARYING VIEW WAIT WEEK WEEKDAY WHEN WHERE "
    "WHILE WITH WORK WRITE YEAR YEARDAY";

// Every word of the keyword table, of every version's reserved list and of
// the Firebird 3 grammar, written as the Firebird 3 quoting rule writes it,
// is accepted by the real server as a table name and as a column name, and
// stored under exactly that name.
TEST(QuotedNamesServerTest, Firebird3TakesEveryWordAsTableAndColumnName) {
    // The sources overlap, and a word taken twice would fail as a table that already exists. The
    // set keeps each word once.
    std::set<std::string> words;
    for (const auto& k : IBKeywordTable())
        if (std::string_view(k.Word) != "_<charset>")  // a token kind, no word
            words.insert(k.Word);
    // Walks the enum by number from 0 to 11. A version numbered 12 or higher would need a larger
    // bound.
    for (int v = 0; v < 12; ++v)
        for (const auto& w : IBReservedWords(static_cast<V>(v)))
            words.insert(w);
    // Splits at blanks, so each piece of the word literal except the last must end with one;
    // otherwise two words would run together at the seam.
    std::istringstream grammar(kFirebird3Words);
    for (std::string w; grammar >> w;)
        words.insert(w);

    testsupport::ScratchDatabase scratch;
    // Declared after scratch and therefore destroyed before it, so the attachment is gone when the
    // scratch database is cleaned up.
    fb::Attachment db;
    scratch.Attach(db);
    std::vector<std::string> rejected;
    for (const auto& w : words) {
        const std::string name = Quoted(w);
        // A rejected word is noted and the loop goes on, so one run tries all of them.
        try {
            db.ExecuteImmediate("CREATE TABLE " + name + " (" + name + " INTEGER)");
        } catch (const fb::Error& e) {
            rejected.push_back(name + ": " + e.what());
        }
    }
    // gtest evaluates the streamed text only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(rejected.empty()) << rejected.size() << " rejected, first " << rejected.front();

    std::set<std::string> stored;
    fb::Statement q(db);
    // COALESCE treats a null system flag as 0, which leaves the tables created above. TRIM removes
    // the blanks that pad names in the system tables.
    q.Prepare(
        "SELECT TRIM(R.RDB$RELATION_NAME), TRIM(F.RDB$FIELD_NAME) FROM RDB$RELATIONS R "
        "JOIN RDB$RELATION_FIELDS F ON F.RDB$RELATION_NAME = R.RDB$RELATION_NAME "
        "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0");
    q.Open();
    while (q.Fetch()) {
        const std::string table = q.Fields(0).AsString();
        // Table and column were created from the same text, so each row must show the same name
        // twice.
        EXPECT_EQ(q.Fields(1).AsString(), table);
        stored.insert(table);
    }
    // Comparing whole sets works both ways: a word that was not stored and a name stored in
    // another spelling both make them differ.
    EXPECT_EQ(stored, words);
}

}  // namespace
}  // namespace dbc
