/*
 * Checks the routine texts for the servers other than Firebird: CREATE, the empty CREATE, ALTER
 * and DROP, the empty body, the key, and the PostgreSQL description statement. Most tests start
 * from the same routine, built by Routine for a given server and kind, and change only the fields
 * the case is about. The server type sits in the container the routine belongs to, and the same
 * fields give different texts depending on it. The main test walks a table of cases and compares
 * up to four texts for each.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "schema/model/Objs.h"
#include "schema/objects/DataTypes.h"
#include "schema/objects/PrcData.h"

using namespace dbc;

namespace {

using D = TDatabaseType;

// Routine "Total" of schema and owner "sales": a procedure or function with
// inputs Qty (INTEGER, in) and Code (VARCHAR(10)) and one output, unless
// the case's setup changes it. A text left null is not checked.
struct RoutineCase {
    const char* Label;
    D Type;
    bool Function;
    // Runs on the finished routine, so it can remove parameters or replace the body that the
    // constructor has set.
    std::function<void(TPrcData&)> Set;
    // Null and "" differ in these four texts: null skips the check, while "" demands that the
    // routine returns an empty text.
    const char* Create;
    const char* EmptyCreate;
    const char* Alter;
    const char* Drop;
};

// Owns a container and one routine that refers to it. The routine is not listed in the container;
// it only takes the server type and settings from there.
class Routine {
  public:
    Routine(D type, bool function) : routine_(&objs_) {
        objs_.SetDatabaseType(type);
        // Transact-SQL parameter names start with @, so for these two servers the sign is made
        // part of the name.
        const bool at = type == D::dbMSSQL || type == D::dbSybaseASE;
        routine_.SetObjName("Total");
        routine_.SetSchemaName("sales");
        routine_.SetOwnerName("sales");
        routine_.IsFunction = function;
        TFldData* qty = routine_.AddInputParam(at ? "@Qty" : "Qty");
        qty->DataType = dtInteger;
        // Direction 1 is written as In or IN by the servers that show it. Code keeps the default
        // direction, so its line has no such word.
        qty->ParamDirection = 1;
        TFldData* code = routine_.AddInputParam(at ? "@Code" : "Code");
        code->DataType = dtVarChar;
        code->CharLength = 10;
        // A function's return value is stored as an output parameter with an empty name, a
        // procedure's output under a name of its own. Precision 15 and scale 2 give NUMERIC(15,2).
        TFldData* out = routine_.AddOutputParam(function ? "" : "Amount");
        out->DataType = dtNumeric;
        out->Precision = 15;
        out->Scale = 2;
        // The body has no AS, so an AS in an expected text comes from the server's form and not
        // from here.
        routine_.Source = "BEGIN x = 1; END";
    }
    TPrcData& Get() { return routine_; }

  private:
    // Has to be declared before routine_, which is constructed with its address and must be
    // destroyed first.
    TObjs objs_;
    TPrcData routine_;
};

// Leaves a routine without inputs or outputs, to show what each server writes when there is no
// parameter list.
void ClearParams(TPrcData& r) {
    r.InputParams.clear();
    r.OutputParams.clear();
}

TEST(PrcDataOtherServers, RoutineTextsByServer) {
    const std::vector<RoutineCase> cases = {
        // SQL Anywhere: owner-qualified, mixed-case directions, a Result
        // clause for a procedure's outputs.
        {"asa procedure", D::dbSybaseASA, false, [](TPrcData&) {},
         "CREATE PROCEDURE sales.Total(In Qty INTEGER,\r\nCode VARCHAR(10))\r\n"
         " Result(Amount NUMERIC(15,2))\r\nBEGIN x = 1; END",
         "CREATE PROCEDURE sales.Total(In Qty INTEGER,\r\nCode VARCHAR(10))\r\n"
         " Result(Amount NUMERIC(15,2))\r\nas\r\n begin Return end",
         "ALTER PROCEDURE sales.Total(In Qty INTEGER,\r\nCode VARCHAR(10))\r\n"
         " Result(Amount NUMERIC(15,2))\r\nBEGIN x = 1; END",
         "DROP PROCEDURE sales.Total"},
        {"asa function is created empty returning integer", D::dbSybaseASA, true, [](TPrcData&) {},
         "CREATE FUNCTION sales.Total(In Qty INTEGER,\r\nCode VARCHAR(10))\r\n"
         "RETURNS NUMERIC(15,2)\r\nBEGIN x = 1; END",
         "CREATE FUNCTION sales.Total(In Qty INTEGER,\r\nCode VARCHAR(10))\r\n"
         "returns integer as\r\n begin Return end",
         nullptr, "DROP FUNCTION sales.Total"},
        {"asa routine without parameters keeps a blank after its name", D::dbSybaseASA, false,
         ClearParams, "CREATE PROCEDURE sales.Total BEGIN x = 1; END",
         "CREATE PROCEDURE sales.Total as\r\n begin Return end", nullptr, nullptr},
        // MySQL: routine flags and the description in the header; no AS.
        {"mysql procedure with flags and comment", D::dbMySQL, false,
         [](TPrcData& r) {
             // The apostrophe tests the escaping: MySQL gets it with a backslash, as it\'s. The
             // description is part of the MySQL header, ahead of the flags.
             r.SetDescription("it's the total");
             r.RoutineFlags.set(1);  // DETERMINISTIC
             r.RoutineFlags.set(3);  // written by no text
             r.RoutineFlags.set(5);  // READS SQL DATA
             r.RoutineFlags.set(8);  // SQL SECURITY INVOKER
         },
         "CREATE PROCEDURE `Total`(IN `Qty` INTEGER,\r\n`Code` VARCHAR(10))\r\n"
         "     COMMENT 'it\\'s the total'\r\n     DETERMINISTIC\r\n     READS SQL DATA\r\n"
         "     SQL SECURITY INVOKER\r\nBEGIN x = 1; END",
         "CREATE PROCEDURE `Total`(IN `Qty` INTEGER,\r\n`Code` VARCHAR(10))\r\n BEGIN END", nullptr,
         "DROP PROCEDURE  IF EXISTS `Total`"},
        {"mysql function without inputs", D::dbMySQL, true,
         [](TPrcData& r) { r.InputParams.clear(); },
         "CREATE FUNCTION `Total`()\r\nRETURNS NUMERIC(15,2)\r\nBEGIN x = 1; END",
         "CREATE FUNCTION `Total`()\r\nRETURNS NUMERIC(15,2)\r\n BEGIN END",
         "ALTER FUNCTION `Total`()\r\nRETURNS NUMERIC(15,2)\r\nBEGIN x = 1; END",
         "DROP FUNCTION  IF EXISTS `Total`"},
        // Oracle: CREATE OR REPLACE serves as ALTER.
        {"oracle procedure", D::dbOracle, false, [](TPrcData&) {},
         "CREATE OR REPLACE PROCEDURE \"sales\".\"Total\"(\"Qty\" INTEGER,\r\n"
         "\"Code\" VARCHAR(10))\r\n RETURNS(\"Amount\" NUMERIC(15,2))\r\n\r\nBEGIN x = 1; END",
         "CREATE OR REPLACE PROCEDURE \"sales\".\"Total\"(\"Qty\" INTEGER,\r\n"
         "\"Code\" VARCHAR(10))\r\n RETURNS(\"Amount\" NUMERIC(15,2))\r\n AS\r\n"
         " BEGIN SUSPEND; END;",
         "CREATE OR REPLACE PROCEDURE \"sales\".\"Total\"(\"Qty\" INTEGER,\r\n"
         "\"Code\" VARCHAR(10))\r\n RETURNS(\"Amount\" NUMERIC(15,2))\r\n\r\nBEGIN x = 1; END",
         "DROP PROCEDURE \"sales\".\"Total\""},
        {"oracle function is created empty without replace", D::dbOracle, true, ClearParams,
         "CREATE OR REPLACE FUNCTION \"sales\".\"Total\"\r\nBEGIN x = 1; END",
         "CREATE FUNCTION \"sales\".\"Total\" AS\r\n BEGIN RETURN NULL; END;", nullptr,
         "DROP FUNCTION \"sales\".\"Total\""},
        // MSSQL: parameters after a blank, a function's in parentheses; a
        // body other than the empty one brings its own AS.
        {"mssql procedure with group number", D::dbMSSQL, false,
         [](TPrcData& r) {
             // The group number follows the name as ;2 in CREATE and ALTER. The empty CREATE and
             // the DROP text name the procedure without it.
             r.ProcNumber = 2;
             r.OutputParams.clear();
             // The body starts with its own AS, so the expected text has one AS and not two.
             r.Source = "AS SELECT 1";
         },
         "CREATE PROCEDURE SALES.TOTAL;2 @Qty INTEGER,\r\n@Code VARCHAR(10)\r\n AS SELECT 1",
         "CREATE PROCEDURE SALES.TOTAL @Qty INTEGER,\r\n@Code VARCHAR(10)\r\n AS\r\n"
         "begin Return 0 end",
         "ALTER PROCEDURE SALES.TOTAL;2 @Qty INTEGER,\r\n@Code VARCHAR(10)\r\n AS SELECT 1",
         "DROP PROCEDURE SALES.TOTAL"},
        {"mssql function with options and the empty body", D::dbMSSQL, true,
         [](TPrcData& r) {
             // The options are written as a WITH clause between the return type and the body; the
             // empty CREATE leaves them out.
             r.WithOptions = "SCHEMABINDING";
             // Makes the body equal to the generated one, the case in which CREATE has to add the
             // AS itself.
             r.Source = r.EmptyBodyText();
         },
         "CREATE FUNCTION SALES.TOTAL (@Qty INTEGER,\r\n@Code VARCHAR(10))\r\n"
         " RETURNS NUMERIC(15,2)\r\n WITH SCHEMABINDING\r\n AS begin Return 0 end",
         "CREATE FUNCTION SALES.TOTAL (@Qty INTEGER,\r\n@Code VARCHAR(10))\r\n"
         " RETURNS NUMERIC(15,2)\r\nas\r\nbegin Return 0 end",
         nullptr, "DROP FUNCTION SALES.TOTAL"},
        {"mssql body kept whole is altered in place", D::dbMSSQL, false,
         [](TPrcData& r) { r.Source = "create PROCEDURE dbo.Total AS SELECT 1"; }, nullptr, nullptr,
         "ALTER PROCEDURE dbo.Total AS SELECT 1", nullptr},
        {"mssql table-valued function", D::dbMSSQL, true,
         [](TPrcData& r) {
             // The flag outranks the output parameter, which is still there: the text says RETURNS
             // TABLE and not NUMERIC(15,2), and the empty body becomes a select.
             r.ReturnsTable = true;
             // A function keeps its parentheses without inputs, so the text reads TOTAL ().
             r.InputParams.clear();
             r.Source = "AS RETURN (SELECT 1 AS A)";
         },
         "CREATE FUNCTION SALES.TOTAL ()\r\n RETURNS TABLE\r\n AS RETURN (SELECT 1 AS A)",
         "CREATE FUNCTION SALES.TOTAL ()\r\n RETURNS TABLE\r\nas\r\n"
         "Return (select 0 as Result)",
         nullptr, nullptr},
        {"mssql routine without body or language has no create", D::dbMSSQL, false,
         [](TPrcData& r) { r.Source.clear(); }, "", nullptr, nullptr, nullptr},
        {"ase external routine", D::dbSybaseASE, true,
         [](TPrcData& r) {
             // Keeps only @Qty, so the list has a single entry and no comma.
             r.InputParams.resize(1);
             r.RoutineLanguage = "java";
             r.ParameterStyle = "java";
             r.ExternalName = "Calc.total";
             r.ModifiesSqlData = true;
             // Here Strict is written as "returns null on null input"; for PostgreSQL the same
             // field gives STRICT. The clauses come in a fixed order, whatever the order of these
             // assignments.
             r.Strict = true;
             r.DynamicResultSets = 2;
             r.Deterministic = true;
             r.Exportable = true;
             // With no body the text ends at the external name. The routine still has a CREATE
             // because its language is set; the MSSQL case above, with neither body nor language,
             // has none.
             r.Source.clear();
         },
         "CREATE FUNCTION Total (in @Qty INTEGER NULL)\r\n RETURNS NUMERIC(15,2) NULL\r\n"
         "  modifies sql data\r\n  returns null on null input\r\n  dynamic result sets 2\r\n"
         "  deterministic\r\n  exportable\r\n  language java\r\n  parameter style java\r\n"
         "  external name 'Calc.total'",
         nullptr, nullptr, "DROP FUNCTION Total"},
        {"ase procedure with in suffix", D::dbSybaseASE, false,
         [](TPrcData& r) { r.OutputParams.clear(); },
         "CREATE PROCEDURE Total @Qty INTEGER NULL in,\r\n@Code VARCHAR(10) NULL\r\n"
         " BEGIN x = 1; END",
         "CREATE PROCEDURE Total @Qty INTEGER NULL in,\r\n@Code VARCHAR(10) NULL\r\n AS\r\n"
         "begin Return 0 end",
         nullptr, "DROP PROCEDURE Total"},
        // PostgreSQL: dollar-quoted body, ALTER replaces; DROP names the
        // argument list.
        {"pg function with language and attributes", D::dbPostgreSQL, true,
         [](TPrcData& r) {
             r.RoutineLanguage = "plpgsql";
             // Written as given, after the language and before STRICT.
             r.ExtraAttributes = "IMMUTABLE";
             r.Strict = true;
             // Puts SETOF in front of the return type, which still comes from the output
             // parameter.
             r.ReturnsSetOf = true;
             // Direction 4 writes VARIADIC before the parameter, in the DROP text as well as in
             // CREATE.
             r.InputParams[1]->ParamDirection = 4;
         },
         "CREATE FUNCTION sales.\"Total\"(IN \"Qty\" integer,\r\nVARIADIC \"Code\" varchar(10))"
         "\r\nRETURNS SETOF numeric(15,2)\r\nAS $$BEGIN x = 1; END$$\r\nLANGUAGE plpgsql IMMUTABLE "
         "STRICT",
         nullptr,
         "CREATE OR REPLACE FUNCTION sales.\"Total\"(IN \"Qty\" integer,\r\n"
         "VARIADIC \"Code\" varchar(10))\r\nRETURNS SETOF numeric(15,2)\r\n"
         "AS $$BEGIN x = 1; END$$\r\nLANGUAGE plpgsql IMMUTABLE STRICT",
         "DROP FUNCTION sales.\"Total\"(IN \"Qty\" integer,\r\nVARIADIC \"Code\" varchar(10))"},
        {"pg function of a library with a named return type", D::dbPostgreSQL, true,
         [](TPrcData& r) {
             r.InputParams.clear();
             // Without a source, AS names the library file and the symbol in it instead of a
             // dollar-quoted body.
             r.Source.clear();
             r.ObjFile = "$libdir/calc";
             // PostgreSQL doubles the apostrophe, it''s_total, where MySQL used a backslash.
             r.LinkSymbol = "it's_total";
             // The named type replaces the numeric(15,2) of the output parameter, which has not
             // been removed.
             r.ReturnTypeName = "trigger";
             // The capital letter makes the language name quoted, "C", while plpgsql above stays
             // bare.
             r.RoutineLanguage = "C";
         },
         "CREATE FUNCTION sales.\"Total\"()\r\nRETURNS trigger\r\n"
         "AS '$libdir/calc', 'it''s_total'\r\nLANGUAGE \"C\"",
         nullptr, nullptr, "DROP FUNCTION sales.\"Total\"()"},
        // DB2: routines are not created; the empty texts are the generic
        // ones.
        {"db2 procedure", D::dbDB2, false, [](TPrcData& r) { r.OutputParams.clear(); }, "",
         "CREATE PROCEDURE \"sales\".\"Total\"(\"Qty\" INTEGER,\r\n\"Code\" VARCHAR(10))\r\n"
         " AS\r\n BEGIN EXIT; END",
         nullptr, "DROP PROCEDURE \"Total\""},
    };
    for (const RoutineCase& c : cases) {
        // A new routine for each case keeps the changes of one setup out of the next.
        Routine routine(c.Type, c.Function);
        TPrcData& r = routine.Get();
        c.Set(r);
        // All four texts are made even where the case expects nothing of them, so none of the four
        // calls may throw for any case.
        const std::pair<const char*, std::string> texts[] = {
            {c.Create, r.CreateSQL()},
            {c.EmptyCreate, r.EmptyCreateSQL()},
            {c.Alter, r.AlterStatement()},
            {c.Drop, r.DropStatement()},
        };
        for (const auto& [expected, actual] : texts) {
            if (expected) {
                EXPECT_EQ(actual, expected) << c.Label;
            }
        }
    }
}

// The empty body of a routine, by server and by what the routine returns.
TEST(PrcDataOtherServers, EmptyBodies) {
    // One routine without parameters except an optional output, and the body expected for it. The
    // rows for one server differ in what is returned: an Oracle procedure with no output ends with
    // EXIT, a function returns NULL.
    struct Case {
        D Type;
        bool Function;
        std::uint8_t OutputType;  // dtUnknown: no output
        // Comes before the output type: the MSSQL row with both an integer output and this flag
        // expects the select. A dtTable output without the flag gives a plain Return.
        bool ReturnsTable;
        const char* Body;
    } const cases[] = {
        {D::dbSybaseASA, false, dtUnknown, false, " begin Return end"},
        {D::dbMySQL, true, dtInteger, false, " BEGIN END"},
        {D::dbOracle, false, dtUnknown, false, " BEGIN EXIT; END;"},
        {D::dbOracle, true, dtInteger, false, " BEGIN RETURN NULL; END;"},
        {D::dbPostgreSQL, false, dtInteger, false, " BEGIN SUSPEND; END"},
        {D::dbDB2, true, dtInteger, false, " BEGIN RETURN NULL; END"},
        {D::dbMSSQL, true, dtInteger, true, "Return (select 0 as Result)"},
        {D::dbMSSQL, true, dtTable, false, "begin Return end"},
        {D::dbMSSQL, true, 76 /* UNIQUEIDENTIFIER */, false, "begin Return Null end"},
        {D::dbSybaseASE, false, dtUnknown, false, "begin Return 0 end"},
    };
    for (const Case& c : cases) {
        TObjs objs;
        objs.SetDatabaseType(c.Type);
        TPrcData routine(&objs);
        routine.SetObjName("R");
        routine.IsFunction = c.Function;
        routine.ReturnsTable = c.ReturnsTable;
        // A procedure with an output gets SUSPEND and one without gets EXIT in the generic forms,
        // so dtUnknown must add no parameter at all.
        if (c.OutputType != dtUnknown)
            routine.AddOutputParam("")->DataType = c.OutputType;
        EXPECT_EQ(routine.EmptyBodyText(), c.Body) << static_cast<int>(c.Type) << " " << c.Body;
    }
}

// PostgreSQL tells overloads apart by their input types, MSSQL procedures of
// one group by their number.
TEST(PrcDataOtherServers, KeyNames) {
    {
        // The key holds the input types without parameter names, directions or the return type,
        // and the name stands unquoted even though it has a capital.
        Routine routine(D::dbPostgreSQL, true);
        EXPECT_EQ(routine.Get().KeyName(), "sales.Total(integer, varchar(10))");
        routine.Get().InputParams.clear();
        // The empty parentheses remain, so the key of an overload without inputs still differs
        // from the others.
        EXPECT_EQ(routine.Get().KeyName(), "sales.Total()");
    }
    {
        // MSSQL keys are in upper case, sales.Total becoming SALES.TOTAL, so names that differ
        // only in case share a key. The group number is added only when it is set.
        Routine routine(D::dbMSSQL, false);
        EXPECT_EQ(routine.Get().KeyName(), "SALES.TOTAL");
        routine.Get().ProcNumber = 3;
        EXPECT_EQ(routine.Get().KeyName(), "SALES.TOTAL;3");
    }
    // Oracle keeps the case of the name and leaves out the inputs, although this routine has two.
    Routine oracle(D::dbOracle, false);
    EXPECT_EQ(oracle.Get().KeyName(), "sales.Total");
}

// PostgreSQL describes a function by its name and argument list.
TEST(PrcDataOtherServers, PostgreSQLDescriptionNamesTheArguments) {
    Routine routine(D::dbPostgreSQL, true);
    TPrcData& r = routine.Get();
    // Turns on all kinds of objects for comparison before the description statement is asked for.
    r.Objs->CompareObjects = AllCmpObjTypes();
    r.SetDescription("sums");
    // The argument list is the one CREATE and DROP use, with names, direction and line break,
    // because PostgreSQL needs the argument types to pick one of several overloads.
    EXPECT_EQ(r.DescriptionStatement(),
              "COMMENT ON FUNCTION sales.\"Total\"(IN \"Qty\" integer,\r\n\"Code\" varchar(10)) "
              "IS 'sums'");
}

}  // namespace
