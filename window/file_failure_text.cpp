#include "window/file_failure_text.h"

#include <cerrno>

#include "i18n/placeholder_text.h"
#include "files/safe_file.h"
#include "files/system_error.h"

namespace liftdesk {

namespace {
const char* notRegularKey(const Error& error) {
    const std::string& what = error.detail;
    if (what == kNotRegularDirectory) return "IDD_FILEFAIL_DIRECTORY";
    if (what == kNotRegularFifo) return error.systemError == ENXIO ? "IDD_FILEFAIL_FIFO_NOREADER" : "IDD_FILEFAIL_FIFO";
    if (what == kNotRegularSocket) return "IDD_FILEFAIL_SOCKET";
    return "IDD_FILEFAIL_DEVICE";
}

// A system error the texts name themselves, else `other` with its number.
const char* byCause(int systemError, const char* denied, const char* other) {
    switch (systemErrorKind(systemError)) {
    case SystemErrorKind::AccessDenied: return denied;
    case SystemErrorKind::DiskFull: return "IDD_FILEFAIL_DISKFULL";
    case SystemErrorKind::Other: break;
    }
    return other;
}

const char* keyFor(const Error& error) {
    switch (error.code) {
    case ErrorCode::FileMissing: return "IDD_FILEFAIL_MISSING";
    case ErrorCode::FileNotRegular: return notRegularKey(error);
    case ErrorCode::FileTooLarge: return "IDD_FILEFAIL_TOOLARGE";
    case ErrorCode::FileUnreadable:
        return byCause(error.systemError, "IDD_FILEFAIL_READ_DENIED", "IDD_FILEFAIL_UNREADABLE");
    case ErrorCode::FileUndecodable: return "IDD_FILEFAIL_UNDECODABLE";
    case ErrorCode::FileHardLinked: return "IDD_FILEFAIL_HARDLINKED";
    default: break;
    }
    return byCause(error.systemError, "IDD_FILEFAIL_WRITE_DENIED", "IDD_FILEFAIL_WRITE");
}
}  // namespace

std::string fileFailureText(const Error& error, const TextLookup& lookup) {
    if (!lookup) return {};
    return filledPlaceholders(lookup(keyFor(error), kLongText),
                              {{"{file}", error.subject},
                               {"{limit}", std::to_string(kMaxTextFileBytes / (1024 * 1024))},
                               {"{links}", std::to_string(error.links)},
                               {"{code}", std::to_string(error.systemError)}});
}

}  // namespace liftdesk
