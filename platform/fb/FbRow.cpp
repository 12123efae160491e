/*
 * Holds one output message and its layout: Describe reads the metadata into column descriptions
 * and offsets, and sizes the byte buffer that a fetch fills. The columns and both offset vectors
 * run parallel, so one field index serves all three.
 */
#include "platform/fb/FbRow.h"

#include <cstring>

#include "platform/text/AsciiCase.h"

namespace fb::detail {

void Row::Describe(Firebird::IMessageMetadata* md) {
    Clear();
    Status st;
    // The Ref releases what it holds, so it needs a reference of its own beside the caller's.
    md->addRef();
    metadata.reset(md);
    unsigned count = md->getCount(&st);
    for (unsigned i = 0; i < count; ++i) {
        Column c;
        c.name = md->getField(&st, i);
        c.alias = md->getAlias(&st, i);
        c.relation = md->getRelation(&st, i);
        c.owner = md->getOwner(&st, i);
        c.type = static_cast<int>(md->getType(&st, i));
        c.subType = md->getSubType(&st, i);
        c.length = md->getLength(&st, i);
        c.scale = md->getScale(&st, i);
        c.charSet = md->getCharSet(&st, i);
        c.nullable = md->isNullable(&st, i);
        columns.push_back(std::move(c));
        offsets.push_back(md->getOffset(&st, i));
        nullOffsets.push_back(md->getNullOffset(&st, i));
    }
    buffer.assign(md->getMessageLength(&st), 0);
}

void Row::Clear() {
    metadata.reset();
    columns.clear();
    offsets.clear();
    nullOffsets.clear();
    buffer.clear();
    hasRow = false;
    attachment.reset();
    transaction.reset();
}

int Row::IndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].alias == name)
            return static_cast<int>(i);
    // With aliases "Id" and "ID", asking for "ID" finds the second in the first pass, while "id"
    // falls through to here and gets the first.
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (text::EqualsNoCase(columns[i].alias, name))
            return static_cast<int>(i);
    return -1;
}

bool Row::IsNull(unsigned i) const {
    // Copied out bytewise, as a byte buffer promises no alignment for a short.
    short flag;
    std::memcpy(&flag, buffer.data() + nullOffsets[i], sizeof flag);
    return flag != 0;
}

}  // namespace fb::detail
