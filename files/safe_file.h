#pragma once
// Reading and saving whole small files (settings, language files, profiles, the simulated unit's
// state) without ever hanging on, or destroying, what stands at the path. Every program's file
// reads and saves go through here, and every failure comes back with its reason.
//
// Reading takes only a regular file of at most kMaxTextFileBytes: a directory, FIFO, device or
// socket is refused before it is opened, so nothing waits for a writer or reads forever.
//
// Saving depends on what stands at the path:
// - nothing, or a regular file with one name: a temporary file beside it is written, flushed to
//   disk and renamed over it, keeping the old file's permissions; readers see the old bytes or the
//   new ones, never a part, and the old file stays whole on any failure;
// - a symbolic link: it is followed, its final target is replaced as above, the link stays;
// - a regular file with several names (hard links): refused, as a replacement would split them;
// - a directory: refused;
// - a device, FIFO or other special file: written through in place (/dev/null stays /dev/null);
//   a FIFO nobody reads is an error, not a wait.
// Temporary files are named ".NAME.liftdesk-tmp-PID-N". One left behind by a process that died
// (killed by a signal mid-save) is removed by the next save of NAME; no other error leaves one.
// On Windows (safe_file_windows.cpp) files are replaced with ReplaceFileW or MoveFileExW, written
// through to disk; reserved device names (NUL, COM1, \\.\...) are devices; links are not followed.

#include <cstddef>
#include <string>
#include <string_view>

#include "base/result.h"

namespace liftdesk {

constexpr std::size_t kMaxTextFileBytes = 4 * 1024 * 1024;

// Failures name the path as subject: FileMissing (systemError says why: no such file, a part is no
// directory), FileNotRegular (detail: what stands there; a FIFO nobody reads has systemError
// ENXIO), FileTooLarge (over kMaxTextFileBytes), FileUnreadable, FileHardLinked (links: how many
// names the file has) and FileWriteFailed, with the system's error number where it gave one.

// The whole file.
Result<std::string> readWholeFile(const std::string& path);

// Puts `data` at `path` as described above.
Result<Done> saveFile(const std::string& path, std::string_view data);

}  // namespace liftdesk
