/*
 * Keeps the list of children on the shared core and moves a transaction between inactive (null
 * handle) and active. Using a missing handle or starting twice raises Error, while Firebird's own
 * exceptions pass through unconverted.
 */
#include "platform/fb/FbCore.h"

#include <algorithm>

#include "platform/fb/FbXpb.h"

namespace fb::detail {

Child::Child(std::shared_ptr<Core> core) : core_(std::move(core)) {
    core_->children.push_back(this);
}

Child::~Child() {
    std::erase(core_->children, this);
}

Firebird::IAttachment* Core::Handle() const {
    if (!handle)
        throw Error("Database not connected");
    return handle.get();
}

TransactionCore::~TransactionCore() {
    // An owner that did not end its work: roll it back, as an unwinding
    // exception would want.
    if (handle) {
        // A failed rollback leaves the handle set, and Ref then releases it.
        try {
            Status st;
            handle->rollback(&st);
            (void)handle.release();
        } catch (const Firebird::FbException&) {
        }
    }
}

Firebird::ITransaction* TransactionCore::Handle() const {
    if (!handle)
        throw Error("Transaction not active");
    return handle.get();
}

void TransactionCore::Start() {
    if (handle)
        throw Error("Transaction already active");
    Block tpb = TransactionBlock(options);
    Status st;
    handle.reset(
        core().Handle()->startTransaction(&st, static_cast<unsigned>(tpb.size()), tpb.data()));
}

void TransactionCore::Commit() {
    Status st;
    // When commit throws, the handle is kept: the transaction still counts as active and can be
    // rolled back.
    Handle()->commit(&st);
    (void)handle.release();
}

void TransactionCore::CommitRetaining() {
    Status st;
    // The handle stays, so the transaction remains active.
    Handle()->commitRetaining(&st);
}

void TransactionCore::Rollback() {
    Status st;
    Handle()->rollback(&st);
    (void)handle.release();
}

}  // namespace fb::detail
