/*
 * Opens, creates, closes and drops a Firebird database through the client library's object
 * interface, and reads facts about it once it is open. The connection handle, its dialect and the
 * list of dependent statements and transactions live in one shared core_, so closing can reach
 * everything that still hangs on the connection. Calls into the client library run inside
 * detail::Guard, each with a status object of its own. Connect or CreateDatabase fills the handle,
 * and Disconnect or DropDatabase empties it again after letting the dependents go.
 */
#include "platform/fb/FbAttachment.h"

#include <optional>

#include "platform/fb/FbCore.h"
#include "platform/fb/FbStatement.h"
#include "platform/fb/FbXpb.h"

namespace fb {

// Members initialise in the order the class declares them, so core_ has to stay declared before
// defaultTransaction_, which is built from it.
Attachment::Attachment()
    : core_(std::make_shared<detail::Core>()),
      defaultTransaction_(std::make_shared<detail::TransactionCore>(core_, TransactionOptions{})) {}

// Disconnect reports a failed commit or detach by throwing, and an exception leaving a destructor
// would end the program. Call Disconnect directly when such a failure matters.
Attachment::~Attachment() {
    try {
        Disconnect();
    } catch (const Error&) {
    }
}

bool Attachment::Connected() const {
    return static_cast<bool>(core_->handle);
}

void Attachment::Connect() {
    if (Connected())
        throw Error("Database already connected");
    // The handle is assigned only once attachDatabase returns, so an attach that throws leaves the
    // object disconnected. The core then keeps the dialect the connection was opened with, which
    // later statements use instead of dialect_.
    detail::Guard([&] {
        detail::Block dpb = detail::DatabaseBlock(params_, dialect_);
        detail::Status st;
        detail::Ref<Firebird::IProvider> provider(detail::Master()->getDispatcher());
        core_->handle.reset(provider->attachDatabase(
            &st, databaseName_.c_str(), static_cast<unsigned>(dpb.size()), dpb.data()));
        core_->dialect = dialect_;
    });
}

void Attachment::CreateDatabase(int pageSize, const std::string& defaultCharSet) {
    if (Connected())
        throw Error("Database already connected");
    detail::Guard([&] {
        detail::Block dpb = detail::DatabaseBlock(params_, dialect_);
        detail::Status st;
        // The builder starts from the same parameter block Connect uses and appends the settings
        // that only a new database needs. It must outlive createDatabase, which reads the
        // builder's buffer.
        detail::Ref<Firebird::IXpbBuilder> b(detail::Util()->getXpbBuilder(
            &st, Firebird::IXpbBuilder::DPB, dpb.data(), static_cast<unsigned>(dpb.size())));
        // A page size of zero or less, like an empty character set below, adds no entry and leaves
        // the choice to the server.
        if (pageSize > 0)
            b->insertInt(&st, isc_dpb_page_size, pageSize);
        if (!defaultCharSet.empty())
            b->insertString(&st, isc_dpb_set_db_charset, defaultCharSet.c_str());
        detail::Ref<Firebird::IProvider> provider(detail::Master()->getDispatcher());
        core_->handle.reset(provider->createDatabase(&st, databaseName_.c_str(),
                                                     b->getBufferLength(&st), b->getBuffer(&st)));
        core_->dialect = dialect_;
    });
}

void Attachment::Disconnect() {
    if (!Connected())
        return;
    // Holds the first failure while the remaining steps still run. It is thrown at the very end,
    // when the handle is already empty, so Connected() is false even after a throw. Errors that
    // mean the connection was lost are not kept.
    std::optional<Error> failure;
    // Statements let go first, then every active transaction is committed
    // (the default action of a transaction when its database closes).
    for (detail::Child* child : std::vector(core_->children))
        if (!dynamic_cast<detail::TransactionCore*>(child))
            child->Drop();
    // The loop walks a copy, so it stays valid if a child leaves the list while it is being
    // committed or dropped.
    for (detail::Child* child : std::vector(core_->children)) {
        auto* tr = dynamic_cast<detail::TransactionCore*>(child);
        if (!tr || !tr->Active())
            continue;
        try {
            detail::Guard([&] { tr->Commit(); });
        } catch (const Error& e) {
            if (!failure && !e.ConnectionLost())
                failure = e;
            // A transaction that could not commit is let go here, so it does not stop the other
            // commits or the detach.
            tr->Drop();
        }
    }
    try {
        detail::Guard([&] {
            detail::Status st;
            // A successful detach already frees the interface, so release() only forgets the
            // pointer. If detach throws, release() is skipped and the reset() below gives the
            // reference back.
            core_->handle->detach(&st);
            (void)core_->handle.release();
        });
    } catch (const Error& e) {
        if (!failure && !e.ConnectionLost())
            failure = e;
    }
    core_->handle.reset();
    if (failure)
        throw *failure;
}

void Attachment::DropDatabase() {
    if (!Connected())
        throw Error("Not connected");
    // Statements and transactions go alike, with no commit attempted, because their data
    // disappears with the database.
    for (detail::Child* child : std::vector(core_->children))
        child->Drop();
    detail::Guard([&] {
        detail::Status st;
        core_->handle->dropDatabase(&st);
        (void)core_->handle.release();
    });
}

void Attachment::ExecuteImmediate(const std::string& sql) {
    detail::Guard([&] {
        // The statement gets a transaction of its own, so its commit leaves work pending in other
        // transactions alone.
        detail::TransactionCore tr(core_, TransactionOptions{});
        tr.Start();
        detail::Status st;
        core_->Handle()->execute(&st, tr.Handle(), static_cast<unsigned>(sql.size()), sql.data(),
                                 static_cast<unsigned>(core_->dialect), nullptr, nullptr, nullptr,
                                 nullptr);
        tr.Commit();  // a failure above rolls it back on the way out
    });
}

namespace {

// Reads a little-endian integer of len bytes: the four bytes 00 20 00 00 give 32 * 256 = 8192.
int InfoInt(const unsigned char* p, unsigned len) {
    return static_cast<int>(isc_portable_integer(p, static_cast<short>(len)));
}

// The first string of a counted list of strings.
std::string InfoFirstString(const unsigned char* p, unsigned len) {
    if (len < 2 || p[0] == 0)
        return {};
    // Byte 0 is the number of strings, byte 1 the length of the first. The length is capped at
    // what the item holds: with len 5 and a stated length of 9, only 3 characters are taken.
    unsigned n = std::min<unsigned>(p[1], len - 2);
    return std::string(reinterpret_cast<const char*>(p) + 2, n);
}

}  // namespace

DatabaseInfo Attachment::Info() {
    DatabaseInfo info;
    detail::Guard([&] {
        const unsigned char items[] = {
            isc_info_isc_version,       isc_info_firebird_version, isc_info_ods_version,
            isc_info_ods_minor_version, isc_info_page_size,        isc_info_db_sql_dialect,
            isc_info_sweep_interval,    isc_info_num_buffers,      isc_info_forced_writes,
            isc_info_db_read_only,      isc_info_implementation,   isc_info_end};
        unsigned char buffer[1024];
        detail::Status st;
        core_->Handle()->getInfo(&st, sizeof items, items, sizeof buffer, buffer);
        // Each entry is an item byte, a two-byte length and then the data, so an entry with 4 data
        // bytes moves p on by 7. Unrecognised items are skipped by their length. A truncation mark
        // ends the loop, and fields not reached keep their initial values.
        for (const unsigned char* p = buffer; p < buffer + sizeof buffer && *p != isc_info_end;) {
            unsigned char item = *p++;
            if (item == isc_info_truncated)
                break;
            auto len = static_cast<unsigned>(isc_portable_integer(p, 2));
            p += 2;
            switch (item) {
                case isc_info_isc_version:
                    info.version = InfoFirstString(p, len);
                    break;
                case isc_info_firebird_version:
                    info.firebirdVersion = InfoFirstString(p, len);
                    break;
                case isc_info_ods_version:
                    info.odsMajor = InfoInt(p, len);
                    break;
                case isc_info_ods_minor_version:
                    info.odsMinor = InfoInt(p, len);
                    break;
                case isc_info_page_size:
                    info.pageSize = InfoInt(p, len);
                    break;
                case isc_info_db_sql_dialect:
                    info.sqlDialect = InfoInt(p, len);
                    break;
                case isc_info_sweep_interval:
                    info.sweepInterval = InfoInt(p, len);
                    break;
                case isc_info_num_buffers:
                    info.buffers = InfoInt(p, len);
                    break;
                case isc_info_forced_writes:
                    info.forcedWrites = InfoInt(p, len) != 0;
                    break;
                case isc_info_db_read_only:
                    info.readOnly = InfoInt(p, len) != 0;
                    break;
                case isc_info_implementation:
                    // The data is a count followed by pairs of number and class; the first pair
                    // needs three bytes.
                    if (len >= 3) {
                        info.implementationNumber = p[1];
                        info.implementationClass = p[2];
                    }
                    break;
            }
            p += len;
        }
    });

    // The character set this attachment talks in, from the monitoring
    // tables, in a short read-only transaction of its own.
    TransactionOptions readOnly;
    readOnly.isolation = TransactionOptions::Isolation::ReadCommitted;
    readOnly.readOnly = true;
    Transaction tr(*this, readOnly);
    Statement q(*this, tr);
    q.Prepare(
        "SELECT TRIM(C.RDB$CHARACTER_SET_NAME) FROM MON$ATTACHMENTS A "
        "JOIN RDB$CHARACTER_SETS C ON C.RDB$CHARACTER_SET_ID = A.MON$CHARACTER_SET_ID "
        "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    q.Open();
    if (q.Fetch())
        info.charSet = q.Fields(0).AsString();
    q.Close();
    tr.Commit();
    return info;
}

// Returns the columns in their position order. The name is compared exactly as stored, so a table
// created unquoted has to be given in upper case. No rows is taken to mean that the table does not
// exist.
std::vector<std::string> Attachment::TableFieldNames(const std::string& table) {
    Statement q(*this);
    q.Prepare(
        "SELECT TRIM(TRAILING FROM RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
        "WHERE RDB$RELATION_NAME = ? ORDER BY RDB$FIELD_POSITION");
    q.SetString(0, table);
    q.Open();
    std::vector<std::string> names;
    while (q.Fetch())
        names.push_back(q.Fields(0).AsString());
    if (names.empty())
        throw Error("Table unknown: " + table);
    return names;
}

}  // namespace fb
