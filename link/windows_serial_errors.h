#pragma once
// What Windows says about a serial port, in our terms: port names, the reasons an open fails and
// the errors that mean the device went away. Pure functions on Win32 error codes, so they build and
// are tested on every platform; the port itself is link/windows_serial_port.h.

#include <string>

#include "link/serial_link.h"

namespace liftdesk::windows_serial {

using OpenError = CSerialLink::OpenError;

// Win32 error codes used here (winerror.h), spelled out so that this builds without windows.h.
enum Win32Error : unsigned long {
    kInvalidFunction = 1,
    kFileNotFound = 2,
    kPathNotFound = 3,
    kAccessDenied = 5,
    kBadCommand = 22,
    kGenFailure = 31,
    kSharingViolation = 32,
    kNotSupported = 50,
    kInvalidParameter = 87,
    kInvalidName = 123,
    kOperationAborted = 995,
    kDeviceNotConnected = 1167,
    kDeviceRemoved = 1617,
};

constexpr int kHighestComPort = 256;

// "\\.\COM5" for "COM5"/"com5" (COM1..COM256), a name starting with "\\.\" as it is; "" for
// anything else, which names no serial port.
std::string devicePathForName(const std::string& name);

// Why CreateFileW failed: a missing port, one another program holds (Windows opens serial ports
// exclusively and answers a second open with access denied), or something else.
OpenError openErrorFor(unsigned long win32Error);

// True when a read or write failing with this error means the adapter is gone (unplugged, driver
// stopped). ERROR_OPERATION_ABORTED counts only when we did not cancel the request ourselves.
bool meansDeviceGone(unsigned long win32Error);

// A sentence for the user, naming the port as typed.
std::string openErrorText(OpenError error, const std::string& name, long speed, const std::string& systemText);

}  // namespace liftdesk::windows_serial
