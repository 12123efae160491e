/*
 * Finds a literal that can replace the NULLs of a column and writes the UPDATE that puts it there.
 * FillValue takes the zero literal of the column's type from ZeroValue and passes it through
 * CheckAccepts for the column and for its domain; an empty result means that no fill value is
 * known. CheckAccepts understands a single comparison and refuses whatever it cannot read, so a
 * doubtful value is not used. FillNulls does not test its value, so the caller has to choose it
 * first.
 */
#include "schema/objects/ZeroFill.h"

#include <cctype>
#include <cstdlib>
#include <optional>

#include "schema/model/StatementSink.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/CompareContext.h"
#include "schema/objects/DataTypes.h"
#include "schema/objects/FldData.h"

namespace dbc {

namespace {

// A domain column whose domain is unknown comes back as itself, and its type then has no zero
// value. The result is a reference to an existing field, not a copy.
const TFldData& TypeOf(const TFldData& field) {
    const TFldData* domainType = field.DataType == dtDomain ? field.DomainType() : nullptr;
    return domainType ? *domainType : field;
}

// A literal as a number or as a string, for the comparisons below.
struct Literal {
    bool number = false;
    double value = 0;
    std::string text;
};

std::optional<Literal> ReadLiteral(const std::string& s) {
    const std::string t = TrimText(s);
    if (t.size() >= 2 && t.front() == '\'' && t.back() == '\'') {
        const std::string inner = t.substr(1, t.size() - 2);
        // A quote inside the literal, doubled or not, is not decoded: 'it''s' counts as
        // unreadable.
        if (inner.find('\'') != std::string::npos)
            return std::nullopt;
        return Literal{false, 0, inner};
    }
    if (t.empty())
        return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // The number must take up the whole text. "0.5" is read, while "0 OR VALUE" leaves a rest and
    // is refused.
    if (end != t.c_str() + t.size())
        return std::nullopt;
    return Literal{true, v, {}};
}

std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::string ZeroValue(const TFldData& field) {
    switch (TypeOf(field).DataType) {
        case dtSmallInt:
        case dtInteger:
        case dtBigInt:
        case dtFloat:
        case dtDoublePrecision:
        case dtNumeric:
        case dtDecimal:
            return "0";
        case dtChar:
        case dtVarChar:
        case dtBlob:
            return "''";
        case dtDate:
            return "DATE '1900-01-01'";
        case dtTime:
            return "TIME '00:00'";
        case dtTimestamp:
            return "TIMESTAMP '1900-01-01 00:00'";
        case dtBoolean:
            return "FALSE";
        default:
            return {};
    }
}

// Reads "(VALUE <op> <literal>)" only.
bool CheckAccepts(const std::string& check, const std::string& value) {
    std::string s = TrimText(check);
    // Strips outer pairs without matching them: "((VALUE > 0))" becomes "VALUE > 0". In "(VALUE >
    // 0) OR (VALUE < 5)" the two stripped signs belong to different pairs, but the rest after the
    // operator is then no literal, so the check is still refused.
    while (s.size() >= 2 && s.front() == '(' && s.back() == ')')
        s = TrimText(s.substr(1, s.size() - 2));
    if (s.empty())
        return true;
    if (Upper(s.substr(0, 5)) != "VALUE")
        return false;
    s = TrimText(s.substr(5));
    // The two-character operators stand first. Otherwise ">= 0" would match ">" and leave "= 0" as
    // its literal.
    static const char* const kOps[] = {">=", "<=", "<>", "!=", ">", "<", "="};
    std::string op;
    for (const char* candidate : kOps)
        if (s.rfind(candidate, 0) == 0) {
            op = candidate;
            break;
        }
    if (op.empty())
        return false;
    const auto right = ReadLiteral(s.substr(op.size()));
    const auto left = ReadLiteral(value);
    // A number is not compared with a string, and dates given as DATE '...' are no readable
    // literal, so both cases refuse.
    if (!right || !left || right->number != left->number)
        return false;
    // Negative, zero or positive, as the value lies before, at or after the literal. For "VALUE >
    // 0" and the value 0 the order is 0, so the check refuses; for "VALUE >= 0" it accepts.
    const int order = left->number ? (left->value < right->value ? -1 : left->value > right->value)
                                   : left->text.compare(right->text);
    if (op == ">=")
        return order >= 0;
    if (op == "<=")
        return order <= 0;
    if (op == "<>" || op == "!=")
        return order != 0;
    if (op == ">")
        return order > 0;
    if (op == "<")
        return order < 0;
    return order == 0;
}

std::string FillValue(const TFldData& field) {
    const std::string value = ZeroValue(field);
    // For a column without a domain TypeOf gives the column itself, so its own check is merely
    // read twice. An empty check accepts.
    if (value.empty() || !CheckAccepts(field.CheckSource, value) ||
        !CheckAccepts(TypeOf(field).CheckSource, value))
        return {};
    return value;
}

// The value goes into the statement as it stands, so it must already be an SQL literal with its
// quotes, as ZeroValue returns it. Only the names are quoted here.
void FillNulls(TCompareContext& comparer, const std::string& table, const std::string& column,
               const std::string& value) {
    const std::string name = comparer.QuoteName(column);
    comparer.SQLExec()->AddStatement("UPDATE " + comparer.QuoteName(table) + " SET " + name +
                                         " = " + value + " WHERE " + name + " IS NULL",
                                     TStatType::stStatement, column, TDbObject::dboField,
                                     TDbOperation::odbAlter, table);
    comparer.SQLExec()->AddCommit();
}

}  // namespace dbc
