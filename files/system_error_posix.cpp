#include "files/system_error.h"

#include <cerrno>
#include <cstring>

namespace liftdesk {

std::string systemErrorText(int error) { return std::strerror(error); }

SystemErrorKind systemErrorKind(int error) {
    if (error == EACCES || error == EPERM) return SystemErrorKind::AccessDenied;
    if (error == ENOSPC || error == EDQUOT) return SystemErrorKind::DiskFull;
    return SystemErrorKind::Other;
}

}  // namespace liftdesk
