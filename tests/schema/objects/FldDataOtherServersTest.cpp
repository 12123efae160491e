/*
 * Checks the SQL text a table column or routine parameter gets on each database server, using
 * models in memory and no connection. The database type set on the TObjs selects the dialect, and
 * it is set before the owner and the field are made. One test runs a table of field settings
 * through CreateSQL, another compares whole ALTER TABLE statements for adding and dropping. The
 * last follows a default constraint that CreateStatement writes into the column's own statement,
 * which also changes the constraint's state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "schema/model/Objs.h"
#include "schema/objects/CtrData.h"
#include "schema/objects/FldData.h"
#include "schema/objects/GnrData.h"
#include "schema/objects/PrcData.h"
#include "schema/objects/TblData.h"

using namespace dbc;

namespace {

using D = TDatabaseType;

// A column "C" of table "T", or a parameter when the case says so.
struct FieldCase {
    const char* Label;
    D Type;
    // Runs after the field has its name and owner, so a case can replace those too.
    std::function<void(TFldData&)> Set;
    const char* CreateText;  // the field's CREATE text: name and definition
    // True makes the owner a procedure and names the field @P instead of C.
    bool Parameter = false;
};

// Keeps a model, an owner and one field alive together for a single case. The owner is held here
// and is not added to the model.
class OtherServerField {
  public:
    OtherServerField(D type, bool parameter) {
        objs_.SetDatabaseType(type);
        // Both branches are converted to a pointer to TDbObj because the conditional operator
        // needs one common type, and pointers to the two classes have none.
        owner_ = parameter ? std::unique_ptr<TDbObj>(std::make_unique<TPrcData>(&objs_))
                           : std::unique_ptr<TDbObj>(std::make_unique<TTblData>(&objs_));
        owner_->ObjName = "T";
        field_ = std::make_unique<TFldData>(&objs_);
        field_->ObjName = parameter ? "@P" : "C";
        field_->TableName = "T";
        // A plain pointer: owner_ keeps ownership and must outlive the field.
        field_->Owner = owner_.get();
    }
    TFldData& Field() { return *field_; }

  private:
    // The order of these members matters. They are destroyed from last to first, so the field goes
    // before its owner and both go before the model they were built with.
    TObjs objs_;
    std::unique_ptr<TDbObj> owner_;
    std::unique_ptr<TFldData> field_;
};

TEST(FldDataOtherServers, DefinitionsByServer) {
    const std::vector<FieldCase> cases = {
        // MySQL
        {"mysql varchar with charset", D::dbMySQL,
         [](TFldData& f) {
             f.DataType = dtVarChar;
             f.CharLength = 40;
             f.CharSetName = "utf8mb4";
             f.CollationName = "utf8mb4_bin";
             f.Nullable = false;
             // The default comes in with its quote doubled, 'it''s', and is written for MySQL with
             // a backslash, 'it\'s'.
             f.DefaultValue = "'it''s'";
         },
         "C VARCHAR(40) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL DEFAULT 'it\\'s'"},
        {"mysql unsigned auto increment", D::dbMySQL,
         [](TFldData& f) {
             f.DataType = dtInteger;
             f.Unsigned = true;
             f.ZeroFill = true;
             f.Nullable = false;
             f.AutoIncrement = true;
         },
         "C INTEGER UNSIGNED ZEROFILL NOT NULL AUTO_INCREMENT"},
        {"mysql decimal", D::dbMySQL,
         [](TFldData& f) {
             f.DataType = dtDecimal;
             f.Precision = 15;
             f.Scale = 2;
         },
         "C DECIMAL(15,2)"},
        {"mysql float without scale", D::dbMySQL,
         [](TFldData& f) {
             f.DataType = dtFloat;
             // With no scale set, the brackets hold the precision alone: FLOAT(7), not FLOAT(7,0).
             f.Precision = 7;
         },
         "C FLOAT(7)"},
        {"mysql enum", D::dbMySQL,
         [](TFldData& f) {
             f.DataType = 66;
             // The values are given bare; the writer adds the quotes and escapes the one inside
             // it's.
             f.EditRare().EnumValues = {"small", "it's"};
         },
         "C ENUM('small', 'it\\'s')"},
        {"mysql binary flag", D::dbMySQL,
         [](TFldData& f) {
             f.DataType = dtChar;
             f.CharLength = 8;
             f.BinaryFlag = true;
         },
         "C CHAR(8) BINARY"},
        // PostgreSQL
        {"pg varchar array not null", D::dbPostgreSQL,
         [](TFldData& f) {
             f.DataType = dtVarChar;
             f.CharLength = 20;
             // The bounds 1 and 3 come out as [3], directly after the length. The column name is
             // quoted because PostgreSQL folds unquoted names to lower case, which would turn C
             // into c.
             f.Dimensions = {{1, 3}};
             f.Nullable = false;
             f.DefaultValue = "'x'";
         },
         "\"C\" varchar(20)[3] not null default 'x'"},
        {"pg timestamp with time zone", D::dbPostgreSQL,
         [](TFldData& f) {
             f.DataType = dtTimestampTz;
             // The precision belongs after the word timestamp, not at the end of the type text.
             f.Precision = 3;
         },
         "\"C\" timestamp(3) with time zone"},
        {"pg domain with schema and check", D::dbPostgreSQL,
         [](TFldData& f) {
             f.DataType = dtDomain;
             f.DomainName = "money_t";
             f.EditRare().DomainSchema = "acc";
             f.EditRare().CheckName = "positive";
             // The source starts with a space, yet the text has a single space between CHECK and
             // the bracket.
             f.CheckSource = " (VALUE > 0)";
         },
         "\"C\" acc.money_t CONSTRAINT positive CHECK (VALUE > 0)"},
        {"pg numeric collate", D::dbPostgreSQL,
         [](TFldData& f) {
             f.DataType = dtChar;
             f.CharLength = 2;
             // The collation C needs quotes for the same reason as the column name.
             f.CollationName = "C";
         },
         "\"C\" char(2) collate \"C\""},
        // MSSQL
        {"mssql identity not null", D::dbMSSQL,
         [](TFldData& f) {
             f.DataType = dtInteger;
             f.Identity = true;
             f.IdentitySeed = 1;
             // Seed and increment differ so that swapping them would show: (1, 10).
             f.IdentityIncrement = 10;
             f.Nullable = false;
         },
         "C INTEGER IDENTITY (1, 10) NOT NULL"},
        {"mssql varchar max collate", D::dbMSSQL,
         [](TFldData& f) {
             f.DataType = dtVarChar;
             // A length of -1 is written as MAX. A nullable column gets an explicit NULL here,
             // unlike in the MySQL and PostgreSQL cases.
             f.CharLength = -1;
             f.CollationName = "Latin1_General_CI_AS";
         },
         "C VARCHAR(MAX) COLLATE Latin1_General_CI_AS NULL"},
        {"mssql computed persisted", D::dbMSSQL,
         [](TFldData& f) {
             f.DataType = dtInteger;
             // A source makes the column computed: neither the INTEGER type nor NULL is written,
             // only the expression and PERSISTED.
             f.Source = "(A + B)";
             f.Persisted = true;
         },
         "C AS (A + B) PERSISTED"},
        {"mssql user type with schema", D::dbMSSQL,
         [](TFldData& f) {
             f.DataType = dtDomain;
             f.DomainName = "Phone";
             f.EditRare().DomainSchema = "dbo";
             f.RowGuidCol = true;
         },
         "C dbo.Phone ROWGUIDCOL NULL"},
        {"mssql xml collection", D::dbMSSQL,
         [](TFldData& f) {
             f.DataType = 82;
             // The text already has its brackets and is written as it stands after XML.
             f.EditRare().XmlSchemaCollection = "(CONTENT dbo.Orders)";
         },
         "C XML (CONTENT dbo.Orders) NULL"},
        {"mssql output parameter with default", D::dbMSSQL,
         [](TFldData& f) {
             f.DataType = dtInteger;
             f.DefaultValue = "5";
             // The direction word follows the default, and a parameter gets no NULL here.
             f.ParamDirection = 2;
         },
         "@P INTEGER = 5 OUTPUT", true},
        {"mssql parameter name that is no plain name is quoted", D::dbMSSQL,
         [](TFldData& f) {
             // Replaces the @P given by the constructor. The whole name goes into square brackets
             // and the closing bracket within it is doubled, so the name ends only at the last
             // one.
             f.ObjName = "@P]; DROP TABLE T --";
             f.DataType = dtInteger;
         },
         "[@P]]; DROP TABLE T --] INTEGER", true},
        // ASA
        {"asa identity", D::dbSybaseASA,
         [](TFldData& f) {
             f.DataType = dtBigInt;
             f.Identity = true;
             f.IdentitySeed = 1;
             f.IdentityIncrement = 1;
             f.Nullable = false;
         },
         "C BIGINT IDENTITY (1, 1) NOT NULL"},
        {"asa char of one writes no length", D::dbSybaseASA,
         [](TFldData& f) {
             f.DataType = dtChar;
             // CHAR alone already means one character, so the length is left out.
             f.CharLength = 1;
             f.DefaultValue = "'N'";
         },
         "C CHAR DEFAULT 'N' NULL"},
        {"asa out parameter", D::dbSybaseASA,
         [](TFldData& f) {
             f.DataType = dtVarChar;
             f.CharLength = 10;
             f.ParamDirection = 3;
         },
         "@P VARCHAR(10) OUTPUT", true},
        // ASE
        {"ase java type", D::dbSybaseASE,
         [](TFldData& f) {
             // No DataType is set: the type text comes from the class name, with java.lang. put
             // before it and precision and scale after it.
             f.IsJavaType = true;
             f.EditRare().JavaClassName = "BigDecimal";
             f.Precision = 10;
             f.Scale = 2;
         },
         "C java.lang.BigDecimal(10,2) NULL"},
        {"ase identity numeric", D::dbSybaseASE,
         [](TFldData& f) {
             f.DataType = dtNumeric;
             f.Precision = 10;
             f.Identity = true;
             f.Nullable = false;
         },
         "C NUMERIC(10) IDENTITY NOT NULL"},
        {"ase out parameter suffix", D::dbSybaseASE,
         [](TFldData& f) {
             f.DataType = dtInteger;
             f.ParamDirection = 2;
             // Here the order is default, NULL, then a lower-case out, while the MSSQL parameter
             // has no NULL and ends in OUTPUT.
             f.DefaultValue = "0";
         },
         "@P INTEGER = 0 NULL out", true},
        // Oracle
        {"oracle number default not null", D::dbOracle,
         [](TFldData& f) {
             f.DataType = dtNumber;
             f.Precision = 9;
             f.Scale = 2;
             // Oracle takes the default before NOT NULL; the MySQL case above has them the other
             // way round.
             f.DefaultValue = "0";
             f.Nullable = false;
         },
         "C NUMBER(9,2) DEFAULT 0 NOT NULL"},
        {"oracle timestamp local time zone", D::dbOracle,
         [](TFldData& f) {
             f.DataType = dtTimestamp;
             f.Precision = 6;
             f.WithLocalTimeZone = true;
         },
         "C TIMESTAMP(6) WITH LOCAL TIME ZONE"},
        {"oracle interval day to second", D::dbOracle,
         [](TFldData& f) {
             f.DataType = 84;
             f.Precision = 2;
             // Precision gives the digits of the day and Scale those of the second's fraction:
             // DAY(2) TO SECOND(6).
             f.Scale = 6;
         },
         "C INTERVAL DAY(2) TO SECOND(6)"},
        {"oracle interval year to month", D::dbOracle,
         [](TFldData& f) {
             f.DataType = 83;
             f.Precision = 4;
         },
         "C INTERVAL YEAR(4) TO MONTH"},
        {"oracle ref", D::dbOracle,
         [](TFldData& f) {
             f.DataType = dtDomain;
             f.DomainName = "ADDRESS_T";
             f.IsRef = true;
         },
         "C REF ADDRESS_T"},
        // DB2
        {"db2 identity", D::dbDB2,
         [](TFldData& f) {
             f.DataType = dtInteger;
             f.Nullable = false;
             f.Identity = true;
             f.GeneratedKind = 'A';
             // The sequence values are strings. The case sets no cache, so CACHE 20 in the
             // expected text comes from a default.
             f.IdentitySequence().StartWith = "1";
             f.IdentitySequence().IncrementBy = "1";
         },
         "C INTEGER NOT NULL GENERATED ALWAYS AS IDENTITY(START WITH 1, INCREMENT BY 1, CACHE 20)"},
        {"db2 generated expression", D::dbDB2,
         [](TFldData& f) {
             f.DataType = dtInteger;
             // 'D' gives BY DEFAULT where 'A' in the case before gives ALWAYS.
             f.GeneratedKind = 'D';
             f.EditRare().GeneratedExpression = "A * 2";
         },
         "C INTEGER GENERATED BY DEFAULT AS(A * 2)"},
        {"db2 lob options and default", D::dbDB2,
         [](TFldData& f) {
             f.DataType = dtBlob;
             // Zero writes NOT LOGGED, and one in the next setting writes COMPACT.
             f.Logged = 0;
             f.Compact = 1;
             // This is the word NULL as a default expression, not a missing default, so WITH
             // DEFAULT NULL is written.
             f.DefaultValue = "NULL";
         },
         "C BLOB NOT LOGGED COMPACT WITH DEFAULT NULL"},
        {"db2 for bit data", D::dbDB2,
         [](TFldData& f) {
             f.DataType = dtChar;
             f.CharLength = 16;
             f.ForBitData = true;
         },
         "C CHAR(16) FOR BIT DATA"},
    };
    for (const auto& c : cases) {
        // A fresh model for each case keeps settings from carrying over to the next.
        OtherServerField made(c.Type, c.Parameter);
        c.Set(made.Field());
        EXPECT_EQ(made.Field().CreateSQL(), c.CreateText) << c.Label;
    }
}

}  // namespace

namespace {

struct StatementCase {
    D Type;
    const char* Schema;  // of the table
    // Used by the ASA case, where DBA gives DBA.T in both statements.
    const char* Owner;   // of the table
    const char* Create;  // the field's ALTER TABLE ADD
    const char* Drop;
};

TEST(FldDataOtherServers, AddAndDropStatementsByServer) {
    const StatementCase cases[] = {
        {D::dbInterBase, "", "", "ALTER TABLE T ADD C INTEGER", "ALTER TABLE T DROP C"},
        {D::dbMSSQL, "sales", "", "ALTER TABLE SALES.T ADD C INTEGER NULL",
         "ALTER TABLE T DROP COLUMN C"},
        {D::dbPostgreSQL, "sales", "", "ALTER TABLE sales.\"T\" ADD \"C\" integer",
         "ALTER TABLE \"T\" DROP \"C\""},
        {D::dbOracle, "SALES", "", "ALTER TABLE SALES.T ADD C INTEGER", "ALTER TABLE T DROP (C)"},
        {D::dbSybaseASA, "", "DBA", "ALTER TABLE DBA.T ADD C INTEGER NULL",
         "ALTER TABLE DBA.T DROP C"},
        {D::dbMySQL, "", "", "ALTER TABLE T ADD C INTEGER", "ALTER TABLE T DROP C"},
    };
    for (const auto& c : cases) {
        TObjs objs;
        objs.SetDatabaseType(c.Type);
        objs.IBServerOptions.SQLDialect = 3;
        std::unique_ptr<TDbObj> owned = std::make_unique<TTblData>(&objs);
        // The plain pointer is taken first because AddObject is handed owned itself and may take
        // it over.
        auto* table = static_cast<TTblData*>(owned.get());
        table->SetObjName("T");
        table->SetSchemaName(c.Schema);
        table->SetOwnerName(c.Owner);
        ASSERT_TRUE(objs.AddObject(owned, true));
        TFldData* field = table->AddField("C");
        field->DataType = dtInteger;
        field->TableName = "T";
        field->Owner = table;
        // The number of the database type tells which case failed.
        EXPECT_EQ(field->CreateStatement(), c.Create) << static_cast<int>(c.Type);
        EXPECT_EQ(field->DropStatement(), c.Drop) << static_cast<int>(c.Type);
    }
}

// An MSSQL NOT NULL column cannot be added to a table with rows without its
// default: the DEFAULT constraint on that one column goes along inline and
// counts as created; one on two columns or another column does not.
TEST(FldDataOtherServers, MSSQLNotNullColumnTakesItsDefaultConstraintAlong) {
    TObjs objs;
    objs.SetDatabaseType(D::dbMSSQL);
    std::unique_ptr<TDbObj> owned = std::make_unique<TTblData>(&objs);
    auto* table = static_cast<TTblData*>(owned.get());
    table->SetObjName("T");
    ASSERT_TRUE(objs.AddObject(owned, true));
    TFldData* field = table->AddField("QTY");
    field->DataType = dtInteger;
    field->TableName = "T";
    field->Owner = table;
    // Adds a default constraint on the given columns to the model and links it to the field. Both
    // constraints get that link, so only their column lists can tell them apart.
    auto constraint = [&](const char* name, std::vector<std::string> fields) {
        std::unique_ptr<TDbObj> obj = std::make_unique<TCtrData>(&objs);
        auto* ctr = static_cast<TCtrData*>(obj.get());
        ctr->SetObjName(name);
        ctr->SetConstraintType(5);
        ctr->SetTableName("T");
        ctr->Fields = std::move(fields);
        ctr->Source = "(0)";
        // Starts as not yet created, which the checks on Exists below depend on.
        ctr->SetExists(false);
        // EXPECT is used because a fatal ASSERT cannot return from a lambda that gives back a
        // value.
        EXPECT_TRUE(objs.AddObject(obj, true));
        objs.LinkDependency(ctr, field, {}, 0, 0);
        return ctr;
    };
    // The lower-case name must still match the column QTY, while the constraint's own statement
    // keeps it as given: FOR qty.
    TCtrData* own = constraint("DF_QTY", {"qty"});
    TCtrData* pair = constraint("DF_PAIR", {"QTY", "OTHER"});
    EXPECT_EQ(own->CreateSQL(), "ALTER TABLE T ADD CONSTRAINT DF_QTY DEFAULT (0) FOR qty");
    EXPECT_EQ(pair->ClauseText(true), "CONSTRAINT DF_PAIR DEFAULT (0) FOR QTY, OTHER");

    // Existing rows can hold NULL in a nullable column, so the default stays a separate statement
    // and own is still not created.
    EXPECT_EQ(field->CreateStatement(), "ALTER TABLE T ADD QTY INTEGER NULL");
    EXPECT_FALSE(own->Exists());
    field->Nullable = false;
    // Written inline, the clause drops its FOR part because it already stands at its column. The
    // call also marks own as existing, so that the constraint need not be added a second time.
    EXPECT_EQ(field->CreateStatement(),
              "ALTER TABLE T ADD QTY INTEGER NOT NULL CONSTRAINT DF_QTY DEFAULT (0)");
    EXPECT_TRUE(own->Exists());
    // The constraint on two columns stays out of the statement, so it still has to be created by
    // itself.
    EXPECT_FALSE(pair->Exists());
}

}  // namespace
