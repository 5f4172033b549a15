#pragma once
// What Windows says about a serial port, in our terms: port names, and Win32 errors as ErrorCode
// (why an open failed, when a device went away), worded at the edge like every Error. Pure
// functions on Win32 error codes, so they build and are tested on every platform; the port itself
// is link/windows_serial_port.h.

#include <string>

#include "base/result.h"

namespace liftdesk::windows_serial {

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

// Why CreateFileW failed: a missing port (NoSuchDevice), one another program holds (InUse:
// Windows opens serial ports exclusively and answers a second open with access denied), a device
// that is no port (NotSerial), or something else (Other).
ErrorCode openErrorFor(unsigned long win32Error);

// True when a read or write failing with this error means the adapter is gone (unplugged, driver
// stopped). ERROR_OPERATION_ABORTED counts only when we did not cancel the request ourselves.
bool meansDeviceGone(unsigned long win32Error);

// Why a write failed: LineGone when the adapter went away, otherwise WriteTimedOut (the line did
// not take the bytes in time, or refused them).
ErrorCode writeErrorFor(unsigned long win32Error);

}  // namespace liftdesk::windows_serial
