/*
 * Holds the values bound to a statement's parameters and turns them into one input message.
 * Describe must come first, as it sizes the value list from the server's metadata; the setters
 * then fill slots, and Build derives new metadata from the described one and packs the values into
 * the caller's buffer. Values survive Build, so a statement can be sent again with only some of
 * them changed.
 */
#include "platform/fb/FbInput.h"

#include <cstring>

namespace fb::detail {

void Input::Describe(Firebird::IMessageMetadata* described) {
    Clear();
    Status st;
    // The extra reference is the one described_ releases later; the caller keeps its own.
    described->addRef();
    described_.reset(described);
    // New slots have kind Null, so a parameter that is never set is sent as null.
    values_.resize(described->getCount(&st));
}

void Input::Clear() {
    described_.reset();
    built_.reset();
    values_.clear();
}

Input::Value& Input::At(unsigned i) {
    if (i >= values_.size())
        throw Error("Parameter index " + std::to_string(i) + " out of range (" +
                    std::to_string(values_.size()) + " parameters)");
    return values_[i];
}

void Input::SetString(unsigned i, std::string_view bytes) {
    // The limit also keeps the length within the 16-bit prefix that Build writes.
    if (bytes.size() > 32765)
        throw Error("Text parameter too long (" + std::to_string(bytes.size()) + " bytes)");
    // Assigning a fresh Value first drops whatever an earlier setter left in the slot.
    Value& v = At(i) = Value{};
    v.kind = Value::Kind::Text;
    v.text.assign(bytes);
}

void Input::SetInt64(unsigned i, std::int64_t value) {
    Value& v = At(i) = Value{};
    v.kind = Value::Kind::Int64;
    v.i = value;
}

void Input::SetDouble(unsigned i, double value) {
    Value& v = At(i) = Value{};
    v.kind = Value::Kind::Double;
    v.d = value;
}

void Input::SetBlobId(unsigned i, ISC_QUAD id) {
    Value& v = At(i) = Value{};
    v.kind = Value::Kind::BlobId;
    v.blob = id;
}

Firebird::IMessageMetadata* Input::Build(std::vector<unsigned char>& buffer) {
    using K = Value::Kind;
    if (!described_)
        throw Error("Statement not prepared");
    Status st;
    Ref<Firebird::IMetadataBuilder> b(described_->getBuilder(&st));
    for (unsigned i = 0; i < values_.size(); ++i) {
        const Value& v = values_[i];
        // The lowest bit of a type code is the null flag and must go before comparing.
        unsigned type = described_->getType(&st, i) & ~1u;
        switch (v.kind) {
            case K::Null:
                if (type == SQL_NULL)  // "? IS NULL" and the like: any type will do
                    b->setType(&st, i, SQL_LONG);
                break;
            case K::Text: {
                // Text keeps the character set the server described for text
                // and blob parameters; for anything else it is plain bytes.
                bool textual = type == SQL_TEXT || type == SQL_VARYING || type == SQL_BLOB;
                unsigned charSet = textual ? described_->getCharSet(&st, i) : 0;
                b->setType(&st, i, SQL_VARYING);
                b->setSubType(&st, i, 0);
                b->setScale(&st, i, 0);
                b->setCharSet(&st, i, charSet);
                // An empty string still declares one byte of room; its real length, 0, travels in
                // the prefix.
                b->setLength(&st, i, static_cast<unsigned>(v.text.size() ? v.text.size() : 1));
                break;
            }
            case K::Int64:
                b->setType(&st, i, SQL_INT64);
                b->setSubType(&st, i, 0);
                // The described scale must be cleared: left at -2, a bound 150 would be taken as
                // 1.50.
                b->setScale(&st, i, 0);
                b->setLength(&st, i, sizeof(std::int64_t));
                break;
            case K::Double:
                b->setType(&st, i, SQL_DOUBLE);
                b->setSubType(&st, i, 0);
                b->setScale(&st, i, 0);
                b->setLength(&st, i, sizeof(double));
                break;
            case K::BlobId:
                b->setType(&st, i, SQL_BLOB);
                b->setLength(&st, i, sizeof(ISC_QUAD));
                break;
        }
    }
    // Offsets and the total length are known only once the new metadata is complete, hence the
    // second pass over the values.
    built_.reset(b->getMetadata(&st));
    buffer.assign(built_->getMessageLength(&st), 0);
    for (unsigned i = 0; i < values_.size(); ++i) {
        const Value& v = values_[i];
        unsigned char* p = buffer.data() + built_->getOffset(&st, i);
        // The indicator is -1 for null and 0 otherwise; a null's data bytes stay zero from the
        // assign above.
        short null = v.kind == K::Null ? -1 : 0;
        std::memcpy(buffer.data() + built_->getNullOffset(&st, i), &null, sizeof null);
        switch (v.kind) {
            case K::Null:
                break;
            case K::Text: {
                auto len = static_cast<std::uint16_t>(v.text.size());
                std::memcpy(p, &len, sizeof len);
                std::memcpy(p + sizeof len, v.text.data(), v.text.size());
                break;
            }
            case K::Int64:
                std::memcpy(p, &v.i, sizeof v.i);
                break;
            case K::Double:
                std::memcpy(p, &v.d, sizeof v.d);
                break;
            case K::BlobId:
                std::memcpy(p, &v.blob, sizeof v.blob);
                break;
        }
    }
    // built_ keeps ownership, so the pointer is good only until the next Build, Describe or Clear.
    return built_.get();
}

}  // namespace fb::detail
