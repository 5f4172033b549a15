// The reasons a read or save failed, as the user reads them; the same on every platform.
#include "i18n/safe_file.h"

#include <cerrno>

#include "i18n/system_error.h"

namespace liftdesk {

// Gives a predicate to set after the file's name, or bare system wording; Ok gives an empty
// string.
std::string FileStatus::describe() const {
    switch (kind) {
    case Kind::Ok: return {};
    // A Missing status may carry error 0, whose system text would not name a failure, so
    // kNoSuchFileError stands in.
    case Kind::Missing: return systemErrorText(error ? error : kNoSuchFileError);
    case Kind::Directory: return "is a directory";
    // ENXIO is what a non-blocking open for writing gives on a FIFO without a reader.
    case Kind::Fifo: return error == ENXIO ? "is a FIFO that no process reads" : "is a FIFO, not a regular file";
    case Kind::Device: return "is a device, not a regular file";
    case Kind::Socket: return "is a socket, not a regular file";
    case Kind::TooLarge: return "is larger than " + std::to_string(kMaxTextFileBytes / (1024 * 1024)) + " MiB";
    case Kind::Unreadable: return "is not readable: " + systemErrorText(error);
    case Kind::Undecodable: return "is neither UTF-8 nor GB18030 text";
    case Kind::HardLinked:
        return "has " + std::to_string(links) + " hard links, which replacing it would split: left as it is";
    // WriteFailed shares the plain system text below.
    case Kind::WriteFailed: break;
    }
    return systemErrorText(error);
}

}  // namespace liftdesk
