#pragma once

#include <sys/types.h>

#include <string>
#include <system_error>

namespace shell {

// The desktop users of one group may share an installation: its folders are
// writable by that group (usually with the set-group-ID bit). Whatever this
// program makes in a folder its group may write gets that folder's group and
// stays writable by it, so another member of the group can replace or
// remove it on the next run; it is never writable by others. Elsewhere an
// entry gets the mode its owner alone would have. The umask plays no part:
// every user gets the same modes.
//
// `mode` below is that owner-alone form: 0755 for a folder or a program,
// 0644 for a file, 0640 for one that others must not read; an entry whose
// `mode` keeps the group out (0600, a file holding secrets) stays its
// owner's alone.

// Gives the new file or folder open as `fd`, made in the folder open as
// `folderFd`, its group and mode by the rule. False when the mode could not
// be set.
bool GiveNewEntryAccess(int fd, int folderFd, mode_t mode);
// The same for the folder named `folder`.
bool GiveNewEntryAccess(int fd, const std::string& folder, mode_t mode);
// The same for the entry named `path`, made in the folder that holds it.
bool GiveNewEntryAccess(const std::string& path, mode_t mode);

// Creates `folder` and its missing parents, each a new folder by the rule.
// An existing folder is left as it is. Raises std::filesystem::filesystem_error.
void ForceFolders(const std::string& folder);
// The same; false with `error` set instead of raising.
bool ForceFolders(const std::string& folder, std::error_code& error);

}  // namespace shell
