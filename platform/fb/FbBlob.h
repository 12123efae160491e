#pragma once

// Inside the layer only: whole blobs in and out, as bytes.

#include <string>
#include <string_view>

#include "platform/fb/FbMaster.h"

namespace fb::detail {

std::string ReadBlob(Firebird::IAttachment* att, Firebird::ITransaction* tr, ISC_QUAD id);
ISC_QUAD WriteBlob(Firebird::IAttachment* att, Firebird::ITransaction* tr, std::string_view bytes);

}  // namespace fb::detail
