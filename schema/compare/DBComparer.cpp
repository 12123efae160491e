/*
 * Drives a comparison from extraction to finished script. Extract fills the target structure first
 * and the master second, converts the master and matches the objects of both; Compare matches
 * again, readies the executor and runs the passes that write the script into it. Success is judged
 * by Messages: DoError puts each error there, and both operations clear the list before their real
 * work. CompareAllowed carries a failed extraction over to Compare. It starts out true, so
 * structures filled by other means can be compared without Extract.
 */
#include "schema/compare/DBComparer.h"

#include <exception>

#include "schema/compare/PassTable.h"
#include "schema/compare/StructureMatching.h"
#include "schema/model/DBStructure.h"

namespace dbc {

// The lambdas hold `this`, which is sound because the registry is a member and dies with the
// comparer. The names must equal those in the pass table: RunPasses looks a pass up by name.
TDBComparer::TDBComparer() {
    RegisterObjectPasses(passRegistry_);
    passRegistry_.Add("ScriptHeader", [this](TCompareContext&, int) { ScriptHeader(); });
    passRegistry_.Add("CompareDatabaseCharset",
                      [this](TCompareContext&, int) { CompareDatabaseCharset(); });
}

TDBComparer::~TDBComparer() {
    Messages.Clear();
}

// Keeping the text as KindError is what turns HasErrors on, and that decides the results of
// Extract and Compare. Logging alone would let a failed run count as complete.
void TDBComparer::DoError(const std::string& text) {
    TCustomDBComparer::DoError(text);
    Messages.AddMessage(text, TMsgManager::KindError, nullptr);
}

// A change a pass refused or skipped: logged and kept as a warning.
void TDBComparer::DoWarning(const std::string& text) {
    TCustomDBComparer::DoWarning(text);
    Messages.AddMessage(text, TMsgManager::KindWarning, nullptr);
}

// Steps 3 and 5 of Extract: the extractor writes into the structure with the
// comparer's settings.
bool TDBComparer::PrepareExtractor(TCustomExtract* extractor, TCustomDBStructure* structure,
                                   bool master) {
    const std::string side = master ? "Master" : "Target";
    // A missing property is reported with its side, such as ExtractorTarget, before anything has
    // been changed.
    if (!extractor) {
        DoError(PropertyMissing("Extractor" + side));
        return false;
    }
    if (!structure) {
        DoError(PropertyMissing("DBStructure" + side));
        return false;
    }
    extractor->SetDBStructure(structure);
    extractor->ShowFullLog = ShowFullLog();
    TObjs& objs = *structure->Objs();
    // The structure receives copies, so a compare option changed on the comparer later does not
    // reach it by itself.
    objs.IBServerOptions.IBCompareOptions().Assign(IBServerOptions().IBCompareOptions());
    objs.MSSQLServerOptions.MSSQLCompareOptions.Assign(MSSQLServerOptions().MSSQLCompareOptions);
    objs.MySQLServerOptions.MySQLCompareOptions.Assign(MySQLServerOptions().MySQLCompareOptions);
    objs.ASEServerOptions.ASECompareOptions.Assign(ASEServerOptions().ASECompareOptions);
    if (master)
        objs.ASAServerOptions.ASACompareOptions.Assign(ASAServerOptions().ASACompareOptions);
    // The comparer takes the type of the extractor prepared last. Extract prepares the master
    // second and therefore has to set the target's type again afterwards.
    SetDatabaseType(extractor->DatabaseType);
    // With ExtractOnlyComparedObjects just the selected kinds are read, otherwise all of them.
    // CompareObjects below is the plain selection in both cases.
    extractor->ExtractSet = IBServerOptions().IBCompareOptions().ExtractOnlyComparedObjects
                                ? CompareObjects()
                                : AllCmpObjTypes();
    objs.CompareObjects = CompareObjects();
    return true;
}

// True when both sides were read and the master was converted without error. A missing extractor
// or structure ends the run at once, without OnAfterExtract; a failed extraction still reaches
// DoAfterExtract.
bool TDBComparer::Extract() {
    Messages.Clear();
    CompareAllowed = true;
    ConversionNotes().clear();
    if (OnBeforeExtract)
        OnBeforeExtract(this);

    if (OnBeforeExtractTarget)
        OnBeforeExtractTarget(this);
    if (!PrepareExtractor(ExtractorTarget(), DBStructureTarget(), false)) {
        CompareAllowed = false;
        return false;
    }
    ExtractorTarget()->ExtractDatabase();
    TObjs& target = *DBStructureTarget()->Objs();
    // What the target run found becomes the comparer's own setting. For InterBase and MSSQL just
    // the database options are taken, which leaves the compare options chosen on the comparer
    // alone.
    ConnectionOptions.Assign(target.ConnectionOptions);
    IBServerOptions().DatabaseOptions().Assign(target.IBServerOptions.DatabaseOptions());
    MSSQLServerOptions().DatabaseOptions.Assign(target.MSSQLServerOptions.DatabaseOptions);
    MySQLServerOptions().Assign(target.MySQLServerOptions);
    ASAServerOptions().DatabaseOptions.Assign(target.ASAServerOptions.DatabaseOptions);
    Messages.AddMessages(&ExtractorTarget()->Messages());
    // A run can fail or be stopped without leaving an error message. The one added here turns
    // HasErrors on, so a half-read target does not go on to comparison.
    if (ExtractorTarget()->LastRunFailed() && !Messages.HasErrors())
        Messages.AddMessage("Extraction of the target structure did not complete.",
                            TMsgManager::KindError, nullptr);
    if (OnAfterExtractTarget)
        OnAfterExtractTarget(this);

    // A master script's texts are read in the target database's character
    // set; a live master names its own when it connects.
    if (DBStructureMaster())
        DBStructureMaster()->Objs()->IBServerOptions.SetDBCharSet(
            target.IBServerOptions.DBCharSet());
    if (OnBeforeExtractMaster)
        OnBeforeExtractMaster(this);
    if (!PrepareExtractor(ExtractorMaster(), DBStructureMaster(), true)) {
        CompareAllowed = false;
        return false;
    }
    // An error on the target side leaves the master unread, and OnAfterExtractMaster is then not
    // raised.
    if (Messages.HasErrors()) {
        CompareAllowed = false;
    } else {
        ExtractorMaster()->ExtractDatabase();
        Messages.AddMessages(&ExtractorMaster()->Messages());
        if (ExtractorMaster()->LastRunFailed() && !Messages.HasErrors())
            Messages.AddMessage("Extraction of the master structure did not complete.",
                                TMsgManager::KindError, nullptr);
        if (OnAfterExtractMaster)
            OnAfterExtractMaster(this);
    }
    const bool extracted = !Messages.HasErrors();
    if (!extracted)
        CompareAllowed = false;

    // PrepareExtractor left the master's type here. The target's must be back before
    // DoAfterExtract, because HarmoniseOptions chooses its rules by DatabaseType.
    SetDatabaseType(ExtractorTarget()->DatabaseType);
    ConnectionOptions.Assign(target.ConnectionOptions);
    if (DatabaseType() == TDatabaseType::dbInterBase) {
        IBServerOptions().DatabaseOptions().Assign(target.IBServerOptions.DatabaseOptions());
        IBServerOptions().SQLDialect = target.IBServerOptions.SQLDialect;
        IBServerOptions().SetDBCharSet(target.IBServerOptions.DBCharSet());
    }
    bool result = extracted;
    // Conversion can rename master objects, so it has to come before DoAfterExtract pairs them
    // with the target's.
    if (extracted && !ConvertMaster()) {
        CompareAllowed = false;
        result = false;
    }
    DoAfterExtract();
    return result;
}

// Both structures must be set, which Compare checks first. A structure without an extractor passes
// the loop, since casting a null pointer gives null.
std::string TDBComparer::RefusalReason() {
    for (TCustomDBStructure* structure : {DBStructureMaster(), DBStructureTarget()}) {
        auto* extractor = dynamic_cast<TCustomExtract*>(structure->Extractor);
        if (extractor && extractor->LastRunFailed())
            return std::string("Comparison refused: the extraction of the ") +
                   (structure == DBStructureMaster() ? "master" : "target") +
                   " structure failed or was stopped.";
    }
    // A master with 0 tables against a target with 12 is refused, and the message names the 12.
    // Two structures without tables pass.
    if (MasterObjs()->Tables().Empty() && !TargetObjs()->Tables().Empty())
        return "Comparison refused: the master structure holds no table while the target "
               "holds " +
               std::to_string(TargetObjs()->Tables().Count()) +
               "; an empty or broken master would drop them.";
    return {};
}

bool TDBComparer::Compare() {
    // No message is added here: when Extract cleared the flag, its errors are still in Messages.
    if (!CompareAllowed)
        return false;
    if (!DBStructureTarget()) {
        DoError(PropertyMissing("DBStructureTarget"));
        return false;
    }
    if (!DBStructureMaster()) {
        DoError(PropertyMissing("DBStructureMaster"));
        return false;
    }
    // This empties Messages, so the HasErrors test at the end counts the errors of this run alone.
    PrepareCompare();
    TObjs& master = *MasterObjs();
    TObjs& target = *TargetObjs();
    // The server version read at connect rules every text of the script:
    // the passes' and the master objects' own (their quoting), since all of
    // it runs on the target.
    if (target.DatabaseType() == TDatabaseType::dbInterBase) {
        // This must be done before RunPasses, which hands this version to the gate of each row.
        IBServerOptions().SQLServerVersion = target.IBServerOptions.SQLServerVersion;
        IBServerOptions().SQLDialect = target.IBServerOptions.SQLDialect;
        if (master.DatabaseType() == TDatabaseType::dbInterBase)
            master.IBServerOptions.SQLServerVersion = target.IBServerOptions.SQLServerVersion;
    }

    // The own executor is made when none is assigned and is kept for later calls, which is why
    // Clear follows in either case.
    if (!SQLExec()) {
        internalSQLExec_ = std::make_unique<TSQLExec>();
        internalSQLExec_->OnErrorMessage = OnErrorMessage;
        internalSQLExec_->OnLogNextLine = OnLogNextLine;
        internalSQLExec_->OnProgressUpdate = OnProgressUpdate;
        // Its terminators and reconnects follow the server type compared.
        internalSQLExec_->DatabaseType = DatabaseType();
    }
    TCustomSQLExec* exec = SQLExec();
    exec->Clear();
    // Refused after the clear, so that no earlier script survives a refusal.
    if (const std::string reason = RefusalReason(); !reason.empty()) {
        DoError(reason);
        return false;
    }
    // Another kind of TCustomSQLExec is used as it is, without these options.
    if (auto* sqlExec = dynamic_cast<TSQLExec*>(exec)) {
        sqlExec->IBServerOptions.Assign(target.IBServerOptions);
        sqlExec->MSSQLServerOptions.Assign(target.MSSQLServerOptions);
        sqlExec->MySQLServerOptions.Assign(target.MySQLServerOptions);
        sqlExec->ConnectionOptions.Assign(target.ConnectionOptions);
    }
    // Both sides get the comparer's present options, which may have changed since extraction.
    master.IBServerOptions.IBCompareOptions().Assign(IBServerOptions().IBCompareOptions());
    target.IBServerOptions.IBCompareOptions().Assign(IBServerOptions().IBCompareOptions());
    master.SQLExec = exec;
    target.SQLExec = exec;
    ConnectionOptions.Assign(target.ConnectionOptions);
    DoLog("Comparing databases...");
    RunPasses();
    if (OnAfterCompare)
        OnAfterCompare(this);
    // Warnings do not count: a run with a skipped pass can still return true.
    return !Messages.HasErrors();
}

// Every pass runs in the same guard: an exception is reported with the
// pass's name and counted, and the remaining passes still run so that the
// messages tell everything that went wrong.
void TDBComparer::RunPasses() {
    const TIBCompareOptions& options = IBServerOptions().IBCompareOptions();
    for (const TComparePassRow& row : ComparePassTable()) {
        if (!PassGateHolds(row, CompareObjects(), DatabaseType(),
                           IBServerOptions().SQLServerVersion, options))
            continue;
        const TComparePass* pass = passRegistry_.Find(row.Pass);
        if (!pass) {
            // Its kinds stay unsynchronised: say so rather than pass silently.
            DoWarning("Compare pass " + std::to_string(row.Number) + " " + row.Pass +
                      " is not available: skipped");
            continue;
        }
        const std::string where =
            "Error in compare pass " + std::to_string(row.Number) + " " + row.Pass + ": ";
        // Without the guard one throwing pass would end the run. The error still makes Compare
        // return false, although later passes go on writing to the script.
        try {
            (*pass)(*this, row.Argument);
        } catch (const std::exception& e) {
            DoError(where + e.what());
        } catch (...) {
            DoError(where + "unknown exception");
        }
        // The reconnect is added even when the pass threw, but not when it was skipped above.
        if (row.ReconnectAfter)
            SQLExec()->AddReconnect();
    }
}

// The order matters: objects are paired before their texts are prepared, and existing ones are
// marked last. Messages is emptied before the matching so that anything reported there is kept.
void TDBComparer::PrepareCompare() {
    ConversionNotes().clear();
    Messages.Clear();
    MasterObjs()->CurrentSchema.clear();
    TargetObjs()->CurrentSchema.clear();
    MatchStructures();
    MasterObjs()->PrepareTexts();
    TargetObjs()->PrepareTexts();
    MarkExists();
    if (OnBeforeCompare)
        OnBeforeCompare(this);
}

// Extract also comes here after a failure, so OnAfterExtract is raised then too. HarmoniseOptions
// needs the matching done first, because it walks the tables through their Counterpart.
void TDBComparer::DoAfterExtract() {
    if (MasterObjs() && TargetObjs()) {
        MatchStructures();
        MasterObjs()->PrepareTexts();
        TargetObjs()->PrepareTexts();
        MarkExists();
        HarmoniseOptions();
    }
    if (OnAfterExtract)
        OnAfterExtract(this);
}

// Both structures are dereferenced unchecked here and in MarkExists; callers make sure that they
// exist.
void TDBComparer::MatchStructures() {
    MatchContainers(*MasterObjs(), *TargetObjs());
    NormaliseViewEndings(*MasterObjs(), *TargetObjs());
}

void TDBComparer::MarkExists() {
    MarkExistingObjects(*MasterObjs(), *TargetObjs());
}

}  // namespace dbc
