/*
 * Holds the fixed order in which a comparison runs its passes and the conditions under which each
 * one runs. BuildTable puts the rows together through small factories, each filling one kind of
 * condition; ComparePassTable builds the table once and hands it out. PassGateHolds tests a row
 * against the selected kinds, the server and the options, while PassTableText writes the same
 * conditions as readable text. A condition added to a row therefore has to be handled in both
 * PassGateHolds and GateText.
 */
#include "schema/compare/PassTable.h"

#include "schema/model/IBCompareOptions.h"

namespace dbc {

namespace {

using C = TCmpObjType;
using D = TDatabaseType;

// The names are indexed by enum value, so their order must be that of TCmpObjType. A new kind
// needs its name at the same position; there is no range check. The two functions below work
// alike.
const char* CmpObjTypeName(C v) {
    static const char* const names[] = {
        "coDomain",    "coFunction", "coGenerator",  "coException",  "coTable",       "coView",
        "coProcedure", "coTrigger",  "coIndex",      "coRole",       "coGrant",       "coRoleGrant",
        "coUserGrant", "coObjGrant", "coPrimaryKey", "coForeignKey", "coUnique",      "coCheck",
        "coRule",      "coDefault",  "coCtrDefault", "coPackage",    "coDescription",
    };
    return names[static_cast<int>(v)];
}

const char* DatabaseTypeName(D v) {
    static const char* const names[] = {
        "dbAbstract", "dbInterBase",  "dbSybaseASA", "dbMySQL",       "dbOracle",
        "dbMSSQL",    "dbPostgreSQL", "dbDB2",       "dbSybaseASE",   "dbPervasiveSQL",
        "dbMSAccess", "dbParadox",    "dbDBASE",     "dbCustomOLEDB",
    };
    return names[static_cast<int>(v)];
}

const char* ServerVersionName(TIBSQLServerVersionType v) {
    static const char* const names[] = {
        "st_InterBase_4x", "st_InterBase_5x", "st_InterBase_6x", "st_FireBird_1x",
        "st_Yaffil_1x",    "st_FireBird_15",  "st_InterBase_7x", "st_InterBase_75",
        "st_Firebird_20",  "st_Firebird_21",  "st_Firebird_25",  "st_Firebird_30",
    };
    return names[static_cast<int>(v)];
}

// Walks the set by enum value, so the result has the enum's order whatever order the members were
// added in. That keeps the table text stable.
template <class E>
std::vector<E> Members(const TEnumSet<E>& set) {
    std::vector<E> out;
    for (std::size_t i = 0; i < TEnumSet<E>::Size; ++i)
        if (set.Contains(static_cast<E>(i)))
            out.push_back(static_cast<E>(i));
    return out;
}

// The separator goes between names and not before the first; an empty set gives an empty text.
template <class E, class F>
std::string JoinNames(const TEnumSet<E>& set, const char* separator, F name) {
    std::string text;
    for (E v : Members(set))
        text += (text.empty() ? "" : separator) + std::string(name(v));
    return text;
}

// These sets are initialised at program start. A static initialiser in another source file should
// not call ComparePassTable, as they may not be ready by then.
const TCmpObjSetType kConstraints{C::coPrimaryKey, C::coForeignKey, C::coUnique, C::coCheck};
const TCmpObjSetType kGrants{C::coGrant, C::coRoleGrant, C::coUserGrant};

// Without further conditions the row runs in every comparison; the other factories start from it
// and add theirs.
TComparePassRow Row(int number, std::string pass) {
    TComparePassRow row;
    row.Number = number;
    row.Pass = std::move(pass);
    return row;
}

// The row runs when `kind` is among the selected kinds, on any server type.
TComparePassRow Kind(int number, std::string pass, C kind) {
    TComparePassRow row = Row(number, std::move(pass));
    row.AllOf.Include(kind);
    return row;
}

// One selected kind out of `kinds` is enough, unlike AllOf, which wants every one.
TComparePassRow AnyKind(int number, std::string pass, const TCmpObjSetType& kinds) {
    TComparePassRow row = Row(number, std::move(pass));
    row.AnyOf = kinds;
    return row;
}

// The row depends on the server type alone, so it runs whatever kinds are selected.
TComparePassRow Server(int number, std::string pass, TDatabaseTypeSet types) {
    TComparePassRow row = Row(number, std::move(pass));
    row.DatabaseTypes = types;
    return row;
}

// The position in the vector is the running order. The numbers are labels for messages and are not
// unique: 17, 33 and 42 each appear twice. A name may also return, as CreateViews does at 34 and
// 46, and then the same registered pass is called again.
std::vector<TComparePassRow> BuildTable() {
    std::vector<TComparePassRow> t;
    t.push_back(Row(1, "MarkUnchangedTables"));
    t.push_back(Row(2, "ScriptHeader"));
    // Two conditions hold together here: an InterBase target and the DbCharsetCompare option.
    TComparePassRow charset = Server(3, "CompareDatabaseCharset", {D::dbInterBase});
    charset.NeedsDbCharsetCompare = true;
    t.push_back(charset);
    t.push_back(Row(4, "CreateSchemas"));
    t.push_back(Row(5, "AlterSchemas"));
    t.push_back(Server(6, "CreateConversions", {D::dbPostgreSQL}));
    t.push_back(Server(7, "AlterConversions", {D::dbPostgreSQL}));
    t.push_back(Server(8, "CreateOperators", {D::dbPostgreSQL}));
    t.push_back(Server(9, "AlterOperators", {D::dbPostgreSQL}));
    t.push_back(Server(10, "CreateOperatorClasses", {D::dbPostgreSQL}));
    t.push_back(Server(11, "AlterOperatorClasses", {D::dbPostgreSQL}));
    t.push_back(Server(12, "CreateRules", {D::dbMSSQL}));
    t.push_back(Server(13, "CreateDefaults", {D::dbMSSQL}));
    t.push_back(Server(14, "AlterRules", {D::dbMSSQL}));
    t.push_back(Server(15, "AlterDefaults", {D::dbMSSQL}));
    // Constraints go before the passes that change or drop tables and indexes, since a server can
    // refuse to drop what a constraint still depends on. CreateConstraints comes back after those
    // passes.
    t.push_back(AnyKind(16, "DropConstraints", kConstraints));
    // Collations go with the domains and columns that name them.
    t.push_back(Kind(17, "CreateCollations", C::coDomain));
    t.push_back(Kind(17, "CreateDomains", C::coDomain));
    t.push_back(Kind(18, "DeclareUdfs", C::coFunction));
    t.push_back(Kind(19, "EmptyTriggersBeforeDrop", C::coTrigger));
    t.push_back(Kind(20, "DropProcedures", C::coProcedure));
    t.push_back(Kind(21, "DropTriggers", C::coTrigger));
    t.push_back(Kind(22, "DropIndexes", C::coIndex));
    t.push_back(Kind(23, "DropViews", C::coView));
    t.push_back(Kind(24, "AlterUdfs", C::coFunction));
    t.push_back(Kind(25, "DropExceptions", C::coException));
    t.push_back(Kind(26, "DropUdfs", C::coFunction));
    t.push_back(Kind(27, "AlterDomains", C::coDomain));
    // Tables and columns are created before old ones are dropped, so a table never has to lose its
    // last column before it gains a new one.
    t.push_back(Kind(28, "CreateTables", C::coTable));
    t.push_back(Kind(29, "AddTableFields", C::coTable));
    t.push_back(Kind(30, "AlterTables", C::coTable));
    t.push_back(Kind(31, "DropFieldsAndTables", C::coTable));
    t.push_back(Kind(32, "CreateProcedures", C::coProcedure));
    t.push_back(Kind(33, "DropDomains", C::coDomain));
    // The reverse of creation: domains and dropped columns go first, so that they no longer name
    // the collation.
    t.push_back(Kind(33, "DropCollations", C::coDomain));
    t.push_back(Kind(34, "CreateViews", C::coView));
    t.push_back(Kind(35, "AlterViews", C::coView));
    // Row 12 runs this pass on MSSQL whatever is selected; this row runs it on any server when
    // coRule is selected.
    t.push_back(Kind(36, "CreateRules", C::coRule));
    t.push_back(Kind(37, "CreateIndexes", C::coIndex));
    t.push_back(Kind(38, "AlterIndexes", C::coIndex));
    t.push_back(Kind(39, "CreateGenerators", C::coGenerator));
    t.push_back(Kind(40, "CreateExceptions", C::coException));
    t.push_back(Kind(41, "AlterExceptions", C::coException));
    TComparePassRow constraints = AnyKind(42, "CreateConstraints", kConstraints);
    // 223 and the 32 of row 44 share no bit and add up to 255, so the two calls split the mask
    // between them. A bit taken out of one has to go into the other, or neither call receives it.
    constraints.Argument = 223;
    t.push_back(constraints);
    // Package headers go before the routine bodies are filled in, since a
    // body may call a packaged routine; the package passes later write only
    // the bodies.
    t.push_back(Server(42, "CreatePackageHeaders", {D::dbInterBase, D::dbOracle}));
    t.push_back(Kind(43, "AlterProcedures", C::coProcedure));
    TComparePassRow defaults = AnyKind(44, "CreateConstraints", kConstraints);
    // AllOf and AnyOf must both hold: coCheck with coProcedure runs this row, coCheck alone does
    // not. It stands after AlterProcedures at 43, so the routine bodies are written by then.
    defaults.AllOf.Include(C::coProcedure);
    defaults.Argument = 32;
    t.push_back(defaults);
    t.push_back(Kind(45, "CreateTriggers", C::coTrigger));
    t.push_back(Kind(46, "CreateViews", C::coView));
    t.push_back(Kind(47, "AlterTriggers", C::coTrigger));
    t.push_back(Kind(48, "AlterGenerators", C::coGenerator));
    t.push_back(Kind(49, "DropGenerators", C::coGenerator));
    t.push_back(Kind(50, "AlterProcedures", C::coProcedure));
    t.push_back(Server(51, "DropDefaults", {D::dbMSSQL}));
    t.push_back(Server(52, "DropRules", {D::dbMSSQL}));
    t.push_back(Server(53, "DropPackages", {D::dbInterBase, D::dbOracle}));
    t.push_back(Server(54, "AlterPackages", {D::dbInterBase, D::dbOracle}));
    t.push_back(Server(55, "CreatePackages", {D::dbInterBase, D::dbOracle}));
    t.push_back(Kind(56, "UpdateFieldPositions", C::coTable));
    t.push_back(Kind(57, "DropPublications", C::coTable));
    t.push_back(Kind(58, "AlterPublications", C::coTable));
    t.push_back(Kind(59, "CreatePublications", C::coTable));
    t.push_back(Kind(60, "CreateRoles", C::coRole));
    t.push_back(Kind(61, "AlterRoles", C::coRole));
    t.push_back(Server(62, "DropOperatorClasses", {D::dbPostgreSQL}));
    t.push_back(Server(63, "DropOperators", {D::dbPostgreSQL}));
    t.push_back(Server(64, "DropConversions", {D::dbPostgreSQL}));
    t.push_back(Server(65, "AlterRules", {D::dbPostgreSQL}));
    t.push_back(Server(66, "DropRules", {D::dbPostgreSQL}));
    t.push_back(Row(67, "CreateEvents"));
    t.push_back(Row(68, "AlterEvents"));
    t.push_back(Row(69, "DropEvents"));
    // Schemas go after the passes that drop tables, views and routines, since a schema that still
    // holds objects generally cannot be dropped without cascading.
    t.push_back(Row(70, "DropSchemas"));
    // Revoking comes before granting, so a new grant is not taken away again by a later revoke.
    // DropRoles follows both, while the roles they name still exist.
    t.push_back(AnyKind(71, "RevokeGrants", kGrants));
    t.push_back(AnyKind(72, "CreateGrants", kGrants));
    t.push_back(Kind(73, "DropRoles", C::coRole));
    return t;
}

// Row 3 gives "dbInterBase and DbCharsetCompare". Row 44 gives "coProcedure and any of
// coPrimaryKey, coForeignKey, coUnique, coCheck". A row without conditions gives "none".
std::string GateText(const TComparePassRow& row) {
    std::string text;
    auto add = [&](const std::string& part) { text += (text.empty() ? "" : " and ") + part; };
    if (!row.DatabaseTypes.Empty())
        add(JoinNames(row.DatabaseTypes, " or ", DatabaseTypeName));
    if (row.NeedsDbCharsetCompare)
        add("DbCharsetCompare");
    if (!row.AllOf.Empty())
        add(JoinNames(row.AllOf, " and ", CmpObjTypeName));
    if (!row.AnyOf.Empty()) {
        const std::string names = JoinNames(row.AnyOf, ", ", CmpObjTypeName);
        add(row.AnyOf.Count() == 1 ? names : "any of " + names);
    }
    if (row.MinServerVersion)
        add(std::string("at least ") + ServerVersionName(*row.MinServerVersion));
    return text.empty() ? "none" : text;
}

}  // namespace

// The table is built on the first call and then stays unchanged, so callers may keep references to
// its rows.
const std::vector<TComparePassRow>& ComparePassTable() {
    static const std::vector<TComparePassRow> table = BuildTable();
    return table;
}

// Every condition must hold, and one left empty in the row counts as met.
bool PassGateHolds(const TComparePassRow& row, const TCmpObjSetType& compareObjects,
                   TDatabaseType databaseType, TIBSQLServerVersionType serverVersion,
                   const TIBCompareOptions& compareOptions) {
    // The difference holds the required kinds that are not selected: {coProcedure} against a
    // selection of {coTable} leaves one, and the row is refused.
    if ((row.AllOf - compareObjects).Count() != 0)
        return false;
    // Here a common member is enough. The test for an empty AnyOf has to come first, because its
    // intersection is empty too and would block the row.
    if (!row.AnyOf.Empty() && (row.AnyOf * compareObjects).Empty())
        return false;
    if (!row.DatabaseTypes.Empty() && !row.DatabaseTypes.Contains(databaseType))
        return false;
    if (row.NeedsDbCharsetCompare && !compareOptions.DbCharsetCompare)
        return false;
    if (row.MinServerVersion && !AtLeast(serverVersion, *row.MinServerVersion))
        return false;
    return true;
}

// Writes one line per row, for example "42 | CreateConstraints with kind mask 223 | any of
// coPrimaryKey, coForeignKey, coUnique, coCheck | -". An argument of 0 is left out.
std::string PassTableText(const std::vector<TComparePassRow>& table) {
    std::string text;
    for (const TComparePassRow& row : table) {
        std::string pass = row.Pass;
        if (row.Argument)
            pass += " with kind mask " + std::to_string(row.Argument);
        text += std::to_string(row.Number) + " | " + pass + " | " + GateText(row) + " | " +
                (row.ReconnectAfter ? "reconnect" : "-") + "\n";
    }
    return text;
}

}  // namespace dbc
