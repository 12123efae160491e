// Conditions, predicates, values and the built-in functions of bodies.
#include <initializer_list>

#include "platform/text/AsciiCase.h"
#include "schema/model/Objs.h"
#include "schema/objects/CtrData.h"
#include "schema/objects/TrgData.h"
#include "schema/parse/IbBodySymbols.h"
#include "schema/parse/IbExParser.h"
#include "schema/parse/ParserChars.h"

namespace dbc {

namespace {

using V = TIBSQLServerVersionType;

// Compares without regard to ASCII case. It serves the words that the scanner delivers as plain
// identifiers, so no keyword symbol exists to switch on.
bool OneOf(std::string_view word, std::initializer_list<std::string_view> words) {
    for (std::string_view w : words)
        if (SameTextAscii(word, w))
            return true;
    return false;
}

bool IsComparisonOperator(std::uint8_t kind) {
    switch (kind) {
        case tk::Equal:
        case tk::Less:
        case tk::Greater:
        case tk::LessEqual:
        case tk::GreaterEqual:
        case tk::NotEqual:
        case tk::EqualEqual:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Leaves the stop token current, so loops that test AtStop, as in ParseSubscript, end at once
// while the callers unwind.
void TIbExParser::Abandon() {
    while (!AtStop())
        NextToken();
}

// STARTING, STARTS, SINGULAR and CONTAINING may arrive as keyword symbols or as plain identifiers,
// so both forms are tested. ParseComparison relies on the answer to tell a predicate from the end
// of the comparison.
bool TIbExParser::IsPredicateKeyword() const {
    switch (TokenKind) {
        case bk::BETWEEN:
        case bk::CONTAINING:
        case bk::IN:
        case bk::IS:
        case bk::LIKE:
        case bk::SIMILAR:
        case bk::SINGULAR:
        case bk::STARTING:
        case bk::STARTS:
            return true;
        default:
            return TokenKind == tk::Ident &&
                   OneOf(TokenText, {"STARTING", "STARTS", "SINGULAR", "CONTAINING"});
    }
}

// Reads comparisons joined by AND and OR as one flat chain. No tree is built, so the precedence of
// AND over OR makes no difference: the parse checks the syntax and records dependencies along the
// way. Parentheses, function arguments and subscripts lead back here through ParseFactor, which is
// why the nesting guard sits at this point.
void TIbExParser::ParseCondition() {
    TNestingGuard guard(*this);
    if (!guard) {
        Abandon();
        return;
    }
    // Takes a NOT at the start only. One after AND or OR goes to ParsePredicatePrimary, which
    // calls back here: in a = 1 AND NOT b = 2 OR c = 3 the inner call reads all of b = 2 OR c = 3.
    if (TokenKind == bk::NOT)
        NextToken();
    ParseComparison();
    while (TokenKind == bk::AND || TokenKind == bk::OR) {
        NextToken();
        ParseComparison();
    }
}

// Reads one operand, then as many operators or predicates as follow it. Thus x NOT IN (1, 2) is
// the operand x, a NOT, and the predicate from IN on. A token that continues nothing ends the loop
// and is left for the caller.
void TIbExParser::ParseComparison() {
    ParsePredicatePrimary();
    for (;;) {
        if (IsComparisonOperator(TokenKind)) {
            NextToken();
            ParsePredicatePrimary();
        } else if (TokenKind == bk::NOT) {
            NextToken();
            if (IsPredicateKeyword())
                ParsePredicate();
            else
                ParsePredicatePrimary();
        } else if (IsPredicateKeyword()) {
            ParsePredicate();
        } else {
            return;
        }
    }
}

// On "(" after IN, EXISTS, ANY, ...: a query or a list, and ")".
void TIbExParser::ParseQueryOrList() {
    ExpectAndNext(tk::LParen);
    // ParseSelect is entered past its SELECT, while ParseWithSelect is entered on WITH itself. An
    // immediate ")" is accepted as an empty list.
    if (TokenKind == bk::SELECT) {
        NextToken();
        ParseSelect();
    } else if (TokenKind == bk::WITH) {
        ParseWithSelect();
    } else if (TokenKind != tk::RParen) {
        ParseExpressionList();
    }
    ExpectAndNext(tk::RParen);
}

// Called on the predicate's own word; the left operand and a NOT before it are already read by
// ParseComparison. Right-hand operands are read with ParseValue, so that AND, OR and further
// predicates stay with the callers.
void TIbExParser::ParsePredicate() {
    if (TokenKind == bk::IS) {
        NextToken();
        if (TokenKind == bk::NOT)
            NextToken();
        // TRUE, FALSE and UNKNOWN are matched as words, while NULL has a keyword symbol of its
        // own.
        if (TokenKind == bk::NULL_ || IsWord("TRUE") || IsWord("FALSE") || IsWord("UNKNOWN")) {
            NextToken();
        } else if (TokenKind == bk::DISTINCT) {
            NextToken();
            ExpectAndNext(bk::FROM);
            ParseValue();
        } else {
            Error("Must be: NULL/DISTINCT FROM.");
        }
    } else if (TokenKind == bk::IN) {
        NextToken();
        ParseQueryOrList();
    } else if (TokenKind == bk::LIKE) {
        NextToken();
        ParseValue();
        if (TokenKind == bk::ESCAPE) {
            NextToken();
            ParseValue();
        }
    } else if (TokenKind == bk::BETWEEN) {
        // The bounds must not go through ParseCondition, which would take the AND between them as
        // a logical one. In x BETWEEN 1 AND 5 AND y = 2 the first AND is consumed here and the
        // second returns to ParseCondition.
        NextToken();
        ParseValue();
        ExpectAndNext(bk::AND);
        ParseValue();
    } else if (Kw(bk::STARTING, "STARTING") || Kw(bk::STARTS, "STARTS")) {
        NextToken();
        if (TokenKind == bk::WITH)
            NextToken();
        ParseValue();
    } else if (Kw(bk::CONTAINING, "CONTAINING")) {
        NextToken();
        ParseValue();
    } else if (TokenKind == bk::SIMILAR) {
        NextToken();
        ExpectAndNext(bk::TO);
        ParseValue();
        if (TokenKind == bk::ESCAPE) {
            NextToken();
            ParseValue();
        }
    } else {
        Error("Must be: IS/IN/EXISTS/SINGULAR/LIKE/BETWEEN/STARTING/CONTAINING.");
        // The step is needed because ParseComparison comes back here for as long as
        // IsPredicateKeyword accepts the token. SINGULAR, for one, is accepted there and has no
        // branch here, so without the step the loop would stay on it.
        NextToken();
    }
}

// Reads an operand that can stand at the start of a comparison: a trigger event word, a negated
// condition, a quantifier with its query or list, or an ordinary value.
void TIbExParser::ParsePredicatePrimary() {
    if (TokenKind == tk::Ident && OneOf(TokenText, {"INSERTING", "UPDATING", "DELETING"})) {
        NextToken();
    } else if (TokenKind == bk::NOT) {
        NextToken();
        ParseCondition();
    } else if (TokenKind == bk::ALL || TokenKind == bk::ANY || TokenKind == bk::EXISTS ||
               TokenKind == bk::IN || TokenKind == bk::SINGULAR || TokenKind == bk::SOME ||
               (IsWord("SINGULAR") && NextCharIs('('))) {
        NextToken();
        ParseQueryOrList();
    } else {
        ParseValue();
    }
}

// Reads terms joined by +, - and ||. ParseTerm handles * and / one level below, and the split
// mirrors the usual precedence without computing anything.
void TIbExParser::ParseValue() {
    if (TokenKind == tk::Plus || TokenKind == tk::Minus)
        NextToken();
    ParseTerm();
    while (TokenKind == tk::Plus || TokenKind == tk::Minus || TokenKind == tk::Concat) {
        NextToken();
        ParseTerm();
    }
}

void TIbExParser::ParseTerm() {
    ParseFactor();
    while (TokenKind == tk::Star || TokenKind == tk::Slash) {
        NextToken();
        ParseFactor();
    }
}

// Reads one operand and links the columns, generators and routines it names to CurrentObject
// through the helpers. A normal branch ends on the token after the operand, so the shared COLLATE
// check at the bottom works for all of them. Errors are reported and the parse goes on.
void TIbExParser::ParseFactor() {
    bool variable = false;
    // The flag matters only to the identifier case below; the other cases read their operand the
    // same way with or without the colon.
    if (TokenKind == tk::Colon) {
        NextToken();
        variable = true;
    }
    const V version = ServerVersion();
    switch (TokenKind) {
        case tk::Ident:
            // A :name is a variable or parameter, never a column; only :NEW
            // and :OLD still name the trigger's columns.
            if (variable && !((IsWord("NEW") || IsWord("OLD")) && NextCharIs('.'))) {
                NextToken();
                if (TokenKind == tk::LBracket)
                    ParseSubscript();
            } else {
                ParseIdentFactor();
            }
            break;
        case tk::LParen: {
            NextToken();
            // A query that starts with SELECT needs no test here: ParseCondition comes down to
            // this method again and meets the SELECT case.
            if (TokenKind == bk::WITH)
                ParseWithSelect();
            else
                ParseCondition();
            ExpectAndNext(tk::RParen);
            break;
        }
        case bk::VALUE:
            // VALUE stands for the checked value and is accepted only while a domain is the
            // current object. Elsewhere it is reported but still consumed, so the rest of the
            // expression gets parsed.
            if (!CurrentObject || CurrentObject->ObjType != TDbObject::dboDomain)
                Error("Invalid factor in expression (" + TokenName(TokenKind) + ")");
            NextToken();
            break;
        case bk::CAST:
            NextToken();
            ExpectAndNext(tk::LParen);
            ParseCondition();
            ExpectAndNext(bk::AS);
            ParseLocalType();
            ExpectAndNext(tk::RParen);
            break;
        case bk::GEN_ID:
            ParseGenId();
            break;
        case bk::UPPER:
            NextToken();
            ExpectAndNext(tk::LParen);
            ParseCondition();
            ExpectAndNext(tk::RParen);
            break;
        case bk::LEFT:
        case bk::RIGHT:
            // For servers below this version the word is reported and only that one token is
            // passed; its argument list is not read here.
            if (!AtLeast(version, V::st_Yaffil_1x)) {
                Error("Invalid factor in expression (" + TokenName(TokenKind) + ")");
                NextToken();
                break;
            }
            NextToken();
            ExpectAndNext(tk::LParen);
            ParseCondition();
            ExpectAndNext(tk::Comma);
            ParseCondition();
            ExpectAndNext(tk::RParen);
            break;
        case bk::POSITION:
            NextToken();
            ExpectAndNext(tk::LParen);
            // The first operand is read with ParseValue because ParseCondition would take IN as a
            // predicate and demand a parenthesised list. Both POSITION(a IN b) and POSITION(a, b,
            // 3) are read.
            ParseValue();
            if (TokenKind == bk::IN) {
                NextToken();
                ParseValue();
            } else {
                while (TokenKind == tk::Comma) {
                    NextToken();
                    ParseValue();
                }
            }
            ExpectAndNext(tk::RParen);
            break;
        case bk::CASE:
            ParseCase();
            break;
        case bk::AVG:
        case bk::COUNT:
        case bk::MAX:
        case bk::MIN:
        case bk::SUM:
            NextToken();
            ExpectAndNext(tk::LParen);
            // The quantifier is optional. For COUNT(*) the ParseCondition call below leads back to
            // this method, whose star case links "*".
            if (TokenKind == bk::DISTINCT || TokenKind == bk::ALL)
                NextToken();
            ParseCondition();
            ExpectAndNext(tk::RParen);
            if (IsWord("OVER"))
                ParseWindow();
            break;
        case bk::SELECT:
            NextToken();
            ParseSelect();
            break;
        case tk::Plus:
        case tk::Minus: {
            // A run of signs, as in - - - 1, recurses between ParseValue and this case without
            // passing ParseCondition, so its guard would not see the depth. This one counts those
            // levels. ParseValue consumes the sign itself, which gives each level one token of
            // progress.
            TNestingGuard guard(*this);
            if (!guard) {
                Abandon();
                return;
            }
            ParseValue();
            break;
        }
        case tk::Star:
            LinkColumn(CurrentObject, {}, "*");
            NextToken();
            break;
        case bk::EXTRACT:
            ParseExtract();
            break;
        case bk::CURRENT_TIME:
        case bk::CURRENT_TIMESTAMP:
            NextToken();
            // The precision is optional: CURRENT_TIMESTAMP and CURRENT_TIMESTAMP(3) both pass. The
            // same words arriving as identifiers with "(" are handled in ParseBuiltinCall.
            if (TokenKind == tk::LParen) {
                NextToken();
                ParseCondition();
                ExpectAndNext(tk::RParen);
            }
            break;
        case bk::INTRODUCER:
        case bk::DISTINCT:
            // Both are prefixes: the operand follows, such as the literal after a character-set
            // introducer.
            NextToken();
            ParseCondition();
            break;
        case bk::DATE:
        case bk::TIME:
        case bk::TIMESTAMP:
            NextToken();
            ExpectAndNext(tk::String);
            break;
        case tk::Float:
        case tk::String:
        case tk::Integer:
        case bk::NULL_:
        case bk::USER:
        case bk::CURRENT_DATE:
        case bk::GDSCODE:
        case bk::SQLCODE:
        case bk::RDB_DB_KEY:
            NextToken();
            break;
        default:
            Error("Invalid factor in expression (" + TokenName(TokenKind) + ")");
            NextToken();
            break;
    }
    // The collation is checked to be an identifier but recorded nowhere as a dependency.
    if (TokenKind == bk::COLLATE) {
        NextToken();
        ExpectAndNext(tk::Ident);
    }
}

// Called on "[" and reads one index or slice per dimension. For [1, 2:5] the first round reads 1
// and the comma, the second reads 2, the colon and 5, and "]" ends the loop. The AtStop test ends
// it when the source breaks off after a comma.
void TIbExParser::ParseSubscript() {
    NextToken();
    while (!AtStop()) {
        ParseCondition();
        if (TokenKind == tk::Colon) {  // a slice lower:upper
            NextToken();
            ParseCondition();
        }
        if (TokenKind != tk::Comma)
            break;
        NextToken();
    }
    ExpectAndNext(tk::RBracket);
}

// GEN_ID(generator, step): on GEN_ID, a keyword or (Firebird 3) a word.
void TIbExParser::ParseGenId() {
    NextToken();
    ExpectAndNext(tk::LParen);
    // The dependency must be taken before ExpectAndNext moves on and the name is gone. Any other
    // token adds no link and is left to that call to report.
    if (TokenKind == tk::Ident)
        LinkDepend(CurrentObject, NameOfToken(), TEnumSet<TDbObject>{TDbObject::dboGenerator});
    ExpectAndNext(tk::Ident);
    if (TokenKind == tk::Comma) {
        NextToken();
        ParseCondition();
    }
    ExpectAndNext(tk::RParen);
}

void TIbExParser::ParseCase() {
    NextToken();
    // An expression before the first WHEN makes this CASE x WHEN 1 THEN ...; without it, each WHEN
    // holds a condition of its own. Both use the same loop, since a condition also covers a plain
    // value.
    if (TokenKind != bk::WHEN)
        ParseCondition();
    while (TokenKind == bk::WHEN) {
        NextToken();
        ParseCondition();
        ExpectAndNext(bk::THEN);
        ParseCondition();
    }
    if (TokenKind == bk::ELSE) {
        NextToken();
        ParseCondition();
    }
    ExpectAndNext(bk::END);
}

// On EXTRACT (keyword or word): EXTRACT(part FROM value).
void TIbExParser::ParseExtract() {
    const V version = ServerVersion();
    NextToken();
    ExpectAndNext(tk::LParen);
    // The versions are compared one by one, so WEEK and MILLISECOND are accepted for these three
    // only and no other enumerator is let in by its order.
    const bool weekParts = version == V::st_Firebird_21 || version == V::st_Firebird_25 ||
                           version == V::st_Firebird_30;
    // YEAR and YEARDAY can come as keyword symbols or as identifiers; the other parts are tested
    // as identifiers alone.
    const bool known =
        TokenKind == bk::YEAR || TokenKind == bk::YEARDAY ||
        (TokenKind == tk::Ident && (OneOf(TokenText, {"SECOND", "MINUTE", "HOUR", "DAY", "MONTH",
                                                      "YEAR", "WEEKDAY", "YEARDAY"}) ||
                                    (weekParts && OneOf(TokenText, {"WEEK", "MILLISECOND"}))));
    if (!known)
        Error("Invalid <part> in EXTRACT(part FROM value) function.");
    // An unknown part is passed like a known one, so FROM and the value are still parsed and their
    // columns linked.
    NextToken();
    ExpectAndNext(bk::FROM);
    ParseValue();
    ExpectAndNext(tk::RParen);
}

// NEW.column or OLD.column of a trigger or a check constraint, on the word.
void TIbExParser::ParseNewOld() {
    NextToken();  // the word
    NextToken();  // "."
    if (TokenKind != tk::Ident && TokenKind != bk::RDB_DB_KEY)
        Expect(tk::Ident);
    // The column is attached to the table the trigger or check belongs to: a trigger holds that
    // table directly, a check only its name, which is looked up. RDB_DB_KEY is accepted but adds
    // no dependency, and neither does a trigger without a table.
    if (TokenKind == tk::Ident && Objs) {
        const std::string column = NameOfToken();
        if (const auto* trigger = dynamic_cast<const TTrgData*>(CurrentObject)) {
            if (trigger->TableObj)
                AddDependency(CurrentObject, trigger->TableObj, column);
        } else if (const auto* check = dynamic_cast<const TCtrData*>(CurrentObject)) {
            AddDependency(CurrentObject, Objs->FindTable(check->TableName), column);
        }
    }
    NextToken();
    if (TokenKind == tk::LBracket)
        ParseSubscript();
}

void TIbExParser::ParseArguments() {
    ExpectAndNext(tk::LParen);
    if (TokenKind != tk::RParen)
        ParseExpressionList();
    ExpectAndNext(tk::RParen);
}

// Reads an operand that starts with an identifier. The character after the word decides first:
// without "(" it is a context variable, a NEW or OLD column, a qualified or plain name, or NEXT
// VALUE FOR; with "(" it is a call.
void TIbExParser::ParseIdentFactor() {
    if (!NextCharIs('(')) {
        // These words are tested before any name is linked, so an unquoted column of the same
        // name, such as ROW_COUNT, is read as the context variable.
        if (OneOf(TokenText, {"CURRENT_USER", "TRANSACTION_ID", "CONNECTION_ID", "CURRENT_DATE",
                              "CURRENT_ROLE", "ROWS_AFFECTED", "CURRENT_CONNECTION",
                              "CURRENT_TRANSACTION", "ROW_COUNT", "SQLSTATE", "TRUE", "FALSE",
                              "UNKNOWN", "INSERTING", "UPDATING", "DELETING"})) {
            NextToken();
            return;
        }
        const bool newOld = (IsWord("NEW") || IsWord("OLD")) && NextCharIs('.');
        // NEW and OLD have this meaning only in a trigger or a check constraint. Elsewhere NEW.X
        // falls through and is linked like any other qualified column, with NEW as the qualifier.
        if (newOld && CurrentObject &&
            (CurrentObject->ObjType == TDbObject::dboTrigger ||
             dynamic_cast<const TCtrData*>(CurrentObject))) {
            ParseNewOld();
            return;
        }
        // Copied before NextToken, because which kind of name it is shows only in the token after
        // it.
        const std::string name = NameOfToken();
        NextToken();
        if (TokenKind == tk::Dot) {
            NextToken();
            if (TokenKind == tk::Ident) {
                const std::string member = NameOfToken();
                if (NextCharIs('(')) {
                    // A packaged function: PACKAGE.FUNCTION(arguments).
                    LinkRoutineCall(name, member);
                    NextToken();
                    ParseArguments();
                    if (IsWord("OVER"))
                        ParseWindow();
                    return;
                }
                LinkColumn(CurrentObject, name, member);
                NextToken();
                if (TokenKind == tk::LBracket)
                    ParseSubscript();
            } else if (TokenKind == tk::Star) {
                LinkColumn(CurrentObject, name, "*");
                NextToken();
            } else if (TokenKind == bk::RDB_DB_KEY) {
                NextToken();
            } else {
                Expect(tk::Ident);
            }
        } else if (TokenKind == tk::LBracket) {
            // An unqualified name with a subscript is not linked as a column; only the names
            // inside its brackets are.
            ParseSubscript();
        } else if (SameTextAscii(name, "NEXT") && TokenKind == bk::VALUE) {
            NextToken();
            ExpectAndNext(bk::FOR);
            // The sequence is named here: no column of a select context.
            if (TokenKind == tk::Ident) {
                LinkDepend(CurrentObject, NameOfToken(),
                           TEnumSet<TDbObject>{TDbObject::dboGenerator});
                NextToken();
            } else {
                ParseCondition();
            }
            if (IsWord("STEP")) {
                NextToken();
                ParseCondition();
            }
        } else {
            LinkColumn(CurrentObject, {}, name);
        }
        return;
    }
    const std::string word = text::UpperAscii(TokenText);
    // On false no token has been consumed, so NameOfToken still reads the function's name here. On
    // true the whole call has been read, unless an error cut it short.
    if (!ParseBuiltinCall(word)) {
        LinkFunctionCall(NameOfToken());
        NextToken();
        ParseArguments();
    }
    if (IsWord("OVER"))
        ParseWindow();
}

// A built-in function on its name (the next character is "("): false when
// the name is none for the server version, and the call is an ordinary
// (external or stored) function.
bool TIbExParser::ParseBuiltinCall(const std::string& Word) {
    const V version = ServerVersion();
    const bool fb21 = AtLeast(version, V::st_Firebird_21);
    // Yaffil exactly, or Firebird from 2.0 up to and including 3.0. The second AtLeast has its
    // arguments turned round to form the upper limit.
    const bool fb20Functions = version == V::st_Yaffil_1x || (AtLeast(version, V::st_Firebird_20) &&
                                                              AtLeast(V::st_Firebird_30, version));
    // For functions whose argument count is not checked: any list, even an empty one, passes.
    auto list = [this] {
        NextToken();
        ParseArguments();
    };
    if (Word == "COALESCE" || Word == "NULLIF" || Word == "IIF") {
        list();
    } else if (fb21 && (Word == "LPAD" || Word == "RPAD" || Word == "MOD" || Word == "ROUND")) {
        list();
    } else if (AtLeast(version, V::st_Firebird_20) &&
               (Word == "RDB$GET_CONTEXT" || Word == "RDB$SET_CONTEXT")) {
        list();
    } else if (fb21 && Word == "COT") {
        NextToken();
        ExpectAndNext(tk::LParen);
        ParseCondition();
        ExpectAndNext(tk::RParen);
    } else if (fb21 && (Word == "PI" || Word == "RAND")) {
        NextToken();
        ExpectAndNext(tk::LParen);
        ExpectAndNext(tk::RParen);
    } else if (fb21 && Word == "LIST") {
        NextToken();
        ExpectAndNext(tk::LParen);
        if (TokenKind == bk::DISTINCT || TokenKind == bk::ALL)
            NextToken();
        ParseExpressionList();
        ExpectAndNext(tk::RParen);
    } else if (Word == "SUBSTRING") {
        NextToken();
        ExpectAndNext(tk::LParen);
        ParseValue();
        // SUBSTRING has two forms: s FROM 2 FOR 3, with FOR optional, and s SIMILAR pattern ESCAPE
        // c. The text is read with ParseValue, since ParseCondition would take SIMILAR as the
        // predicate and demand a TO.
        if (TokenKind == bk::SIMILAR) {
            NextToken();
            ParseValue();
            if (TokenKind == bk::ESCAPE) {
                NextToken();
                ParseValue();
            }
        } else {
            ExpectAndNext(bk::FROM);
            ParseValue();
            if (TokenKind == bk::FOR) {
                NextToken();
                ParseValue();
            }
        }
        ExpectAndNext(tk::RParen);
    } else if (Word == "EXTRACT") {
        // EXTRACT and GEN_ID get here when they arrive as identifiers; as keyword symbols they are
        // caught in ParseFactor. Both routes use the same method.
        ParseExtract();
    } else if (Word == "GEN_ID") {
        ParseGenId();
    } else if (fb20Functions && Word == "TRIM") {
        NextToken();
        ExpectAndNext(tk::LParen);
        if (TokenKind == tk::Ident && OneOf(TokenText, {"LEADING", "TRAILING", "BOTH"}))
            NextToken();
        // FROM right after the side word means no characters are given. So TRIM(s), TRIM(BOTH FROM
        // s) and TRIM(LEADING '0' FROM s) all pass: the first stops after one value, the second
        // skips it, the third reads two.
        if (TokenKind != bk::FROM)
            ParseValue();
        if (TokenKind == bk::FROM) {
            NextToken();
            ParseValue();
        }
        ExpectAndNext(tk::RParen);
    } else if (fb20Functions && Word == "OVERLAY") {
        NextToken();
        ExpectAndNext(tk::LParen);
        ParseValue();
        if (IsWord("PLACING")) {
            NextToken();
            ParseValue();
            ExpectAndNext(bk::FROM);
            ParseValue();
            if (TokenKind == bk::FOR) {
                NextToken();
                ParseValue();
            }
        }
        ExpectAndNext(tk::RParen);
    } else if (fb20Functions && Word == "DATEDIFF") {
        NextToken();
        ExpectAndNext(tk::LParen);
        if (!IsTimestampPart()) {
            Error("Invalid timestamp part in DATEDIFF function.");
            SkipToCloseParen();
            // True even after the error: the name was a built-in and its arguments are skipped, so
            // the caller must not try to read them as an ordinary call.
            return true;
        }
        NextToken();
        // Two forms are read: DATEDIFF(DAY FROM a TO b) and DATEDIFF(DAY, a, b).
        if (TokenKind == bk::FROM) {
            NextToken();
            ParseValue();
            ExpectAndNext(bk::TO);
            ParseValue();
        } else {
            ExpectAndNext(tk::Comma);
            ParseValue();
            ExpectAndNext(tk::Comma);
            ParseValue();
        }
        ExpectAndNext(tk::RParen);
    } else if (fb20Functions && Word == "DATEADD") {
        NextToken();
        ExpectAndNext(tk::LParen);
        // The comma decides between DATEADD(DAY, 5, d) and DATEADD(5 DAY TO d). Without that test,
        // an amount that begins with a column named DAY would be taken for the unit.
        if (IsTimestampPart() && NextCharIs(',')) {
            NextToken();
            ExpectAndNext(tk::Comma);
            ParseValue();
            ExpectAndNext(tk::Comma);
            ParseValue();
        } else {
            ParseValue();
            if (IsTimestampPart()) {
                NextToken();
                ExpectAndNext(bk::TO);
                ParseValue();
            }
        }
        ExpectAndNext(tk::RParen);
    } else if (version == V::st_Yaffil_1x && Word == "PAD") {
        NextToken();
        ExpectAndNext(tk::LParen);
        if (TokenKind == tk::Ident && OneOf(TokenText, {"LEADING", "TRAILING", "BOTH"}))
            NextToken();
        // With all its parts the call reads PAD(LEADING 'x' FROM s FOR 10); FROM and FOR are each
        // optional here.
        ParseValue();
        if (TokenKind == bk::FROM) {
            NextToken();
            ParseValue();
        }
        if (TokenKind == bk::FOR) {
            NextToken();
            ParseValue();
        }
        ExpectAndNext(tk::RParen);
    } else if (Word == "CURRENT_TIME" || Word == "CURRENT_TIMESTAMP") {
        NextToken();
        ExpectAndNext(tk::LParen);
        ParseCondition();
        ExpectAndNext(tk::RParen);
    } else {
        // No token was read on this path, which the caller depends on.
        return false;
    }
    return true;
}

// Takes no account of the server version, unlike the part list in ParseExtract.
bool TIbExParser::IsTimestampPart() const {
    return TokenKind == bk::YEAR ||
           (TokenKind == tk::Ident &&
            OneOf(TokenText, {"MILLISECOND", "SECOND", "MINUTE", "HOUR", "DAY", "MONTH", "YEAR",
                              "WEEKDAY", "WEEK", "YEARDAY"}));
}

// Inside parentheses: reads up to the closing ")" and past it.
void TIbExParser::SkipToCloseParen() {
    // Starts at 1 for the "(" already consumed. For X, F(a), b) the depth goes 1, 2, 1, 0 and the
    // token after the last ")" becomes current. If the source stops first, the stop token stays
    // current.
    int depth = 1;
    while (!AtStop()) {
        if (TokenKind == tk::LParen)
            ++depth;
        else if (TokenKind == tk::RParen && --depth == 0) {
            NextToken();
            return;
        }
        NextToken();
    }
}

}  // namespace dbc
