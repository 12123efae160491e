/*
 * Checks what a domain or user type looks like on servers other than InterBase, and how PostgreSQL
 * check constraints are altered. The first test walks a table: each row sets up a domain named
 * ADDRESS_T in schema HR, and its create and drop texts are compared whole. The second builds
 * pairs of domains on a master and a target side, runs the AlterDomains pass and compares the
 * script, the notes and the log.
 */
#include <gtest/gtest.h>

#include <functional>

#include "schema/model/Objs.h"
#include "schema/objects/DmnData.h"
#include "tests/schema/objects/OtherKindsContext.h"

using namespace dbc;

namespace {

using D = TDatabaseType;

// One row of the table. Set runs after the server, its version and the domain's names are in
// place, so a row can override any of them. Label appears only when a check fails.
struct DomainCase {
    const char* Label;
    D Type;
    std::function<void(TDmnData&)> Set;
    const char* Create;
    const char* Drop;
};

// A length of 0 means none is written: ZIP comes out as NUMBER, while STREET with 40 comes out as
// VARCHAR2(40).
std::unique_ptr<TFldData> Attribute(TObjs& objs, const char* name, std::uint8_t type,
                                    int length = 0) {
    auto field = std::make_unique<TFldData>(&objs);
    field->ObjName = name;
    field->DataType = type;
    field->CharLength = length;
    return field;
}

TEST(DmnDataOtherServers, CreateAndDropTextsByServer) {
    const std::vector<DomainCase> cases = {
        {"oracle object with members", D::dbOracle,
         [](TDmnData& d) {
             // Kind 2 is written AS OBJECT, with attributes first and member procedures after them
             // in the same parenthesised list.
             d.TypeKind = 2;
             d.Attributes.push_back(Attribute(*d.Objs, "STREET", dtVarChar2, 40));
             d.Attributes.push_back(Attribute(*d.Objs, "ZIP", dtNumber));
             auto member = std::make_unique<TMemberPrcData>(d.Objs);
             member->ObjName = "FULL_TEXT";
             // With an empty signature the member is written by its name alone, without a
             // parameter list.
             member->MemberSignature = "";
             d.Members.push_back(std::move(member));
             d.Directive.NotFinal = true;
         },
         "CREATE OR REPLACE TYPE HR.ADDRESS_T AS OBJECT\r\n"
         "  (STREET VARCHAR2(40),\r\n"
         "   ZIP NUMBER,\r\n"
         "   MEMBER PROCEDURE FULL_TEXT)\r\n"
         "   NOT FINAL",
         "DROP TYPE HR.ADDRESS_T"},
        {"oracle varray", D::dbOracle,
         [](TDmnData& d) {
             d.TypeKind = 3;
             // The limit and the element type come from different places: 10 goes into VARRAY(10),
             // and DomainType supplies VARCHAR2(20) after OF.
             d.VarrayLimit = 10;
             d.DomainType->DataType = dtVarChar2;
             d.DomainType->CharLength = 20;
         },
         "CREATE OR REPLACE TYPE HR.ADDRESS_T AS VARRAY(10) OF VARCHAR2(20)",
         "DROP TYPE HR.ADDRESS_T"},
        {"oracle nested table with IS", D::dbOracle,
         [](TDmnData& d) {
             // Kind 5 is introduced by IS, where the object and varray rows have AS.
             d.TypeKind = 5;
             d.DomainType->DataType = dtNumber;
         },
         "CREATE OR REPLACE TYPE HR.ADDRESS_T IS TABLE OF NUMBER", "DROP TYPE HR.ADDRESS_T"},
        {"oracle subtype with oid and added attribute", D::dbOracle,
         [](TDmnData& d) {
             // A supertype puts UNDER PLACE_T in place of AS OBJECT, even though TypeKind is not
             // set here.
             d.SuperType = "PLACE_T";
             d.TypeOid = "19A57209ECB73F91E03400400B40BBE3";
             d.Attributes.push_back(Attribute(*d.Objs, "FLOOR", dtNumber));
             // Added attributes stay out of the CREATE. They form a second statement, ALTER TYPE
             // ... ADD ATTRIBUTE, in the same text, and Cascade ends that one.
             d.AddedAttributes.push_back(Attribute(*d.Objs, "ROOM", dtNumber));
             d.Cascade = true;
         },
         "CREATE OR REPLACE TYPE HR.ADDRESS_T\r\n OID '19A57209ECB73F91E03400400B40BBE3'\r\n"
         " UNDER PLACE_T\r\n  (FLOOR NUMBER);\r\n\r\n"
         "ALTER TYPE HR.ADDRESS_T ADD ATTRIBUTE\r\n  (ROOM NUMBER)\r\n   CASCADE",
         "DROP TYPE HR.ADDRESS_T"},
        {"mssql user data type", D::dbMSSQL,
         [](TDmnData& d) {
             // The base type is passed to the procedure as a string, and nullability becomes its
             // third argument. The create text leaves out the schema, while the drop names it.
             d.BaseTypeName = "varchar(20)";
             d.DomainType->Nullable = false;
         },
         "EXEC sp_addtype N'ADDRESS_T', N'varchar(20)', N'NOT NULL'", "DROP TYPE HR.ADDRESS_T"},
        {"mssql 2000 drops through the procedure", D::dbMSSQL,
         [](TDmnData& d) {
             d.BaseTypeName = "int";
             // Overrides the 2008 version set by the loop; only the drop text changes, to the
             // procedure call without a schema.
             d.Objs->MSSQLServerOptions.SQLServerVersion = TMSSQLServerVersionType::st_MSSQL2000;
         },
         "EXEC sp_addtype N'ADDRESS_T', N'int', N'NULL'", "exec sp_droptype 'ADDRESS_T'"},
        {"mssql alias type", D::dbMSSQL,
         [](TDmnData& d) {
             // The alias mark switches the source of the type from BaseTypeName to DomainType, and
             // the text to CREATE TYPE ... FROM.
             d.IsAliasType = true;
             d.DomainType->DataType = dtNVarChar;
             d.DomainType->CharLength = 30;
             d.DomainType->Nullable = false;
         },
         "CREATE TYPE HR.ADDRESS_T FROM NVARCHAR(30) NOT NULL", "DROP TYPE HR.ADDRESS_T"},
        {"mssql xml schema collection", D::dbMSSQL,
         [](TDmnData& d) {
             // This base type name selects separate create and drop texts. Source becomes a string
             // literal, so the apostrophe in it's is doubled.
             d.BaseTypeName = "XML SCHEMA COLLECTION";
             d.Source = "<xsd:schema it's/>";
         },
         "CREATE XML SCHEMA COLLECTION HR.ADDRESS_T AS N'<xsd:schema it''s/>'",
         "DROP XML SCHEMA COLLECTION HR.ADDRESS_T"},
        {"ase user data type", D::dbSybaseASE, [](TDmnData& d) { d.BaseTypeName = "char(2)"; },
         "EXEC sp_addtype N'ADDRESS_T', N'char(2)', N'NULL'", "exec sp_droptype 'ADDRESS_T'"},
        // Servers with no domain text of their own take no AS before the type.
        {"mysql domain", D::dbMySQL, [](TDmnData& d) { d.DomainType->DataType = dtInteger; },
         "CREATE DOMAIN ADDRESS_T INTEGER",
         "/* Drop: ADDRESS_T (TDmnData) */\r\nDROP DOMAIN ADDRESS_T"},
        {"db2 domain", D::dbDB2, [](TDmnData& d) { d.DomainType->DataType = dtInteger; },
         "CREATE DOMAIN ADDRESS_T INTEGER",
         "/* Drop: ADDRESS_T (TDmnData) */\r\nDROP DOMAIN ADDRESS_T"},
    };
    for (const auto& c : cases) {
        // A new collection per row keeps a changed server version from reaching the next row. It
        // is declared before the domain, which points to it, and so outlives it.
        TObjs objs;
        objs.SetDatabaseType(c.Type);
        objs.MSSQLServerOptions.SQLServerVersion = TMSSQLServerVersionType::st_MSSQL2008;
        TDmnData domain(&objs);
        domain.SetObjName("ADDRESS_T");
        domain.SetSchemaName("HR");
        c.Set(domain);
        EXPECT_EQ(domain.CreateSQL(), c.Create) << c.Label;
        EXPECT_EQ(domain.DropStatement(), c.Drop) << c.Label;
    }
}

}  // namespace

namespace otherkinds {
namespace {

// PostgreSQL: a changed check is dropped by its name and added anew; one the
// master lost is dropped; an equal one is left. A check without a name
// cannot be dropped: a warning says so. Each statement carries its note.
TEST(DmnDataOtherServers, PostgreSQLDomainChecksAreDroppedByNameAndAdded) {
    OtherKindsComparer c(TDatabaseType::dbPostgreSQL);
    auto domain = [&c](TObjs& side, const char* name, const char* checkName, const char* check) {
        c.Add<TDmnData>(side, name, "acc", [&](TDmnData& d) {
            d.DomainType->DataType = dtInteger;
            d.DomainType->EditRare().CheckName = checkName;
            // The text begins with a space because it follows the word CHECK directly in the
            // statement.
            d.DomainType->CheckSource = check;
        });
    };
    domain(c.Master, "amount", "amount_check", " (VALUE > 0)");
    domain(c.Target, "amount", "amount_check", " (VALUE >= 0)");
    // The master has no check here, so the pair yields a drop and no add.
    domain(c.Master, "code", "", "");
    domain(c.Target, "code", "code_check", " (VALUE < 100)");
    domain(c.Master, "same", "same_check", " (VALUE <> 0)");
    domain(c.Target, "same", "same_check", " (VALUE <> 0)");
    domain(c.Master, "nameless", "", " (VALUE > 1)");
    domain(c.Target, "nameless", "", " (VALUE > 2)");
    EXPECT_EQ(c.ScriptOf("AlterDomains"),
              "ALTER DOMAIN acc.amount DROP CONSTRAINT amount_check;\r\n"
              "ALTER DOMAIN acc.amount ADD CONSTRAINT amount_check CHECK (VALUE > 0);\r\n"
              "ALTER DOMAIN acc.code DROP CONSTRAINT code_check;\r\n"
              "/* WARNING: the check of domain acc.nameless has no name to drop it by */\r\n"
              "ALTER DOMAIN acc.nameless ADD CHECK (VALUE > 1);\r\n");
    // Four notes for four ALTER statements; the warning has no note and goes to the log instead.
    // Notes[2] is the drop for acc.code, the third statement written.
    ASSERT_EQ(c.Notes.size(), 4u);
    EXPECT_EQ(c.Notes[0].Text, "Domain acc.amount: Alter constraint");
    EXPECT_EQ(c.Notes[2].Statement, c.Exec.Statements(2));
    ASSERT_EQ(c.Log.size(), 1u);
    EXPECT_EQ(c.Log[0], "WARNING: the check of domain acc.nameless has no name to drop it by");
}

}  // namespace
}  // namespace otherkinds
