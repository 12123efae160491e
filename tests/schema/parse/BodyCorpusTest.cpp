// Real bodies parse without an error: those of the example employee
// database's script and of the synthetic point-of-sale schemas. The
// statement loop cuts the scripts into statements; each body (the text after
// the statement's first AS outside parentheses) is parsed as the live-database
// extractor parses a stored body.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "schema/objects/PkgData.h"
#include "schema/objects/TrgData.h"
#include "schema/parse/IbBodySymbols.h"
#include "tests/schema/parse/BodyParserSupport.h"
#include "tests/support/ExampleScripts.h"
#include "tests/support/ScratchFolder.h"

namespace {

using namespace bodytest;

// One statement cut from a script. The kind later picks the object class to build, and the text
// stays empty when the statement has no AS outside parentheses.
struct Body {
    TDbObject kind;
    std::string name;
    std::string text;
};

using testsupport::ReadGzip;

// The text after the first AS outside parentheses.
std::string AfterAs(const std::string& statement) {
    // A parser of its own serves here purely as a tokenizer, so the AS of a string or comment is
    // not mistaken for the keyword.
    TIbParser tokens;
    tokens.IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_30;
    tokens.SetTerminator("^");
    tokens.SetSourceText(statement);
    int depth = 0;
    for (tokens.NextToken(); tokens.TokenKind != tk::EndOfSource; tokens.NextToken()) {
        // Parameter lists may hold an AS of their own, as in a CAST, so the depth must be back at
        // 0. In "P (A INTEGER) RETURNS (B INTEGER) AS BEGIN" it goes 1, 0, 1, 0 and the AS then
        // matches.
        if (tokens.TokenKind == tk::LParen)
            ++depth;
        else if (tokens.TokenKind == tk::RParen)
            --depth;
        else if (depth == 0 && tokens.TokenKind == bk::AS)
            return statement.substr(tokens.CurrentIndex() - 1);
    }
    return {};
}

// ParseFile calls OnStatement while it runs, so the lambda may hold the local vector by reference.
std::vector<Body> BodiesOf(const std::string& path) {
    std::vector<Body> bodies;
    TIbParser parser;
    parser.IBServerOptions.SQLServerVersion = TIBSQLServerVersionType::st_Firebird_30;
    // Errors met while cutting are dropped here; the callers check the number of bodies instead.
    parser.OnErrorMessage = [](TObject*, const std::string&) {};
    parser.OnStatement = [&bodies](TObject*, const std::string& sql, TStatType,
                                   const std::string& name, TDbObject kind, TDbOperation,
                                   const std::string&, TStatement*&) {
        if (kind == TDbObject::dboProcedure || kind == TDbObject::dboTrigger ||
            kind == TDbObject::dboView || kind == TDbObject::dboPackage)
            bodies.push_back({kind, name, AfterAs(sql)});
    };
    parser.ParseFile(path, nullptr);
    return bodies;
}

// Parses every body into the schema; answers the error texts.
std::vector<std::string> ParseBodies(const std::vector<Body>& bodies) {
    // The script's own tables are never added to this schema, so a name that resolves to nothing
    // must not count as an error. The test is about syntax, not links.
    SalesSchema schema;
    std::vector<std::string> errors;
    for (const Body& body : bodies) {
        // The object is not added to the container and lives for one round of the loop.
        std::unique_ptr<TDbObj> obj;
        switch (body.kind) {
            case TDbObject::dboTrigger: {
                auto trigger = std::make_unique<TTrgData>(schema.objs);
                trigger->ObjName = body.name;
                trigger->Source = body.text;
                obj = std::move(trigger);
                break;
            }
            case TDbObject::dboView:
                obj = std::make_unique<testkinds::View>(schema.objs, body.name, body.text);
                break;
            case TDbObject::dboPackage: {
                auto package = std::make_unique<TPkgData>(schema.objs);
                package->ObjName = body.name;
                package->Source = body.text;
                obj = std::move(package);
                break;
            }
            default:
                obj = std::make_unique<testkinds::Procedure>(schema.objs, body.name, body.text);
                break;
        }
        // Errors() reads the whole message list, so without this an earlier body's errors would be
        // reported again under later names.
        schema.parser.Messages.Clear();
        // ParseObjectBody is called directly for a package, so terminator, text and first token
        // have to be set up by hand, in this order.
        if (body.kind == TDbObject::dboPackage) {
            schema.parser.SetTerminator("^");
            schema.parser.SetSourceText(body.text);
            schema.parser.NextToken();
            schema.parser.ParseObjectBody(obj.get());
        } else {
            schema.parser.ParseObjectSource(obj.get());
        }
        // Catches a parser that stops early without reporting anything.
        if (schema.parser.TokenKind != tk::EndOfSource)
            errors.push_back(body.name + ": not read to its end");
        for (const std::string& e : schema.Errors())
            errors.push_back(body.name + " " + e);
    }
    return errors;
}

TEST(BodyCorpus, EmployeeScriptBodies) {
    testsupport::ScratchFolder folder("qv-bodies");
    const std::string path = folder / "employee.sql";
    // The stream is a temporary: it is flushed and closed at the end of this statement, before
    // BodiesOf opens the file.
    std::ofstream(path, std::ios::binary)
        << ReadGzip("/usr/share/doc/firebird3.0-common-doc/examples/employee.sql.gz");
    const std::vector<Body> bodies = BodiesOf(path);
    // 10 procedures, 4 triggers, 1 view, and 6 ALTER TRIGGER statements
    // without a body.
    EXPECT_EQ(bodies.size(), 21u);
    // The six statements without a body go through the parser too, as empty texts, and must give
    // no error.
    EXPECT_EQ(ParseBodies(bodies), std::vector<std::string>{});
}

TEST(BodyCorpus, SyntheticSchemaBodies) {
    testsupport::ScratchFolder folder("qv-bodies");
    for (const char* seed : {"1", "7"}) {
        const std::string path = folder / (std::string("schema") + seed + ".sql");
        const std::string command = testsupport::GenSchemaCommand(
            std::string("--tables 250 --seed ") + seed + " -o '" + path + "' 2>/dev/null");
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::vector<Body> bodies = BodiesOf(path);
        // A lower bound, since an empty list would let the next check pass without parsing
        // anything.
        EXPECT_GT(bodies.size(), 250u) << seed;
        EXPECT_EQ(ParseBodies(bodies), std::vector<std::string>{}) << seed;
    }
}

}  // namespace
