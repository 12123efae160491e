#pragma once

// Inside the layer only: parameter blocks built through IXpbBuilder.

#include <string>
#include <vector>

#include "platform/fb/FbParams.h"

namespace fb::detail {

using Block = std::vector<unsigned char>;

Block DatabaseBlock(const DatabaseParams& params, int sqlDialect);
Block TransactionBlock(const TransactionOptions& options);
Block ServiceAttachBlock(const std::string& user, const std::string& password);

}  // namespace fb::detail
