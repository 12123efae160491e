// The routine texts of the servers other than InterBase/Firebird: each
// writes its header, parameters, empty body and DROP as that server declares
// a procedure or function.
#include "platform/text/AsciiCase.h"
#include "schema/model/StatementSink.h"
#include "schema/model/TextHelpers.h"
#include "schema/objects/DataTypes.h"
#include "schema/objects/PrcData.h"

namespace dbc {

namespace {

// Compared with an output's DataType to choose the empty body that returns Null.
constexpr std::uint8_t kUniqueIdentifier = 76;

using TParams = std::vector<std::unique_ptr<TFldData>>;

// The direction word by ParamDirection (1 in, 2 out, 3 inout, 4 variadic);
// none for other values.
std::string DirectionWord(const TFldData& param, bool mixedCase, bool variadic) {
    switch (param.ParamDirection) {
        case 1:
            return mixedCase ? "In " : "IN ";
        case 2:
            return mixedCase ? "Out " : "OUT ";
        case 3:
            return mixedCase ? "InOut " : "INOUT ";
        case 4:
            // Only the PostgreSQL list asks for this word; the others write such a parameter
            // without a direction.
            return variadic ? "VARIADIC " : "";
        default:
            return {};
    }
}

// Direction, name and type of each parameter, joined by "," CR LF: the
// parameter lists of SQL Anywhere, MySQL and PostgreSQL.
std::string DirectedList(const TDbObj& routine, const TParams& params, bool mixedCase,
                         bool variadic) {
    std::string text;
    for (std::size_t i = 0; i < params.size(); ++i) {
        const TFldData& param = *params[i];
        // Writes the bare type and not the field's full text, so defaults and other field clauses
        // do not appear. A parameter without a name also loses the blank after it and starts with
        // its type.
        text += (i ? std::string(",") + CRLF : std::string()) +
                DirectionWord(param, mixedCase, variadic) +
                (param.ObjName.empty() ? std::string() : routine.QuoteName(param.ObjName) + " ") +
                param.TypeText();
    }
    return text;
}

// Unlike DirectedList this takes each parameter's complete field text and writes no direction in
// front.
std::string CreateTexts(const TParams& params, const std::string& separator) {
    std::string text;
    for (std::size_t i = 0; i < params.size(); ++i)
        text += (i ? separator : std::string()) + params[i]->CreateSQL();
    return text;
}

// Case is ignored, but the word must stand at the very start. The length is tested first, so a
// shorter or empty body is simply false.
bool BeginsWithCreate(const std::string& body) {
    return body.size() >= 6 && text::EqualsNoCase(body.substr(0, 6), "CREATE");
}

// The index is the bit number in RoutineFlags, so entries must keep their places, and their number
// must match the nine bits. The null entry belongs to a bit that writes no line.
const char* const kMySQLFlagLines[] = {
    "     LANGUAGE SQL",
    "     DETERMINISTIC",
    "     NOT DETERMINISTIC",
    nullptr,
    "     NO SQL",
    "     READS SQL DATA",
    "     MODIFIES SQL DATA",
    "     SQL SECURITY DEFINER",
    "     SQL SECURITY INVOKER",
};

}  // namespace

// Decides for the whole class between the texts in PrcData.cpp and those below; the Other...
// methods are reached only when it is true.
bool TPrcData::WritesOwnTexts() const {
    return WritesOwnServerTexts(GetDatabaseType());
}

std::string TPrcData::KeyName() const {
    switch (GetDatabaseType()) {
        case TDatabaseType::dbPostgreSQL: {
            // Overloads differ by their input types only.
            std::string key =
                (GetSchemaName().empty() ? std::string() : GetSchemaName() + ".") + ObjName;
            // Function F in schema s with inputs INTEGER and TEXT gets the key "s.F(integer,
            // text)". The parentheses stay without inputs, "s.F()", and types are lowered so that
            // their spelling does not make two keys of one routine.
            key += "(";
            for (std::size_t i = 0; i < InputParams.size(); ++i)
                key += (i ? ", " : "") + text::LowerAscii(InputParams[i]->TypeText());
            return key + ")";
        }
        case TDatabaseType::dbMSSQL:
            // SQL Server can keep several procedures under one name, told apart by number: number
            // 2 appends ";2" to the key, and 0 means no number.
            return TDbObj::KeyName() + (ProcNumber ? ";" + std::to_string(ProcNumber) : "");
        default:
            return TDbObj::KeyName();
    }
}

std::string TPrcData::ArgumentListText() const {
    return GetDatabaseType() == TDatabaseType::dbPostgreSQL ? PGParamsText(false) : std::string();
}

// Callers must know how the text ends: the SQL Server form always closes with a line end, SQL
// Anywhere and the generic form do so when they write anything, while MySQL and PostgreSQL leave
// the line end to the caller.
std::string TPrcData::OtherParamsText(bool withReturns) const {
    switch (GetDatabaseType()) {
        case TDatabaseType::dbSybaseASA:
            return ASAParamsText(withReturns);
        case TDatabaseType::dbMySQL:
            return MySQLParamsText(withReturns);
        case TDatabaseType::dbMSSQL:
        case TDatabaseType::dbSybaseASE:
            return MSSQLParamsText(withReturns);
        case TDatabaseType::dbPostgreSQL:
            return PGParamsText(withReturns);
        default: {
            // Oracle and DB2: the generic form with each server's types.
            std::string text;
            // An empty input list writes no parentheses at all, as Oracle does not accept an empty
            // pair in a declaration.
            if (!InputParams.empty())
                text += "(" + CreateTexts(InputParams, std::string(",") + CRLF) + ")" + CRLF;
            if (withReturns && !OutputParams.empty())
                text += std::string(" RETURNS") + (IsFunction ? " " : "(") +
                        CreateTexts(OutputParams, std::string(",") + CRLF) +
                        (IsFunction ? "" : ")") + CRLF;
            return text;
        }
    }
}

std::string TPrcData::ASAParamsText(bool withReturns) const {
    std::string text;
    // Mixed-case direction words, and no parentheses when there are no inputs. An empty result
    // matters to ASAHead, which then adds a blank.
    if (!InputParams.empty())
        text += "(" + DirectedList(*this, InputParams, true, false) + ")" + CRLF;
    if (!withReturns || OutputParams.empty())
        return text;
    // A function declares its first output as the return type. For a procedure the outputs become
    // the columns of a result set instead, as in " Result(a integer, b integer)", with names
    // quoted where needed.
    if (IsFunction)
        return text + "RETURNS " + OutputParams.front()->TypeText() + CRLF;
    std::string result;
    for (std::size_t i = 0; i < OutputParams.size(); ++i)
        result += (i ? ", " : "") + QuoteName(OutputParams[i]->ObjName) + " " +
                  OutputParams[i]->TypeText();
    return text + " Result(" + result + ")" + CRLF;
}

// Without parameters the name needs a blank before the next word.
std::string TPrcData::ASAHead(bool withReturns) const {
    const std::string params = ParamsText(withReturns);
    // A text that is not empty ends with a line end already, so the body or "as" can follow it
    // directly.
    return KindWord() + QuotedFullName() + (params.empty() ? " " : params);
}

std::string TPrcData::MySQLParamsText(bool withReturns) const {
    // The parentheses are written even without inputs, because MySQL requires them.
    std::string text = "(" + DirectedList(*this, InputParams, false, false) + ")";
    // Only a function gets RETURNS here; a procedure's OutputParams are not written.
    if (withReturns && IsFunction && !OutputParams.empty())
        text += std::string(CRLF) + "RETURNS " + OutputParams.front()->TypeText();
    return text;
}

std::string TPrcData::MSSQLParamsText(bool withReturns) const {
    // Functions and routines in an external language take their parameters in parentheses; an
    // ordinary procedure lists them bare. Without inputs a function gives " ()" and a procedure a
    // lone blank, each followed by a line end.
    const bool parenthesised = IsFunction || !RoutineLanguage.empty();
    std::string text = std::string(" ") + (parenthesised ? "(" : "") +
                       CreateTexts(InputParams, std::string(",") + CRLF) +
                       (parenthesised ? ")" : "") + CRLF;
    if (!withReturns)
        return text;
    // Tests the flag itself, not GetReturnsTable. It wins over the outputs, so a routine with the
    // flag never writes their types.
    if (ReturnsTable)
        return text + " RETURNS TABLE" + CRLF;
    // A procedure's outputs are OUTPUT parameters among its inputs.
    if (IsFunction && !OutputParams.empty())
        text += " RETURNS " + OutputParams.front()->CreateSQL() + CRLF;
    return text;
}

std::string TPrcData::PGParamsText(bool withReturns) const {
    // The one list that may write VARIADIC. ArgumentListText and the DROP use it without returns,
    // as PostgreSQL identifies a function by its arguments.
    std::string text = "(" + DirectedList(*this, InputParams, false, true) + ")";
    if (!withReturns)
        return text;
    // An explicit return type name wins over the first output's type. With neither there is no
    // RETURNS clause, and SETOF is not written either.
    const std::string returnType = !ReturnTypeName.empty() ? ReturnTypeName
                                   : OutputParams.empty()  ? std::string()
                                                           : OutputParams.front()->TypeText();
    if (!returnType.empty())
        text += std::string(CRLF) + "RETURNS " + (ReturnsSetOf ? "SETOF " : "") + returnType;
    return text;
}

std::string TPrcData::OtherEmptyBodyText() const {
    switch (GetDatabaseType()) {
        case TDatabaseType::dbSybaseASA:
            return " begin Return end";
        case TDatabaseType::dbMySQL:
            return " BEGIN END";
        case TDatabaseType::dbMSSQL:
        case TDatabaseType::dbSybaseASE: {
            // A function declared RETURNS TABLE consists of a single select, so its stub has to be
            // one too; a begin ... end block would be refused.
            if (ReturnsTable)
                return "Return (select 0 as Result)";
            // The type counts only when there is exactly one output. With none or several it is
            // unknown, and the stub returns 0.
            const std::uint8_t type =
                OutputParams.size() == 1 ? OutputParams.front()->DataType : std::uint8_t(dtUnknown);
            // A function that fills a table variable must end with a Return without a value.
            if (type == dtTable)
                return "begin Return end";
            // SQL Server does not convert the integer 0 to a uniqueidentifier, so this type needs
            // Null.
            if (type == kUniqueIdentifier)
                return "begin Return Null end";
            return "begin Return 0 end";
        }
        default: {
            std::string body = IsFunction             ? " BEGIN RETURN NULL; END"
                               : OutputParams.empty() ? " BEGIN EXIT; END"
                                                      : " BEGIN SUSPEND; END";
            // Oracle wants a semicolon after the closing END; the stub is otherwise the one
            // Firebird gets.
            return GetDatabaseType() == TDatabaseType::dbOracle ? body + ";" : body;
        }
    }
}

std::string TPrcData::MSSQLRoutineText(const std::string& body) const {
    // A numbered procedure is declared as name;2, matching the suffix KeyName adds. Number 0 adds
    // nothing.
    std::string text = KindWord() + QuotedFullName() +
                       (ProcNumber ? ";" + std::to_string(ProcNumber) : std::string()) +
                       ParamsText(true);
    // With a language the code lives outside the database: the routine ends in a declaration of
    // its external name, and the body passed in is not used. The clauses go between the parameters
    // and that declaration.
    if (!RoutineLanguage.empty()) {
        if (ModifiesSqlData)
            text += std::string("  modifies sql data") + CRLF;
        if (Strict)
            text += std::string("  returns null on null input") + CRLF;
        if (DynamicResultSets)
            text += "  dynamic result sets " + std::to_string(DynamicResultSets) + CRLF;
        if (Deterministic)
            text += std::string("  deterministic") + CRLF;
        if (Exportable)
            text += std::string("  exportable") + CRLF;
        return text + "  language " + RoutineLanguage + CRLF + "  parameter style " +
               ParameterStyle + CRLF + "  external name " +
               QuotedLiteral(ExternalName, GetDatabaseType());
    }
    if (!WithOptions.empty())
        text += " WITH " + WithOptions + CRLF;
    // A real body follows the header after a blank, with no AS added, so it has to bring its own.
    // The stub has none and gets it in the last line. Both sides are trimmed, so a stub read back
    // without its outer blanks is still recognised.
    if (TrimText(body) != TrimText(EmptyBodyText()))
        return text + " " + body;
    return text + " AS " + TrimText(body);
}

std::string TPrcData::MySQLRoutineText(const std::string& body) const {
    std::string text = KindWord() + QuotedFullName() + ParamsText(true) + CRLF;
    // MySQL takes the description as a clause of the routine itself, so it is part of this text,
    // and a changed description changes the text.
    if (!GetDescription().empty())
        text += "     COMMENT " + QuotedLiteral(GetDescription(), TDatabaseType::dbMySQL) + CRLF;
    // Lines come out in bit order, and each set bit adds its own. The second test passes over the
    // bit without a line.
    for (std::size_t bit = 0; bit < RoutineFlags.size(); ++bit)
        if (RoutineFlags.test(bit) && kMySQLFlagLines[bit])
            text += std::string(kMySQLFlagLines[bit]) + CRLF;
    return text + body;
}

std::string TPrcData::PGRoutineText(const std::string& body) const {
    std::string text = KindWord() + QuotedFullName() + ParamsText(true) + CRLF + "AS ";
    // Dollar quoting lets the body keep its single quotes without doubling them. An empty body
    // means a routine from a compiled library: AS is then followed by the object file and the link
    // symbol, both as literals.
    if (!body.empty())
        text += "$$" + body + "$$";
    else
        text += QuotedLiteral(ObjFile, TDatabaseType::dbPostgreSQL) + ", " +
                QuotedLiteral(LinkSymbol, TDatabaseType::dbPostgreSQL);
    if (!RoutineLanguage.empty())
        text += std::string(CRLF) + "LANGUAGE " + QuoteName(RoutineLanguage);
    // Added as it stands after a blank, so the text must already be valid clauses.
    if (!ExtraAttributes.empty())
        text += " " + ExtraAttributes;
    if (Strict)
        text += " STRICT";
    return text;
}

std::string TPrcData::OtherCreateSQL(const std::string& body) const {
    switch (GetDatabaseType()) {
        case TDatabaseType::dbSybaseASA:
            return "CREATE " + ASAHead(true) + body;
        case TDatabaseType::dbMySQL:
            return "CREATE " + MySQLRoutineText(body);
        case TDatabaseType::dbOracle:
            // Adds no AS, so the body must bring it, while OtherEmptyCreateSQL writes it for the
            // procedure stub. OR REPLACE lets the same statement serve as the ALTER.
            return "CREATE OR REPLACE " + std::string(KindWord()) + QuotedFullName() +
                   ParamsText(true) + CRLF + body;
        case TDatabaseType::dbMSSQL:
        case TDatabaseType::dbSybaseASE:
            // Neither a body nor an external declaration: nothing to create.
            if (body.empty() && RoutineLanguage.empty())
                return {};
            return "CREATE " + MSSQLRoutineText(body);
        case TDatabaseType::dbPostgreSQL:
            return "CREATE " + PGRoutineText(body);
        default:
            return {};
    }
}

std::string TPrcData::OtherAlterSQL() const {
    switch (GetDatabaseType()) {
        case TDatabaseType::dbSybaseASA:
            return "ALTER " + ASAHead(true) + Source;
        case TDatabaseType::dbMySQL:
            return "ALTER " + MySQLRoutineText(Source);
        case TDatabaseType::dbOracle:
            // Oracle's ALTER cannot change a routine's source, so the CREATE OR REPLACE text is
            // used again.
            return OtherCreateSQL(Source);
        case TDatabaseType::dbMSSQL:
        case TDatabaseType::dbSybaseASE:
            // A body kept whole as the server stores it ("CREATE PROCEDURE ...").
            if (BeginsWithCreate(Source))
                return "ALTER" + Source.substr(6);
            return "ALTER " + MSSQLRoutineText(Source);
        case TDatabaseType::dbPostgreSQL:
            // The body may name objects of its own schema unqualified.
            if (TStatementSink* exec = GetExecutor())
                exec->SetCurrentSchema(GetSchemaName());
            // OR REPLACE keeps the function and what depends on it, where a DROP and CREATE would
            // not.
            return "CREATE OR REPLACE " + PGRoutineText(Source);
        default:
            return "ALTER " + std::string(KindWord()) + QuotedFullName() + ParamsText(true) +
                   " AS" + CRLF + Source;
    }
}

std::string TPrcData::OtherEmptyCreateSQL() const {
    const std::string name = QuotedFullName();
    const std::string body = EmptyBodyText();
    switch (GetDatabaseType()) {
        case TDatabaseType::dbSybaseASA:
            // The function's own RETURNS gives way to the integer one.
            return "CREATE " + ASAHead(!IsFunction) + (IsFunction ? "returns integer as" : "as") +
                   CRLF + body;
        case TDatabaseType::dbMySQL:
            // MySQL knows no AS before a routine body.
            return "CREATE " + std::string(KindWord()) + name + ParamsText(true) + CRLF + body;
        case TDatabaseType::dbMSSQL:
        case TDatabaseType::dbSybaseASE:
            // The parameter text ends with a line end here, so "as" starts a line of its own. A
            // procedure takes the common form at the end.
            if (IsFunction)
                return "CREATE FUNCTION " + name + ParamsText(true) + "as" + CRLF + body;
            break;
        case TDatabaseType::dbOracle:
            // OR REPLACE lets the stub be created where a procedure of that name exists already.
            if (!IsFunction)
                return "CREATE OR REPLACE PROCEDURE " + name + ParamsText(true) + " AS" + CRLF +
                       body;
            break;
        default:
            break;
    }
    // The common form, reached by each case that breaks out above and by servers without a case of
    // their own, PostgreSQL among them.
    return "CREATE " + std::string(KindWord()) + name + ParamsText(true) + " AS" + CRLF + body;
}

std::string TPrcData::OtherDropStatement() const {
    const std::string drop = "DROP " + std::string(KindWord());
    switch (GetDatabaseType()) {
        case TDatabaseType::dbMySQL:
            return drop + " IF EXISTS " + QuoteName(ObjName);
        case TDatabaseType::dbPostgreSQL:
            // Overloads share a name, so PostgreSQL needs the argument types to know which
            // function to drop. The returns are left out, as they are not part of its identity.
            return drop + QuotedFullName() + ParamsText(false);
        case TDatabaseType::dbSybaseASA:
        case TDatabaseType::dbOracle:
        case TDatabaseType::dbMSSQL:
            // These servers drop by qualified name alone, whereas the default below writes the
            // name without its schema.
            return drop + QuotedFullName();
        default:
            return drop + QuoteName(ObjName);
    }
}

}  // namespace dbc
