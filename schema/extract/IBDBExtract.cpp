/*
 * Drives one extraction run. ExtractDatabase checks its preconditions, empties the structure,
 * connects, walks the step table and always passes through a cleanup that closes the connection.
 * The steps share one query, query_, so a step has to close it before another text is opened on
 * it. Three things decide the outcome: the local result for database errors, connectFailed_ for a
 * connect that raised nothing, and runStopped_ for a stop. The helpers at the end open and close
 * the shared query, announce progress and pass each read object through the filter into the
 * container.
 */
#include "schema/extract/IBDBExtract.h"

#include "schema/connect/DBCError.h"
#include "schema/model/DBStructure.h"
#include "schema/model/Msg.h"
#include "schema/model/Objs.h"
#include "schema/model/StopFlag.h"

namespace dbc {

namespace {

// Must equal the number of rows in Steps(), since progress is reported against it while
// ExtractSteps loops over the table itself.
constexpr int StepTotal = 17;

// Runs `done` when the scope ends, also through an exception that is not the
// database's: the connection must not stay open after a run.
template <typename F>
class TScopeExit {
  public:
    explicit TScopeExit(F f) : f_(std::move(f)) {}
    // Destructors are noexcept by default, so an exception leaving f_ would terminate the program;
    // Disconnect catches database errors before they get here.
    ~TScopeExit() { f_(); }
    // A copy would run the cleanup a second time.
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;

  private:
    F f_;
};

}  // namespace

TIBDBExtract::TIBDBExtract() {
    StepCount = StepTotal;
    CurrentStep = 0;
    DatabaseType = TDatabaseType::dbInterBase;
}

TIBDBExtract::~TIBDBExtract() {
    // Takes back the free notification, whose lambda holds this; left registered, it would write
    // into a destroyed object.
    SetDBCConnection(nullptr);
}

void TIBDBExtract::SetDBCConnection(TDBCCustomConnection* value) {
    if (value == dbcConnection_)
        return;
    if (dbcConnection_)
        dbcConnection_->FreeNotifier.RemoveFreeNotification(this);
    dbcConnection_ = value;
    // The connection is not owned and may be destroyed first; the callback then clears the
    // pointer, which is why users of it test for null.
    if (dbcConnection_)
        dbcConnection_->FreeNotifier.FreeNotification(this, [this] { dbcConnection_ = nullptr; });
}

void TIBDBExtract::LogLine(const std::string& Text) {
    DoLog(Text);
}

TObjs* TIBDBExtract::Objs() const {
    return DBStructure() ? DBStructure()->Objs() : nullptr;
}

bool TIBDBExtract::IgnoreIBEObjects() const {
    const TObjs* objs = Objs();
    return objs && objs->IBServerOptions.IBCompareOptions().IgnoreIBEObjects;
}

bool TIBDBExtract::ExtractDatabase() {
    TCustomExtract::ExtractDatabase();
    StepCount = StepTotal;
    CurrentStep = 0;
    DoProgress(0, StepTotal);
    DoProgressStep(0, "Starting", 0, StepTotal);

    // The three checks come before Clear(), so a run refused here does not reach the emptying
    // below.
    if (!dbcConnection_) {
        DoError("TIBDBExtract.ExtractDatabase(): Connection property not assigned.");
        return false;
    }
    if (dbcConnection_->ConnectionType() == 0) {
        DoError("TIBDBExtract.ExtractDatabase(): ConnectionType in Connection not specified.");
        return false;
    }
    if (!DBStructure()) {
        DoError("TIBDBExtract.ExtractDatabase(): DBStructure not assigned.");
        return false;
    }

    // Still used after Clear(), so Clear() has to keep the same container object.
    TObjs* objs = Objs();
    DBStructure()->Clear();
    DBStructure()->SetDatabaseType(DatabaseType);
    objs->ConnectionOptions.Assign(dbcConnection_->ConnectionOptions);
    query_ = dbcConnection_->CreateQuery();
    connectFailed_ = false;
    runStopped_ = false;
    // Saved before Connect switches the connection to read-only; Disconnect puts it back.
    readOnlyBefore_ = dbcConnection_->ReadOnly();
    indexSegments_.reset();

    bool result = true;
    {
        // Declared outside the try but inside the block, so it runs after the catch and before the
        // return. Disconnect can therefore still turn result to false in time for the return
        // expression to see it.
        TScopeExit cleanup([this, &result] {
            Disconnect(result);
            query_.reset();
            indexSegments_.reset();
        });
        try {
            ProcessPendingMessages();
            Connect();
            if (!connectFailed_) {
                ProcessPendingMessages();
                // Tested only after a successful connect; the throw lands in the catch below and
                // is reported like any other database error.
                if (!query_)
                    throw EDatabaseError(
                        "TIBDBExtract.ExtractDatabase(): The connection gives no query.");
                ExtractSteps();
                if (!runStopped_) {
                    CurrentStep = StepTotal;
                    DoProgress(StepTotal, StepTotal);
                }
            }
        } catch (const EDatabaseError& e) {
            DoError(e.what());
            result = false;
        }
    }
    // A connect that did not happen or a stop leaves a structure that is not
    // the database's: never a success.
    return result && !connectFailed_ && !runStopped_;
}

// The structure's server settings govern the new connection; afterwards the
// structure takes the database's facts, the server version read at connect
// included, so every later rule follows the real server.
void TIBDBExtract::Connect() {
    TDBCCustomConnection& c = *dbcConnection_;
    TObjs& objs = *Objs();
    // Closed first, so that the settings assigned next apply to a fresh connect and not to a
    // session already open.
    c.SetConnected(false);
    c.IBServerOptions.Assign(objs.IBServerOptions);

    // A failed connect raises nothing: the connection reports it. Keep its
    // text to report the failure as the extraction's own, and pass it on to
    // a handler the application installed.
    std::string reason;
    TErrorMessageEvent previous = c.OnErrorMessage;
    // The lambda refers to the local reason, so the previous handler must be back in place on
    // every way out, or a later error would write to a dead variable.
    c.OnErrorMessage = [&reason, previous](TObject* sender, const std::string& text) {
        // Keeps the first text only; later messages still reach the previous handler.
        if (reason.empty())
            reason = text;
        if (previous)
            previous(sender, text);
    };
    // One read-only snapshot for the whole run.
    c.SetReadOnly(true);
    try {
        c.SetConnected(true);
    } catch (...) {
        c.OnErrorMessage = previous;
        throw;
    }
    c.OnErrorMessage = previous;
    if (!c.GetConnected()) {
        // No exception here: the flag makes ExtractDatabase skip the steps and return false, while
        // the cleanup still runs.
        connectFailed_ = true;
        DoError("TIBDBExtract.ExtractDatabase(): Could not connect to the database" +
                (reason.empty() ? std::string(".") : ": " + reason));
        return;
    }

    objs.ConnectionOptions.Assign(c.ConnectionOptions);
    objs.IBServerOptions.AssignDatabaseFacts(c.IBServerOptions);
}

void TIBDBExtract::Disconnect(bool& result) {
    // The connection may have been destroyed during the run, its free notification leaving null
    // here.
    if (!dbcConnection_)
        return;
    try {
        dbcConnection_->SetConnected(false);
    } catch (const EDatabaseError& e) {
        DoError(e.what());
        result = false;
    }
    // Reached also when closing raised a database error, so the caller's setting is restored
    // either way.
    dbcConnection_->SetReadOnly(readOnlyBefore_);
}

const std::vector<TIBDBExtract::TExtractStep>& TIBDBExtract::Steps() {
    using C = TCmpObjType;
    static const std::vector<TExtractStep> steps = {
        {"Functions", C::coFunction, &TIBDBExtract::ExtractFunctions},
        {"Collations", C::coDomain, &TIBDBExtract::ExtractCollations},
        {"Domains", C::coDomain, &TIBDBExtract::ExtractDomains},
        {"Tables", C::coTable, &TIBDBExtract::ExtractTables},
        {"Views", C::coView, &TIBDBExtract::ExtractViews},
        {"Generators", C::coGenerator, &TIBDBExtract::ExtractGenerators},
        // Gates its procedures itself: packages are read whatever it holds.
        {"Procedures", std::nullopt, &TIBDBExtract::ExtractProcedures},
        {"Triggers", C::coTrigger, &TIBDBExtract::ExtractTriggers},
        {"Indexes", C::coIndex, &TIBDBExtract::ExtractIndices},
        {"Exceptions", C::coException, &TIBDBExtract::ExtractExceptions},
        {"Unique's", C::coUnique, &TIBDBExtract::ExtractUniques},
        {"Primary keys", C::coPrimaryKey, &TIBDBExtract::ExtractPrimaryKeys},
        {"Foreign keys", C::coForeignKey, &TIBDBExtract::ExtractForeignKeys},
        {"Checks", C::coCheck, &TIBDBExtract::ExtractChecks},
        {"Roles", C::coRole, &TIBDBExtract::ExtractRoles},
        {"Grants", C::coGrant, &TIBDBExtract::ExtractGrants},
        {"Parsing bodies", std::nullopt, &TIBDBExtract::ParseBodies},
    };
    return steps;
}

// Domains come before tables and views, since fields look their domains up;
// tables before views, constraints and the body parse, which look tables
// and fields up.
void TIBDBExtract::ExtractSteps() {
    // Has to come first, because the query texts of the steps depend on the flags it sets.
    CapabilityProbe();
    ProcessPendingMessages();
    if ((runStopped_ = StopRequested()))
        return;
    for (const TExtractStep& step : Steps()) {
        DoProgressStep(0, step.Name, CurrentStep, StepTotal);
        // A step whose kind is not in ExtractSet is skipped but still counted, so the progress
        // reaches the total. Domains, for example, is announced at 2 of 17 and moves the progress
        // to 3, read or not.
        if (!step.Kind || ExtractSet.Contains(*step.Kind))
            (this->*step.Reader)();
        ++CurrentStep;
        DoProgress(CurrentStep, StepTotal);
        // The assignment is intended. A stop asked for during the last step also counts, and the
        // run then returns false although the loop has passed all its steps.
        if ((runStopped_ = StopRequested()))
            return;
    }
    DoProgressStep(0, "Finished", StepTotal, StepTotal);
}

bool TIBDBExtract::StopAfterObject() {
    ProcessPendingMessages();
    return StopRequested();
}

bool TIBDBExtract::AddReadObject(std::unique_ptr<TDbObj>& obj, TDbObject kind,
                                 const std::string& logLine) {
    // Copied, so that the reference handed on does not point into an object the other overload may
    // free.
    const std::string name = obj->ObjName;
    return AddReadObject(obj, name, kind, logLine);
}

bool TIBDBExtract::AddReadObject(std::unique_ptr<TDbObj>& obj, const std::string& acceptName,
                                 TDbObject kind, const std::string& logLine) {
    // Logged before the filter is asked, so the full log shows rejected objects too.
    if (ShowFullLog)
        LogLine(logLine);
    if (!DoAcceptObj(acceptName, kind)) {
        // The caller's pointer is null after a rejection and must not be used any more.
        obj.reset();
        return false;
    }
    return Objs()->AddObject(obj, true);
}

void TIBDBExtract::OpenQuery(const std::vector<std::string>& lines) {
    TSQLStrings* sql = query_->SQL();
    sql->Clear();
    for (const std::string& line : lines)
        sql->Add(line);
    query_->Open();
}

void TIBDBExtract::CloseQuery() {
    query_->Close();
    query_->SQL()->Clear();
}

std::vector<std::string> TIBDBExtract::CountQueryOver(const std::vector<std::string>& from) {
    // CNT is the alias AnnounceStepCount reads; the lines passed in must begin with the FROM
    // clause.
    std::vector<std::string> lines = {"select count(*) CNT"};
    AppendLines(lines, from);
    return lines;
}

void TIBDBExtract::AppendLines(std::vector<std::string>& lines,
                               const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
}

int TIBDBExtract::AnnounceStepCount(const char* stepName,
                                    const std::vector<std::string>& countLines) {
    if (!OnExtractStep)
        return 0;
    // Uses the main query, so a step has to call this before opening its own text.
    OpenQuery(countLines);
    const int count = query_->Eof() ? 0 : FieldInt(*query_, "CNT");
    CloseQuery();
    DoProgressStep(1, stepName, 0, count);
    return count;
}

void TIBDBExtract::AnnounceObject(int count, int row, const std::string& name) {
    if (OnExtractStep)
        DoProgressStep(1, name, row, count);
}

}  // namespace dbc
