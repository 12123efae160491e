/*
 * Feeds the passes two filled containers and gathers what they produce: statements go to the
 * caller's executor, messages to public vectors. A test fills master and target, calls Prepare()
 * to link them and copy the target's settings, then RunPasses(). Each pass gets this object as its
 * context and reaches the containers, the options and the executor through it. Prepare() has to
 * come first, because the links, the exists marks and the quoting settings are set there and not
 * in the constructor.
 */
#pragma once

// A stand-in for the comparer while the kinds' passes are tested: it links
// two containers by key name, marks what exists, and runs the registered
// passes in the order of the comparer's pass table. Replace it with the real
// comparer once that exists.
#include <string>
#include <vector>

#include "schema/execute/SQLExec.h"
#include "schema/model/Objs.h"
#include "schema/model/QuoteIdentifier.h"
#include "schema/objects/CompareContext.h"

namespace testsupport {

class TestCompareContext : public dbc::TCompareContext {
  public:
    TestCompareContext(dbc::TObjs& master, dbc::TObjs& target, dbc::TSQLExec& exec)
        : master_(master), target_(target), exec_(exec) {
        // Fills the registry that RunPasses() searches by name.
        dbc::RegisterObjectPasses(registry_);
    }

    dbc::TObjs* MasterObjs() override { return &master_; }
    dbc::TObjs* TargetObjs() override { return &target_; }
    dbc::TStatementSink* SQLExec() override { return &exec_; }
    dbc::TCmpObjSetType CompareObjects() const override { return compareObjects_; }
    dbc::TDatabaseType DatabaseType() const override { return dbc::TDatabaseType::dbInterBase; }
    // Quotes by the version and dialect in options_, which hold their defaults until Prepare()
    // copies the target's.
    std::string QuoteName(const std::string& name) const override {
        return dbc::QuoteIdentifier(name, dbc::TDatabaseType::dbInterBase,
                                    options_.SQLServerVersion, options_.SQLDialect);
    }
    // Messages are only collected and nothing is thrown, so a test has to look at Errors itself to
    // notice a failed pass.
    void DoLog(const std::string& text) override { Log.push_back(text); }
    void DoError(const std::string& text) override { Errors.push_back(text); }
    void DoWarning(const std::string& text) override { Warnings.push_back(text); }
    // The reference is writable: a test can change an option after Prepare(), while the values
    // Prepare() copies would overwrite an earlier change.
    dbc::TIBComparerOptions& IBServerOptions() override { return options_; }
    dbc::TMSSQLServerOptions& MSSQLServerOptions() override { return mssql_; }
    dbc::TMySQLServerOptions& MySQLServerOptions() override { return mysql_; }
    std::vector<dbc::TConversionNote>& ConversionNotes() override { return notes_; }

    // Prepare() leaves this set alone, so it may be called before or after it, but before
    // RunPasses().
    void SetCompareObjects(dbc::TCmpObjSetType set) { compareObjects_ = set; }

    // What the comparer does before its passes: roles, links, one executor,
    // counterparts by key name (fields of matched tables too) and the exists
    // marks.
    void Prepare() {
        master_.SetRole(1);
        target_.SetRole(2);
        master_.CounterpartObjs = &target_;
        target_.CounterpartObjs = &master_;
        master_.SQLExec = &exec_;
        target_.SQLExec = &exec_;
        exec_.DatabaseType = dbc::TDatabaseType::dbInterBase;
        // The executor and options_ both take the target's version, so that statements and quoted
        // names follow the same server.
        exec_.IBServerOptions.SQLServerVersion = target_.IBServerOptions.SQLServerVersion;
        options_.SQLServerVersion = target_.IBServerOptions.SQLServerVersion;
        options_.SQLDialect = target_.IBServerOptions.SQLDialect;
        options_.SetDBCharSet(target_.IBServerOptions.DBCharSet());
        options_.SetIBCompareOptions(target_.IBServerOptions.IBCompareOptions());
        for (std::size_t k = 0; k < dbc::TCustomObjs::KindListCount; ++k) {
            const auto kind = static_cast<dbc::TCustomObjs::TKindList>(k);
            Link(master_.List(kind), target_.List(kind));
            Link(target_.List(kind), master_.List(kind));
        }
        // Needs the links made above: a master object's mark is read from its Counterpart.
        for (std::size_t k = 0; k < dbc::TCustomObjs::KindListCount; ++k) {
            const auto kind = static_cast<dbc::TCustomObjs::TKindList>(k);
            // With tables A and B in the master and B and C in the target, A is marked false and B
            // true. C is marked true below, though its Counterpart stays null.
            for (dbc::TDbObj* obj : master_.List(kind).Items()) {
                obj->SetExists(obj->Counterpart != nullptr);
                for (dbc::TDbObj* part : obj->Parts())
                    part->SetExists(part->Counterpart != nullptr);
            }
            for (dbc::TDbObj* obj : target_.List(kind).Items()) {
                obj->SetExists(true);
                for (dbc::TDbObj* part : obj->Parts())
                    part->SetExists(true);
            }
        }
    }

    // The passes of the comparer's pass table, in its order; a pass no kind
    // registered adds nothing.
    void RunPasses() {
        // The argument goes with the table row, not the pass: CreateConstraints runs once with 223
        // and again later with 32.
        for (const auto& [name, argument] : PassTable())
            if (const dbc::TComparePass* pass = registry_.Find(name))
                (*pass)(*this, argument);
    }

    // A list of pairs and not a map, since the order counts and names repeat: CreateConstraints,
    // CreateViews and AlterProcedures each stand here twice.
    static std::vector<std::pair<std::string, int>> PassTable() {
        return {{"MarkUnchangedTables", 0},
                {"DropConstraints", 0},
                {"CreateDomains", 0},
                {"DeclareUdfs", 0},
                {"EmptyTriggersBeforeDrop", 0},
                {"DropProcedures", 0},
                {"DropTriggers", 0},
                {"DropIndexes", 0},
                {"DropViews", 0},
                {"AlterUdfs", 0},
                {"DropExceptions", 0},
                {"DropUdfs", 0},
                {"AlterDomains", 0},
                {"CreateTables", 0},
                {"AddTableFields", 0},
                {"AlterTables", 0},
                {"DropFieldsAndTables", 0},
                {"CreateProcedures", 0},
                {"DropDomains", 0},
                {"CreateViews", 0},
                {"AlterViews", 0},
                {"CreateIndexes", 0},
                {"AlterIndexes", 0},
                {"CreateGenerators", 0},
                {"CreateExceptions", 0},
                {"AlterExceptions", 0},
                {"CreateConstraints", 223},
                {"AlterProcedures", 0},
                {"CreateConstraints", 32},
                {"CreateTriggers", 0},
                {"CreateViews", 0},
                {"AlterTriggers", 0},
                {"AlterGenerators", 0},
                {"DropGenerators", 0},
                {"AlterProcedures", 0},
                {"DropPackages", 0},
                {"AlterPackages", 0},
                {"CreatePackages", 0},
                {"UpdateFieldPositions", 0},
                {"CreateRoles", 0},
                {"AlterRoles", 0},
                {"CreateEvents", 0},
                {"AlterEvents", 0},
                {"DropEvents", 0},
                {"RevokeGrants", 0},
                {"CreateGrants", 0},
                {"DropRoles", 0}};
    }

    std::vector<std::string> Log;
    std::vector<std::string> Errors;
    std::vector<std::string> Warnings;

  private:
    // Objects are matched by KeyName(), their parts by ObjName within the matched pair. An object
    // without a match is skipped with its parts, and their Counterpart keeps the value it had.
    static void Link(dbc::TObjList& a, dbc::TObjList& b) {
        for (dbc::TDbObj* obj : a.Items()) {
            dbc::TDbObj* other = b.Find(obj->KeyName());
            if (!other)
                continue;
            obj->Counterpart = other;
            other->Counterpart = obj;
            for (dbc::TDbObj* part : obj->Parts())
                if (dbc::TDbObj* otherPart = other->FindPart(part->ObjName)) {
                    part->Counterpart = otherPart;
                    otherPart->Counterpart = part;
                }
        }
    }

    // The caller owns both containers and the executor, and they must outlive this object.
    dbc::TObjs& master_;
    dbc::TObjs& target_;
    dbc::TSQLExec& exec_;
    dbc::TPassRegistry registry_;
    dbc::TCmpObjSetType compareObjects_ = dbc::AllCmpObjTypes();
    // A copy, so a change to the target's options after Prepare() does not reach it.
    dbc::TIBComparerOptions options_;
    dbc::TMSSQLServerOptions mssql_;
    dbc::TMySQLServerOptions mysql_;
    std::vector<dbc::TConversionNote> notes_;
};

}  // namespace testsupport
