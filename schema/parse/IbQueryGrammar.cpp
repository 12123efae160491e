// SELECT with its clauses, FROM lists with joins and derived tables, PLAN,
// ORDER BY, ROWS, OFFSET/FETCH and window clauses of bodies.
#include <algorithm>

#include "schema/model/Objs.h"
#include "schema/parse/IbBodySymbols.h"
#include "schema/parse/IbExParser.h"
#include "schema/parse/ParserChars.h"

namespace dbc {

namespace {

using V = TIBSQLServerVersionType;

}  // namespace

// On the token after SELECT.
void TIbExParser::ParseSelect() {
    // DISTINCT and ALL are tested here and again after FIRST/SKIP, so both SELECT DISTINCT FIRST 5
    // and SELECT FIRST 5 DISTINCT pass.
    if (TokenKind == bk::DISTINCT || TokenKind == bk::ALL)
        NextToken();
    // The comparison relies on the order of the version enumeration: servers up to st_InterBase_6x
    // get no FIRST/SKIP handling, and there the words go on to the select list.
    if (ServerVersion() > V::st_InterBase_6x) {
        for (const char* word : {"FIRST", "SKIP"}) {
            if (!IsWord(word))
                continue;
            NextToken();
            // An argument in parentheses may be a whole expression. Without them it is one token,
            // or two when a colon precedes a parameter name: FIRST 10 steps once after the word,
            // FIRST :N twice.
            if (TokenKind == tk::LParen) {
                NextToken();
                ParseCondition();
                ExpectAndNext(tk::RParen);
            } else {
                if (TokenKind == tk::Colon)
                    NextToken();
                NextToken();
            }
        }
    }
    if (TokenKind == bk::DISTINCT || TokenKind == bk::ALL)
        NextToken();
    // The context is pushed before the select list and popped after the tail, so nested SELECTs
    // met in between stack their own on top of it. RelationsRead must stand after ParseFromList,
    // whose AddRelation calls name the relations that the columns of the select list refer to.
    PushContext(false);
    ParseExpressionList();
    ExpectAndNext(bk::FROM);
    ParseFromList();
    RelationsRead();
    ParseSelectTail();
    PopContext();
}

// Starts on the first token after the FROM list. Each clause is optional, and they are tested in
// one fixed order; a token that begins none of them is left for the caller.
void TIbExParser::ParseSelectTail() {
    if (TokenKind == bk::WHERE) {
        NextToken();
        ParseCondition();
    }
    if (TokenKind == bk::GROUP) {
        NextToken();
        ExpectAndNext(bk::BY);
        ParseExpressionList();
    }
    if (TokenKind == bk::HAVING) {
        NextToken();
        ParseCondition();
    }
    if (TokenKind == bk::PLAN)
        ParsePlan();
    // The next member is read through ParseWithSelect and runs this same tail for itself. In A
    // UNION B UNION C ORDER BY 1 the tail of C therefore takes the ORDER BY, and the two outer
    // tails find nothing left. The context of A stays pushed meanwhile.
    if (TokenKind == bk::UNION) {
        NextToken();
        if (TokenKind == bk::ALL || TokenKind == bk::DISTINCT)
            NextToken();
        ParseWithSelect();
    }
    if (TokenKind == bk::ORDER)
        ParseOrderBy();
    if (TokenKind == bk::ROWS)
        ParseRowsClause();
    ParseOffsetFetch();
    // FOR is consumed only when UPDATE follows, hence the look ahead.
    if (TokenKind == bk::FOR && PeekWord() == "UPDATE") {
        NextToken();
        NextToken();
        if (TokenKind == bk::OF) {
            NextToken();
            ParseExpressionList();
        }
    }
    if (TokenKind == bk::WITH) {
        NextToken();
        if (IsWord("LOCK")) {
            NextToken();
        } else if (TokenKind == bk::CHECK) {
            NextToken();
            NextToken();  // OPTION
        } else {
            Error("Must be: WITH LOCK / WITH CHECK OPTION");
            NextToken();
        }
    }
}

// Entered on ORDER, from a SELECT tail and from a window. Directions and NULLS FIRST/LAST are
// handled by ParseExpressionList.
void TIbExParser::ParseOrderBy() {
    NextToken();
    ExpectAndNext(bk::BY);
    ParseExpressionList();
}

// Accepts a plain SELECT as well as one led by WITH, and starts on that first word, whereas
// ParseSelect starts behind SELECT. The names in cteNames_ act as a stack: WITH A ..., B ...
// pushes two and the resize at the end drops those two, so outer names stay visible inside and
// inner ones vanish afterwards.
void TIbExParser::ParseWithSelect() {
    std::size_t cteCount = 0;
    if (TokenKind == bk::WITH) {
        NextToken();
        if (IsWord("RECURSIVE"))
            NextToken();
        for (;;) {
            if (TokenKind == tk::Ident) {
                // Known from here on: a recursive member names itself.
                cteNames_.push_back(NameOfToken());
                // Counts exactly the names pushed; a missing name is reported by the next call and
                // must not be counted, or the final resize would drop an outer name.
                ++cteCount;
            }
            ExpectAndNext(tk::Ident);
            if (TokenKind == tk::LParen)
                SkipParenthesized();
            ExpectAndNext(bk::AS);
            ExpectAndNext(tk::LParen);
            ExpectAndNext(bk::SELECT);
            ParseSelect();
            ExpectAndNext(tk::RParen);
            if (TokenKind != tk::Comma || AtStop())
                break;
            NextToken();
        }
    }
    ExpectAndNext(bk::SELECT);
    ParseSelect();
    cteNames_.resize(cteNames_.size() - cteCount);
}

// One loop serves select lists, GROUP BY, ORDER BY, PARTITION BY and FOR UPDATE OF, so it accepts
// the union of what may follow an expression in them: an alias, a direction, a NULLS placement.
void TIbExParser::ParseExpressionList() {
    for (;;) {
        ParseCondition();
        // AS CURSOR belongs to the statement around the SELECT, so that AS is not taken as the
        // start of an alias.
        if (TokenKind == bk::AS && PeekWord() != "CURSOR")
            NextToken();
        // An identifier behind an expression is an alias unless it is one of these words. They are
        // compared by text because they can arrive as plain identifiers; in ORDER BY X DESC, DESC
        // must reach the direction test below.
        if (TokenKind == tk::Ident && !IsWord("NULLS") && !IsWord("OFFSET") && !IsWord("OVER") &&
            !IsWord("ROWS") && !IsWord("ASCENDING") && !IsWord("DESCENDING") && !IsWord("ASC") &&
            !IsWord("DESC"))
            NextToken();
        if (TokenKind == bk::ASC || TokenKind == bk::DESC || IsWord("ASC") || IsWord("ASCENDING") ||
            IsWord("DESC") || IsWord("DESCENDING"))
            NextToken();
        if (IsWord("ROWS")) {
            NextToken();
            NextToken();
        }
        if (IsWord("NULLS")) {
            NextToken();
            if (IsWord("FIRST") || IsWord("LAST"))
                NextToken();
            else
                Error("Must be: NULLS FIRST / NULLS LAST (order by clause).");
        }
        if (TokenKind != tk::Comma || AtStop())
            return;
        NextToken();
    }
}

void TIbExParser::ParseFromList() {
    for (;;) {
        ParseFromItem();
        if (TokenKind != tk::Comma)
            return;
        NextToken();
    }
}

// An alias after a relation or a derived table: an identifier that begins
// no clause.
bool TIbExParser::AtAlias() const {
    if (TokenKind != tk::Ident)
        return false;
    // These words continue the enclosing statement or clause. Without the test, FROM T DO would
    // take DO as the alias of T.
    if (IsWord("OFFSET") || IsWord("USING") || IsWord("DO") || IsWord("RETURNING") ||
        IsWord("MATCHING"))
        return false;
    // In the five versions listed, an identifier ROWS opens the ROWS clause; in the others it may
    // be an alias.
    if (IsWord("ROWS")) {
        const V v = ServerVersion();
        return !(v == V::st_InterBase_6x || v == V::st_InterBase_7x || v == V::st_Firebird_20 ||
                 v == V::st_Firebird_21 || v == V::st_Firebird_25);
    }
    return true;
}

// Calls itself for parentheses and for the right side of each join, so the guard bounds the
// recursion depth; when it refuses, parsing is abandoned.
void TIbExParser::ParseFromItem() {
    TNestingGuard guard(*this);
    if (!guard) {
        Abandon();
        return;
    }
    if (TokenKind == tk::LParen) {
        NextToken();
        // The token behind the parenthesis decides: SELECT or WITH opens a derived table, anything
        // else a parenthesized join.
        if (TokenKind == bk::SELECT || TokenKind == bk::WITH) {
            if (TokenKind == bk::SELECT) {
                NextToken();
                ParseSelect();
            } else {
                ParseWithSelect();
            }
            ExpectAndNext(tk::RParen);
            if (TokenKind == bk::AS)
                NextToken();
            if (AtAlias())
                NextToken();
            // A column list after the alias, as in (SELECT ...) X (A, B), is read like an argument
            // list.
            if (TokenKind == tk::LParen)
                ParseArguments();
        } else {
            ParseFromItem();
            ExpectAndNext(tk::RParen);
        }
    } else {
        ParseRelationItem();
    }
    while (TokenKind == bk::FULL || TokenKind == bk::INNER || TokenKind == bk::JOIN ||
           TokenKind == bk::LEFT || TokenKind == bk::RIGHT || TokenKind == bk::CROSS ||
           TokenKind == bk::NATURAL || IsWord("CROSS")) {
        // Takes the words before JOIN in a loop: LEFT OUTER JOIN needs two rounds, a bare JOIN
        // none.
        while (TokenKind == bk::FULL || TokenKind == bk::LEFT || TokenKind == bk::RIGHT ||
               TokenKind == bk::INNER || TokenKind == bk::CROSS || TokenKind == bk::OUTER ||
               TokenKind == bk::NATURAL || IsWord("CROSS"))
            NextToken();
        if (TokenKind != bk::JOIN) {
            Expect(bk::JOIN);
            return;
        }
        NextToken();
        // The right side is a full item with joins of its own. In A JOIN B JOIN C ON P ON Q the
        // inner call takes B JOIN C ON P, and ON Q is left for the outer join. A join without a
        // condition passes, as CROSS and NATURAL need.
        ParseFromItem();
        if (TokenKind == bk::ON) {
            NextToken();
            ParseCondition();
        } else if (Kw(bk::USING, "USING")) {
            NextToken();
            ParseArguments();
        }
    }
}

// A table, view, selectable procedure or common table expression of a FROM
// list, with its arguments and alias.
void TIbExParser::ParseRelationItem() {
    // The name is read before the token is stepped over. It stays empty when no identifier is
    // there, which suppresses both the dependency and the relation below.
    std::string name = TokenKind == tk::Ident ? NameOfToken() : std::string();
    ExpectAndNext(tk::Ident);
    bool cte = false;
    if (TokenKind == tk::Dot) {
        // A packaged selectable procedure.
        NextToken();
        // The identifier before the dot is the package. Clearing the name keeps it from being
        // added as a relation of the SELECT.
        LinkRoutineCall(name, {});
        name.clear();
        ExpectAndNext(tk::Ident);
    } else if (!name.empty()) {
        // A common table expression hides a database object of the same name, so it yields no
        // dependency and no relation.
        cte = std::find(cteNames_.begin(), cteNames_.end(), name) != cteNames_.end();
        if (!cte)
            LinkDepend(CurrentObject, name,
                       TEnumSet<TDbObject>{TDbObject::dboTable, TDbObject::dboProcedure,
                                           TDbObject::dboView});
    }
    if (TokenKind == tk::LParen)
        ParseArguments();
    if (TokenKind == bk::AS && PeekWord() != "CURSOR")
        NextToken();
    std::string alias;
    if (AtAlias()) {
        alias = NameOfToken();
        NextToken();
    }
    if (!name.empty() && !cte)
        AddRelation(name, alias);
}

void TIbExParser::ParseRowsClause() {
    NextToken();
    ParseCondition();
    if (TokenKind == bk::TO) {
        NextToken();
        ParseCondition();
    }
    if (TokenKind == bk::BY) {
        NextToken();
        ParseCondition();
    }
    if (Kw(bk::PERCENT, "PERCENT"))
        NextToken();
    // WITH is taken only before TIES; otherwise it stays for the WITH LOCK or WITH CHECK OPTION
    // test in ParseSelectTail.
    if (TokenKind == bk::WITH && PeekWord() == "TIES") {
        NextToken();
        NextToken();
    }
}

// OFFSET n {ROW | ROWS} and FETCH {FIRST | NEXT} [n] {ROW | ROWS} ONLY.
void TIbExParser::ParseOffsetFetch() {
    if (IsWord("OFFSET")) {
        NextToken();
        ParseValue();
        if (TokenKind == bk::ROWS || IsWord("ROWS") || IsWord("ROW"))
            NextToken();
    }
    if (Kw(bk::FETCH, "FETCH")) {
        NextToken();
        if (IsWord("FIRST") || IsWord("NEXT"))
            NextToken();
        // The count may be absent: FETCH FIRST ROW ONLY goes straight to ROW.
        if (TokenKind != bk::ROWS && !IsWord("ROWS") && !IsWord("ROW"))
            ParseValue();
        if (TokenKind == bk::ROWS || IsWord("ROWS") || IsWord("ROW"))
            NextToken();
        ExpectWord("ONLY");
        if (IsWord("ONLY"))
            NextToken();
    }
}

void TIbExParser::ParsePlan() {
    ExpectAndNext(bk::PLAN);
    ParsePlanExpression();
}

// Reads one plan level and calls itself for nested ones. For JOIN (A NATURAL, B INDEX (I1)) it
// steps over JOIN, takes A with NATURAL, then B, and links I1 to the current object.
void TIbExParser::ParsePlanExpression() {
    TNestingGuard guard(*this);
    if (!guard) {
        Abandon();
        return;
    }
    if (TokenKind == bk::JOIN || IsWord("HASH")) {
        NextToken();
    } else if (Kw(bk::SORT, "SORT")) {
        NextToken();
        if (TokenKind == bk::MERGE)
            NextToken();
    }
    ExpectAndNext(tk::LParen);
    // Reads the parenthesized names behind INDEX. Without Objs the names are still parsed, but no
    // dependency is recorded.
    auto linkIndices = [this] {
        ExpectAndNext(tk::LParen);
        while (TokenKind == tk::Ident) {
            if (Objs)
                AddDependency(CurrentObject, Objs->FindIndex(NameOfToken()), {});
            NextToken();
            if (TokenKind != tk::Comma)
                break;
            NextToken();
        }
        ExpectAndNext(tk::RParen);
    };
    while (!AtStop() && TokenKind != tk::RParen) {
        if (TokenKind == tk::LParen || TokenKind == bk::JOIN || Kw(bk::SORT, "SORT") ||
            IsWord("HASH")) {
            ParsePlanExpression();
        } else {
            ExpectAndNext(tk::Ident);
            while (TokenKind == tk::Ident)  // aliases, views
                NextToken();
            if (TokenKind == bk::INDEX) {
                NextToken();
                linkIndices();
            } else if (TokenKind == bk::NATURAL) {
                NextToken();
            } else if (TokenKind == bk::ORDER) {
                // ORDER names one index to walk and may be followed by an INDEX list for
                // filtering; both yield dependencies.
                NextToken();
                if (TokenKind == tk::Ident && Objs)
                    AddDependency(CurrentObject, Objs->FindIndex(NameOfToken()), {});
                ExpectAndNext(tk::Ident);
                if (TokenKind == bk::INDEX) {
                    NextToken();
                    linkIndices();
                }
            } else {
                Error("Invalid symbol in PLAN-expression: " + TokenName(TokenKind));
                NextToken();
            }
        }
        if (TokenKind != tk::Comma)
            break;
        NextToken();
    }
    ExpectAndNext(tk::RParen);
}

// Entered on OVER. Both parts in the parentheses are optional, so OVER () passes.
void TIbExParser::ParseWindow() {
    ExpectWord("OVER");
    NextToken();
    ExpectAndNext(tk::LParen);
    if (IsWord("PARTITION")) {
        NextToken();
        ExpectAndNext(bk::BY);
        ParseExpressionList();
    }
    if (TokenKind == bk::ORDER)
        ParseOrderBy();
    ExpectAndNext(tk::RParen);
}

}  // namespace dbc
