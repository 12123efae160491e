/*
 * Runs SQL texts with named parameters over a Firebird statement and shows the result as a
 * forward-only set of fields. A change of text closes the cursor, drops the prepared statement and
 * rebuilds the parameter list; the next Open, ExecSQL or Prepare then prepares again. Open and
 * ExecSQL bind the parameters by position, and Open also builds the fields and fetches the first
 * row. The database and transaction are borrowed pointers that have to outlive their use here, and
 * SetDatabase exchanges them.
 */
#include "schema/connect/DBCIBXQuery.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/fb/FbStatement.h"
#include "platform/fb/FbTransaction.h"
#include "schema/connect/DBCError.h"
#include "schema/connect/DBCIBXDatabase.h"
#include "schema/connect/FbGuard.h"
#include "schema/connect/IBDatabase.h"
#include "schema/connect/SQLParamScanner.h"

namespace dbc {

namespace {

// A field of the current row of a statement; it reads whatever row is
// current when asked.
class TIBXField : public TDBCField {
  public:
    TIBXField(const fb::Statement& statement, unsigned index)
        : statement_(statement), index_(index) {}
    std::string FieldName() const override { return statement_.ColumnInfo(index_).alias; }
    bool IsNull() const override {
        // The row test comes first, so a field is not read from the statement while no row is
        // current; the As methods rely on this and give an empty string or 0.
        return !statement_.HasRow() || statement_.Fields(index_).IsNull();
    }
    std::string AsString() const override {
        return IsNull() ? std::string()
                        : detail::FbGuard([&] { return statement_.Fields(index_).AsString(); });
    }
    std::int64_t AsInt64() const override {
        return IsNull() ? 0 : detail::FbGuard([&] { return statement_.Fields(index_).AsInt64(); });
    }
    double AsFloat() const override {
        return IsNull() ? 0 : detail::FbGuard([&] { return statement_.Fields(index_).AsDouble(); });
    }

  private:
    // A reference to the query's statement, so the fields have to be cleared before that statement
    // is destroyed; Close does this.
    const fb::Statement& statement_;
    unsigned index_;
};

}  // namespace

T_IBQuery::T_IBQuery(TIBDatabase* database, fb::Transaction* transaction)
    : database_(database), transaction_(transaction) {
    // The handler captures this object's address, so the query must stay where it was built.
    SQL.OnChange = [this] { SQLChanged(); };
}

T_IBQuery::~T_IBQuery() = default;

void T_IBQuery::Bind(TIBDatabase* database, fb::Transaction* transaction) {
    // A prepared statement is tied to the old handle and transaction, so it cannot be kept for the
    // new ones.
    Close();
    statement_.reset();
    database_ = database;
    transaction_ = transaction;
}

void T_IBQuery::SetParamCheck(bool value) {
    if (value == paramCheck_)
        return;
    // The setting decides which text is sent to the server, so a statement prepared under the old
    // one is stale.
    Close();
    statement_.reset();
    paramCheck_ = value;
}

void T_IBQuery::SQLChanged() {
    Close();
    statement_.reset();
    rowsAffected_ = 0;
    if (!paramCheck_)
        return;
    TDBCParams fresh;
    ScanSQLParams(SQL.Text(), true, &fresh);
    // Values survive a change of text by name: if ID was 5 and the new text uses :ID and :NAME, ID
    // is still 5 and NAME starts unset. The old list is read here, so it may be replaced only
    // after the loop.
    for (int i = 0; i < fresh.Count(); ++i)
        if (const TDBCParam* old = Params.FindParam(fresh.Items(i)->Name))
            fresh.Items(i)->AssignValue(*old);
    Params = std::move(fresh);
}

void T_IBQuery::PrepareIfNeeded() {
    if (statement_)
        return;
    if (!database_ || !transaction_)
        throw EDatabaseError("Database not assigned");
    // With ParamCheck off the text goes as written: bodies keep their
    // ":VARIABLE" references.
    const std::string text = paramCheck_ ? ScanSQLParams(SQL.Text(), false, nullptr) : SQL.Text();
    // The member is set only after Prepare succeeds; after a failure it stays null and the next
    // call tries again.
    detail::FbGuard([&] {
        auto statement = std::make_unique<fb::Statement>(database_->Handle(), *transaction_);
        statement->Prepare(text);
        statement_ = std::move(statement);
    });
}

void T_IBQuery::Prepare() {
    PrepareIfNeeded();
}

// Positional parameters take the value of the first parameter of their name,
// so a name used twice is set once.
void T_IBQuery::BindParams() {
    // For a text with :A, :B and :A again, positions 0 and 2 both take the value of the first A. A
    // missing or null parameter is sent as NULL.
    const unsigned count = statement_->ParamCount();
    for (unsigned i = 0; i < count; ++i) {
        const TDBCParam* p = Params.Items(static_cast<int>(i));
        if (p)
            if (const TDBCParam* first = Params.FindParam(p->Name))
                p = first;
        if (!p || p->IsNull()) {
            statement_->SetNull(i);
            continue;
        }
        switch (p->Kind()) {
            case TDBCParam::TKind::String:
                statement_->SetString(i, p->Bytes());
                break;
            case TDBCParam::TKind::Integer:
                statement_->SetInt64(i, p->AsInteger());
                break;
            case TDBCParam::TKind::Float:
                statement_->SetDouble(i, p->AsFloat());
                break;
            case TDBCParam::TKind::Blob:
                statement_->SetBlob(i, p->Bytes());
                break;
            case TDBCParam::TKind::Null:
                statement_->SetNull(i);
                break;
        }
    }
}

void T_IBQuery::Open() {
    Close();
    PrepareIfNeeded();
    detail::FbGuard([&] {
        BindParams();
        statement_->Open();
    });
    // The fields point at the statement and not at a row, so one set serves the whole result.
    for (unsigned i = 0; i < statement_->FieldCount(); ++i)
        Fields.Add(std::make_unique<TIBXField>(*statement_, i));
    // Moves to the first row, so an empty result shows as end of file right after Open.
    FetchNext();
}

void T_IBQuery::FetchNext() {
    eof_ = !detail::FbGuard([&] { return statement_->Fetch(); });
}

void T_IBQuery::Close() {
    // Fields go first because they refer to the statement. The statement stays prepared for the
    // next run, and the end flag keeps Next and Last from fetching on a closed cursor.
    Fields.Clear();
    eof_ = true;
    if (statement_ && statement_->IsOpen())
        detail::FbGuard([&] { statement_->Close(); });
}

void T_IBQuery::ExecSQL() {
    // Reset before anything can raise, so a failed statement does not report the count of the one
    // before.
    rowsAffected_ = 0;
    Close();
    PrepareIfNeeded();
    detail::FbGuard([&] {
        BindParams();
        statement_->Execute();
        // The count is taken before the cursor is closed.
        rowsAffected_ = statement_->AffectedRecords();
        if (statement_->IsOpen())
            statement_->Close();
    });
}

std::int32_t T_IBQuery::RowsAffected() const {
    // Counts above the 32-bit range are capped: 3000000000 rows are reported as 2147483647.
    constexpr std::uint64_t most = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::min(rowsAffected_, most));
}

// Forward only: going back to the first record runs the query again.
void T_IBQuery::First() {
    // Fields exist only after an Open that has not been closed, so a query that is not open is not
    // started by this call.
    if (Fields.Count())
        Open();
}

void T_IBQuery::Last() {
    while (!eof_)
        FetchNext();
}

void T_IBQuery::Next() {
    if (!eof_)
        FetchNext();
}

TDBCField* T_IBQuery::FieldByName(const std::string& name) {
    if (TDBCField* f = Fields.FindField(name))
        return f;
    // Raises instead of returning null, so callers can use the result without a test.
    throw EDatabaseError("Field '" + name + "' not found");
}

TDBCIBXQuery::TDBCIBXQuery(TDBCCustomConnection* connection, TIBDatabase* database,
                           fb::Transaction* transaction)
    : TDBCQuery(connection), query_(database, transaction) {}

void TDBCIBXQuery::SetDatabase(TDBCDatabase* database) {
    TDBCQuery::SetDatabase(database);
    // Binding closes an open result and drops the prepared statement. Null unbinds the query, so
    // its next prepare raises; a database of another class leaves the present binding in place.
    if (auto* ibx = dynamic_cast<TDBCIBXDatabase*>(database))
        query_.Bind(&ibx->Database(), &ibx->Transaction());
    else if (!database)
        query_.Bind(nullptr, nullptr);
}

}  // namespace dbc
