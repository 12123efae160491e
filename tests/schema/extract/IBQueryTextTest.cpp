/*
 * Builds the SQL texts with which an extractor reads a database's system tables and compares them
 * with expected texts, character for character, spaces included. A test makes a temporary fixture,
 * which gives one value to all the probe flags it lists, calls one query method on its extractor
 * and checks the string or list of lines that comes back. No connection is ever set, so the texts
 * vary here only with the flags and with the option about IBE objects. Some flag-on forms are
 * checked by position or by search only, and their offsets are counted from the flag-off form.
 */
#include <gtest/gtest.h>

#include "schema/extract/IBDBExtract.h"
#include "schema/model/DBStructure.h"

using namespace dbc;

// Golden texts of the step queries whose form depends on the probe's flags:
// the flag-off forms are those an older server gets.
namespace {

using Lines = std::vector<std::string>;
using X = TIBDBExtract;

// An extractor on a structure, every flag set to `on`, IBE objects kept
// out unless `ibe` is false.
struct Fixture {
    // The flags are members of the extractor, but the IBE option sits in the server options of the
    // structure, so the constructor has to set both. Fixture(false) therefore still ignores IBE
    // objects, and only Fixture(false, false) gives a text with neither the flags' columns nor the
    // IBE condition.
    explicit Fixture(bool on, bool ibe = true) {
        x.SetDBStructure(&structure);
        structure.Objs()->IBServerOptions.IBCompareOptions().IgnoreIBEObjects = ibe;
        // Pointers to members let one loop set every flag in the list. A flag that is not listed
        // keeps the extractor's own initial value in both the on and the off form, so a new flag
        // that changes a text belongs here too.
        for (bool X::*flag :
             {&X::HasRolesTable,           &X::HasFieldPrecision,     &X::HasArgPrecision,
              &X::HasGeneratorDescription, &X::HasRoleDescription,    &X::HasRoleSystemFlag,
              &X::HasRelationType,         &X::HasUpdateRule,         &X::HasDeleteRule,
              &X::HasParamMechanism,       &X::HasParamDefaultSource, &X::HasParamCollation,
              &X::HasParamNullFlag,        &X::HasIdentityGenerator,  &X::HasIdentityType,
              &X::HasParamRelationName,    &X::HasGeneratorIncrement, &X::HasFunctionSource,
              &X::HasArgumentName,         &X::HasArgDescription,     &X::HasPackagesTable,
              &X::HasPackageName})
            x.*flag = on;
    }
    // Declared before the extractor, which is given its address: members are destroyed in reverse
    // order, so the structure is still there while the extractor goes away.
    TDBStructure structure;
    TIBDBExtract x;
};

TEST(IBQueryText, Functions) {
    EXPECT_EQ(Fixture(false).x.FunctionsQueryLines(),
              (Lines{"select * from rdb$Functions",
                     "where (rdb$system_flag<>1 or rdb$system_flag is null)",
                     "order by Rdb$Function_Name"}));
    // The package condition is one extra line between the where and the order by. The parentheses
    // around the first condition matter once it is there: AND binds tighter than OR, so without
    // them a packaged function with a system flag of 0 would pass on the first half alone.
    EXPECT_EQ(Fixture(true).x.FunctionsQueryLines(),
              (Lines{"select * from rdb$Functions",
                     "where (rdb$system_flag<>1 or rdb$system_flag is null)",
                     "AND RDB$PACKAGE_NAME IS NULL", "order by Rdb$Function_Name"}));
}

TEST(IBQueryText, ArgumentsWithoutNamesJoinTheArgumentsOwnCharacterSet) {
    // This form comes back as one string, not as lines. The LEFT JOIN keeps an argument that has
    // no character set, a number for example, and leaves the two joined columns null for it. The
    // doubled space before A.Rdb$Mechanism is part of the expected text.
    EXPECT_EQ(Fixture(false).x.ArgumentQueryText(),
              " SELECT A.Rdb$Field_Type, A.Rdb$Field_Length, A.Rdb$Field_Scale,"
              " A.Rdb$Field_Sub_Type, A.Rdb$Character_Set_ID,  A.Rdb$Mechanism,"
              " A.Rdb$Argument_Position, C.RDB$Character_Set_Name, C.RDB$Bytes_Per_Character"
              " from Rdb$Function_Arguments A LEFT JOIN Rdb$Character_Sets C ON"
              " C.Rdb$Character_Set_ID=A.Rdb$Character_Set_ID"
              " where A.Rdb$Function_Name=:FUNCTION_NAME Order by A.Rdb$Argument_Position");
}

TEST(IBQueryText, ArgumentsWithNamesTakeTheDomainsType) {
    // The opening that all the type columns share: an argument with no field source uses its own
    // column, any other the column of the field it names. It starts with a space, so it can
    // directly follow SELECT, a comma or an equals sign.
    const std::string c = " CASE WHEN (A.RDB$FIELD_SOURCE IS NULL) THEN ";
    // Each CASE is given the plain column name as its alias, so a reader finds the type under the
    // same names as in the flag-off form. The join to the character sets repeats the whole CASE,
    // because an alias of the select list cannot be used in an ON clause. RDB$FIELDS is joined
    // with LEFT JOIN so that arguments without a field source are kept. The precision is taken
    // from the argument only.
    EXPECT_EQ(Fixture(true).x.ArgumentQueryText(),
              " SELECT" + c + "A.Rdb$Field_Type ELSE F.Rdb$Field_Type END AS Rdb$Field_Type," + c +
                  "A.Rdb$Field_Length ELSE F.Rdb$Field_Length END AS Rdb$Field_Length," + c +
                  "A.Rdb$Field_Scale ELSE F.Rdb$Field_Scale END AS Rdb$Field_Scale," + c +
                  "A.Rdb$Field_Sub_Type ELSE F.Rdb$Field_Sub_Type END AS Rdb$Field_Sub_Type," + c +
                  "A.Rdb$Character_Set_ID ELSE F.Rdb$Character_Set_ID END AS "
                  "Rdb$Character_Set_ID, "
                  " A.Rdb$Mechanism, A.Rdb$Argument_Position, A.Rdb$Field_Precision,"
                  " A.RDB$ARGUMENT_NAME, A.RDB$FIELD_SOURCE, A.RDB$DESCRIPTION,"
                  " C.RDB$Character_Set_Name, C.RDB$Bytes_Per_Character"
                  " from Rdb$Function_Arguments A"
                  " LEFT JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME=A.RDB$FIELD_SOURCE"
                  " LEFT JOIN Rdb$Character_Sets C ON C.Rdb$Character_Set_ID=" +
                  c +
                  "A.Rdb$Character_Set_ID ELSE F.Rdb$Character_Set_ID END"
                  " where A.Rdb$Function_Name=:FUNCTION_NAME Order by A.Rdb$Argument_Position");
}

// Here the flag-off form is asked for without the IBE condition and the flag-on form with it, so
// the two texts differ by two lines: the relation type and the name filter.
TEST(IBQueryText, TablesWithoutRelationTypeAndWithIBEObjects) {
    EXPECT_EQ(Fixture(false, false).x.TablesQueryLines(),
              (Lines{" select rdb$Relation_Name, Rdb$Description, rdb$External_File,",
                     " rdb$System_Flag, rdb$View_BLR", " from rdb$relations ",
                     " where (rdb$system_flag <> 1 or Rdb$System_Flag is null) ",
                     " and Rdb$View_BLR is null ", " order by rdb$relation_name "}));
    // The relation type gets a line of its own after the first, and the name filter comes last
    // among the conditions, just before the order by. Views are kept out by the test on
    // Rdb$View_BLR, although that column is also selected.
    EXPECT_EQ(
        Fixture(true).x.TablesQueryLines(),
        (Lines{" select rdb$Relation_Name, Rdb$Description, rdb$External_File,",
               " rdb$Relation_Type, ", " rdb$System_Flag, rdb$View_BLR", " from rdb$relations ",
               " where (rdb$system_flag <> 1 or Rdb$System_Flag is null) ",
               " and Rdb$View_BLR is null ", " and rdb$relation_name not like 'IBE$%' ",
               " order by rdb$relation_name "}));
}

TEST(IBQueryText, FieldsOfAnOldServer) {
    // IBE objects are ignored in this fixture and yet no condition on them appears: the query
    // reads one relation, named by the parameter. The collation is looked up by its ID and the
    // character set's ID together, since a collation ID is unique only within its set. As a scalar
    // subselect it gives null when nothing matches, and the column's row stays.
    EXPECT_EQ(Fixture(false).x.FieldsQueryLines(),
              (Lines{"Select R.Rdb$Field_Name, R.rdb$field_position,",
                     "R.Rdb$default_Value,R.Rdb$default_source,",
                     " R.Rdb$null_flag, R.Rdb$collation_ID,",
                     "F.Rdb$Character_Set_ID F_Character_Set_ID,",
                     "R.Rdb$DESCRIPTION,",
                     "F.Rdb$field_name F_Fld_Name,",
                     "F.Rdb$field_type,",
                     "F.Rdb$field_length F_Fld_length,",
                     "F.Rdb$character_length F_chr_length,",
                     "F.Rdb$field_sub_type F_Fld_sub_type,",
                     "F.Rdb$Segment_Length F_Segment_Length,",
                     "F.Rdb$VALIDATION_Source F_VALIDATION_SOURCE,",
                     "F.Rdb$default_Value F_DEFAULT_VALUE,",
                     "F.Rdb$default_Source F_DEFAULT_SOURCE,",
                     "F.Rdb$COMPUTED_Source,",
                     "F.Rdb$Field_Scale F_Field_Scale,",
                     "F.Rdb$Dimensions,",
                     "(Select C1.Rdb$Collation_Name from Rdb$Collations C1",
                     "where C1.Rdb$Collation_ID=R.Rdb$Collation_ID",
                     "and C1.Rdb$Character_Set_ID=F.Rdb$Character_Set_ID) Rdb$Collation_Name,",
                     "(Select C2.Rdb$Character_Set_Name from Rdb$Character_Sets C2",
                     "where C2.Rdb$Character_Set_ID=F.Rdb$Character_Set_ID) Rdb$Character_Set_Name",
                     "from rdb$Relation_Fields R, RDB$FIELDS F",
                     "where R.Rdb$Relation_Name = :NAME and F.rdb$field_name=R.Rdb$field_source",
                     "order by R.rdb$field_position, R.rdb$field_name"}));
    // Kept in a variable of its own, since the iterators below must all point into the same list.
    const Lines on = Fixture(true).x.FieldsQueryLines();
    const Lines added = {"F.RDB$FIELD_PRECISION,", "R.Rdb$GENERATOR_NAME,", "R.Rdb$IDENTITY_TYPE,"};
    // The flag-off list has Rdb$COMPUTED_Source at index 14 and the scale at 15. The precision
    // goes in between, so it takes index 15 and moves the scale to 16 and the dimensions to 17.
    EXPECT_EQ(Lines(on.begin() + 15, on.begin() + 16), Lines{added[0]});
    // After that shift the generator name and the identity type follow the dimensions at 18 and
    // 19, ahead of the collation subselect.
    EXPECT_EQ(Lines(on.begin() + 18, on.begin() + 20), Lines(added.begin() + 1, added.end()));
}

TEST(IBQueryText, ProceduresAndParametersOfAnOldServer) {
    EXPECT_EQ(Fixture(false, false).x.ProceduresQueryLines(),
              (Lines{" Select rdb$Procedure_Name, rdb$System_Flag, rdb$Description, ",
                     " rdb$Procedure_Source, rdb$Procedure_BLR ", " from rdb$procedures ",
                     " where (Rdb$System_Flag <> 1 or Rdb$System_Flag is Null) ",
                     " order by rdb$procedure_name "}));
    // These 22 lines are the base from which the next test counts its offsets. A line added or
    // removed here moves those offsets as well.
    EXPECT_EQ(Fixture(false).x.ParametersQueryLines(),
              (Lines{"select P.RDB$PARAMETER_NAME,",
                     "P.RDB$PARAMETER_TYPE,",
                     "P.RDB$PARAMETER_NUMBER,",
                     "P.RDB$DESCRIPTION,",
                     "P.RDB$FIELD_SOURCE,",
                     "F.RDB$FIELD_TYPE F_FLD_TYPE,",
                     "F.RDB$FIELD_LENGTH F_FLD_LENGTH,",
                     "F.RDB$CHARACTER_LENGTH F_CHR_LENGTH,",
                     "F.RDB$FIELD_SUB_TYPE F_FLD_SUB_TYPE,",
                     "F.RDB$SEGMENT_LENGTH F_SEGMENT_LENGTH,",
                     "F.RDB$DEFAULT_SOURCE FLD_DEFAULT_SOURCE,",
                     "F.RDB$FIELD_SCALE F_FLD_SCALE,",
                     "F.RDB$Character_Set_ID,",
                     "F.RDB$Collation_ID, F.RDB$DEFAULT_SOURCE,",
                     "(Select C1.Rdb$Collation_Name from Rdb$Collations C1",
                     "where C1.Rdb$Character_Set_ID=F.Rdb$Character_Set_ID",
                     "and C1.Rdb$Collation_ID=F.Rdb$Collation_ID) Rdb$Collation_Name,",
                     "(Select C2.Rdb$Character_Set_Name from Rdb$Character_Sets C2",
                     "where C2.Rdb$Character_Set_ID=F.Rdb$Character_Set_ID) Rdb$Character_Set_Name",
                     "from rdb$procedure_parameters P, rdb$fields F",
                     "where P.rdb$procedure_name = :RDB$PROCEDURE_NAME and F.rdb$field_name = "
                     "P.rdb$field_source",
                     "Order by P.rdb$parameter_type, P.rdb$parameter_number"}));
}

TEST(IBQueryText, ParametersOfAFirebird3Server) {
    const Lines on = Fixture(true).x.ParametersQueryLines();
    // Five lines enter between the default source at index 10 and the scale, so they take 11 to
    // 15. The parameter's own default, collation and null flag get PROC_ aliases, which keeps them
    // apart from the columns of the same name that come from the field.
    EXPECT_EQ(
        Lines(on.begin() + 11, on.begin() + 16),
        (Lines{"F.RDB$FIELD_PRECISION F_FLD_PRECISION,", "P.Rdb$Parameter_Mechanism,",
               "P.Rdb$DEFAULT_SOURCE as PROC_DEFAULT_SOURCE,",
               "P.Rdb$COLLATION_ID as PROC_COLLATION_ID,", "P.Rdb$NULL_FLAG as PROC_NULL_FLAG,"}));
    // The scale, the two ID lines and the field's collation subselect now fill 16 to 21, so the
    // parameter's own collation starts at 22. It pairs the collation ID of the parameter with the
    // character set of the field, which is where the set is recorded in this query.
    EXPECT_EQ(Lines(on.begin() + 22, on.begin() + 26),
              (Lines{"(Select C1.Rdb$Collation_Name from Rdb$Collations C1",
                     "where C1.Rdb$Character_Set_ID=F.Rdb$Character_Set_ID",
                     "and C1.Rdb$Collation_ID=P.Rdb$Collation_ID) as Proc_Collation_Name,",
                     "P.RDB$RELATION_NAME, P.RDB$FIELD_NAME,"}));
    // Packaged routines' parameters are not a standalone routine's.
    EXPECT_EQ(Lines(on.end() - 2, on.end()),
              (Lines{"and P.RDB$PACKAGE_NAME IS NULL",
                     "Order by P.rdb$parameter_type, P.rdb$parameter_number"}));
    // The 22 lines of the flag-off form plus ten: five columns after the default source, three
    // lines for the second collation, one for the relation and field names and one for the package
    // condition. This also covers the stretches that the slices above leave out.
    EXPECT_EQ(on.size(), 22u + 10u);
}

TEST(IBQueryText, ForeignKeysWithoutRules) {
    // I1 is the index of the foreign key itself and I2 the one it refers to, reached through I1's
    // foreign key column. No column of R is selected in this form; its join only requires a
    // matching row in rdb$ref_constraints.
    EXPECT_EQ(
        Fixture(false, false).x.ForeignKeyQueryText(),
        "Select C.rdb$constraint_name, C.rdb$constraint_type, C.rdb$relation_name "
        "FK_RELATION_NAME, C.rdb$index_name FK_INDEX_NAME, I2.rdb$relation_name "
        "PK_RELATION_NAME, I2.RDB$Index_Name PK_INDEX_NAME, I1.RDB$Index_Type FK_INDEX_TYPE, "
        "I2.RDB$Index_Type PK_INDEX_TYPE from Rdb$Relation_Constraints C, rdb$ref_constraints "
        "R, rdb$indices I1, rdb$indices I2 where C.Rdb$Constraint_Type='FOREIGN KEY' and "
        "I1.Rdb$index_name = C.Rdb$index_name and I2.Rdb$index_name=I1.Rdb$foreign_key and "
        "R.rdb$constraint_name=C.rdb$constraint_name Order by C.rdb$relation_name, "
        "C.rdb$constraint_name ");
    const std::string on = Fixture(true).x.ForeignKeyQueryText();
    // The two rules go in as neighbours between the index name and the referenced relation, so the
    // search text takes in a piece of both sides to fix their place.
    EXPECT_NE(on.find("FK_INDEX_NAME, R.rdb$UPDATE_RULE, R.rdb$DELETE_RULE, I2.rdb$relation_name"),
              std::string::npos);
    // The two spaces before "and" are expected: the last join condition ends with a space and the
    // IBE condition starts with one.
    EXPECT_NE(on.find("C.rdb$constraint_name  and C.rdb$constraint_name not like 'IBE$%' Order"),
              std::string::npos);
}

// A table whose system flag is null is a user's table: its unique
// constraints are read (the server cannot be made to keep such a table).
TEST(IBQueryText, UniquesOfTablesWithANullSystemFlag) {
    // In SQL a null compared with 1 is neither true nor false, so the IS NULL half is what keeps
    // such tables. The test stands in the ON clause of an inner join, which drops the constraints
    // of system tables just as a where would. The index is joined with LEFT JOIN, so a constraint
    // without an index row is still returned.
    EXPECT_EQ(Fixture(true, false).x.UniquesQueryLines(),
              (Lines{"Select C.Rdb$Constraint_Name, C.Rdb$Relation_Name, C.Rdb$Index_Name, ",
                     "I.Rdb$Index_Type ", "from Rdb$Relation_Constraints C ",
                     "JOIN Rdb$Relations R ON R.RDB$RELATION_NAME=C.RDB$RELATION_NAME AND "
                     "(R.RDB$SYSTEM_FLAG <> 1 OR R.RDB$SYSTEM_FLAG IS NULL) ",
                     "left Join rdb$indices I on I.Rdb$Index_Name = C.Rdb$Index_Name ",
                     "where C.Rdb$Constraint_Type = 'UNIQUE' ", "order by C.Rdb$Constraint_Name"}));
}

TEST(IBQueryText, RolesWithoutSystemFlag) {
    EXPECT_EQ(Fixture(false).x.RolesQueryLines(),
              (Lines{"Select R.* from RDB$Roles R", "Order By R.Rdb$Role_Name"}));
    // This filter asks for 0 or null where the other queries ask for anything but 1: a role with a
    // flag of 2 would be left out here, while a table with a flag of 2 would be kept.
    EXPECT_EQ(Fixture(true).x.RolesQueryLines(),
              (Lines{"Select R.* from RDB$Roles R",
                     "where (Rdb$System_Flag = 0 or Rdb$System_Flag is Null)",
                     "Order By R.Rdb$Role_Name"}));
}

TEST(IBQueryText, GrantsWithoutPackages) {
    // The selects of the union share this column list, since UNION needs the same number of
    // columns with matching types in each of them.
    const Lines columns = {" SELECT PRV.RDB$USER, PRV.RDB$GRANTOR, PRV.RDB$PRIVILEGE,",
                           " PRV.RDB$GRANT_OPTION, PRV.RDB$RELATION_NAME, PRV.RDB$FIELD_NAME,",
                           " PRV.RDB$USER_TYPE, PRV.RDB$OBJECT_TYPE, Cast(0 as integer) SRT"};
    // The flag-off text is three selects joined by two UNION lines: the 'M' privileges, then those
    // on relations, then those to execute procedures. The last two leave out rows whose user is
    // the owner of the object.
    Lines expected = columns;
    for (const char* line :
         {" FROM RDB$USER_PRIVILEGES PRV", " WHERE ", "  PRV.RDB$OBJECT_TYPE = 13 AND ",
          "  (PRV.RDB$USER_TYPE = 8 OR PRV.RDB$USER_TYPE = 13) AND ", "  PRV.RDB$PRIVILEGE = 'M' ",
          " UNION"})
        expected.push_back(line);
    expected.insert(expected.end(), columns.begin(), columns.end());
    for (const char* line :
         {" FROM RDB$USER_PRIVILEGES PRV, RDB$RELATIONS REL", " WHERE",
          "  PRV.RDB$RELATION_NAME = REL.RDB$RELATION_NAME and", "  PRV.RDB$PRIVILEGE <> 'M' AND",
          "  REL.RDB$OWNER_NAME <> PRV.RDB$USER AND",
          "  REL.RDB$SECURITY_CLASS STARTING WITH 'SQL$' ",
          "  AND (REL.RDB$SYSTEM_FLAG IS NULL OR REL.RDB$SYSTEM_FLAG = 0) ", " UNION"})
        expected.push_back(line);
    expected.insert(expected.end(), columns.begin(), columns.end());
    // The order by follows the last select but sorts the whole union, so it names columns by
    // position: 9 is SRT, 1 the user, 6 the field name and 4 the grant option.
    for (const char* line :
         {" FROM RDB$USER_PRIVILEGES PRV, RDB$PROCEDURES PRC", " WHERE",
          "  PRV.RDB$OBJECT_TYPE = 5 AND ", "  PRV.RDB$RELATION_NAME = PRC.RDB$PROCEDURE_NAME AND ",
          "  PRV.RDB$PRIVILEGE = 'X' AND ", "  PRC.RDB$OWNER_NAME <> PRV.RDB$USER ",
          " ORDER BY  9, 1, 6, 4"})
        expected.push_back(line);
    EXPECT_EQ(Fixture(false, false).x.GrantsQueryLines(), expected);

    // With stored functions a select for them, standalone functions only;
    // with generator increments two for USAGE on generators and exceptions;
    // with packages one for them and, last, one for the DDL privileges of
    // the same server, the only ones without the IBE condition.
    const Lines on = Fixture(true).x.GrantsQueryLines();
    // Seven separators mean eight selects, five more than in the flag-off form. The count compares
    // whole lines, so the spaces in the literal count too.
    EXPECT_EQ(std::count(on.begin(), on.end(), " UNION"), 7);
    EXPECT_EQ(std::count(on.begin(), on.end(), " and PRV.RDB$RELATION_NAME not like 'IBE$%' "), 6);
    for (const char* usage :
         {"  PRV.RDB$OBJECT_TYPE = 14 AND ", "  PRV.RDB$OBJECT_TYPE = 7 AND "}) {
        const auto at = std::find(on.begin(), on.end(), usage);
        ASSERT_NE(at, on.end()) << usage;
        // Two lines below the object type, because the line between them ties the privilege to its
        // object's name. The select for functions further down has the same order.
        EXPECT_EQ(at[2], "  PRV.RDB$PRIVILEGE = 'G' AND ");
    }
    const auto functions =
        std::find(on.begin(), on.end(), " FROM RDB$USER_PRIVILEGES PRV, RDB$FUNCTIONS FN");
    ASSERT_NE(functions, on.end());
    // Nine lines, from the FROM to the UNION that closes the select. The package condition comes
    // before the IBE one, and both follow the owner test.
    EXPECT_EQ(Lines(functions, functions + 9),
              (Lines{" FROM RDB$USER_PRIVILEGES PRV, RDB$FUNCTIONS FN", " WHERE",
                     "  PRV.RDB$OBJECT_TYPE = 15 AND ",
                     "  PRV.RDB$RELATION_NAME = FN.RDB$FUNCTION_NAME AND ",
                     "  PRV.RDB$PRIVILEGE = 'X' AND ", "  FN.RDB$OWNER_NAME <> PRV.RDB$USER ",
                     "  AND FN.RDB$PACKAGE_NAME IS NULL ",
                     " and PRV.RDB$RELATION_NAME not like 'IBE$%' ", " UNION"}));
    // The owner test is the last line of the select for packages, so everything after it is the
    // closing select together with its UNION and the order by.
    const auto packages = std::find(on.begin(), on.end(), "  PKG.RDB$OWNER_NAME <> PRV.RDB$USER ");
    ASSERT_NE(packages, on.end());
    EXPECT_EQ(Lines(packages + 1, on.end()),
              (Lines{" UNION", " SELECT PRV.RDB$USER, PRV.RDB$GRANTOR, PRV.RDB$PRIVILEGE,",
                     " PRV.RDB$GRANT_OPTION, PRV.RDB$RELATION_NAME, PRV.RDB$FIELD_NAME,",
                     " PRV.RDB$USER_TYPE, PRV.RDB$OBJECT_TYPE, Cast(0 as integer) SRT",
                     " FROM RDB$USER_PRIVILEGES PRV", " WHERE",
                     "  PRV.RDB$PRIVILEGE IN ('C', 'L', 'O') AND ",
                     "  PRV.RDB$RELATION_NAME STARTING WITH 'SQL$' ", " ORDER BY  9, 1, 6, 4"}));
}

}  // namespace
