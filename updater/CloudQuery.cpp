/*
 * Runs the current statement over a connection it only borrows and keeps the result, set on its
 * first row, for the field readers. Reading a field before Open raises an error.
 */
#include "updater/CloudQuery.h"

#include "platform/mysql/MySqlError.h"
#include "updater/CloudConnection.h"

namespace updater {

TCloudQuery::TCloudQuery(QObject* owner, const QString& name, TCloudConnection& connection)
    : QObject(owner), connection_(connection) {
    setObjectName(name);
}

void TCloudQuery::Open() {
    // The old result goes first, so a statement that raises leaves the query closed.
    Close();
    mysql::Result result = connection_.Query(sql_);
    result.Next();
    result_ = std::move(result);
}

const mysql::Result& TCloudQuery::OpenResult() const {
    if (!result_)
        throw mysql::Error(objectName().toStdString() +
                           ": Cannot perform this operation on a closed dataset");
    return *result_;
}

std::string TCloudQuery::FieldAsString(const std::string& name) const {
    const mysql::Result& r = OpenResult();
    // Resolved before the row test, so the name is looked up even without rows.
    const unsigned index = r.IndexOf(name);
    return r.HasRow() ? r.AsString(index) : std::string();
}

std::int32_t TCloudQuery::FieldAsInteger(const std::string& name) const {
    const mysql::Result& r = OpenResult();
    const unsigned index = r.IndexOf(name);
    return r.HasRow() ? r.AsInteger(index) : 0;
}

}  // namespace updater
