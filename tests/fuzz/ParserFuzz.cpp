// Fuzz target: the tokenizer and the statement loop over any bytes. The
// first byte picks the server version and the dialect; the rest is the
// script. Nothing may crash, hang or read outside the source, and every run
// ends at the end of the source.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "schema/parse/IbParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    using V = dbc::TIBSQLServerVersionType;
    const V versions[] = {V::st_InterBase_4x, V::st_FireBird_15, V::st_Firebird_25,
                          V::st_Firebird_30};
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    // The parsers live across runs (building the keyword list costs more
    // than most runs); each run sets what a run may have changed.
    auto prepare = [&](dbc::TIbParser& parser) {
        parser.IBServerOptions.SQLServerVersion = versions[data[0] & 3];
        parser.IBServerOptions.SQLDialect = (data[0] >> 2 & 1) ? 3 : 1;
        parser.OnErrorMessage = [](dbc::TObject*, const std::string&) {};
        parser.Messages.Clear();
        parser.SetTerminator(data[0] & 8 ? "^" : ";");
    };

    static dbc::TIbParser tokens;
    prepare(tokens);
    tokens.SetSourceText(text);
    std::size_t count = 0;
    for (tokens.NextToken(); tokens.TokenKind != dbc::tk::EndOfSource; tokens.NextToken())
        if (++count > text.size() + 1)
            std::abort();  // more tokens than bytes: the reader stalls
    if (!tokens.AtEnd())
        std::abort();

    static dbc::TIbParser statements;
    prepare(statements);
    statements.ScriptName = "fuzz.sql";
    statements.SetSourceText(text);
    statements.ParseStatements();
    if (!statements.AtEnd())
        std::abort();
    return 0;
}
