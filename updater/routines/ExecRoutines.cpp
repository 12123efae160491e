/*
 * Runs a program in its own folder and waits for its end. Only the presence of a result counts;
 * its value is dropped.
 */
#include "updater/routines/ExecRoutines.h"

#include "platform/shell/CommandLine.h"
#include "platform/shell/NoCasePath.h"
#include "platform/shell/Process.h"

namespace routines {

bool ExecAndWait(const std::string& program, const std::string& parameters, int /*showState*/) {
    return shell::RunAndWait(program, shell::SplitCommandLine(parameters), shell::FolderOf(program))
        .has_value();
}

bool ExecAndWait2(const std::string& commandLine, int /*showState*/) {
    auto args = shell::SplitCommandLine(commandLine);
    // An empty command line has no first argument to take as the program.
    if (args.empty())
        return false;
    const std::string program = args.front();
    args.erase(args.begin());
    return shell::RunAndWait(program, args, shell::FolderOf(program)).has_value();
}

}  // namespace routines
