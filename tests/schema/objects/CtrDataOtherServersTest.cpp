/*
 * Checks the SQL that constraints produce for servers other than Firebird, by comparing texts
 * without any database. A table of cases builds one constraint per row and compares its create and
 * drop statements directly. The later tests put constraints on one side of a comparer and run a
 * single named pass, so they also cover the comments, the warnings and the choice of constraints
 * by kind. Both ways go through AddConstraint, whose defaults a case overrides where it needs to.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "schema/objects/CompareContext.h"
#include "schema/objects/CtrData.h"
#include "tests/support/ListedObject.h"
#include "tests/support/StatementTexts.h"
#include "tests/support/TwoSidedComparer.h"

namespace dbc {
namespace {

using D = TDatabaseType;

// Filled before it is added: an unnamed constraint is listed under its text.
TCtrData* AddConstraint(TObjs& objs, const std::string& name, std::uint8_t type,
                        const std::function<void(TCtrData&)>& set) {
    // Name, kind, table T and column A are set first and the callback runs last, so a case states
    // only what differs and can replace the defaults. The returned object belongs to objs and must
    // not be used after it.
    return testsupport::AddListed<TCtrData>(objs, [&](TCtrData& ctr) {
        ctr.ObjName = name;
        ctr.SetConstraintType(type);
        ctr.TableName = "T";
        ctr.Fields = {"A"};
        if (set)
            set(ctr);
    });
}

// A foreign key from ORDERS (CUST_ID) to CUSTOMERS (ID).
void OrdersToCustomers(TCtrData& c) {
    // Replaces the defaults T and A. It leaves schema, owner and rules alone, so cases can call it
    // first and then add their server's details.
    c.TableName = "ORDERS";
    c.Fields = {"CUST_ID"};
    c.RefTableName = "CUSTOMERS";
    c.RefFields = {"ID"};
}

TEST(CtrDataOtherServers, ClausesAndDropsByServer) {
    // One row for each server and form of constraint. The expected texts show the kinds: 0 primary
    // key, 1 unique, 2 foreign key, 3 check, 5 default, 6 not null and 7 a column reference. An
    // empty callback means that the defaults are enough.
    struct Case {
        D type;
        const char* name;
        std::uint8_t kind;
        std::function<void(TCtrData&)> set;
        const char* create;
        const char* drop;
    };
    // The MSSQL rows fix an asymmetry. A primary key is clustered by default there, so
    // NONCLUSTERED is written when the flag is off and nothing when it is on. A unique constraint
    // is the reverse and gets CLUSTERED when the flag is on.
    const std::vector<Case> cases = {
        // MSSQL
        {D::dbMSSQL, "FK_ORD", 2,
         [](TCtrData& c) {
             OrdersToCustomers(c);
             c.SetSchemaNameAsIs("sales");
             // The referenced table has a schema of its own, different from the constraint's, so a
             // mix-up of the two would show in the text.
             c.RefSchemaName = "crm";
             c.DeleteRule = 2;
             c.NotForReplication = true;
         },
         "ALTER TABLE sales.ORDERS ADD CONSTRAINT FK_ORD FOREIGN KEY (CUST_ID) REFERENCES "
         "crm.CUSTOMERS (ID) ON DELETE CASCADE NOT FOR REPLICATION",
         "ALTER TABLE sales.ORDERS DROP CONSTRAINT FK_ORD"},
        {D::dbMSSQL, "PK_T", 0, nullptr,
         "ALTER TABLE T ADD CONSTRAINT PK_T PRIMARY KEY NONCLUSTERED (A)",
         "ALTER TABLE T DROP CONSTRAINT PK_T"},
        {D::dbMSSQL, "PK_T", 0, [](TCtrData& c) { c.Clustered = true; },
         "ALTER TABLE T ADD CONSTRAINT PK_T PRIMARY KEY (A)", "ALTER TABLE T DROP CONSTRAINT PK_T"},
        {D::dbMSSQL, "UQ_A", 1, [](TCtrData& c) { c.Clustered = true; },
         "ALTER TABLE T ADD CONSTRAINT UQ_A UNIQUE CLUSTERED (A)",
         "ALTER TABLE T DROP CONSTRAINT UQ_A"},
        {D::dbMSSQL, "DF_A", 5, [](TCtrData& c) { c.Source = "(0)"; },
         "ALTER TABLE T ADD CONSTRAINT DF_A DEFAULT (0) FOR A",
         "ALTER TABLE T DROP CONSTRAINT DF_A"},
        {D::dbMSSQL, "CK_A", 3,
         [](TCtrData& c) {
             // The replication clause stands between CHECK and the condition, whereas a foreign
             // key has it at the very end.
             c.Source = "(A > 0)";
             c.NotForReplication = true;
         },
         "ALTER TABLE T ADD CONSTRAINT CK_A CHECK NOT FOR REPLICATION(A > 0)",
         "ALTER TABLE T DROP CONSTRAINT CK_A"},
        // ASE
        {D::dbSybaseASE, "DF_A", 5, [](TCtrData& c) { c.Source = "(0)"; },
         "ALTER TABLE T ADD CONSTRAINT DF_A DEFAULT (0) FOR A",
         "ALTER TABLE T DROP CONSTRAINT DF_A"},
        // ASA: unnamed constraints are dropped by their kind.
        {D::dbSybaseASA, "", 2,
         [](TCtrData& c) {
             OrdersToCustomers(c);
             c.SetOwnerName("DBA");
             c.RefOwnerName = "DBA";
             // The role name stands in for a constraint name: it follows FOREIGN KEY in the create
             // text and is what the drop refers to. The next row sets no role, and there the drop
             // uses the referenced table's name, CUSTOMERS.
             c.RoleName = "RL_CUST";
             c.CheckOnCommit = true;
         },
         "ALTER TABLE DBA.ORDERS ADD FOREIGN KEY RL_CUST (CUST_ID) REFERENCES DBA.CUSTOMERS (ID) "
         "CHECK ON COMMIT",
         "/* drop constraint: ALTER TABLE DBA.ORDERS ADD FOREIGN KEY RL_CUST (CUST_ID) REFERENCES "
         "DBA.CUSTOMERS (ID) CHECK ON COMMIT */\r\nALTER TABLE DBA.ORDERS DROP FOREIGN KEY "
         "RL_CUST"},
        {D::dbSybaseASA, "", 2, OrdersToCustomers,
         "ALTER TABLE ORDERS ADD FOREIGN KEY (CUST_ID) REFERENCES CUSTOMERS (ID)",
         "/* drop constraint: ALTER TABLE ORDERS ADD FOREIGN KEY (CUST_ID) REFERENCES CUSTOMERS "
         "(ID) */\r\nALTER TABLE ORDERS DROP FOREIGN KEY CUSTOMERS"},
        {D::dbSybaseASA, "", 0,
         [](TCtrData& c) {
             // Here CLUSTERED is written out for a primary key, unlike on MSSQL, and the owner
             // takes the place of the schema. The drop needs no name because a table has only one
             // primary key.
             c.SetOwnerName("DBA");
             c.Clustered = true;
         },
         "ALTER TABLE DBA.T ADD PRIMARY KEY CLUSTERED (A)",
         "/* drop constraint: ALTER TABLE DBA.T ADD PRIMARY KEY CLUSTERED (A) */\r\n"
         "ALTER TABLE DBA.T DROP PRIMARY KEY"},
        {D::dbSybaseASA, "", 1, nullptr, "ALTER TABLE T ADD UNIQUE (A)",
         "/* drop constraint: ALTER TABLE T ADD UNIQUE (A) */\r\nALTER TABLE T DROP UNIQUE(A)"},
        {D::dbSybaseASA, "", 3, [](TCtrData& c) { c.Source = "(A > 0)"; },
         "ALTER TABLE T ADD CHECK(A > 0)",
         "/* drop constraint: ALTER TABLE T ADD CHECK(A > 0) */\r\nALTER TABLE T DROP CHECK"},
        {D::dbSybaseASA, "", 7,
         [](TCtrData& c) {
             // For this kind the drop text is only the comment that quotes the constraint, with no
             // statement after it.
             c.RefTableName = "CUSTOMERS";
             c.RefFields = {"ID"};
         },
         "ALTER TABLE T ADD REFERENCES CUSTOMERS(ID)",
         "/* drop constraint: ALTER TABLE T ADD REFERENCES CUSTOMERS(ID) */"},
        // Oracle
        {D::dbOracle, "NN_A", 6, [](TCtrData& c) { c.SetSchemaNameAsIs("SALES"); },
         "ALTER TABLE SALES.T MODIFY (A CONSTRAINT NN_A NOT NULL)",
         "ALTER TABLE SALES.T DROP CONSTRAINT NN_A"},
        {D::dbOracle, "FK_ORD", 2,
         [](TCtrData& c) {
             OrdersToCustomers(c);
             // Only the constraint's own schema is set, yet SALES is expected before CUSTOMERS
             // too, so it also qualifies the referenced table.
             c.SetSchemaNameAsIs("SALES");
             // One flag yields both parts of the clause, DEFERRABLE and INITIALLY DEFERRED, on a
             // line of their own.
             c.Deferrable = true;
         },
         "ALTER TABLE SALES.ORDERS ADD CONSTRAINT FK_ORD FOREIGN KEY (CUST_ID) REFERENCES "
         "SALES.CUSTOMERS (ID)\r\nDEFERRABLE INITIALLY DEFERRED",
         "ALTER TABLE SALES.ORDERS DROP CONSTRAINT FK_ORD"},
        {D::dbOracle, "PK_T", 0,
         [](TCtrData& c) {
             // The index name follows the column list directly, and the storage setting comes
             // after it on a new line. The other settings of the table space stay unset and must
             // leave no trace in the text.
             c.IndexName = "IX_T";
             c.TableSpace.PctFree = 10;
         },
         "ALTER TABLE T ADD CONSTRAINT PK_T PRIMARY KEY (A) IX_T\r\npctfree 10",
         "ALTER TABLE T DROP CONSTRAINT PK_T"},
        // PostgreSQL: the referenced table is in the constraint's schema.
        {D::dbPostgreSQL, "fk_ord", 2,
         [](TCtrData& c) {
             // The names are given in lower case and expected unquoted and unchanged, so this row
             // sets them itself instead of using the helper for ORDERS.
             c.TableName = "orders";
             c.Fields = {"cust_id"};
             c.RefTableName = "customers";
             c.RefFields = {"id"};
             c.SetSchemaNameAsIs("sales");
             // Only the update rule is set, and no ON DELETE clause may appear for the rule left
             // at its default.
             c.UpdateRule = 2;
         },
         "ALTER TABLE sales.orders ADD CONSTRAINT fk_ord FOREIGN KEY (cust_id) REFERENCES "
         "sales.customers (id) ON UPDATE CASCADE",
         "ALTER TABLE sales.orders DROP CONSTRAINT fk_ord"},
        // MySQL
        {D::dbMySQL, "", 0, nullptr, "ALTER TABLE T ADD PRIMARY KEY (A)",
         "ALTER TABLE T DROP PRIMARY KEY"},
        {D::dbMySQL, "", 1, [](TCtrData& c) { c.IndexName = "UQ_IX"; },
         "ALTER TABLE T ADD UNIQUE UQ_IX (A)", "ALTER TABLE T DROP KEY UQ_IX"},
        {D::dbMySQL, "UQ_A", 1, nullptr, "ALTER TABLE T ADD CONSTRAINT UQ_A UNIQUE (A)",
         "ALTER TABLE T DROP CONSTRAINT UQ_A"},
        {D::dbMySQL, "FK_A", 2,
         [](TCtrData& c) {
             // MySQL drops a foreign key with a clause of its own, DROP FOREIGN KEY, while the
             // named unique and check constraints around this row use DROP CONSTRAINT.
             c.RefTableName = "U";
             c.RefFields = {"ID"};
         },
         "ALTER TABLE T ADD CONSTRAINT FK_A FOREIGN KEY (A) REFERENCES U (ID)",
         "ALTER TABLE T DROP FOREIGN KEY FK_A"},
        {D::dbMySQL, "CK_A", 3, [](TCtrData& c) { c.Source = "(A > 0)"; },
         "ALTER TABLE T ADD CONSTRAINT CK_A CHECK(A > 0)", "ALTER TABLE T DROP CONSTRAINT CK_A"},
        // No name, no index: MySQL has nothing to drop it by.
        {D::dbMySQL, "", 1, nullptr, "ALTER TABLE T ADD UNIQUE (A)",
         "/* drop constraint: ALTER TABLE T ADD UNIQUE (A) */"},
    };
    for (const Case& c : cases) {
        // A new structure for each row, since rows repeat names such as PK_T and DF_A, and the
        // server type holds for the whole structure. It is set before the constraint is added,
        // because an unnamed one is listed under its text and that text depends on the server.
        TObjs objs;
        objs.SetDatabaseType(c.type);
        const TCtrData* ctr = AddConstraint(objs, c.name, c.kind, c.set);
        // The expected create text is also the failure message, which tells the rows apart even
        // where the name is empty.
        EXPECT_EQ(ctr->CreateSQL(), c.create) << c.create;
        EXPECT_EQ(ctr->DropStatement(), c.drop) << c.create;
    }
}

// Prepares both sides and then runs just the named pass, which has to report success. The mask
// selects constraint kinds by bit, so kind 5 is 1 << 5 = 32. As the assertion sits in a helper, a
// failure ends only this call and the test goes on to compare the texts.
void RunPass(testsupport::TwoSidedComparer& c, const char* name, int mask = 0) {
    c.Prepare();
    ASSERT_TRUE(c.RunPass(name, mask)) << name;
}

// ASA drops an unnamed key the master lacks by its kind; a nameless MySQL
// unique constraint without index stays, with a warning.
TEST(CtrDataOtherServers, UnnamedConstraintsDroppedWhereTheServerCan) {
    testsupport::TwoSidedComparer asa(D::dbSybaseASA);
    // Only the target gets the key, so the master lacks it and the pass has to drop it. The
    // comment and the DROP form one statement text, joined by CR LF.
    AddConstraint(asa.Target, "", 0, nullptr);
    RunPass(asa, "DropConstraints");
    EXPECT_EQ(testsupport::StatementTexts(asa.Exec),
              std::vector<std::string>{"/* drop constraint: ALTER TABLE T ADD PRIMARY KEY (A) */"
                                       "\r\nALTER TABLE T DROP PRIMARY KEY"});

    // The same set-up with a unique constraint and another server. With neither a name nor an
    // index name no DROP can be written, so the single statement expected is a comment that quotes
    // the constraint and says it stays.
    testsupport::TwoSidedComparer mysql(D::dbMySQL);
    AddConstraint(mysql.Target, "", 1, nullptr);
    RunPass(mysql, "DropConstraints");
    EXPECT_EQ(testsupport::StatementTexts(mysql.Exec),
              std::vector<std::string>{"/* WARNING: constraint ALTER TABLE T ADD UNIQUE (A) has no "
                                       "name to drop it by; it stays */"});
}

// MSSQL default constraints are created in their own group, with their
// value.
TEST(CtrDataOtherServers, MSSQLDefaultsAreCreatedWithTheirValue) {
    testsupport::TwoSidedComparer c(D::dbMSSQL);
    AddConstraint(c.Master, "DF_A", 5, [](TCtrData& ctr) { ctr.Source = "(0)"; });
    // This key is in the master only to be left out: the mask names kind 5, and PK_T is kind 0.
    // The whole list is compared below, so a statement for it would make the test fail.
    AddConstraint(c.Master, "PK_T", 0, [](TCtrData& ctr) { ctr.Clustered = true; });
    RunPass(c, "CreateConstraints", 1 << 5);
    // The group's heading comment comes first and the default second, with its value (0) and the
    // column it is for.
    EXPECT_EQ(testsupport::StatementTexts(c.Exec),
              (std::vector<std::string>{"/* Create Default... */",
                                        "ALTER TABLE T ADD CONSTRAINT DF_A DEFAULT (0) FOR A"}));
}

}  // namespace
}  // namespace dbc
