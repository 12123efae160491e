#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/fb/FbColumn.h"
#include "platform/fb/FbField.h"

namespace fb {

class Attachment;
class Transaction;

// A prepared SQL statement with positional parameters ("?"), run in the
// attachment's default transaction or in a given one, which it starts when
// it is not active. The attachment and the transaction must outlive it; after
// a disconnect it must be prepared again. Parameters and fields are counted
// from 0. Text is bytes and is never transcoded.
class Statement {
  public:
    explicit Statement(Attachment& db);
    Statement(Attachment& db, Transaction& transaction);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Prepare(const std::string& sql);
    bool Prepared() const;
    const std::string& Sql() const;
    bool ReturnsRows() const;  // a select: run it with Open

    // Parameters keep their values between executions; all start null.
    unsigned ParamCount() const;
    void SetNull(unsigned index);
    void SetString(unsigned index, std::string_view bytes);
    void SetInt64(unsigned index, std::int64_t value);
    void SetDouble(unsigned index, double value);
    // Writes the bytes into a new blob in the statement's transaction.
    void SetBlob(unsigned index, std::string_view bytes);

    // Runs the statement. One that returns rows is opened (as Open); one with
    // output values (EXECUTE PROCEDURE, RETURNING) makes them the current row.
    void Execute();
    // Opens the cursor of a select; Fetch moves to the next row and returns
    // false (closing the cursor) after the last one.
    void Open();
    bool Fetch();
    void Close();
    bool IsOpen() const;
    bool HasRow() const;
    // The rows the last Execute inserted, changed or deleted.
    std::uint64_t AffectedRecords() const;

    unsigned FieldCount() const;
    const Column& ColumnInfo(unsigned index) const;
    Field Fields(unsigned index) const;
    // Matched exactly first, then without regard to case; raises when absent.
    Field FieldByName(const std::string& name) const;
    bool HasField(const std::string& name) const;

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace fb
