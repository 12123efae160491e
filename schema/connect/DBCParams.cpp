/*
 * Stores typed parameter values and finds parameters and fields by position or name. Each setter
 * records a kind and fills only the member that kind uses, strings and blobs sharing one, so the
 * other members can still hold older values and only the kind tells which is current.
 */
#include "schema/connect/DBCParams.h"

#include "platform/text/AsciiCase.h"
#include "schema/connect/DBCError.h"

namespace dbc {

void TDBCParam::SetAsString(const std::string& value) {
    kind_ = TKind::String;
    text_ = value;
}

void TDBCParam::SetAsInteger(std::int64_t value) {
    kind_ = TKind::Integer;
    integer_ = value;
}

void TDBCParam::SetAsFloat(double value) {
    kind_ = TKind::Float;
    float_ = value;
}

void TDBCParam::SetAsBlob(const std::string& bytes) {
    kind_ = TKind::Blob;
    text_ = bytes;
}

// Name is left alone, so a value can pass between parameters of different names.
void TDBCParam::AssignValue(const TDBCParam& from) {
    kind_ = from.kind_;
    text_ = from.text_;
    integer_ = from.integer_;
    float_ = from.float_;
}

TDBCParam* TDBCParams::Add(const std::string& name) {
    items_.push_back(std::make_unique<TDBCParam>(name));
    return items_.back().get();
}

TDBCParam* TDBCParams::Items(int index) const {
    return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)].get() : nullptr;
}

TDBCParam* TDBCParams::FindParam(const std::string& name) const {
    for (const auto& p : items_)
        if (text::EqualsNoCase(p->Name, name))
            return p.get();
    return nullptr;
}

TDBCParam& TDBCParams::ParamByName(const std::string& name) const {
    if (TDBCParam* p = FindParam(name))
        return *p;
    throw EDatabaseError("Parameter \"" + name + "\" not found");
}

TDBCField* TDBCFields::Fields(int index) const {
    return index >= 0 && index < Count() ? items_[static_cast<std::size_t>(index)].get() : nullptr;
}

// The exact pass runs over the whole list first: with fields "id" and "ID", "ID" finds the second,
// while "Id" falls through to the second pass and finds the first.
TDBCField* TDBCFields::FindField(const std::string& name) const {
    for (const auto& f : items_)
        if (f->FieldName() == name)
            return f.get();
    for (const auto& f : items_)
        if (text::EqualsNoCase(f->FieldName(), name))
            return f.get();
    return nullptr;
}

}  // namespace dbc
