// How Windows' answers about a serial port read in our terms. Pure mapping: runs on every platform.
#include "link/windows_serial_errors.h"

#include <gtest/gtest.h>

namespace liftdesk::windows_serial {
namespace {

struct NameCase {
    const char* typed;
    const char* device;  // "" when the name is no serial port
};

// The edges of the range are COM1 and COM256, typed in either case and given back in upper case
// behind the device prefix: com5 becomes \\.\COM5. A leading zero or trailing text refuses the
// name. A name that already has the prefix comes back as typed, which is how CNCA0 passes, but the
// prefix alone names nothing.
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
    OpenError expected;
};

// Two of these codes read differently once the port is open: here kAccessDenied means InUse and
// kGenFailure means Other, while kReads takes both as a lost device.
const OpenCase kOpens[] = {
    {kFileNotFound, OpenError::NoSuchDevice},   {kPathNotFound, OpenError::NoSuchDevice},
    {kInvalidName, OpenError::NoSuchDevice},    {kAccessDenied, OpenError::InUse},
    {kSharingViolation, OpenError::InUse},      {kNotSupported, OpenError::NotSerial},
    {kInvalidFunction, OpenError::NotSerial},   {kInvalidParameter, OpenError::Other},
    {kGenFailure, OpenError::Other},
};

TEST(WindowsSerialOpen, EachFailureHasItsReason) {
    for (const OpenCase& c : kOpens) EXPECT_EQ(openErrorFor(c.win32Error), c.expected) << c.win32Error;
}

TEST(WindowsSerialOpen, SentencesNameThePortAndWhatToDo) {
    EXPECT_EQ(openErrorText(OpenError::InUse, "COM3", 9600, ""), "COM3 is in use by another program.");
    // Only a fragment is matched, so the rest of this sentence can change without breaking the
    // test.
    EXPECT_NE(openErrorText(OpenError::NoSuchDevice, "COM9", 9600, "").find("no serial port COM9"), std::string::npos);
    EXPECT_EQ(openErrorText(OpenError::BadSpeed, "COM3", 7, ""), "The line COM3 cannot take a speed of 7 bit/s.");
    // The system's text is passed in without a full stop and the sentence adds it.
    EXPECT_EQ(openErrorText(OpenError::Other, "COM3", 9600, "The parameter is incorrect"),
              "Cannot open COM3: The parameter is incorrect.");
    EXPECT_EQ(openErrorText(OpenError::None, "COM3", 9600, ""), "");
}

struct GoneCase {
    unsigned long win32Error;
    bool gone;
};

// The last row, 0, is Windows' code for success, so it must not count as a lost device.
const GoneCase kReads[] = {
    {kOperationAborted, true}, {kBadCommand, true},     {kDeviceRemoved, true},     {kGenFailure, true},
    {kDeviceNotConnected, true}, {kAccessDenied, true}, {kInvalidParameter, false}, {kNotSupported, false},
    {0, false},
};

TEST(WindowsSerialRead, ErrorsOfAPendingReadThatMeanTheAdapterIsGone) {
    for (const GoneCase& c : kReads) EXPECT_EQ(meansDeviceGone(c.win32Error), c.gone) << c.win32Error;
}

}  // namespace
}  // namespace liftdesk::windows_serial
