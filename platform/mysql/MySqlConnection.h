#pragma once

// Errors: every failure of the MySQL layer raises mysql::Error (platform/mysql/MySqlError.h).

#include <memory>
#include <string>

#include "platform/mysql/MySqlResult.h"

typedef struct st_mysql MYSQL;

namespace mysql {

struct ConnectParams {
    std::string host;
    unsigned port = 3306;
    std::string database;
    std::string user;
    std::string password;
    unsigned connectTimeoutSeconds = 10;
};

// One connection to a MySQL/MariaDB server over TCP.
class Connection {
  public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Connect(const ConnectParams& params);
    void Disconnect();
    bool Connected() const { return static_cast<bool>(mysql_); }

    // Runs one statement. A statement with a result set returns its rows;
    // any other returns an empty result (no fields, no rows).
    Result Query(const std::string& sql);

  private:
    struct Close {
        void operator()(MYSQL* m) const;
    };
    [[noreturn]] void Raise() const;

    std::unique_ptr<MYSQL, Close> mysql_;
};

}  // namespace mysql
