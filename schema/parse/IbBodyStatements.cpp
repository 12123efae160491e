// PSQL statements and declarations of procedure, function, trigger, package
// and EXECUTE BLOCK bodies.
#include <initializer_list>
#include <utility>

#include "platform/text/AsciiCase.h"
#include "schema/model/Objs.h"
#include "schema/objects/TrgData.h"
#include "schema/parse/IbBodySymbols.h"
#include "schema/parse/IbExParser.h"
#include "schema/parse/ParserChars.h"

namespace dbc {

namespace {

using V = TIBSQLServerVersionType;
using K = TDbObject;

// Case is ignored, so a list in capitals matches words as the source writes them.
bool OneOf(std::string_view word, std::initializer_list<std::string_view> words) {
    for (std::string_view w : words)
        if (SameTextAscii(word, w))
            return true;
    return false;
}

// Tokens that continue a data type after its first word.
bool ContinuesType(std::uint8_t kind) {
    switch (kind) {
        case 31:  // NATIONAL
        case 39:  // VARYING
        case 58:  // PRECISION
        case 60:  // CHARACTER
        case 62:  // VARCHAR
        case bk::SET:
        case 70:  // SUB_TYPE
        case 71:  // SEGMENT
        case 74:  // SIZE
        case bk::COLLATE:
        case bk::NOT:
        case bk::NULL_:
        case tk::Integer:
        // Because a plain name continues a type, the character set name in VARCHAR(20) CHARACTER
        // SET UTF8 is read as part of it.
        case tk::Ident:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Declarations.

void TIbExParser::ParseDeclarations() {
    // Ends at the first token that is not DECLARE, normally the BEGIN of the block.
    while (TokenKind == bk::DECLARE && !AtStop())
        ParseDeclaration();
}

// Entered on DECLARE; the word VARIABLE may be left out.
void TIbExParser::ParseDeclaration() {
    NextToken();
    if (TokenKind == bk::VARIABLE)
        NextToken();
    if (TokenKind == bk::PROCEDURE || TokenKind == bk::FUNCTION) {
        ParseSubRoutine(TokenKind == bk::FUNCTION);
        return;
    }
    Expect(tk::Ident);
    if (TokenKind == tk::Ident) {
        // Recorded as local so that later uses of the name are not taken for a generator or a
        // routine in the model.
        AddLocal(NameOfToken());
        NextToken();
    }
    if (IsWord("SCROLL")) {
        NextToken();
    } else if ((TokenKind == 107 || IsWord("NO")) && PeekWord() == "SCROLL") {  // NO SCROLL
        // PeekWord has confirmed the second word, so both are skipped without a further check.
        NextToken();
        NextToken();
    }
    if (TokenKind == bk::CURSOR) {
        NextAndExpect(bk::FOR);
        NextAndExpect(tk::LParen);
        NextToken();
        // ParseSelect is entered behind SELECT, whereas ParseWithSelect is entered on the current
        // token. The same convention holds at the other calls.
        if (TokenKind == bk::SELECT) {
            NextToken();
            ParseSelect();
        } else {
            ParseWithSelect();
        }
        ExpectAndNext(tk::RParen);
    } else {
        ParseLocalType();
        // The initial value may be an expression, so it goes through the same parser as a
        // condition.
        if (TokenKind == tk::Equal || TokenKind == bk::DEFAULT) {
            NextToken();
            ParseCondition();
        }
    }
    ExpectAndNext(tk::Semicolon);
}

// DECLARE PROCEDURE / FUNCTION inside a body (Firebird 3), on the word: the
// name is local, its uses are those of the body that declares it.
void TIbExParser::ParseSubRoutine(bool IsFunction) {
    NextToken();
    // The name becomes local before the header and body are read, so a recursive call inside the
    // body links nothing.
    if (TokenKind == tk::Ident)
        AddLocal(NameOfToken());
    ExpectAndNext(tk::Ident);
    ParseRoutineHeader(IsFunction);
    if (TokenKind == tk::Semicolon) {  // a forward declaration
        NextToken();
        return;
    }
    ExpectAndNext(bk::AS);
    // LocalNames is not swapped here, so names declared in the routine join those of the enclosing
    // body.
    ParseDeclarations();
    ParseBlock();
    if (TokenKind == tk::Semicolon)
        NextToken();
}

// Parameters, RETURNS and DETERMINISTIC of a routine after its name.
void TIbExParser::ParseRoutineHeader(bool IsFunction) {
    if (TokenKind == tk::LParen)
        ParseParameterList();
    if (TokenKind == bk::RETURNS) {
        NextToken();
        // A procedure returns a list of named parameters in parentheses, a function a single type,
        // so the same RETURNS is read in two ways.
        if (TokenKind == tk::LParen && !IsFunction)
            ParseParameterList();
        else
            ParseLocalType();
    }
    if (IsWord("DETERMINISTIC"))
        NextToken();
}

void TIbExParser::ParseParameterList() {
    ExpectAndNext(tk::LParen);
    // An empty pair of parentheses passes, since the loop is not entered. AtStop ends the loop
    // when the closing one is missing.
    while (!AtStop() && TokenKind != tk::RParen) {
        ExpectAndNext(tk::Ident);
        ParseLocalType();
        if (TokenKind == tk::Equal || TokenKind == bk::DEFAULT) {
            NextToken();
            ParseCondition();
        }
        if (TokenKind != tk::Comma)
            break;
        NextToken();
    }
    ExpectAndNext(tk::RParen);
}

// A data type of a variable, parameter or CAST: TYPE OF COLUMN and domains
// are recorded as uses.
void TIbExParser::ParseLocalType() {
    // TYPE alone could be an ordinary name, so OF is looked at before either token is consumed.
    if (Kw(bk::TYPE, "TYPE") && PeekWord() == "OF") {
        NextToken();
        NextToken();
        if (Kw(35, "COLUMN")) {
            NextToken();
            // The relation name is saved before the tokenizer moves on, because the link can be
            // made only once the column after the dot is reached. TYPE OF COLUMN T.F links field F
            // of T; TYPE OF D links domain D.
            const std::string relation = TokenKind == tk::Ident ? NameOfToken() : std::string();
            ExpectAndNext(tk::Ident);
            ExpectAndNext(tk::Dot);
            if (TokenKind == tk::Ident && CurrentObject)
                AddDependency(CurrentObject, TableOf(relation), NameOfToken());
            ExpectAndNext(tk::Ident);
        } else {
            if (TokenKind == tk::Ident)
                LinkDepend(CurrentObject, NameOfToken(), TEnumSet<K>{K::dboDomain});
            ExpectAndNext(tk::Ident);
        }
    } else if (TokenKind == tk::Ident) {
        // Built-in types arrive as keywords, so a plain name here is looked up as a domain.
        LinkDepend(CurrentObject, NameOfToken(), TEnumSet<K>{K::dboDomain});
        NextToken();
    } else if (AtStop() || TokenKind == tk::RParen || TokenKind == tk::Comma ||
               TokenKind == tk::Semicolon) {
        // Returns without consuming the token, so the caller still finds its comma, parenthesis or
        // semicolon.
        Error("Missing: data type");
        return;
    } else {
        // Another token is taken as the first word of a built-in type without a check of which one
        // it is.
        NextToken();
    }
    // For VARCHAR(20) CHARACTER SET UTF8 NOT NULL the loop skips (20), then takes the five words
    // one by one. It stops at a token such as a comma, "=" or a semicolon, which is left for the
    // caller.
    for (;;) {
        if (TokenKind == tk::LParen) {
            SkipParenthesized();
        } else if (TokenKind == tk::LBracket) {
            // Array bounds are skipped unread up to the closing bracket.
            while (!AtStop() && TokenKind != tk::RBracket)
                NextToken();
            NextToken();
        } else if (ContinuesType(TokenKind)) {
            NextToken();
        } else {
            return;
        }
    }
}

// Blocks and statements.

void TIbExParser::ParseBlock() {
    ExpectAndNext(bk::BEGIN);
    // The loop ends on END or at a stop, so every path through ParseStatement has to consume a
    // token; one that did not would hang here.
    while (!AtStop() && TokenKind != bk::END)
        ParseStatement();
    ExpectAndNext(bk::END);
}

// Reads headers and bodies alike, as ParsePackageMember tells a bare declaration from an
// implementation by the semicolon. Anything else between members ends the loop and is reported as
// a missing END.
void TIbExParser::ParsePackageBlock(TDbObj* Package) {
    ExpectAndNext(bk::BEGIN);
    while (TokenKind == bk::PROCEDURE || TokenKind == bk::FUNCTION)
        ParsePackageMember(Package, TokenKind == bk::FUNCTION);
    ExpectAndNext(bk::END);
}

void TIbExParser::ParsePackageMember(TDbObj* /*Package*/, bool IsFunction) {
    NextToken();
    ExpectAndNext(tk::Ident);
    ParseRoutineHeader(IsFunction);
    if (TokenKind == tk::Semicolon) {  // a member of the header
        NextToken();
        return;
    }
    ExpectAndNext(bk::AS);
    // The member's names are its own.
    std::vector<std::string> outerLocals = std::exchange(LocalNames, {});
    // Both the list and its index start out empty for the member and are put back together
    // afterwards. Names declared in one member are therefore not local in the next.
    std::unordered_set<std::string> outerIndex = std::exchange(localIndex_, {});
    ParseDeclarations();
    ParseBlock();
    LocalNames = std::move(outerLocals);
    localIndex_ = std::move(outerIndex);
    if (TokenKind == tk::Semicolon)
        NextToken();
}

// DO can arrive as a keyword or as a plain word, depending on the token table in use, so both are
// accepted.
void TIbExParser::ExpectDo() {
    if (Kw(bk::DO, "DO"))
        NextToken();
    else
        ExpectWord("DO");
}

void TIbExParser::ParseStatement() {
    // Statements nest through recursion, as in an IF inside a WHILE inside a block. The guard
    // limits that depth, and when it refuses, the parse is abandoned instead of going deeper.
    TNestingGuard guard(*this);
    if (!guard) {
        Abandon();
        return;
    }
    switch (TokenKind) {
        case bk::BEGIN:
            ParseBlock();
            break;
        case bk::EXCEPTION:
            ParseExceptionStatement();
            break;
        case bk::IF:
            ParseIf();
            break;
        case bk::EXECUTE:
            ParseExecute();
            break;
        case bk::FOR:
            ParseFor();
            break;
        case bk::POST_EVENT:
            NextToken();
            ParseCondition();
            break;
        case bk::SELECT:
            NextToken();
            ParseSelect();
            if (TokenKind == bk::INTO) {
                NextToken();
                ParseIntoList();
            }
            break;
        case bk::INSERT:
            // The keyword is consumed here because ParseInsert is also entered from UPDATE OR
            // INSERT, where it has already been passed.
            NextToken();
            ParseInsert();
            break;
        case bk::UPDATE:
            ParseUpdate();
            break;
        case bk::DELETE:
            ParseDelete();
            break;
        case bk::WHEN:
            ParseWhen();
            break;
        case bk::WHILE:
            NextToken();
            ParseCondition();
            ExpectDo();
            ParseStatement();
            break;
        case bk::WITH:
            ParseWithSelect();
            if (TokenKind == bk::INTO) {
                NextToken();
                ParseIntoList();
            }
            break;
        case bk::ALTER:
            ParseAlterStatement();
            break;
        case bk::SET:
            ParseSetStatement();
            break;
        case bk::MERGE:
            ParseMerge();
            break;
        case bk::EXIT:
        case bk::SUSPEND:
            NextToken();
            break;
        case bk::IN:
            ParseInAutonomous();
            break;
        case bk::OPEN:
        case bk::CLOSE:
            NextToken();
            ExpectAndNext(tk::Ident);
            break;
        case bk::FETCH:
            ParseFetch();
            break;
        case tk::Semicolon:
            // An empty statement; the shared step after the switch consumes the semicolon.
            break;
        default:
            // An assignment has no keyword of its own, so it is what remains when no statement
            // word fits.
            if (!ParseStatementWord()) {
                // The first token is saved before moving on, since what follows it decides how
                // ParseAssignment treats it.
                const std::string first = TokenKind == tk::Ident ? NameOfToken() : TokenText;
                const bool isName = TokenKind == tk::Ident;
                NextToken();
                ParseAssignment(first, isName);
            }
            break;
    }
    // The semicolon is optional because blocks end without one. In IF (A = 1) THEN B = 2; the
    // inner statement consumes it, and the outer call usually finds the next statement here.
    if (TokenKind == tk::Semicolon)
        NextToken();
}

// Statements that begin with a word (no keyword for the server version):
// false when the word begins none.
bool TIbExParser::ParseStatementWord() {
    if (TokenKind != tk::Ident)
        return false;
    if (IsWord("EXCEPTION")) {
        ParseExceptionStatement();
    } else if (IsWord("IF") && IsFirebird30()) {
        // As a plain word, IF is accepted from Firebird 3 on; in other cases the checks below go
        // on.
        ParseIf();
    } else if (OneOf(TokenText, {"BREAK", "LEAVE", "EXIT", "SUSPEND", "CONTINUE"})) {
        NextToken();
        // A label may follow, as in LEAVE L1.
        if (TokenKind == tk::Ident)
            NextToken();
    } else if (IsWord("RETURN")) {
        NextToken();
        // RETURN may stand without a value.
        if (TokenKind != tk::Semicolon)
            ParseCondition();
    } else if (IsWord("OPEN") || IsWord("CLOSE")) {
        NextToken();
        ExpectAndNext(tk::Ident);
    } else if (IsWord("FETCH")) {
        ParseFetch();
    } else if (NextCharIs(':')) {  // a label
        // Skips the name and the colon; the loop that the label marks is then read as a statement
        // of its own.
        NextToken();
        NextToken();
    } else if (NextCharIs('(')) {  // a call of an external function
        LinkDepend(CurrentObject, NameOfToken(), TEnumSet<K>{K::dboFunction});
        NextToken();
        ParseArguments();
    } else {
        // Nothing has been consumed on this path, so ParseStatement can still read the same token
        // as the start of an assignment.
        return false;
    }
    return true;
}

void TIbExParser::ParseExceptionStatement() {
    NextToken();
    if (TokenKind == tk::Semicolon || AtStop() || TokenKind == bk::END)
        return;  // re-raises the exception being handled
    if (TokenKind == tk::Ident)
        LinkDepend(CurrentObject, NameOfToken(), TEnumSet<K>{K::dboException});
    ExpectAndNext(tk::Ident);
    // After the name come either arguments, as in EXCEPTION E USING (A, B), or a single message
    // expression, as in EXCEPTION E 'text', or nothing.
    if (Kw(bk::USING, "USING")) {
        NextToken();
        ParseArguments();
    } else if (TokenKind != tk::Semicolon && !AtStop()) {
        ParseCondition();
    }
}

void TIbExParser::ParseIf() {
    NextToken();
    ParseCondition();
    ExpectAndNext(bk::THEN);
    ParseStatement();
    // The inner ParseStatement has already consumed its semicolon, so ELSE is the current token.
    // With nested IFs the innermost call sees it first, which binds ELSE to the nearest IF.
    if (TokenKind == bk::ELSE) {
        NextToken();
        ParseStatement();
    }
}

void TIbExParser::ParseExecute() {
    NextToken();
    if (TokenKind == bk::PROCEDURE) {
        ParseExecuteProcedure();
    } else if (IsWord("STATEMENT")) {
        NextToken();
        ParseExecuteStatement();
        // INTO is read here and not in ParseExecuteStatement, because ParseFor calls that method
        // too and reads INTO itself, together with AS CURSOR.
        if (TokenKind == bk::INTO) {
            NextToken();
            ParseIntoList();
        }
    } else if (IsWord("BLOCK")) {
        ParseNestedExecuteBlock();
    } else {
        Error("Must be: PROCEDURE / STATEMENT.");
    }
}

void TIbExParser::ParseExecuteProcedure() {
    NextToken();
    std::string package;
    std::string name = TokenKind == tk::Ident ? NameOfToken() : std::string();
    ExpectAndNext(tk::Ident);
    if (TokenKind == tk::Dot) {
        NextToken();
        package = name;
        // The first name was taken for the procedure; the dot shows that it was the package.
        // EXECUTE PROCEDURE P.Q gives package P and name Q.
        name = TokenKind == tk::Ident ? NameOfToken() : std::string();
        ExpectAndNext(tk::Ident);
    }
    LinkRoutineCall(package, name);
    if (TokenKind == tk::LParen) {
        // Arguments may also be listed without parentheses. The tokens excluded here are those
        // that can follow a call without arguments.
        ParseArguments();
    } else if (TokenKind != tk::Semicolon && TokenKind != bk::RETURNING_VALUES && !AtStop() &&
               TokenKind != bk::END) {
        ParseExpressionList();
    }
    if (TokenKind == bk::RETURNING_VALUES) {
        NextToken();
        // The parentheses around the result variables are optional.
        if (TokenKind == tk::LParen) {
            NextToken();
            ParseIntoList();
            ExpectAndNext(tk::RParen);
        } else {
            ParseIntoList();
        }
    }
}

void TIbExParser::ParseExecuteStatement() {
    // Reads the expression that gives the statement text; a parenthesis after it holds the
    // arguments and is skipped whole.
    ParseValue();
    if (TokenKind == tk::LParen)
        SkipParenthesized();
    // The options may come in any order. The first token that starts none of them ends the loop
    // and is left for the caller, for example INTO or DO.
    for (;;) {
        // USER is checked in advance because AS may instead begin the AS CURSOR of a FOR loop,
        // which has to be left for ParseFor.
        if (TokenKind == bk::AS && PeekWord() == "USER") {
            NextToken();
            NextToken();
            ParseValue();
        } else if (TokenKind == bk::PASSWORD ||
                   (IsWord("PASSWORD") && ServerVersion() > V::st_Firebird_25)) {
            NextToken();
            ParseValue();
        } else if (Kw(bk::ROLE, "ROLE")) {
            NextToken();
            ParseValue();
        } else if (TokenKind == bk::WITH) {
            NextToken();
            if (IsWord("AUTONOMOUS") || IsWord("COMMON")) {
                NextToken();
                ExpectWord("TRANSACTION");
                NextToken();
            } else if (IsWord("CALLER")) {
                NextToken();
                ExpectWord("PRIVILEGES");
                NextToken();
            } else {
                Error("Must be: AUTONOMOUS / COMMON / CALLER");
                NextToken();
            }
        } else if (TokenKind == bk::ON) {
            NextToken();
            if (TokenKind == bk::EXTERNAL)
                NextToken();
            if (IsWord("DATA")) {
                // Skips DATA and the word after it, so that the next value is the connection
                // string.
                NextToken();
                NextToken();  // SOURCE
            }
            ParseValue();
        } else {
            return;
        }
    }
}

// An EXECUTE BLOCK inside a body, on BLOCK: its uses are those of the body
// around it, its names its own.
void TIbExParser::ParseNestedExecuteBlock() {
    NextToken();
    if (TokenKind == tk::LParen)
        ParseParameterList();
    if (TokenKind == bk::RETURNS) {
        NextToken();
        ParseParameterList();
    }
    ExpectAndNext(bk::AS);
    // Copies instead of emptying the lists, unlike a package member: names of the outer body stay
    // local inside the block, while names the block declares are gone once the copies are
    // restored.
    std::vector<std::string> outerLocals = LocalNames;
    std::unordered_set<std::string> outerIndex = localIndex_;
    ParseDeclarations();
    ParseBlock();
    LocalNames = std::move(outerLocals);
    localIndex_ = std::move(outerIndex);
}

void TIbExParser::ParseFor() {
    NextToken();
    if (TokenKind == bk::SELECT) {
        NextToken();
        ParseSelect();
    } else if (TokenKind == bk::EXECUTE) {
        NextToken();
        ExpectWord("STATEMENT");
        NextToken();
        ParseExecuteStatement();
    } else if (TokenKind == bk::WITH) {
        ParseWithSelect();
    } else {
        Error("Must be: SELECT / EXECUTE / WITH");
        NextToken();
        // Gives up without looking for DO, so what is left of the loop is read as ordinary
        // statements.
        return;
    }
    if (TokenKind == bk::INTO) {
        NextToken();
        ParseIntoList();
    } else if (TokenKind == bk::AS) {
        // A cursor without variables: ParseIntoList skips its list when it starts on AS and reads
        // just the cursor name.
        ParseIntoList();
    }
    ExpectDo();
    ParseStatement();
}

void TIbExParser::ParseIntoList() {
    // For :A, :B AS CURSOR C the loop reads two factors, ends for want of a comma, and the step
    // below reads the cursor. The name C is checked but not linked, since it is no object of the
    // model.
    while (!AtStop() && TokenKind != bk::AS) {
        ParseFactor();
        if (TokenKind != tk::Comma)
            break;
        NextToken();
    }
    if (TokenKind == bk::AS) {
        NextAndExpect(bk::CURSOR);
        NextAndExpect(tk::Ident);
        NextToken();
    }
}

void TIbExParser::ParseFetch() {
    NextToken();
    // The direction words arrive as plain names and are told apart by their text. FETCH C INTO :A
    // skips both branches and goes straight to the cursor name.
    if (TokenKind == tk::Ident && OneOf(TokenText, {"NEXT", "PRIOR", "FIRST", "LAST"})) {
        NextToken();
        ExpectAndNext(bk::FROM);
    } else if (TokenKind == tk::Ident && OneOf(TokenText, {"ABSOLUTE", "RELATIVE"})) {
        NextToken();
        ParseValue();
        ExpectAndNext(bk::FROM);
    }
    ExpectAndNext(tk::Ident);
    if (TokenKind == bk::INTO) {
        NextToken();
        ParseIntoList();
    }
}

// The target of INSERT, UPDATE, DELETE and MERGE with its alias, on its
// name: linked as a table, else a view, and made the one relation of a new
// select context.
TDbObj* TIbExParser::ParseTargetRelation(std::string& Name) {
    Name = TokenKind == tk::Ident ? NameOfToken() : std::string();
    ExpectAndNext(tk::Ident);
    TDbObj* relation = TableOf(Name);
    // An object is not made to depend on itself when it is its own target.
    if (CurrentObject && relation && relation != CurrentObject)
        AddDependency(CurrentObject, relation, {});
    if (TokenKind == bk::AS)
        NextToken();
    std::string alias;
    // The alias can follow with or without AS.
    if (AtAlias()) {
        alias = NameOfToken();
        NextToken();
    }
    // The context is known from the start, because the single relation has just been read. It
    // stays open on return so that the caller can resolve columns against it, and the caller must
    // call PopContext.
    PushContext(true);
    AddRelation(Name, alias);
    return relation;
}

// On the token after INSERT (or after UPDATE OR INSERT).
void TIbExParser::ParseInsert() {
    ExpectAndNext(bk::INTO);
    std::string name;
    TDbObj* relation = ParseTargetRelation(name);
    if (TokenKind == tk::LParen)
        ParseColumnList(relation);
    // VALUES, SELECT, WITH and DEFAULT VALUES are the possible sources. The target's context stays
    // open below that of a nested SELECT.
    if (TokenKind == bk::VALUES) {
        NextToken();
        ParseArguments();
    } else if (TokenKind == bk::SELECT) {
        NextToken();
        ParseSelect();
    } else if (TokenKind == bk::WITH) {
        ParseWithSelect();
    } else if (TokenKind == bk::DEFAULT) {
        NextToken();
        ExpectAndNext(bk::VALUES);
    }
    // MATCHING belongs to UPDATE OR INSERT, which shares this method. Its columns are those of the
    // target, so they are linked like the insert list.
    if (IsWord("MATCHING")) {
        NextToken();
        ParseColumnList(relation);
    }
    // Read before the context is popped, so that the returned columns resolve against the target.
    ParseReturning();
    PopContext();
}

void TIbExParser::ParseReturning() {
    if (!IsWord("RETURNING"))
        return;
    NextToken();
    ParseExpressionList();
    if (TokenKind == bk::INTO) {
        NextToken();
        ParseIntoList();
    }
}

// The names can only be columns of the target, so they are linked to Relation directly and not
// through the select contexts. With a null Relation the list is still parsed but links nothing.
void TIbExParser::ParseColumnList(TDbObj* Relation) {
    ExpectAndNext(tk::LParen);
    while (TokenKind == tk::Ident) {
        std::string column = NameOfToken();
        NextToken();
        if (TokenKind == tk::Dot) {  // alias.column
            NextToken();
            // In T.A the first name is just the qualifier and is replaced, so A is what gets
            // linked.
            column = TokenKind == tk::Ident ? NameOfToken() : std::string();
            ExpectAndNext(tk::Ident);
        }
        if (CurrentObject && Relation && !column.empty())
            AddDependency(CurrentObject, Relation, column);
        if (TokenKind != tk::Comma)
            break;
        NextToken();
    }
    ExpectAndNext(tk::RParen);
}

// The left side is linked straight to the target, while the right side is an expression whose
// columns go through the select contexts.
void TIbExParser::ParseSetList(TDbObj* Relation) {
    ExpectAndNext(bk::SET);
    for (;;) {
        std::string column = TokenKind == tk::Ident ? NameOfToken() : std::string();
        ExpectAndNext(tk::Ident);
        if (TokenKind == tk::Dot) {
            NextToken();
            column = TokenKind == tk::Ident ? NameOfToken() : std::string();
            ExpectAndNext(tk::Ident);
        }
        if (CurrentObject && Relation && !column.empty())
            AddDependency(CurrentObject, Relation, column);
        // The equals sign is consumed here, so ParseCondition starts on the value and does not
        // read the assignment as a comparison.
        ExpectAndNext(tk::Equal);
        ParseCondition();
        if (TokenKind != tk::Comma || AtStop())
            return;
        NextToken();
    }
}

// Each clause is optional, but they are tested once in this order, so one that comes out of turn
// is left unread for the caller.
void TIbExParser::ParseSearchedTail() {
    if (TokenKind == bk::WHERE) {
        NextToken();
        // WHERE CURRENT OF names a cursor, not a column, so nothing is linked.
        if (TokenKind == bk::CURRENT) {
            NextToken();
            ExpectAndNext(bk::OF);
            ExpectAndNext(tk::Ident);
        } else {
            ParseCondition();
        }
    }
    if (TokenKind == bk::PLAN)
        ParsePlan();
    if (TokenKind == bk::ORDER)
        ParseOrderBy();
    if (TokenKind == bk::ROWS)
        ParseRowsClause();
    ParseReturning();
}

void TIbExParser::ParseUpdate() {
    NextToken();
    if (TokenKind == bk::OR) {
        NextToken();
        // ParseInsert opens and closes its own context, so this branch returns before the one for
        // a plain UPDATE is pushed.
        ExpectAndNext(bk::INSERT);
        ParseInsert();
        return;
    }
    std::string name;
    TDbObj* relation = ParseTargetRelation(name);
    ParseSetList(relation);
    ParseSearchedTail();
    PopContext();
}

void TIbExParser::ParseDelete() {
    NextToken();
    ExpectAndNext(bk::FROM);
    std::string name;
    ParseTargetRelation(name);
    // The columns in WHERE and RETURNING find the table through the context that
    // ParseTargetRelation opened.
    ParseSearchedTail();
    PopContext();
}

// MERGE: the target and the source are the relations of one select context
// for its condition and values.
void TIbExParser::ParseMerge() {
    NextToken();
    ExpectAndNext(bk::INTO);
    std::string name;
    TDbObj* relation = ParseTargetRelation(name);
    if (Kw(bk::USING, "USING"))
        NextToken();
    else
        ExpectWord("USING");
    if (TokenKind == tk::LParen) {
        NextToken();
        if (TokenKind == bk::SELECT) {
            NextToken();
            ParseSelect();
        } else {
            ParseWithSelect();
        }
        ExpectAndNext(tk::RParen);
        if (TokenKind == bk::AS)
            NextToken();
        // The alias of a derived source is skipped without being added to the context, so columns
        // qualified with it find no relation and link nothing.
        if (AtAlias())
            NextToken();
    } else {
        ParseRelationItem();
    }
    ExpectAndNext(bk::ON);
    ParseCondition();
    // At least one WHEN is required. The token in its place is reported and skipped, and the loop
    // still runs if a WHEN follows.
    if (TokenKind != bk::WHEN) {
        Expect(bk::WHEN);
        NextToken();
    }
    while (TokenKind == bk::WHEN) {
        NextToken();
        const bool notMatched = TokenKind == bk::NOT;
        if (notMatched)
            NextToken();
        ExpectWord("MATCHED");
        NextToken();
        if (TokenKind == bk::AND) {
            NextToken();
            ParseCondition();
        }
        ExpectAndNext(bk::THEN);
        // NOT MATCHED has no target row, so it allows just INSERT; MATCHED allows UPDATE and,
        // after Firebird 2.5, DELETE.
        if (notMatched) {
            ExpectAndNext(bk::INSERT);
            if (TokenKind == tk::LParen)
                ParseColumnList(relation);
            if (TokenKind == bk::VALUES) {
                NextToken();
                ParseArguments();
            }
        } else if (TokenKind == bk::UPDATE) {
            NextToken();
            ParseSetList(relation);
        } else if (TokenKind == bk::DELETE && ServerVersion() > V::st_Firebird_25) {
            NextToken();
        } else {
            Error("Must be: UPDATE");
            NextToken();
        }
    }
    // The conditions and values of all branches need the target's context, so it is closed after
    // the last WHEN.
    PopContext();
}

void TIbExParser::ParseWhen() {
    NextToken();
    if (TokenKind == bk::ANY) {
        NextToken();
    } else {
        // Several conditions may share one handler, as in WHEN SQLCODE -1, EXCEPTION E DO. Here E
        // is linked, while the code is read as a value.
        for (;;) {
            if (Kw(bk::EXCEPTION, "EXCEPTION")) {
                NextToken();
                if (TokenKind == tk::Ident)
                    LinkDepend(CurrentObject, NameOfToken(), TEnumSet<K>{K::dboException});
                ExpectAndNext(tk::Ident);
            } else if (TokenKind == bk::GDSCODE || TokenKind == bk::SQLCODE || IsWord("SQLSTATE")) {
                NextToken();
                // A GDS code is named by its symbol, no object.
                if (TokenKind == tk::Ident)
                    NextToken();
                else
                    ParseValue();
            } else {
                Error("Must be: EXCEPTION / GDSCODE / SQLCODE / SQLSTATE / ANY");
                // Skipping the unexpected token lets the list go on if a comma follows.
                NextToken();
            }
            if (TokenKind != tk::Comma || AtStop())
                break;
            NextToken();
        }
    }
    if (!Kw(bk::DO, "DO"))
        return;
    NextToken();
    ParseStatement();
}

void TIbExParser::ParseAlterStatement() {
    NextToken();
    // ALTER SEQUENCE is the one form accepted inside a body; another word is reported and skipped.
    if (!IsWord("SEQUENCE")) {
        Error("Unknown ALTER-statement");
        NextToken();
        return;
    }
    NextToken();
    if (TokenKind == tk::Ident)
        LinkDepend(CurrentObject, NameOfToken(), TEnumSet<K>{K::dboGenerator});
    ExpectAndNext(tk::Ident);
    ExpectWord("RESTART");
    NextToken();
    // The new start value is optional, so RESTART may end the statement.
    if (TokenKind == bk::WITH) {
        NextToken();
        ParseValue();
    }
}

void TIbExParser::ParseSetStatement() {
    NextToken();
    if (Kw(bk::GENERATOR, "GENERATOR")) {
        NextToken();
        if (TokenKind == tk::Ident)
            LinkDepend(CurrentObject, NameOfToken(), TEnumSet<K>{K::dboGenerator});
        ExpectAndNext(tk::Ident);
        ExpectAndNext(bk::TO);
        ParseValue();
    } else if (Kw(bk::STATISTICS, "STATISTICS")) {
        NextToken();
        ExpectAndNext(bk::INDEX);
        if (TokenKind == tk::Ident)
            LinkDepend(CurrentObject, NameOfToken(), TEnumSet<K>{K::dboIndex});
        ExpectAndNext(tk::Ident);
    } else {
        Error("Unknown SET-statement");
        NextToken();
    }
}

void TIbExParser::ParseInAutonomous() {
    NextToken();
    if (!IsWord("AUTONOMOUS"))
        Error("AUTONOMOUS expected, but " + text::UpperAscii(TokenText) + " found.");
    // Moves on whether or not the word matched, so after a misspelt word the parser is still in
    // step for TRANSACTION and DO.
    NextToken();
    if (!IsWord("TRANSACTION"))
        Error("TRANSACTION expected, but " + text::UpperAscii(TokenText) + " found.");
    NextToken();
    ExpectDo();
    ParseStatement();
}

// After the first word of an assignment: target = value.
void TIbExParser::ParseAssignment(const std::string& First, bool FirstIsName) {
    // NEW and OLD stand for a row of the trigger's table, not for a relation of a select context,
    // so they are handled before the general qualified name.
    if (TokenKind == tk::Dot && FirstIsName && (First == "NEW" || First == "OLD")) {
        NextAndExpect(tk::Ident);
        const auto* trigger = dynamic_cast<const TTrgData*>(CurrentObject);
        // Outside a trigger this is an error. In a trigger whose TableObj is not set, the column
        // is passed over without a link.
        if (!trigger)
            Error("NEW./OLD. context variable is not into trigger body.");
        else if (trigger->TableObj && TokenKind == tk::Ident)
            AddDependency(CurrentObject, trigger->TableObj, NameOfToken());
        NextToken();
    } else if (TokenKind == tk::Dot) {
        NextAndExpect(tk::Ident);
        // The name before the dot is used as a qualifier and looked up in the open select
        // contexts.
        if (TokenKind == tk::Ident)
            LinkColumn(CurrentObject, First, NameOfToken());
        NextToken();
    } else if (!SelectContexts.empty() && FirstIsName) {
        // Done only while a context is open. Without one, LinkColumn would look up the target of a
        // plain assignment as a generator.
        LinkColumn(CurrentObject, {}, First);
    }
    if (TokenKind == tk::Equal) {
        NextToken();
        ParseCondition();
    } else if (TokenKind == tk::Colon) {
        // A colon after the name makes it a label, so there is no value to read.
        NextToken();
    } else {
        // Consumes nothing itself; ParseStatement has already passed the first token, so the
        // enclosing block still makes progress.
        Error("Invalid statement (? assignment)");
    }
}

}  // namespace dbc
