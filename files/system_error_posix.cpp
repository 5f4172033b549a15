/*
 * Describes an errno value by strerror's text or by a kind. Both functions use the number passed
 * in, not errno itself, so callers must save it before another call overwrites it; unlisted
 * numbers become Other.
 */
#include "files/system_error.h"

#include <cerrno>
#include <cstring>

namespace liftdesk {

std::string systemErrorText(int error) { return std::strerror(error); }

SystemErrorKind systemErrorKind(int error) {
    if (error == EACCES || error == EPERM) return SystemErrorKind::AccessDenied;
    if (error == ENOSPC || error == EDQUOT) return SystemErrorKind::DiskFull;
    if (error == EROFS) return SystemErrorKind::ReadOnly;
    if (error == ELOOP) return SystemErrorKind::SymlinkLoop;
    if (error == ENAMETOOLONG) return SystemErrorKind::NameTooLong;
    if (error == ENOTDIR) return SystemErrorKind::NotFolder;
    if (error == EIO) return SystemErrorKind::InputOutput;
    return SystemErrorKind::Other;
}

}  // namespace liftdesk
