#pragma once

// Inside the layer only: the values bound to a statement's parameters, and the
// input message built from them. Each value keeps its own type; the server
// converts it to the parameter's type.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fb/FbMaster.h"

namespace fb::detail {

class Input {
  public:
    void Describe(Firebird::IMessageMetadata* described);
    void Clear();
    unsigned Count() const { return static_cast<unsigned>(values_.size()); }

    void SetNull(unsigned i) { At(i) = Value{}; }
    void SetString(unsigned i, std::string_view bytes);
    void SetInt64(unsigned i, std::int64_t v);
    void SetDouble(unsigned i, double v);
    void SetBlobId(unsigned i, ISC_QUAD id);

    // The metadata and the buffer of the message to send.
    Firebird::IMessageMetadata* Build(std::vector<unsigned char>& buffer);

  private:
    struct Value {
        enum class Kind { Null, Text, Int64, Double, BlobId } kind = Kind::Null;
        std::string text;
        std::int64_t i = 0;
        double d = 0;
        ISC_QUAD blob{};
    };
    Value& At(unsigned i);

    Ref<Firebird::IMessageMetadata> described_;
    Ref<Firebird::IMessageMetadata> built_;
    std::vector<Value> values_;
};

}  // namespace fb::detail
