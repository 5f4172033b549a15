/*
 * Picks the words for a failure by its error code, and by the error's detail where one code covers
 * several cases. Codes without a case of their own get the system's text for the error number.
 */
#include "files/file_failure_text.h"

#include <cerrno>

#include "files/safe_file.h"
#include "files/system_error.h"
#include "files/text_encoding.h"

namespace liftdesk {

namespace {
std::string notRegularText(const Error& error) {
    const std::string& what = error.detail;
    if (what == kNotRegularDirectory) return "is a directory";
    // POSIX gives ENXIO when a FIFO is opened for writing without blocking and no process has it
    // open for reading.
    if (what == kNotRegularFifo)
        return error.systemError == ENXIO ? "is a FIFO that no process reads" : "is a FIFO, not a regular file";
    if (what == kNotRegularSocket) return "is a socket, not a regular file";
    return "is a device, not a regular file";
}
}  // namespace

std::string fileFailureText(const Error& error) {
    switch (error.code) {
    // With no error number recorded (0), the number for a missing file stands in.
    case ErrorCode::FileMissing: return systemErrorText(error.systemError ? error.systemError : kNoSuchFileError);
    case ErrorCode::FileNotRegular: return notRegularText(error);
    case ErrorCode::FileTooLarge: return "is larger than " + std::to_string(kMaxTextFileBytes / (1024 * 1024)) + " MiB";
    case ErrorCode::FileUnreadable: return "is not readable: " + systemErrorText(error.systemError);
    case ErrorCode::FileUndecodable:
        if (error.detail == kUtf16Le || error.detail == kUtf16Be)
            return "is " + error.detail + " text, not UTF-8 or GB18030: save it as UTF-8";
        return "is neither UTF-8 nor GB18030 text";
    case ErrorCode::FileHardLinked:
        return "has " + std::to_string(error.links) + " hard links, which replacing it would split: left as it is";
    default: break;
    }
    return systemErrorText(error.systemError);
}

}  // namespace liftdesk
