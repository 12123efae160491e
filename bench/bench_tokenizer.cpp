// The script tokenizer over the synthetic point-of-sale schema of 2000
// tables (about 15 MB): MB/s, allocations per token, and the ratio to a
// plain byte scan (memchr for line feeds) of the same buffer. Also the
// statement loop over the same script.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <string>

#include "bench/BenchTiming.h"
#include "schema/parse/IbParser.h"
#include "tests/support/ScratchFolder.h"

namespace {

// Every allocation of the program is counted.
std::size_t allocations = 0;

}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

std::size_t CountLines(const std::string& text) {
    std::size_t lines = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while ((p = static_cast<const char*>(std::memchr(p, '\n', end - p)))) {
        ++lines;
        ++p;
    }
    return lines;
}

dbc::TIbParser& Prepared(dbc::TIbParser& parser) {
    parser.IBServerOptions.SQLServerVersion = dbc::TIBSQLServerVersionType::st_Firebird_30;
    parser.OnErrorMessage = [](dbc::TObject*, const std::string&) {};
    return parser;
}

}  // namespace

int main(int argc, char** argv) {
    const int tables = argc > 1 ? std::atoi(argv[1]) : 2000;
    testsupport::ScratchFolder folder("qv-bench-tokenizer");
    const std::string path = folder / "schema.sql";
    bench::Shell("python3 '" QV_GEN_SCHEMA "' --tables " + std::to_string(tables) + " -o '" + path +
                 "' 2>/dev/null");
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const double mb = text.size() / 1e6;

    std::size_t lines = 0;
    const double scan = bench::Best(3, [&] { lines = CountLines(text); });

    dbc::TIbParser parser;
    Prepared(parser);
    std::size_t tokens = 0;
    std::size_t tokenAllocations = 0;
    double tokenize = 1e300;
    for (int run = 0; run < 3; ++run) {
        // The raw token loop reads no SET TERM: take the script's block
        // terminator, so that ";" is a plain token and "^" ends a statement.
        parser.SetTerminator("^");
        parser.SetSourceText(text);
        tokens = 0;
        const std::size_t before = allocations;
        const double s = bench::Seconds([&] {
            for (parser.NextToken(); parser.TokenKind != dbc::tk::EndOfSource; parser.NextToken())
                ++tokens;
        });
        tokenAllocations = allocations - before;
        tokenize = s < tokenize ? s : tokenize;
    }
    if (parser.Messages.Count() != 0)
        std::printf("tokenizer reported %zu messages\n", parser.Messages.Count());

    double statements = 1e300;
    for (int run = 0; run < 3; ++run) {
        dbc::TIbParser loop;
        Prepared(loop);
        loop.ScriptName = path;
        const double s = bench::Seconds([&] { loop.ParseFile(path, nullptr); });
        statements = s < statements ? s : statements;
        if (loop.Messages.HasErrors())
            std::printf("statement loop reported errors\n");
    }

    std::printf("script: %.1f MB, %zu lines, %zu tokens\n", mb, lines, tokens);
    std::printf("byte scan (memchr):  %8.1f MB/s\n", mb / scan);
    std::printf("tokenizer:           %8.1f MB/s  (%.2f x the byte scan's time)\n", mb / tokenize,
                tokenize / scan);
    std::printf("allocations while tokenizing: %zu (%.6f per token)\n", tokenAllocations,
                tokens ? static_cast<double>(tokenAllocations) / tokens : 0.0);
    std::printf("statement loop (file read included): %8.1f MB/s\n", mb / statements);
    return 0;
}
