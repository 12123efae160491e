/*
 * Forwards each call to a shared TransactionCore, with starting, committing and rolling back run
 * inside detail::Guard. The object itself keeps only the core and owned_, which decides whether
 * destruction ends an active transaction.
 */
#include "platform/fb/FbTransaction.h"

#include "platform/fb/FbAttachment.h"
#include "platform/fb/FbCore.h"

namespace fb {

Transaction::Transaction(Attachment& db, TransactionOptions options)
    : core_(std::make_shared<detail::TransactionCore>(db.core_, options)) {}

Transaction::Transaction(std::shared_ptr<detail::TransactionCore> core)
    : core_(std::move(core)), owned_(false) {}

Transaction::~Transaction() {
    if (owned_ && core_->Active()) {
        // An exception leaving a destructor would end the program, so a rollback that raises Error
        // falls back to dropping the core.
        try {
            Rollback();
        } catch (const Error&) {
            core_->Drop();
        }
    }
}

void Transaction::SetOptions(const TransactionOptions& options) {
    core_->options = options;
}
const TransactionOptions& Transaction::Options() const {
    return core_->options;
}

void Transaction::Start() {
    detail::Guard([&] { core_->Start(); });
}
bool Transaction::Active() const {
    return core_->Active();
}
void Transaction::Commit() {
    detail::Guard([&] { core_->Commit(); });
}
void Transaction::CommitRetaining() {
    detail::Guard([&] { core_->CommitRetaining(); });
}
void Transaction::Rollback() {
    detail::Guard([&] { core_->Rollback(); });
}

}  // namespace fb
