/*
 * Checks and normalises port names and sorts Win32 error numbers into the few cases callers act
 * on, without keeping any state.
 */
#include "transport/windows_serial_errors.h"

#include <cctype>

namespace liftdesk::windows_serial {

std::string devicePathForName(const std::string& name) {
    if (name.rfind("\\\\.\\", 0) == 0) return name.size() > 4 ? name : "";
    // COM1 to COM256 take four to six characters. The bounds also ensure that `digits` has a first
    // character and at most three in all, so std::stoi below can neither throw nor overflow.
    if (name.size() < 4 || name.size() > 6) return "";
    std::string prefix = name.substr(0, 3);
    for (char& c : prefix) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string digits = name.substr(3);
    if (prefix != "COM" || digits[0] == '0' || digits.find_first_not_of("0123456789") != std::string::npos) return "";
    const int number = std::stoi(digits);
    if (number < 1 || number > kHighestComPort) return "";
    return "\\\\.\\COM" + digits;
}

ErrorCode openErrorFor(unsigned long win32Error) {
    switch (win32Error) {
    case kFileNotFound:
    case kPathNotFound:
    case kInvalidName:
    case kDeviceNotConnected: return ErrorCode::NoSuchDevice;
    case kAccessDenied:
    case kSharingViolation: return ErrorCode::InUse;
    case kInvalidFunction:
    case kNotSupported: return ErrorCode::NotSerial;
    default: return ErrorCode::Other;
    }
}

// Some codes mean something else here than in openErrorFor: access denied on opening points to
// another holder, but on a port already open it tells of a lost device.
bool meansDeviceGone(unsigned long win32Error) {
    switch (win32Error) {
    case kOperationAborted:
    case kBadCommand:
    case kDeviceRemoved:
    case kGenFailure:
    case kDeviceNotConnected:
    case kFileNotFound:
    case kAccessDenied: return true;
    default: return false;
    }
}

ErrorCode writeErrorFor(unsigned long win32Error) {
    return meansDeviceGone(win32Error) ? ErrorCode::LineGone : ErrorCode::WriteTimedOut;
}

}  // namespace liftdesk::windows_serial
