#pragma once

#include <sys/types.h>

#include <string>

namespace shell {

// Windows' sharing rules on Linux. A file counts as in use when another
// process has it open (/proc/<pid>/fd), runs it (/proc/<pid>/exe) or has it
// mapped (/proc/<pid>/maps, a loaded library). This process counts too for
// what it runs or has mapped, and for files it holds through ExclusiveFile;
// its other descriptors do not, since they are the routines' own reads.
enum class FileUse {
    None,
    Open,     // held open, or held by an ExclusiveFile of this process
    Running,  // a running program's image or a loaded library
};

// How `path` is in use right now (files are compared by device and inode, so
// another name of the same file counts). A missing file is not in use.
FileUse FindFileUse(const std::string& path);
FileUse FindFileUse(dev_t dev, ino_t ino);

// Bookkeeping of ExclusiveFile: the files this process holds exclusively.
void MarkHeldExclusively(dev_t dev, ino_t ino);
void UnmarkHeldExclusively(dev_t dev, ino_t ino);

}  // namespace shell
