/*
 * Keeps attachment parameters as a list and encodes them, transaction options and service
 * credentials into the binary blocks the Firebird client takes. The block functions share one
 * path: create a Builder for the block kind, insert the clumplets in order, then let Take copy out
 * the finished bytes. Names stay unchecked in the list and are tested against the known ones when
 * the block is built.
 */
#include "platform/fb/FbParams.h"

#include <algorithm>

#include "platform/fb/FbMaster.h"
#include "platform/fb/FbXpb.h"
#include "platform/text/AsciiCase.h"

namespace fb {

void DatabaseParams::Set(const std::string& name, const std::string& value) {
    // Replacing in place keeps one entry per name whatever its case: after Password=a, setting
    // PASSWORD=b leaves the single entry Password=b, in its old position and spelling.
    for (Entry& e : entries_)
        if (text::EqualsNoCase(e.name, name)) {
            e.value = value;
            return;
        }
    entries_.push_back({name, value});
}

std::optional<std::string> DatabaseParams::Get(const std::string& name) const {
    for (const Entry& e : entries_)
        if (text::EqualsNoCase(e.name, name))
            return e.value;
    return std::nullopt;
}

void DatabaseParams::Remove(const std::string& name) {
    std::erase_if(entries_, [&](const Entry& e) { return text::EqualsNoCase(e.name, name); });
}

namespace detail {
namespace {

class Builder {
  public:
    explicit Builder(unsigned kind) : xpb_(Util()->getXpbBuilder(&status_, kind, nullptr, 0)) {}
    void Bytes(unsigned char tag, const std::string& value) {
        xpb_->insertBytes(&status_, tag, value.data(), static_cast<unsigned>(value.size()));
    }
    void Int(unsigned char tag, int value) { xpb_->insertInt(&status_, tag, value); }
    void Tag(unsigned char tag) { xpb_->insertTag(&status_, tag); }
    Block Take() {
        const unsigned char* p = xpb_->getBuffer(&status_);
        // The copy is needed because the buffer belongs to the builder, which is released with
        // this object.
        return Block(p, p + xpb_->getBufferLength(&status_));
    }

  private:
    // Must stay declared before xpb_: members are initialised in declaration order, and creating
    // the builder already uses this status.
    Status status_;
    Ref<Firebird::IXpbBuilder> xpb_;
};

}  // namespace

Block DatabaseBlock(const DatabaseParams& params, int sqlDialect) {
    static const struct {
        const char* name;
        unsigned char tag;
    } known[] = {{"user_name", isc_dpb_user_name},
                 {"password", isc_dpb_password},
                 {"lc_ctype", isc_dpb_lc_ctype},
                 {"sql_role_name", isc_dpb_sql_role_name}};
    Builder b(Firebird::IXpbBuilder::DPB);
    for (const DatabaseParams::Entry& e : params.Entries()) {
        auto k = std::find_if(std::begin(known), std::end(known),
                              [&](const auto& n) { return text::EqualsNoCase(n.name, e.name); });
        // Set accepts any name, so a misspelt one surfaces here, before an attach is tried with it
        // silently left out.
        if (k == std::end(known))
            throw Error("Unknown database parameter: " + e.name);
        b.Bytes(k->tag, e.value);
    }
    b.Int(isc_dpb_sql_dialect, sqlDialect);
    return b.Take();
}

Block TransactionBlock(const TransactionOptions& o) {
    using I = TransactionOptions::Isolation;
    Builder b(Firebird::IXpbBuilder::TPB);
    b.Tag(o.readOnly ? isc_tpb_read : isc_tpb_write);
    b.Tag(o.wait ? isc_tpb_wait : isc_tpb_nowait);
    switch (o.isolation) {
        case I::Concurrency:
            b.Tag(isc_tpb_concurrency);
            break;
        case I::Consistency:
            b.Tag(isc_tpb_consistency);
            break;
        case I::ReadCommitted:
            b.Tag(isc_tpb_read_committed);
            // The record version choice is a sub-option of read committed, so recordVersion has no
            // effect under the other two isolations.
            b.Tag(o.recordVersion ? isc_tpb_rec_version : isc_tpb_no_rec_version);
            break;
    }
    return b.Take();
}

Block ServiceAttachBlock(const std::string& user, const std::string& password) {
    Builder b(Firebird::IXpbBuilder::SPB_ATTACH);
    b.Bytes(isc_spb_user_name, user);
    b.Bytes(isc_spb_password, password);
    return b.Take();
}

}  // namespace detail
}  // namespace fb
