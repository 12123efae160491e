#pragma once

// Errors: every failure of the shell layer raises shell::FileError (platform/shell/FileError.h).

#include <sys/types.h>

#include <string>

namespace shell {

// The system's file routines with Windows' rules. Names are found without
// regard to case; a file in use (FindFileUse) is not deleted, moved or
// overwritten. Every failure raises FileError carrying the Windows text, for
// instance "The process cannot access the file because it is being used by
// another process." for a file that another process holds open.

// Deletes a file (never a folder). A running program or a loaded library
// gives "Access is denied.", an open file a sharing violation.
void DeleteFile(const std::string& path);

// Moves or renames a file, also to another file system. Fails when `to`
// exists already (whatever the case of its name) and when `from` is in use.
void MoveFile(const std::string& from, const std::string& to);

// Puts `from` in the place of `to` in one rename (same file system): there is
// never a moment without a file under `to`. Fails, leaving both as they
// were, when either is in use or the rename fails.
void ReplaceFile(const std::string& from, const std::string& to);

// Copies a file with its permissions and modification time. An existing `to`
// is replaced unless `failIfExists`; it must not be in use.
void CopyFile(const std::string& from, const std::string& to, bool failIfExists = false);

// Writes `bytes` into a new file that then takes the place of `path` in one
// rename: replacing a file needs only the right to write its folder (a file
// another user of the installation's group wrote last is no obstacle), and
// nobody ever reads half a file. The mode follows GroupAccess.h from `mode`.
// A failure raises FileError "Cannot write <path>: <reason>" and leaves
// `path` as it was.
void WriteNewFile(const std::string& path, const std::string& bytes, mode_t mode);

// Deletes a folder with everything in it, permanently. Links are removed, not
// followed. Stops at the first file that cannot be deleted (one in use, for
// instance) and raises; what was deleted before stays deleted.
void DeleteTree(const std::string& folder);

// Windows runs any .EXE; here a program needs the run bit. Programs get mode
// 0755 whatever they had (an archive's 0777 or set-id bits never reach the
// installation), 0775 in a folder its group may write (GroupAccess.h). A
// file that cannot be changed is left as it is.
void SetProgramMode(const std::string& path);

}  // namespace shell
