/*
 * Turns what a parser produces into plain values that a test can compare whole. Tokens, statement
 * events and errors each become a vector, and Token and Event have equality and stream output so
 * that GoogleTest can print both sides of a mismatch. Equality takes in all their fields, so a
 * shifted column is a difference as well. The namespace also pulls in dbc, which gives the tests
 * the parser's types with one using directive.
 */
#pragma once

// Helpers of the parser tests: a tokenizer run into a list of tokens, and a
// statement collector, and the objects the employee example database holds.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "schema/model/Keywords.h"
#include "schema/model/Objs.h"
#include "schema/objects/CtrData.h"
#include "schema/parse/IbParser.h"

namespace parsetest {

using namespace dbc;

struct Token {
    int kind;
    int line;
    int column;
    std::string text;
    bool operator==(const Token&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Token& t) {
    return os << "{" << t.kind << ", " << t.line << ", " << t.column << ", \"" << t.text << "\"}";
}

// A parser whose tokenizer the tests drive directly.
class TokenParser : public TIbParser {
  public:
    explicit TokenParser(TIBSQLServerVersionType version = TIBSQLServerVersionType::st_FireBird_15,
                         int dialect = 3) {
        IBServerOptions.SQLServerVersion = version;
        IBServerOptions.SQLDialect = static_cast<TIBSQLDialectType>(dialect);
        OnErrorMessage = [](TObject*, const std::string&) {};
    }
    std::vector<Token> Tokens(const std::string& source) {
        SetSourceText(source);
        std::vector<Token> out;
        // The loop fetches the first token itself after SetSourceText. The end of the source
        // closes the list and is not put into it.
        for (NextToken(); TokenKind != tk::EndOfSource; NextToken())
            out.push_back({TokenKind, TokenLine, TokenColumn, Text()});
        return out;
    }
    std::string Text() const {
        switch (TokenKind) {
            case tk::String:
                return StringValue;
            case tk::Float:
                return StringValue;
            case tk::Integer:
                // An integer is given by its value, not by its spelling in the source.
                return std::to_string(IntValue);
            default:
                // The remaining kinds of the tokenizer's own, up to LastOwnKind, give an empty
                // text and are told apart by their kind alone.
                return TokenKind == tk::Ident || TokenKind > tk::LastOwnKind ? TokenText : "";
        }
    }
    using TIbParser::SetTerminator;
};

// One statement event.
struct Event {
    std::string sql;
    TStatType type;
    std::string name;
    TDbObject kind;
    TDbOperation operation;
    std::string parent;
    bool operator==(const Event&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Event& e) {
    // The enums are printed as numbers, to be looked up in their declarations when a test fails.
    return os << "{\"" << e.sql << "\", " << int(e.type) << ", \"" << e.name << "\", "
              << int(e.kind) << ", " << int(e.operation) << ", \"" << e.parent << "\"}";
}

inline void CollectEvents(TCustomParser& parser, std::vector<Event>& events) {
    // Replaces any handler set before. The vector is captured by reference and must stay in place
    // for as long as the parser may report; the statement pointer is left untouched.
    parser.OnStatement = [&events](TObject*, const std::string& sql, TStatType type,
                                   const std::string& name, TDbObject kind, TDbOperation op,
                                   const std::string& parent, TStatement*&) {
        events.push_back({sql, type, name, kind, op, parent});
    };
}

// The error texts of a parse with their positions, "line:column text".
inline std::vector<std::string> Errors(const TCustomParser& parser) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < parser.Messages.Count(); ++i) {
        const auto& m = parser.Messages.Items(i);
        // Other kinds of message are passed over, so the result can be shorter than Messages.
        if (m.Kind == TMsgManager::KindError)
            out.push_back(std::to_string(m.Line) + ":" + std::to_string(m.Column) + " " + m.Text);
    }
    return out;
}

// The objects of the employee example database, however its DDL was read:
// their counts by kind and the constraints by type.
inline void ExpectEmployeeObjects(dbc::TObjs& objs) {
    EXPECT_EQ(objs.Domains().Count(), 15u);
    EXPECT_EQ(objs.Tables().Count(), 10u);
    EXPECT_EQ(objs.Exceptions().Count(), 5u);
    EXPECT_EQ(objs.Generators().Count(), 2u);
    EXPECT_EQ(objs.Triggers().Count(), 4u);
    EXPECT_EQ(objs.Indices().Count(), 12u);
    EXPECT_EQ(objs.Procedures().Count(), 10u);
    EXPECT_EQ(objs.Views().Count(), 1u);
    std::map<int, int> constraints;
    // The cast is unchecked and relies on this list holding nothing but TCtrData. The map is
    // compared whole, so a constraint of an unexpected type fails the check too.
    for (dbc::TDbObj* obj : objs.Constraints().Items())
        ++constraints[static_cast<dbc::TCtrData*>(obj)->ConstraintType];
    EXPECT_EQ(constraints, (std::map<int, int>{{0, 10}, {1, 2}, {2, 14}, {3, 14}}));
}

}  // namespace parsetest
