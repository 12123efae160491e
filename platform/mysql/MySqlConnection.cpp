/*
 * Opens a TCP connection through the MySQL client library and runs statements on it, handing their
 * rows to a Result. Connect must succeed before Query: mysql_ is null until then and again after
 * Disconnect.
 */
#include "platform/mysql/MySqlConnection.h"

#include <mysql.h>

#include <mutex>

#include "platform/mysql/MySqlError.h"

namespace mysql {

void Connection::Close::operator()(MYSQL* m) const {
    mysql_close(m);
}

Connection::Connection() {
    // The client library's global set-up is not thread-safe; do it once.
    static std::once_flag once;
    std::call_once(once, [] { mysql_library_init(0, nullptr, nullptr); });
}

Connection::~Connection() = default;

void Connection::Raise() const {
    throw Error(mysql_error(mysql_.get()), mysql_errno(mysql_.get()));
}

void Connection::Connect(const ConnectParams& p) {
    Disconnect();
    // Held in a local until the connection stands, so a failed connect closes the handle on the
    // throw and leaves mysql_ null.
    std::unique_ptr<MYSQL, Close> m(mysql_init(nullptr));
    if (!m)
        throw Error("Out of memory starting a MySQL connection");
    unsigned timeout = p.connectTimeoutSeconds;
    unsigned protocol = MYSQL_PROTOCOL_TCP;  // never a local socket, even for localhost
    mysql_options(m.get(), MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    mysql_options(m.get(), MYSQL_OPT_PROTOCOL, &protocol);
    if (!mysql_real_connect(m.get(), p.host.c_str(), p.user.c_str(), p.password.c_str(),
                            p.database.c_str(), p.port, nullptr, 0))
        throw Error(mysql_error(m.get()), mysql_errno(m.get()));
    mysql_ = std::move(m);
}

void Connection::Disconnect() {
    mysql_.reset();
}

Result Connection::Query(const std::string& sql) {
    if (!mysql_)
        throw Error("Not connected");
    if (mysql_real_query(mysql_.get(), sql.data(), sql.size()) != 0)
        Raise();
    // Copies the whole result set to the client, which leaves the connection free for the next
    // statement.
    MYSQL_RES* rows = mysql_store_result(mysql_.get());
    if (!rows) {
        // Null is normal for an INSERT; a field count above 0 means that storing the rows failed.
        if (mysql_field_count(mysql_.get()) != 0)
            Raise();  // it should have returned rows
        return Result(nullptr);
    }
    return Result(rows);
}

}  // namespace mysql
