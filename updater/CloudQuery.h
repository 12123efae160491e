#pragma once

#include <QObject>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/mysql/MySqlResult.h"

namespace updater {

class TCloudConnection;

// A query on the cloud connection (ZQuery1): its statement is replaced before
// each use; once open, the fields read the first row. A query without rows
// reads empty texts and zeros.
class TCloudQuery : public QObject {
  public:
    TCloudQuery(QObject* owner, const QString& name, TCloudConnection& connection);

    void SetSQL(const std::string& sql) { sql_ = sql; }
    const std::string& SQL() const { return sql_; }
    void Open();
    void Close() { result_.reset(); }
    bool Active() const { return result_.has_value(); }

    std::string FieldAsString(const std::string& name) const;
    std::int32_t FieldAsInteger(const std::string& name) const;

  private:
    const mysql::Result& OpenResult() const;  // raises when closed

    TCloudConnection& connection_;
    std::string sql_;
    std::optional<mysql::Result> result_;
};

}  // namespace updater
