// How Windows' answers about a serial port read in our terms. Pure mapping: runs on every platform.
#include "transport/windows_serial_errors.h"

#include <gtest/gtest.h>

namespace liftdesk::windows_serial {
namespace {

struct NameCase {
    const char* typed;
    const char* device;  // "" when the name is no serial port
};

// With the C++ escapes undone, "COM1" becomes \\.\COM1. The numbers run from 1 to 256 without
// leading zeros, and lower case is raised. A name that already has the prefix passes unchanged,
// but the bare prefix is refused.
const NameCase kNames[] = {
    {"COM1", "\\\\.\\COM1"},       {"com5", "\\\\.\\COM5"},   {"COM10", "\\\\.\\COM10"},
    {"COM256", "\\\\.\\COM256"},   {"\\\\.\\COM3", "\\\\.\\COM3"}, {"\\\\.\\CNCA0", "\\\\.\\CNCA0"},
    {"COM0", ""},                   {"COM257", ""},            {"COM01", ""},
    {"COM", ""},                    {"COM1x", ""},             {"LPT1", ""},
    {"/dev/ttyUSB0", ""},           {"\\\\.\\", ""},           {"", ""},
};

TEST(WindowsSerialNames, ComPortsAndDevicePathsOnly) {
    for (const NameCase& c : kNames) EXPECT_EQ(devicePathForName(c.typed), c.device) << c.typed;
}

struct OpenCase {
    unsigned long win32Error;
    ErrorCode expected;
};

// A port held by another program shows up as access denied or as a sharing violation, so both read
// as InUse.
const OpenCase kOpens[] = {
    {kFileNotFound, ErrorCode::NoSuchDevice},   {kPathNotFound, ErrorCode::NoSuchDevice},
    {kInvalidName, ErrorCode::NoSuchDevice},    {kAccessDenied, ErrorCode::InUse},
    {kSharingViolation, ErrorCode::InUse},      {kNotSupported, ErrorCode::NotSerial},
    {kInvalidFunction, ErrorCode::NotSerial},   {kInvalidParameter, ErrorCode::Other},
    {kGenFailure, ErrorCode::Other},
};

TEST(WindowsSerialOpen, EachFailureHasItsReason) {
    for (const OpenCase& c : kOpens) EXPECT_EQ(openErrorFor(c.win32Error), c.expected) << c.win32Error;
}

struct GoneCase {
    unsigned long win32Error;
    bool gone;
};

// Shared by the read and write tests below. Two codes mean something else here than at opening:
// kAccessDenied is InUse there and kGenFailure is Other, yet on an open port both mean the adapter
// is gone.
const GoneCase kReads[] = {
    {kOperationAborted, true}, {kBadCommand, true},     {kDeviceRemoved, true},     {kGenFailure, true},
    {kDeviceNotConnected, true}, {kAccessDenied, true}, {kInvalidParameter, false}, {kNotSupported, false},
    {0, false},
};

TEST(WindowsSerialRead, ErrorsOfAPendingReadThatMeanTheAdapterIsGone) {
    for (const GoneCase& c : kReads) EXPECT_EQ(meansDeviceGone(c.win32Error), c.gone) << c.win32Error;
}

// Takes its expectation from the `gone` column, so the two mappings can't drift apart: a code that
// doesn't mean gone, 0 included, gives WriteTimedOut.
TEST(WindowsSerialWrite, AWriteFailsAsTheLineGoneOnlyWhenTheAdapterIsGone) {
    for (const GoneCase& c : kReads)
        EXPECT_EQ(writeErrorFor(c.win32Error), c.gone ? ErrorCode::LineGone : ErrorCode::WriteTimedOut) << c.win32Error;
}

}  // namespace
}  // namespace liftdesk::windows_serial
