/*
 * Splits a string in one left-to-right pass. inArg records that an argument has begun, even an
 * empty one, and quoted whether blanks belong to it.
 */
#include "platform/shell/CommandLine.h"

namespace shell {

std::vector<std::string> SplitCommandLine(const std::string& line) {
    std::vector<std::string> args;
    std::string current;
    bool inArg = false;
    bool quoted = false;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (!quoted && (c == ' ' || c == '\t')) {
            // Testing inArg instead of current's length lets a run of blanks add nothing, while a
            // bare pair of quotes still yields an empty argument.
            if (inArg)
                args.push_back(std::move(current));
            current.clear();
            inArg = false;
            ++i;
            continue;
        }
        inArg = true;
        if (c == '\\') {
            size_t n = 0;
            while (i < line.size() && line[i] == '\\') {
                ++n;
                ++i;
            }
            if (i < line.size() && line[i] == '"') {
                current.append(n / 2, '\\');
                // Three backslashes and a quote give one backslash and a literal quote. Two give
                // one backslash and leave the quote for the next pass, where it toggles quoted.
                if (n % 2 == 1) {
                    current += '"';
                    ++i;
                }
            } else {
                current.append(n, '\\');
            }
            continue;
        }
        if (c == '"') {
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                current += '"';
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        current += c;
        ++i;
    }
    if (inArg)
        args.push_back(std::move(current));
    return args;
}

}  // namespace shell
