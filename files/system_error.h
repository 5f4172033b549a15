#pragma once
// The system's own sentence for an error number: errno on Linux, a Win32 error code on Windows.

#include <string>

namespace liftdesk {

std::string systemErrorText(int error);

// What an error number means, for texts that name the cause in the user's language.
enum class SystemErrorKind { AccessDenied, DiskFull, ReadOnly, SymlinkLoop, NameTooLong, NotFolder, InputOutput, Other };
SystemErrorKind systemErrorKind(int error);

// "No such file": ENOENT and ERROR_FILE_NOT_FOUND are both 2.
constexpr int kNoSuchFileError = 2;

}  // namespace liftdesk
