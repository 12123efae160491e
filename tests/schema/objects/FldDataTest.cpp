#include <gtest/gtest.h>

#include "schema/model/DBStructure.h"
#include "schema/objects/DmnData.h"
#include "schema/objects/FldData.h"
#include "schema/objects/TblData.h"
#include "schema/parse/IbParser.h"
#include "tests/schema/objects/FirebirdColumnTypes.h"
#include "tests/schema/objects/IBObjs.h"

using namespace dbc;
using kindtests::AddTo;
using kindtests::MakeIBObjs;

namespace {

struct TypeCase {
    const char* label;
    std::function<void(TFldData&)> set;
    const char* typeText;
    const char* definition;
};

class FldDataTypes : public ::testing::Test {
  protected:
    void SetUp() override {
        objs = MakeIBObjs();
        TDmnData* domain = AddTo<TDmnData>(*objs, "D_INT");
        domain->DomainType->DataType = dtInteger;
        domain->DomainType->DefaultValue = "0";
    }
    std::unique_ptr<TObjs> objs;
};

TEST_F(FldDataTypes, TypeTextAndDefinitionOfEveryKindOfType) {
    const std::vector<TypeCase> cases = {
        {"smallint", [](TFldData& f) { f.DataType = dtSmallInt; }, "SMALLINT", "SMALLINT"},
        {"integer", [](TFldData& f) { f.DataType = dtInteger; }, "INTEGER", "INTEGER"},
        {"bigint", [](TFldData& f) { f.DataType = dtBigInt; }, "BIGINT", "BIGINT"},
        {"float", [](TFldData& f) { f.DataType = dtFloat; }, "FLOAT", "FLOAT"},
        {"double", [](TFldData& f) { f.DataType = dtDoublePrecision; }, "DOUBLE PRECISION",
         "DOUBLE PRECISION"},
        {"date", [](TFldData& f) { f.DataType = dtDate; }, "DATE", "DATE"},
        {"time", [](TFldData& f) { f.DataType = dtTime; }, "TIME", "TIME"},
        {"timestamp", [](TFldData& f) { f.DataType = dtTimestamp; }, "TIMESTAMP", "TIMESTAMP"},
        {"boolean", [](TFldData& f) { f.DataType = dtBoolean; }, "BOOLEAN", "BOOLEAN"},
        {"quad", [](TFldData& f) { f.DataType = dtQuad; }, "QUAD", "QUAD"},
        {"char 1",
         [](TFldData& f) {
             f.DataType = dtChar;
             f.CharLength = 1;
         },
         "CHAR", "CHAR"},
        {"char 10",
         [](TFldData& f) {
             f.DataType = dtChar;
             f.CharLength = 10;
         },
         "CHAR(10)", "CHAR(10)"},
        {"varchar 0", [](TFldData& f) { f.DataType = dtVarChar; }, "VARCHAR", "VARCHAR"},
        {"varchar 40 utf8",
         [](TFldData& f) {
             f.DataType = dtVarChar;
             f.CharLength = 40;
             f.CharSetName = "UTF8";
         },
         "VARCHAR(40)", "VARCHAR(40) CHARACTER SET UTF8"},
        {"varchar collated in the database charset",
         [](TFldData& f) {
             f.DataType = dtVarChar;
             f.CharLength = 40;
             f.CharSetName = "WIN1252";
             f.CollationName = "PXW_INTL";
         },
         "VARCHAR(40)", "VARCHAR(40) CHARACTER SET WIN1252 COLLATE PXW_INTL"},
        {"cstring",
         [](TFldData& f) {
             f.DataType = dtCString;
             f.CharLength = 5;
         },
         "CSTRING(5)", "CSTRING(5)"},
        {"blob",
         [](TFldData& f) {
             f.DataType = dtBlob;
             f.SegmentSize = 80;
         },
         "BLOB", "BLOB"},
        {"blob text 80",
         [](TFldData& f) {
             f.DataType = dtBlob;
             f.SubType = 1;
             f.SegmentSize = 80;
         },
         "BLOB SUB_TYPE 1", "BLOB SUB_TYPE 1"},
        {"blob segment 100",
         [](TFldData& f) {
             f.DataType = dtBlob;
             f.SubType = 1;
             f.SegmentSize = 100;
         },
         "BLOB SUB_TYPE 1 SEGMENT SIZE 100", "BLOB SUB_TYPE 1 SEGMENT SIZE 100"},
        {"numeric 15,2",
         [](TFldData& f) {
             f.DataType = dtNumeric;
             f.Precision = 15;
             f.Scale = 2;
         },
         "NUMERIC(15,2)", "NUMERIC(15,2)"},
        {"decimal 15,0",
         [](TFldData& f) {
             f.DataType = dtDecimal;
             f.Precision = 15;
         },
         "DECIMAL(15)", "DECIMAL(15)"},
        {"array",
         [](TFldData& f) {
             f.DataType = dtInteger;
             f.Dimensions = {{1, 10}, {0, 2}};
         },
         "INTEGER [1:10, 0:2]", "INTEGER [1:10, 0:2]"},
        {"domain, same default",
         [](TFldData& f) {
             f.DataType = dtDomain;
             f.DomainName = "D_INT";
             f.DefaultValue = "0";
         },
         "D_INT", "D_INT"},
        {"domain, own default",
         [](TFldData& f) {
             f.DataType = dtDomain;
             f.DomainName = "D_INT";
             f.DefaultValue = "5";
         },
         "D_INT", "D_INT DEFAULT 5"},
        {"type of domain",
         [](TFldData& f) {
             f.DataType = dtDomain;
             f.DomainName = "D_INT";
             f.TypeOf = true;
             f.DefaultValue = "0";
         },
         "TYPE OF D_INT", "TYPE OF D_INT DEFAULT 0"},
        {"type of column",
         [](TFldData& f) {
             f.DataType = dtDomain;
             f.TypeOf = true;
             f.EditRare().TypeOfTable = "Orders";
             f.EditRare().TypeOfColumn = "ID";
         },
         "TYPE OF COLUMN \"Orders\".ID", "TYPE OF COLUMN \"Orders\".ID"},
        {"computed",
         [](TFldData& f) {
             f.DataType = dtInteger;
             f.Source = "(A + B)";
             f.CharSetName = "UTF8";
         },
         "COMPUTED BY (A + B)", "COMPUTED BY (A + B)"},
        {"identity",
         [](TFldData& f) {
             f.DataType = dtInteger;
             f.Identity = true;
             f.Nullable = false;
         },
         "INTEGER", "INTEGER GENERATED BY DEFAULT AS IDENTITY"},
        {"default and not null",
         [](TFldData& f) {
             f.DataType = dtInteger;
             f.DefaultValue = "0";
             f.Nullable = false;
         },
         "INTEGER", "INTEGER DEFAULT 0 NOT NULL"},
        {"default in double quotes",
         [](TFldData& f) {
             f.DataType = dtVarChar;
             f.CharLength = 10;
             f.DefaultValue = "\"it's\"";
         },
         "VARCHAR(10)", "VARCHAR(10) DEFAULT 'it''s'"},
        {"check",
         [](TFldData& f) {
             f.DataType = dtInteger;
             f.CheckSource = " (VALUE > 0)";
         },
         "INTEGER", "INTEGER CHECK (VALUE > 0)"},
        {"return parameter",
         [](TFldData& f) {
             f.DataType = dtInteger;
             f.ReturnParamNo = 2;
         },
         "PARAMETER 2", "PARAMETER 2"},
    };
    for (const auto& c : cases) {
        TFldData field(objs.get());
        field.ObjName = "F";
        c.set(field);
        EXPECT_EQ(field.TypeText(), c.typeText) << c.label;
        EXPECT_EQ(field.Definition(), c.definition) << c.label;
        EXPECT_EQ(field.CreateSQL(), std::string("F ") + c.definition) << c.label;
    }
}

TEST_F(FldDataTypes, DialectOneWritesDateForTimeTypes) {
    objs->IBServerOptions.SQLDialect = 1;
    TFldData field(objs.get());
    field.DataType = dtTimestamp;
    EXPECT_EQ(field.TypeText(), "DATE");
    field.DataType = dtTime;
    EXPECT_EQ(field.TypeText(), "DATE");
    EXPECT_EQ(field.TypeFromIBFieldType(35), dtDate);
    objs->IBServerOptions.SQLDialect = 3;
    EXPECT_EQ(field.TypeFromIBFieldType(35), dtTimestamp);
}

TEST_F(FldDataTypes, IdentityBeforeFirebird3IsAPlainNotNullColumn) {
    objs->IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_25;
    TFldData field(objs.get());
    field.DataType = dtInteger;
    field.Identity = true;
    field.Nullable = false;
    EXPECT_EQ(field.Definition(), "INTEGER");
}

TEST_F(FldDataTypes, TypeCodesOfTheSystemTables) {
    const std::vector<std::pair<int, std::uint8_t>> map = {{7, dtSmallInt},
                                                           {8, dtInteger},
                                                           {9, dtQuad},
                                                           {10, dtFloat},
                                                           {12, dtDate},
                                                           {13, dtTime},
                                                           {14, dtChar},
                                                           {16, dtBigInt},
                                                           {17, dtBoolean},
                                                           {23, dtBoolean},
                                                           {27, dtDoublePrecision},
                                                           {37, dtVarChar},
                                                           {40, dtCString},
                                                           {261, dtBlob},
                                                           {99, dtUnknown}};
    for (const auto& [fieldType, code] : map)
        EXPECT_EQ(TypeFromIBFieldType(fieldType, 3), code) << fieldType;
    EXPECT_EQ(DataTypeName(dtBoolean), "BOOLEAN");
    EXPECT_EQ(DataTypeName(dtDomain), "");
}

TEST_F(FldDataTypes, CharsetAndCollationReadFromTheDatabaseDropTheirDefaults) {
    TFldData field(objs.get());
    field.DataType = dtVarChar;
    field.SetCharsetCollation(53, "WIN1252", "WIN1252", 0);
    EXPECT_EQ(field.CharSetName, "");
    EXPECT_EQ(field.CollationName, "");

    field.SetCharsetCollation(4, "UTF8", "UNICODE_CI", 2);
    EXPECT_EQ(field.CharSetName, "UTF8");
    EXPECT_EQ(field.CollationName, "UNICODE_CI");

    TFldData number(objs.get());
    number.DataType = dtInteger;
    number.SetCharsetCollation(4, "UTF8", "UNICODE_CI", 2);
    EXPECT_EQ(number.CharSetName, "");
    EXPECT_EQ(number.CollationName, "");
}

TEST_F(FldDataTypes, ProcedureParameterDefaultIsWrittenWithEquals) {
    TDbObj procedure(objs.get());
    procedure.ObjType = TDbObject::dboProcedure;
    TFldData param(objs.get());
    param.ObjName = "P";
    param.Owner = &procedure;
    param.DataType = dtInteger;
    param.DefaultValue = "1";
    EXPECT_EQ(param.CreateSQL(), "P INTEGER = 1");
}

TEST_F(FldDataTypes, AssignCopiesTheTypeButNotTheOwner) {
    TTblData table(objs.get());
    TFldData source(objs.get());
    source.ObjName = "A";
    source.DataType = dtVarChar;
    source.CharLength = 20;
    source.CharSetName = "UTF8";
    source.DefaultValue = "\"x\"";
    source.Owner = &table;
    TFldData copy(objs.get());
    copy.Assign(source);
    EXPECT_EQ(copy.CreateSQL(), "A VARCHAR(20) CHARACTER SET UTF8 DEFAULT 'x'");
    EXPECT_EQ(copy.Owner, nullptr);
}

// The TYPE OF reference travels with the type; the rename stays the
// column's own, and a source without those texts clears the copied ones.
TEST_F(FldDataTypes, AssignCopiesTheRareTextsButNotTheRename) {
    TFldData source(objs.get());
    source.ObjName = "P";
    source.DataType = dtDomain;
    source.EditRare().TypeOfTable = "ORDERS";
    source.EditRare().TypeOfColumn = "ID";
    TFldData copy(objs.get());
    copy.EditRare().RenamedFrom = "OLD_P";
    copy.Assign(source);
    EXPECT_EQ(copy.TypeText(), "COLUMN ORDERS.ID");
    EXPECT_EQ(copy.Rare().RenamedFrom, "OLD_P");

    TFldData plain(objs.get());
    plain.DataType = dtInteger;
    copy.Assign(plain);
    EXPECT_EQ(copy.Rare().TypeOfTable, "");
    EXPECT_EQ(copy.TypeText(), "INTEGER");
    EXPECT_EQ(copy.Rare().RenamedFrom, "OLD_P");
    EXPECT_EQ(TFldData(objs.get()).Rare().TypeOfTable, "");
}

}  // namespace

namespace {

// The type text written for each Firebird type reads back through the
// script parser as that type, with its length, precision, scale, sub type
// and segment size (the server keeps them too: FldDataServerTest).
TEST_F(FldDataTypes, EveryFirebirdTypeTextParsesBackToItsType) {
    for (const kindtests::FirebirdColumnType& type : kindtests::FirebirdColumnTypes()) {
        SCOPED_TRACE(type.label);
        TFldData written(objs.get());
        type.set(written);
        TDBStructure parsed;
        parsed.SetDatabaseType(TDatabaseType::dbInterBase);
        TIbParser parser;
        parser.IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_30;
        parser.IBServerOptions.SetDBCharSet("WIN1252");
        std::vector<std::string> errors;
        parser.OnErrorMessage = [&](TObject*, const std::string& text) { errors.push_back(text); };
        parser.ParseScript({"SET SQL DIALECT 3;", "CREATE TABLE T (C " + written.TypeText() + ");"},
                           parsed.Objs());
        EXPECT_EQ(errors, std::vector<std::string>{}) << written.TypeText();
        const TTblData* table = dynamic_cast<TTblData*>(parsed.Objs()->FindTable("T"));
        ASSERT_NE(table, nullptr) << written.TypeText();
        const TFldData* column = table->FindField("C");
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->DataType, type.parsedAs) << written.TypeText();
        EXPECT_EQ(column->CharSetName, type.charSet) << written.TypeText();
        if (type.parsedAs == written.DataType) {
            EXPECT_EQ(column->TypeText(), written.TypeText());
        }
    }
}

}  // namespace
