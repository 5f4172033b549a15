/*
 * Turns a typed port name into a device path, and a Win32 error code into a reason and then a
 * sentence for the user. No state is kept between calls. An empty path is the only sign that a
 * name was refused.
 */
#include "link/windows_serial_errors.h"

#include <cctype>

namespace liftdesk::windows_serial {

std::string devicePathForName(const std::string& name) {
    if (name.rfind("\\\\.\\", 0) == 0) return name.size() > 4 ? name : "";
    // Leaves one to three characters after the prefix, so digits[0] exists and stoi cannot
    // overflow.
    if (name.size() < 4 || name.size() > 6) return "";
    std::string prefix = name.substr(0, 3);
    for (char& c : prefix) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string digits = name.substr(3);
    // Must come before stoi, which throws on text without a number; "COM05" is refused for its
    // leading zero.
    if (prefix != "COM" || digits[0] == '0' || digits.find_first_not_of("0123456789") != std::string::npos) return "";
    const int number = std::stoi(digits);
    if (number < 1 || number > kHighestComPort) return "";
    return "\\\\.\\COM" + digits;
}

OpenError openErrorFor(unsigned long win32Error) {
    switch (win32Error) {
    case kFileNotFound:
    case kPathNotFound:
    case kInvalidName:
    case kDeviceNotConnected: return OpenError::NoSuchDevice;
    case kAccessDenied:
    case kSharingViolation: return OpenError::InUse;
    case kInvalidFunction:
    case kNotSupported: return OpenError::NotSerial;
    default: return OpenError::Other;
    }
}

// The same code reads differently once the port is open: access denied is InUse in openErrorFor,
// but a lost device here.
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

std::string openErrorText(OpenError error, const std::string& name, long speed, const std::string& systemText) {
    switch (error) {
    case OpenError::None: return {};
    case OpenError::NoSuchDevice:
        return "There is no serial port " + name + ": check the port name (COM1, COM2, ...) and that the adapter is plugged in.";
    case OpenError::InUse: return name + " is in use by another program.";
    case OpenError::PermissionDenied: return "No permission to open " + name + ".";
    case OpenError::BadSpeed: return "The line " + name + " cannot take a speed of " + std::to_string(speed) + " bit/s.";
    case OpenError::NotSerial: return name + " is not a serial port.";
    case OpenError::Other: break;
    }
    // The full stop is added here, so systemText should come without one.
    return "Cannot open " + name + (systemText.empty() ? "." : ": " + systemText + ".");
}

}  // namespace liftdesk::windows_serial
