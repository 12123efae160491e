#include <algorithm>
#include <cctype>

#include "schema/extract/IBDBExtract.h"
#include "schema/model/DBStructure.h"
#include "schema/model/Objs.h"
#include "schema/model/SqlComments.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/DataTypes.h"
#include "schema/objects/FldData.h"

namespace dbc {

namespace {

// Comments between "/*" and "*/" removed (an unclosed one runs to the end);
// quoted literals, a doubled quote inside them included, copied whole. Line
// comments stay: no caller asks to remove them.
std::string StripBlockComments(const std::string& text) {
    std::string out;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const char c = text[i];
        if (c == '\'' || c == '"') {
            std::size_t j = i + 1;
            while (j < n) {
                if (text[j] == c) {
                    if (j + 1 < n && text[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const std::size_t end = j < n ? j + 1 : n;
            out.append(text, i, end - i);
            i = end;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const std::size_t close = text.find("*/", i + 2);
            i = close == std::string::npos ? n : close + 2;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

std::string UpperAscii(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::string TIBDBExtract::CleanDefaultSource(const std::string& Text) {
    // The comments around the clause, which the server files with it, and
    // those between the keyword and the value are not part of the value.
    std::string s = WithoutOuterComments(StripBlockComments(Text));
    if (s.empty())
        return s;
    if (UpperAscii(s.substr(0, 7)) == "DEFAULT" && s.size() > 7 &&
        std::isspace(static_cast<unsigned char>(s[7])))
        s.erase(0, 7);
    else if (s[0] == '=')
        s.erase(0, 1);
    return WithoutOuterComments(s);
}

namespace {

// The most digits an integer type of the server holds; `otherwise` for the
// other types.
int MaxPrecision(int fieldType, int otherwise) {
    switch (fieldType) {
        case 7:
            return 4;
        case 8:
            return 9;
        case 16:
            return 18;
        case 27:
            return 15;
        default:
            return otherwise;
    }
}

}  // namespace

// NUMERIC and DECIMAL are stored in an integer (or double) type: the sub
// type tells which was declared, the negative scale the decimals.
void TIBDBExtract::ResolveNumericType(int FieldType, int SubType, std::optional<int> Precision,
                                      std::optional<int> Scale, TFldData& Field,
                                      bool HasPrecision) const {
    const TObjs* objs = Objs();
    const bool int64 = objs && objs->IBServerOptions.SupportsInt64();
    const bool integerLike =
        FieldType == 7 || FieldType == 8 || FieldType == 27 || (int64 && FieldType == 16);
    const int precision = Precision.value_or(0);
    if (HasPrecision) {
        Field.Precision = precision;
        if (integerLike && precision > 0) {
            const int capped = std::min(precision, MaxPrecision(FieldType, precision));
            Field.StorageType = Field.DataType;
            if (SubType == 1 || SubType == 2) {
                Field.DataType = SubType == 1 ? dtNumeric : dtDecimal;
                Field.Precision = capped;
                Field.Scale = -Scale.value_or(0);
                return;
            }
        }
    } else {
        Field.Precision = 0;
    }
    if (Scale && *Scale < 0) {
        Field.Precision = MaxPrecision(FieldType, Field.Precision);
        Field.Scale = -*Scale;
        if (SubType == 0) {
            Field.StorageType = Field.DataType;
            Field.DataType = dtNumeric;
        }
    }
}

TDbObject TIBDBExtract::IBObjectKind(int Code) {
    using K = TDbObject;
    switch (Code) {
        case 0:
            return K::dboTable;
        case 1:
            return K::dboView;
        case 2:
            return K::dboTrigger;
        case 3:
            return K::dboComputed;
        case 4:
            return K::dboValidation;
        case 5:
            return K::dboProcedure;
        case 6:
            return K::dboExprIndex;
        case 7:
            return K::dboException;
        case 8:
            return K::dboUser;
        case 9:
            return K::dboField;
        case 10:
            return K::dboIndex;
        case 11:
            return K::dboCount;
        case 12:
            return K::dboUserGroup;
        case 13:
            return K::dboRole;
        case 14:
            return K::dboGenerator;
        case 15:
            return K::dboFunction;
        case 18:
            return K::dboPackage;
        default:
            return K::dboUnknown;
    }
}

}  // namespace dbc
