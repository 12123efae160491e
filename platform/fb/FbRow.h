#pragma once

// Inside the layer only: one output message (a row) with its layout, and what
// reading its blobs needs.

#include <string>
#include <vector>

#include "platform/fb/FbColumn.h"
#include "platform/fb/FbMaster.h"

namespace fb::detail {

struct Row {
    // Takes the layout of `metadata` (which it keeps) and sizes the buffer.
    void Describe(Firebird::IMessageMetadata* metadata);
    void Clear();
    // The field of that name: exact match first, then without regard to case
    // (unquoted names are stored in upper case); -1 when there is none.
    int IndexOf(const std::string& name) const;

    bool IsNull(unsigned i) const;
    const unsigned char* Data(unsigned i) const { return buffer.data() + offsets[i]; }

    Ref<Firebird::IMessageMetadata> metadata;
    std::vector<Column> columns;
    std::vector<unsigned> offsets;
    std::vector<unsigned> nullOffsets;
    std::vector<unsigned char> buffer;
    bool hasRow = false;
    // Kept alive for reading blobs of the current row.
    Ref<Firebird::IAttachment> attachment;
    Ref<Firebird::ITransaction> transaction;
};

}  // namespace fb::detail
