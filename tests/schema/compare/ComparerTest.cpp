/*
 * Drives the comparer with small structures in memory and checks which passes run, in what order,
 * and how their results are reported. The fixture sets up two empty InterBase structures; a test
 * adds tables by hand or lets fake extractors read them, registers passes and calls Compare, with
 * an executor of its own or without one. Passes registered here either record that they ran or act
 * out one case. The outcome is read from the list of passes run, the error handler's texts, the
 * comparer's Messages and the executor's statements. Other tests cover extractors, executors and
 * structures that go away before the comparer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "schema/compare/DBComparer.h"
#include "schema/compare/PassTable.h"
#include "schema/model/DBStructure.h"
#include "schema/model/Msg.h"
#include "tests/schema/model/TestKinds.h"

namespace dbc {
namespace {

using testkinds::AddTo;

// Reads a structure by adding the tables it was given.
class FakeExtract : public TCustomExtract {
  public:
    // Set by a test before the run. The tables are added even when Fail is set, so a failed run
    // leaves a structure that looks filled.
    std::vector<std::string> Tables;
    bool Fail = false;
    int Runs = 0;

    FakeExtract() { DatabaseType = TDatabaseType::dbInterBase; }
    bool ExtractDatabase() override {
        TCustomExtract::ExtractDatabase();
        ++Runs;
        DBStructure()->SetDatabaseType(DatabaseType);
        for (const std::string& name : Tables) {
            std::unique_ptr<TDbObj> table =
                std::make_unique<testkinds::Table>(DBStructure()->Objs(), name);
            AddExtractedObject(table);
        }
        if (Fail)
            DoError("cannot read");
        return !LastRunFailed();
    }
};

class Comparer : public ::testing::Test {
  protected:
    // exec gets its type but is not handed over: a test that omits SetSQLExec makes the comparer
    // use an executor of its own. Name shows up in messages as TDBComparer(Cmp).
    void SetUp() override {
        comparer.Name = "Cmp";
        comparer.OnErrorMessage = [this](TObject*, const std::string& text) {
            errors.push_back(text);
        };
        master.SetDatabaseType(TDatabaseType::dbInterBase);
        target.SetDatabaseType(TDatabaseType::dbInterBase);
        comparer.SetDatabaseType(TDatabaseType::dbInterBase);
        comparer.SetDBStructureMaster(&master);
        comparer.SetDBStructureTarget(&target);
        exec.DatabaseType = TDatabaseType::dbInterBase;
    }
    // Every pass of the table records its number when it runs.
    void RecordAllPasses() {
        // Each entry is the pass name, with "/" and the argument behind it when that is not 0, as
        // in CreateConstraints/32. Rows can share a pass name, and adding a name again replaces
        // its function; tests rely on this by calling this method first and then adding their own
        // version of one pass.
        for (const TComparePassRow& row : ComparePassTable())
            comparer.PassRegistry().Add(
                row.Pass, [this, name = row.Pass](TCompareContext&, int argument) {
                    ran.push_back(name + (argument ? "/" + std::to_string(argument) : ""));
                });
    }

    // The structures come first so that they outlive the comparer, which refers to them; exec is
    // destroyed before the comparer, which has to forget it.
    TDBStructure master, target;
    TDBComparer comparer;
    TSQLExec exec;
    std::vector<std::string> errors;
    std::vector<std::string> ran;
};

// Both structures are empty, which is accepted because the target has no table to lose. The list
// shows that one pass can run more than once: CreateViews and AlterProcedures appear twice, and
// CreateConstraints runs with 223 before the first AlterProcedures and with 32 right after it, so
// the record needs the argument.
TEST_F(Comparer, PassesRunInTheTablesOrderThroughTheirGates) {
    RecordAllPasses();
    comparer.SetSQLExec(&exec);
    EXPECT_TRUE(comparer.Compare());
    const std::vector<std::string> expected = {"MarkUnchangedTables",
                                               "ScriptHeader",
                                               "CreateSchemas",
                                               "AlterSchemas",
                                               "DropConstraints",
                                               "CreateCollations",
                                               "CreateDomains",
                                               "DeclareUdfs",
                                               "EmptyTriggersBeforeDrop",
                                               "DropProcedures",
                                               "DropTriggers",
                                               "DropIndexes",
                                               "DropViews",
                                               "AlterUdfs",
                                               "DropExceptions",
                                               "DropUdfs",
                                               "AlterDomains",
                                               "CreateTables",
                                               "AddTableFields",
                                               "AlterTables",
                                               "DropFieldsAndTables",
                                               "CreateProcedures",
                                               "DropDomains",
                                               "DropCollations",
                                               "CreateViews",
                                               "AlterViews",
                                               "CreateRules",
                                               "CreateIndexes",
                                               "AlterIndexes",
                                               "CreateGenerators",
                                               "CreateExceptions",
                                               "AlterExceptions",
                                               "CreateConstraints/223",
                                               "CreatePackageHeaders",
                                               "AlterProcedures",
                                               "CreateConstraints/32",
                                               "CreateTriggers",
                                               "CreateViews",
                                               "AlterTriggers",
                                               "AlterGenerators",
                                               "DropGenerators",
                                               "AlterProcedures",
                                               "DropPackages",
                                               "AlterPackages",
                                               "CreatePackages",
                                               "UpdateFieldPositions",
                                               "DropPublications",
                                               "AlterPublications",
                                               "CreatePublications",
                                               "CreateRoles",
                                               "AlterRoles",
                                               "CreateEvents",
                                               "AlterEvents",
                                               "DropEvents",
                                               "DropSchemas",
                                               "RevokeGrants",
                                               "CreateGrants",
                                               "DropRoles"};
    EXPECT_EQ(ran, expected);
    EXPECT_TRUE(errors.empty());
}

TEST_F(Comparer, PassesSeeTheComparerThroughTheContext) {
    // The names differ, so neither table has a counterpart and NEW_TABLE counts as not existing in
    // the target. OLD_TABLE gets no statement checked here, as no pass that drops is registered.
    AddTo<testkinds::Table>(*master.Objs(), "NEW_TABLE");
    AddTo<testkinds::Table>(*target.Objs(), "OLD_TABLE");
    comparer.PassRegistry().Add("CreateTables", [](TCompareContext& ctx, int) {
        for (TDbObj* table : ctx.MasterObjs()->Tables().Items())
            if (!table->Exists())
                table->CreateInTarget();
    });
    // A second pass reaching the same table adds nothing: it exists now.
    comparer.PassRegistry().Add("AlterTables", [](TCompareContext& ctx, int) {
        for (TDbObj* table : ctx.MasterObjs()->Tables().Items())
            table->CreateInTarget();
        ctx.DoLog(ctx.QuoteName("order"));
    });
    std::vector<std::string> log;
    // A row without a pass is reported on its own (see below).
    comparer.OnLogNextLine = [&](TObject*, const std::string& text) {
        // With only two passes registered, the other rows that come up log a warning. Just these
        // are filtered out, so the list below still has to match exactly.
        if (!text.starts_with("WARNING: Compare pass "))
            log.push_back(text);
    };
    comparer.SetSQLExec(&exec);
    ASSERT_TRUE(comparer.Compare());
    int creates = 0;
    for (int i = 0; i < exec.Count(); ++i)
        if (exec.Statements(i)->Operation == TDbOperation::odbCreate) {
            ++creates;
            EXPECT_EQ(exec.Statements(i)->ObjName, "NEW_TABLE");
        }
    EXPECT_EQ(creates, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"Comparing databases...", "\"order\""}));
}

TEST_F(Comparer, AnErrorInAnyPassFailsTheComparisonAndNamesThePass) {
    RecordAllPasses();
    comparer.PassRegistry().Add("DropIndexes", [](TCompareContext&, int) {
        throw std::runtime_error("index list broken");
    });
    comparer.SetSQLExec(&exec);
    // One exception is enough to make the result false, although it is caught around the single
    // pass and the run goes on to the last row.
    EXPECT_FALSE(comparer.Compare());
    ASSERT_EQ(errors.size(), 1u);
    // The number is the pass's own in the table, not its place among those that ran: DropIndexes
    // is twelfth in the list expected above and carries 22. The exception's what() follows the
    // pass name.
    EXPECT_EQ(errors[0], "Error in compare pass 22 DropIndexes: index list broken");
    ASSERT_EQ(comparer.Messages.Count(), 1u);
    EXPECT_EQ(comparer.Messages.Items(0).Kind, TMsgManager::KindError);
    EXPECT_EQ(ran.back(), "DropRoles");  // the other passes still ran
}

TEST_F(Comparer, ARowWithoutAPassIsReportedNotSkippedSilently) {
    RecordAllPasses();
    // A null function under the name counts the same as no registration at all: the row is passed
    // over, the result stays true and the reason is kept as a warning.
    comparer.PassRegistry().Add("DropIndexes", nullptr);
    comparer.SetSQLExec(&exec);
    EXPECT_TRUE(comparer.Compare());
    ASSERT_EQ(comparer.Messages.Count(), 1u);
    EXPECT_EQ(comparer.Messages.Items(0).Kind, TMsgManager::KindWarning);
    EXPECT_EQ(comparer.Messages.Items(0).Text,
              "Compare pass 22 DropIndexes is not available: skipped");
    EXPECT_EQ(std::count(ran.begin(), ran.end(), "DropIndexes"), 0);
}

TEST_F(Comparer, ARefusedChangeIsAWarningThatDoesNotFailTheComparison) {
    RecordAllPasses();
    comparer.PassRegistry().Add("AlterTables", [](TCompareContext& c, int) {
        // A pass reports through the context that it left a change out. The text is stored
        // unchanged in Messages, and neither errors nor the result is affected.
        c.DoWarning("Column T.C (VARCHAR(20) -> VARCHAR(10)): narrowing refused");
    });
    comparer.SetSQLExec(&exec);
    EXPECT_TRUE(comparer.Compare());
    ASSERT_EQ(comparer.Messages.Count(), 1u);
    EXPECT_EQ(comparer.Messages.Items(0).Kind, TMsgManager::KindWarning);
    EXPECT_EQ(comparer.Messages.Items(0).Text,
              "Column T.C (VARCHAR(20) -> VARCHAR(10)): narrowing refused");
    EXPECT_TRUE(errors.empty());
}

TEST_F(Comparer, AnEmptyMasterAgainstTablesIsRefused) {
    // One table against none is the case refused: to the passes, CUSTOMER would look like a table
    // the master has given up. The 1 in the message is this count.
    AddTo<testkinds::Table>(*target.Objs(), "CUSTOMER");
    // Plays the part of a script from an earlier run. A refused comparison still has to clear it,
    // or the caller could execute statements that belong to other structures.
    exec.AddStatement("DROP TABLE OLD", TStatType::stStatement, "OLD", TDbObject::dboTable,
                      TDbOperation::odbDrop);
    RecordAllPasses();
    comparer.SetSQLExec(&exec);
    EXPECT_FALSE(comparer.Compare());
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(exec.Count(), 0);  // not even an earlier script survives
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "Comparison refused: the master structure holds no table while the target holds 1; "
              "an empty or broken master would drop them.");
}

TEST_F(Comparer, AFailedOrStoppedExtractionIsRefused) {
    FakeExtract reader;
    reader.Tables = {"CUSTOMER"};
    reader.Fail = true;
    // Takes the reader's own error, so that errors holds nothing but the comparer's refusal.
    reader.SetOnErrorMessage([](TObject*, const std::string&) {});
    reader.SetDBStructure(&master);
    // The comparer is not told about this reader, so the failure can reach it only through master.
    // CUSTOMER was added before the error, so both sides hold one table and the check for an empty
    // master would not catch this.
    reader.ExtractDatabase();
    AddTo<testkinds::Table>(*target.Objs(), "CUSTOMER");
    RecordAllPasses();
    comparer.SetSQLExec(&exec);
    EXPECT_FALSE(comparer.Compare());
    EXPECT_TRUE(ran.empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "Comparison refused: the extraction of the master structure failed or was stopped.");
}

// The target is checked before the master and the first gap ends the call, so with both missing
// only the target is named. No executor is created on this path, hence the null at the end.
TEST_F(Comparer, MissingStructuresAreNamed) {
    TDBComparer bare;
    bare.Name = "Cmp";
    std::vector<std::string> texts;
    bare.OnErrorMessage = [&](TObject*, const std::string& text) { texts.push_back(text); };
    EXPECT_FALSE(bare.Compare());
    bare.SetDBStructureTarget(&target);
    EXPECT_FALSE(bare.Compare());
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "TDBComparer(Cmp): property DBStructureTarget not assigned.",
                         "TDBComparer(Cmp): property DBStructureMaster not assigned."}));
    EXPECT_EQ(bare.SQLExec(), nullptr);
}

// An executor freed before the comparer is forgotten: the comparer falls
// back on its own and compares without touching the freed one; a comparer
// freed first leaves nothing behind in the executor.
TEST_F(Comparer, AFreedExecutorIsForgotten) {
    {
        // This local one hides the fixture's exec and is destroyed at the end of the block, while
        // the comparer still refers to it.
        TSQLExec exec;
        comparer.SetSQLExec(&exec);
        EXPECT_EQ(comparer.SQLExec(), &exec);
    }
    ASSERT_TRUE(comparer.Compare());
    EXPECT_EQ(comparer.SQLExec(), comparer.InternalSQLExec());

    // A comparer that goes first leaves nothing behind in the executor.
    TSQLExec outliving;
    const void* gone = nullptr;
    {
        TDBComparer shortLived;
        shortLived.SetSQLExec(&outliving);
        // The executor knows its observer by the address of the TCustomDBComparer part, which need
        // not equal that of the whole object. After the block the pointer is only a value to look
        // up.
        gone = static_cast<TCustomDBComparer*>(&shortLived);
        EXPECT_TRUE(outliving.FreeNotifier.Observes(gone));
    }
    EXPECT_FALSE(outliving.FreeNotifier.Observes(gone));
}

// Without SetSQLExec the first Compare creates an executor, passes it the comparer's handlers and
// database type and stores it in the target's container; the second Compare must reuse it, which
// the pointer comparison shows.
TEST_F(Comparer, OwnExecutorIsCreatedOnceWithTheHandlers) {
    std::vector<std::string> log;
    comparer.OnLogNextLine = [&](TObject*, const std::string& text) { log.push_back(text); };
    ASSERT_TRUE(comparer.Compare());
    TSQLExec* own = comparer.InternalSQLExec();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(comparer.SQLExec(), own);
    EXPECT_TRUE(static_cast<bool>(own->OnErrorMessage));
    EXPECT_TRUE(static_cast<bool>(own->OnLogNextLine));
    EXPECT_EQ(own->DatabaseType, TDatabaseType::dbInterBase);
    EXPECT_EQ(target.Objs()->SQLExec, own);
    ASSERT_TRUE(comparer.Compare());
    EXPECT_EQ(comparer.InternalSQLExec(), own);
}

TEST_F(Comparer, TheExecutorTakesTheTargetsOptions) {
    // Three flows meet here: the target's version, character set, database name and GenerateCOMMIT
    // go to the executor; its version also goes to the comparer and the master; the comparer's own
    // compare options go to both structures.
    TIBServerOptions& options = target.Objs()->IBServerOptions;
    options.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_30;
    options.SetDBCharSet("win1252");
    options.IBCompareOptions().GenerateCOMMIT = true;
    options.IBCompareOptions().UseRECONNECT = false;
    target.Objs()->ConnectionOptions.DatabaseName = "host:/db.fdb";
    comparer.IBServerOptions().IBCompareOptions().DbCharsetCompare = true;
    comparer.SetSQLExec(&exec);
    ASSERT_TRUE(comparer.Compare());
    EXPECT_EQ(exec.IBServerOptions.SQLServerVersion, TIBSQLServerVersionType::st_Firebird_30);
    EXPECT_EQ(exec.IBServerOptions.DBCharSet(), "WIN1252");
    EXPECT_TRUE(exec.IBServerOptions.IBCompareOptions().GenerateCOMMIT);
    EXPECT_TRUE(exec.IBServerOptions.IBCompareOptions().UseRECONNECT);  // not copied
    EXPECT_EQ(exec.ConnectionOptions.DatabaseName, "host:/db.fdb");
    // The passes read the comparer's compare options, handed to both containers.
    EXPECT_TRUE(master.Objs()->IBServerOptions.IBCompareOptions().DbCharsetCompare);
    EXPECT_TRUE(target.Objs()->IBServerOptions.IBCompareOptions().DbCharsetCompare);
    EXPECT_EQ(comparer.IBServerOptions().SQLServerVersion, TIBSQLServerVersionType::st_Firebird_30);
    // The master's objects quote their names for the server the script runs on.
    EXPECT_EQ(master.Objs()->IBServerOptions.SQLServerVersion,
              TIBSQLServerVersionType::st_Firebird_30);

    // Any descendant of the server options assigns into any other.
    TIBComparerOptions from;
    from.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_25;
    TIBSQLExecOptions to;
    to.Assign(from);
    EXPECT_EQ(to.SQLServerVersion, TIBSQLServerVersionType::st_Firebird_25);
}

TEST_F(Comparer, ExtractFiresItsEventsAndLinksTheStructures) {
    // Neither reader is given a structure: the comparer points each at its own, which is why
    // master and target can be searched after Extract.
    FakeExtract targetReader, masterReader;
    targetReader.Tables = {"CUSTOMER", "OLD"};
    masterReader.Tables = {"CUSTOMER", "ORDERS"};
    comparer.SetExtractorTarget(&targetReader);
    comparer.SetExtractorMaster(&masterReader);
    std::vector<std::string> events;
    auto note = [&](const char* name) {
        return [&events, name](TObject*) { events.push_back(name); };
    };
    comparer.OnBeforeExtract = note("BeforeExtract");
    comparer.OnBeforeExtractTarget = note("BeforeExtractTarget");
    comparer.OnAfterExtractTarget = note("AfterExtractTarget");
    comparer.OnBeforeExtractMaster = note("BeforeExtractMaster");
    comparer.OnAfterExtractMaster = note("AfterExtractMaster");
    comparer.OnAfterExtract = note("AfterExtract");
    comparer.SetCompareObjects(TCmpObjSetType{TCmpObjType::coTable});

    ASSERT_TRUE(comparer.Extract());
    EXPECT_EQ(events, (std::vector<std::string>{"BeforeExtract", "BeforeExtractTarget",
                                                "AfterExtractTarget", "BeforeExtractMaster",
                                                "AfterExtractMaster", "AfterExtract"}));
    EXPECT_EQ(masterReader.ExtractSet, TCmpObjSetType{TCmpObjType::coTable});
    TDbObj* customer = master.Objs()->FindTable("CUSTOMER");
    ASSERT_NE(customer, nullptr);
    // Linking pairs tables by name. CUSTOMER is on both sides and points to its twin; ORDERS is
    // only in the master, so it does not exist in the target yet.
    EXPECT_EQ(customer->Counterpart, target.Objs()->FindTable("CUSTOMER"));
    EXPECT_FALSE(master.Objs()->FindTable("ORDERS")->Exists());
    EXPECT_TRUE(comparer.CompareAllowed);
}

TEST_F(Comparer, AFailedTargetExtractionStopsEverything) {
    FakeExtract targetReader, masterReader;
    targetReader.Fail = true;
    targetReader.SetOnErrorMessage([](TObject*, const std::string&) {});
    comparer.SetExtractorTarget(&targetReader);
    comparer.SetExtractorMaster(&masterReader);
    EXPECT_FALSE(comparer.Extract());
    EXPECT_EQ(masterReader.Runs, 0);
    EXPECT_FALSE(comparer.CompareAllowed);
    ASSERT_EQ(comparer.Messages.Count(), 1u);
    EXPECT_EQ(comparer.Messages.Items(0).Text, "cannot read");
    RecordAllPasses();
    // CompareAllowed is false, so Compare gives up without an error of its own; the cause, "cannot
    // read", already stands in Messages.
    EXPECT_FALSE(comparer.Compare());  // and nothing is reported
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(Comparer, AMasterOfATypeWithoutConversionIsNotCompared) {
    FakeExtract targetReader, masterReader;
    targetReader.Tables = {"CUSTOMER"};
    // The readers' types replace the InterBase set by the fixture. A MySQL master for an Oracle
    // target has no conversion, whereas the next test converts the same kind of master for
    // InterBase.
    targetReader.DatabaseType = TDatabaseType::dbOracle;
    masterReader.Tables = {"CUSTOMER"};
    masterReader.DatabaseType = TDatabaseType::dbMySQL;
    comparer.SetExtractorTarget(&targetReader);
    comparer.SetExtractorMaster(&masterReader);
    EXPECT_FALSE(comparer.Extract());
    EXPECT_FALSE(comparer.CompareAllowed);
    EXPECT_EQ(errors, std::vector<std::string>{
                          "The master structure is of another database type than the target; "
                          "converting it to the target's type is not supported."});
}

TEST_F(Comparer, ExtractConvertsAMasterOfAnotherTypeBeforeLinking) {
    FakeExtract targetReader, masterReader;
    targetReader.Tables = {"CUSTOMER"};
    masterReader.Tables = {"CUSTOMER"};
    masterReader.DatabaseType = TDatabaseType::dbMySQL;
    comparer.SetExtractorTarget(&targetReader);
    comparer.SetExtractorMaster(&masterReader);
    std::vector<std::string> log;
    comparer.OnLogNextLine = [&log](TObject*, const std::string& t) { log.push_back(t); };
    EXPECT_TRUE(comparer.Extract());
    EXPECT_TRUE(comparer.CompareAllowed);
    EXPECT_EQ(errors, std::vector<std::string>{});
    EXPECT_NE(std::find(log.begin(), log.end(), "Convert master-database to IB/FB-database..."),
              log.end());
    // The reader set the structure to MySQL, so finding InterBase here proves that the conversion
    // ran. It also takes views out of the objects to compare.
    EXPECT_EQ(master.Objs()->DatabaseType(), TDatabaseType::dbInterBase);
    EXPECT_FALSE(comparer.CompareObjects().Contains(TCmpObjType::coView));
    EXPECT_EQ(master.Objs()->FindTable("CUSTOMER")->Counterpart,
              target.Objs()->FindTable("CUSTOMER"));
}

TEST_F(Comparer, ExtractWithoutExtractorSaysWhich) {
    EXPECT_FALSE(comparer.Extract());
    EXPECT_EQ(errors,
              std::vector<std::string>{"TDBComparer(Cmp): property ExtractorTarget not assigned."});
}

TEST_F(Comparer, RemovedComponentsAreForgotten) {
    {
        FakeExtract reader;
        comparer.SetExtractorTarget(&reader);
        EXPECT_EQ(comparer.ExtractorTarget(), &reader);
    }
    EXPECT_EQ(comparer.ExtractorTarget(), nullptr);

    // The extractor outlives the comparer without a listener that is gone.
    FakeExtract reader;
    // The address is kept to ask, after the comparer is gone, whether the reader still lists it;
    // the test does not dereference it then.
    const TComponent* gone = nullptr;
    {
        TDBComparer shortLived;
        shortLived.SetExtractorMaster(&reader);
        gone = &shortLived;
        EXPECT_TRUE(reader.HasFreeNotification(gone));
    }
    EXPECT_FALSE(reader.HasFreeNotification(gone));
    // The first notice is for an executor the comparer does not hold and has to pass without
    // effect; the second comes after SetSQLExec and must clear the pointer. exec itself stays
    // alive, so only the notice can have done it.
    comparer.Notification(static_cast<TObject*>(&exec), TOperation::opRemove);
    comparer.SetSQLExec(&exec);
    comparer.Notification(static_cast<TObject*>(&exec), TOperation::opRemove);
    EXPECT_EQ(comparer.SQLExec(), nullptr);
    comparer.Notification(static_cast<TObject*>(&target), TOperation::opRemove);
    EXPECT_EQ(comparer.DBStructureTarget(), nullptr);
}

}  // namespace
}  // namespace dbc
