/*
 * Checks the texts that model objects produce for descriptions, drops, comments and display names.
 * The objects belong to one TObjs, whose database type, server version and compare options decide
 * the form of the text. These are read when a text is asked for, so the tests change them between
 * calls on the same objects. Expected texts are compared whole, with their \r\n line breaks and
 * quoting.
 */
#include <gtest/gtest.h>

#include "tests/schema/model/TestKinds.h"

using namespace dbc;
using namespace testkinds;

namespace {

using M = TUpdateDescriptionType;

// One expected text: kind is a key of the objects map, mode the setting to apply before asking.
struct Row {
    const char* kind;
    M mode;
    const char* expected;
};

TEST(DescriptionStatement, InterBaseGoldenTable) {
    TObjs objs;
    objs.SetDatabaseType(TDatabaseType::dbInterBase);
    // The blank in the name forces double quotes where it stands as an identifier, while the
    // system table updates need it as a string literal in single quotes.
    Table table(&objs, "My Table");
    Field* field = table.AddField("F");
    View view(&objs, "V");
    Field* column = view.AddField("C");
    Procedure proc(&objs, "P");
    Field* param = proc.AddField("X");
    Simple gen(&objs, TDbObject::dboGenerator, TDbObj::TKindList::Generators, "G", "");
    Simple udf(&objs, TDbObject::dboFunction, TDbObj::TKindList::UDFs, "U", "");
    Simple pkg(&objs, TDbObject::dboPackage, TDbObj::TKindList::Packages, "PK", "");
    Simple ctr(&objs, TDbObject::dboPKey, TDbObj::TKindList::Constraints, "PK", "");
    std::map<std::string, TDbObj*> objects{
        {"table", &table},   {"field", field}, {"column", column},   {"param", param},
        {"generator", &gen}, {"udf", &udf},    {"constraint", &ctr}, {"package", &pkg}};
    for (auto& [name, obj] : objects)
        obj->SetDescription("it's */ here");

    // A constraint has no statement of its own for a description: two modes give an empty text,
    // and udSysTables gives a plain comment. A column of a view is addressed through VIEW, a
    // parameter through its procedure.
    const Row rows[] = {
        {"table", M::udDescribe, "DESCRIBE TABLE \"My Table\"\r\n'it''s */ here'"},
        {"table", M::udComment, "COMMENT ON TABLE \"My Table\" IS\r\n'it''s */ here'"},
        {"table", M::udSysTables,
         "UPDATE RDB$RELATIONS SET RDB$DESCRIPTION = \r\n'it''s */ here'\r\n"
         "WHERE RDB$RELATION_NAME = 'My Table'"},
        {"field", M::udDescribe, "DESCRIBE FIELD F TABLE \"My Table\"\r\n'it''s */ here'"},
        {"field", M::udComment, "COMMENT ON COLUMN \"My Table\".F IS\r\n'it''s */ here'"},
        {"field", M::udSysTables,
         "UPDATE RDB$RELATION_FIELDS SET RDB$DESCRIPTION = \r\n'it''s */ here'\r\n"
         "WHERE RDB$RELATION_NAME = 'My Table' AND RDB$FIELD_NAME = 'F'"},
        {"column", M::udDescribe, "DESCRIBE FIELD C VIEW V\r\n'it''s */ here'"},
        {"param", M::udDescribe, "DESCRIBE PARAMETER X PROCEDURE P\r\n'it''s */ here'"},
        {"param", M::udComment, "COMMENT ON PARAMETER P.X IS\r\n'it''s */ here'"},
        {"param", M::udSysTables,
         "UPDATE RDB$PROCEDURE_PARAMETERS SET RDB$DESCRIPTION = \r\n'it''s */ here'\r\n"
         "WHERE RDB$PROCEDURE_NAME = 'P' AND RDB$PARAMETER_NAME = 'X'"},
        {"generator", M::udDescribe, "DESCRIBE GENERATOR G\r\n'it''s */ here'"},
        {"udf", M::udDescribe, "DESCRIBE FUNCTION U\r\n'it''s */ here'"},
        {"udf", M::udComment, "COMMENT ON EXTERNAL FUNCTION U IS\r\n'it''s */ here'"},
        {"package", M::udComment, "COMMENT ON PACKAGE PK IS\r\n'it''s */ here'"},
        {"constraint", M::udDescribe, ""},
        {"constraint", M::udComment, ""},
        {"constraint", M::udSysTables, "/* it's * / here */"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.kind) + " " + std::to_string(static_cast<int>(row.mode)));
        objs.IBServerOptions.IBCompareOptions().UpdateDescriptionMode = row.mode;
        EXPECT_EQ(objects[row.kind]->DescriptionMode(), row.mode);
        // operator[] adds a null pointer for an unknown key, so a new row needs its kind in the
        // map above or this line dereferences null.
        EXPECT_EQ(objects[row.kind]->DescriptionStatement(), row.expected);
    }
    // With descriptions left out of the comparison, even an object that has one gives no
    // statement.
    objs.CompareObjects.Exclude(TCmpObjType::coDescription);
    EXPECT_EQ(table.DescriptionStatement(), "");
}

// Firebird 3's system tables are read-only and its isql has no DESCRIBE.
TEST(DescriptionStatement, Firebird3AndLaterAlwaysCommentOn) {
    TObjs objs;
    objs.SetDatabaseType(TDatabaseType::dbInterBase);
    Table table(&objs, "T");
    table.SetDescription("d");
    // Version 3.0 comes first and 2.5 second, so the forced udComment must also end once the
    // version goes back: for 2.5 the chosen mode applies again.
    for (auto version :
         {TIBSQLServerVersionType::st_Firebird_30, TIBSQLServerVersionType::st_Firebird_25}) {
        objs.IBServerOptions.SQLServerVersion = version;
        for (M mode : {M::udSysTables, M::udDescribe, M::udComment}) {
            objs.IBServerOptions.IBCompareOptions().UpdateDescriptionMode = mode;
            const bool fb3 = version == TIBSQLServerVersionType::st_Firebird_30;
            EXPECT_EQ(table.DescriptionMode(), fb3 ? M::udComment : mode);
        }
    }
    // The loop ended on 2.5, so the version is set again. udSysTables would otherwise give an
    // UPDATE of RDB$RELATIONS; here it must become COMMENT ON.
    objs.IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_30;
    objs.IBServerOptions.IBCompareOptions().UpdateDescriptionMode = M::udSysTables;
    EXPECT_EQ(table.DescriptionStatement(), "COMMENT ON TABLE T IS\r\n'd'");
}

TEST(DescriptionStatement, OtherServers) {
    TObjs objs;
    Table table(&objs, "T");
    table.SetDescription("d");
    objs.SetDatabaseType(TDatabaseType::dbMySQL);
    EXPECT_EQ(table.DescriptionStatement(), "ALTER TABLE T COMMENT = 'd'");
    // The mode says udDescribe although the statement above is an ALTER TABLE, so on MySQL the
    // mode doesn't tell the form of the text.
    EXPECT_EQ(table.DescriptionMode(), M::udDescribe);
    objs.SetDatabaseType(TDatabaseType::dbMSSQL);
    EXPECT_EQ(table.DescriptionStatement(), "");  // MSSQL 2000
    // Changing the version alone turns the empty text into a call of sp_addextendedproperty, with
    // schema and table passed as separate levels.
    objs.MSSQLServerOptions.SQLServerVersion = TMSSQLServerVersionType::st_MSSQL2008;
    EXPECT_EQ(table.DescriptionStatement(),
              "exec sys.sp_addextendedproperty @name=N'MS_Description', @value=N'd', "
              "@level0type=N'SCHEMA', @level0name=N'dbo', @level1type=N'TABLE', "
              "@level1name=N'T'");
    objs.SetDatabaseType(TDatabaseType::dbOracle);
    Simple ex(&objs, TDbObject::dboException, TDbObj::TKindList::Exceptions, "E", "");
    ex.SetDescription("d");
    // An exception gets just a placeholder comment on Oracle, while the table below gets a real
    // COMMENT ON statement.
    EXPECT_EQ(ex.DescriptionStatement(), "/* COMMENT ON... */");
    EXPECT_EQ(table.DescriptionStatement(), "COMMENT ON TABLE T IS\r\n'd'");
}

TEST(DbObjTexts, DropStatementAndCommentsCannotEndTheirCommentEarly) {
    TObjs objs;
    objs.SetDatabaseType(TDatabaseType::dbInterBase);
    Simple ex(&objs, TDbObject::dboException, TDbObj::TKindList::Exceptions, "E*/X", "",
              "TExcData");
    EXPECT_EQ(ex.DropStatement(), "/* Drop: E* /X (TExcData) */\r\nDROP EXCEPTION \"E*/X\"");
    EXPECT_EQ(ex.CommentText("a */ b"), "/* a * / b */");
    Table table(&objs, "T");
    Field* f = table.AddField("F");
    // A field is dropped through its table, so the statement is an ALTER TABLE on T and not a DROP
    // of its own.
    EXPECT_EQ(f->DropStatement(), "/* Drop: F (TFldData) */\r\nALTER TABLE T DROP F");
    // The same object switches to the line comment of this server, which starts with % and has no
    // end mark.
    objs.SetDatabaseType(TDatabaseType::dbSybaseASA);
    EXPECT_EQ(ex.CommentText("x"), "% x");
}

TEST(DbObjTexts, DisplayNameFallsBackToFallbackNameThenCreateText) {
    TObjs objs;
    // The name is empty and no fallback is set yet, so the create text is shown. Once a fallback
    // name is set, it goes before the create text.
    Simple ctr(&objs, TDbObject::dboCheck, TDbObj::TKindList::Constraints, "", "CHECK (A > 0)");
    EXPECT_EQ(ctr.DisplayName(), "CHECK (A > 0)");
    ctr.SetFallbackName("INTEG_12");
    EXPECT_EQ(ctr.DisplayName(), "INTEG_12");
}

}  // namespace
