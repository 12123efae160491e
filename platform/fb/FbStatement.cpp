/*
 * Runs SQL statements: Prepare compiles the text and lays out the input and output messages, the
 * setters fill parameters, and Execute or Open sends them. Rows land one at a time in a single
 * buffer, which Fetch overwrites and the Field objects are created on. The work sits in Impl,
 * which shares the attachment and transaction cores with their owners and starts the transaction
 * when a call needs one. Statement forwards to it, passing server calls such as Prepare, Execute
 * and Fetch through detail::Guard.
 */
#include "platform/fb/FbStatement.h"

#include "platform/fb/FbAttachment.h"
#include "platform/fb/FbBlob.h"
#include "platform/fb/FbCore.h"
#include "platform/fb/FbInput.h"
#include "platform/fb/FbRow.h"

namespace fb {

class Statement::Impl : public detail::Child {
  public:
    Impl(std::shared_ptr<detail::Core> core, std::shared_ptr<detail::TransactionCore> tr)
        : Child(std::move(core)), tr_(std::move(tr)) {}

    void Drop() noexcept override {
        cursor_.reset();
        statement_.reset();
        input_.Clear();
        row_.Clear();
    }

    void Prepare(const std::string& sql) {
        // The old statement goes first, so a prepare that fails leaves the object unprepared and
        // Handle raises from then on.
        Drop();
        sql_ = sql;
        // Preparing needs a transaction handle too, so this may start the transaction before
        // anything is executed.
        tr_->StartIfNeeded();
        detail::Status st;
        statement_.reset(core().Handle()->prepare(&st, tr_->Handle(),
                                                  static_cast<unsigned>(sql.size()), sql.data(),
                                                  static_cast<unsigned>(core().dialect),
                                                  Firebird::IStatement::PREPARE_PREFETCH_METADATA));
        type_ = statement_->getType(&st);
        flags_ = statement_->getFlags(&st);
        detail::Ref<Firebird::IMessageMetadata> in(statement_->getInputMetadata(&st));
        input_.Describe(in.get());
        detail::Ref<Firebird::IMessageMetadata> out(statement_->getOutputMetadata(&st));
        // Describe takes its own reference to the metadata, so the local one may be released on
        // return.
        row_.Describe(out.get());
    }

    Firebird::IStatement* Handle() const {
        if (!statement_)
            throw Error("Statement not prepared");
        return statement_.get();
    }

    bool ReturnsRows() const { return flags_ & Firebird::IStatement::FLAG_HAS_CURSOR; }

    // Picks the way to run by what was prepared: cursor statements go to Open, transaction
    // statements to the transaction object or an error, and the rest are executed directly.
    void Execute() {
        // Called for its check alone: it raises when nothing is prepared, before type_ and flags_
        // are relied on.
        Handle();
        if (ReturnsRows())
            return Open();
        // COMMIT and ROLLBACK end the statement's transaction object, so that
        // it is not left holding a handle that the server freed.
        if (type_ == isc_info_sql_stmt_commit)
            return tr_->Active() ? tr_->Commit() : void();
        if (type_ == isc_info_sql_stmt_rollback)
            return tr_->Active() ? tr_->Rollback() : void();
        if (type_ == isc_info_sql_stmt_start_trans)
            throw Error("SET TRANSACTION is not run as a statement; use a Transaction");
        // Also clears hasRow, so that a failure further on does not leave the previous row looking
        // current.
        CloseCursor();
        tr_->StartIfNeeded();
        std::vector<unsigned char> in;
        Firebird::IMessageMetadata* inMeta = input_.Build(in);
        detail::Status st;
        row_.hasRow = false;
        statement_->execute(&st, tr_->Handle(), inMeta, in.data(), row_.metadata.get(),
                            row_.buffer.data());
        // A statement can have output columns without a cursor, such as a singleton INSERT with
        // RETURNING. Its one row was written to the buffer by execute itself, so it is readable
        // without a Fetch.
        if (!row_.columns.empty())
            BindRow();
    }

    void Open() {
        Handle();
        if (!ReturnsRows())
            throw Error("Statement returns no rows: " + sql_);
        CloseCursor();
        tr_->StartIfNeeded();
        std::vector<unsigned char> in;
        Firebird::IMessageMetadata* inMeta = input_.Build(in);
        detail::Status st;
        cursor_.reset(
            statement_->openCursor(&st, tr_->Handle(), inMeta, in.data(), row_.metadata.get(), 0));
    }

    // Returns false both when no cursor is open and at the end of the rows. The end closes the
    // cursor, so calling again goes on returning false.
    bool Fetch() {
        if (!cursor_)
            return false;
        detail::Status st;
        if (cursor_->fetchNext(&st, row_.buffer.data()) == Firebird::IStatus::RESULT_OK) {
            BindRow();
            return true;
        }
        CloseCursor();
        return false;
    }

    void CloseCursor() {
        row_.hasRow = false;
        if (!cursor_)
            return;
        // Closing only frees the cursor; one that its transaction's end
        // already closed fails here and is simply let go.
        try {
            detail::Status st;
            // A successful close consumes the interface, hence the release without a second one;
            // after an exception the reference is still held and reset drops it.
            cursor_->close(&st);
            (void)cursor_.release();
        } catch (const Firebird::FbException&) {
            cursor_.reset();
        }
    }

    void SetBlob(unsigned index, std::string_view bytes) {
        Handle();
        tr_->StartIfNeeded();
        // The bytes go to the server at once, in this statement's transaction, and the parameter
        // is given just the resulting blob id.
        input_.SetBlobId(index, detail::WriteBlob(core().Handle(), tr_->Handle(), bytes));
    }

    // The row's blobs are read with the handles it was fetched with.
    void BindRow() {
        row_.hasRow = true;
        // The transaction may have been ended and started anew since the last row, so its handle
        // is compared for each row. The reference is added before reset, which takes one over.
        if (row_.transaction.get() != tr_->handle.get()) {
            tr_->handle->addRef();
            row_.transaction.reset(tr_->handle.get());
        }
        if (!row_.attachment) {
            core().handle->addRef();
            row_.attachment.reset(core().handle.get());
        }
    }

    std::uint64_t AffectedRecords() const {
        detail::Status st;
        return Handle()->getAffectedRecords(&st);
    }

    const detail::Row& Row() const { return row_; }
    detail::Input& Input() { return input_; }
    const std::string& Sql() const { return sql_; }
    bool IsOpen() const { return static_cast<bool>(cursor_); }
    bool Prepared() const { return static_cast<bool>(statement_); }

    // Guards the index before it reaches the row's vectors, which are not range-checked: with 3
    // fields, 0 to 2 pass and 3 raises.
    unsigned Check(unsigned index) const {
        if (index >= row_.columns.size())
            throw Error("Field index " + std::to_string(index) + " out of range (" +
                        std::to_string(row_.columns.size()) + " fields)");
        return index;
    }

  private:
    // Shared ownership keeps the transaction core alive for as long as the statement exists.
    std::shared_ptr<detail::TransactionCore> tr_;
    std::string sql_;
    detail::Ref<Firebird::IStatement> statement_;
    detail::Ref<Firebird::IResultSet> cursor_;
    unsigned type_ = 0;
    unsigned flags_ = 0;
    detail::Input input_;
    detail::Row row_;
};

Statement::Statement(Attachment& db)
    : impl_(std::make_unique<Impl>(db.core_, db.DefaultTransaction().core_)) {}

Statement::Statement(Attachment& db, Transaction& transaction)
    : impl_(std::make_unique<Impl>(db.core_, transaction.core_)) {
    // A transaction handle is valid just within its own attachment, so a mixed pair is refused
    // here, before any SQL is sent.
    if (transaction.core_->shared_core() != db.core_)
        throw Error("Transaction belongs to another attachment");
}

Statement::~Statement() {
    // Closes an open cursor explicitly; CloseCursor absorbs the Firebird error of one that is
    // already closed.
    impl_->CloseCursor();
}

void Statement::Prepare(const std::string& sql) {
    detail::Guard([&] { impl_->Prepare(sql); });
}
bool Statement::Prepared() const {
    return impl_->Prepared();
}
const std::string& Statement::Sql() const {
    return impl_->Sql();
}
bool Statement::ReturnsRows() const {
    return impl_->ReturnsRows();
}

unsigned Statement::ParamCount() const {
    return impl_->Input().Count();
}
void Statement::SetNull(unsigned index) {
    impl_->Input().SetNull(index);
}
void Statement::SetString(unsigned index, std::string_view bytes) {
    impl_->Input().SetString(index, bytes);
}
void Statement::SetInt64(unsigned index, std::int64_t value) {
    impl_->Input().SetInt64(index, value);
}
void Statement::SetDouble(unsigned index, double value) {
    impl_->Input().SetDouble(index, value);
}
void Statement::SetBlob(unsigned index, std::string_view bytes) {
    detail::Guard([&] { impl_->SetBlob(index, bytes); });
}

void Statement::Execute() {
    detail::Guard([&] { impl_->Execute(); });
}
void Statement::Open() {
    detail::Guard([&] { impl_->Open(); });
}
bool Statement::Fetch() {
    return detail::Guard([&] { return impl_->Fetch(); });
}
void Statement::Close() {
    detail::Guard([&] { impl_->CloseCursor(); });
}
std::uint64_t Statement::AffectedRecords() const {
    return detail::Guard([&] { return impl_->AffectedRecords(); });
}
bool Statement::IsOpen() const {
    return impl_->IsOpen();
}
bool Statement::HasRow() const {
    return impl_->Row().hasRow;
}

unsigned Statement::FieldCount() const {
    return static_cast<unsigned>(impl_->Row().columns.size());
}
// The reference points into the prepared layout and becomes invalid with the next Prepare, which
// rebuilds the columns.
const Column& Statement::ColumnInfo(unsigned index) const {
    return impl_->Row().columns[impl_->Check(index)];
}
Field Statement::Fields(unsigned index) const {
    return Field(impl_->Row(), impl_->Check(index));
}

Field Statement::FieldByName(const std::string& name) const {
    // Searches by alias, not by the underlying column name; when several fields share an alias,
    // the first is returned.
    int i = impl_->Row().IndexOf(name);
    if (i < 0)
        throw Error("Field " + name + " not found");
    return Field(impl_->Row(), static_cast<unsigned>(i));
}

// Looks at the layout, not at the data, so it can be asked after Prepare, before a row is fetched.
bool Statement::HasField(const std::string& name) const {
    return impl_->Row().IndexOf(name) >= 0;
}

}  // namespace fb
