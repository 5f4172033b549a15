// liftctl's sentences for the failures a Windows serial port reports (link/windows_serial_port.*):
// each names the port as typed and says what to do. Pure wording: runs on every platform.
#include "cli/line_failure_text.h"

#include <gtest/gtest.h>

namespace liftdesk {
namespace {

struct SentenceCase {
    Error error;
    const char* saying;
};

const SentenceCase kSentences[] = {
    {Error::line(ErrorCode::InUse, "COM3").withSystemError(5), "COM3 is in use by another program."},
    {Error::line(ErrorCode::NoSuchDevice, "COM9").withSystemError(2),
     "There is no device COM9: check the port name and that the adapter is plugged in."},
    {Error::line(ErrorCode::BadSpeed, "COM3").withDetail("7"), "The line COM3 cannot take a speed of 7 bit/s."},
    {Error::line(ErrorCode::NotSerial, "\\\\.\\NUL").withSystemError(1), "\\\\.\\NUL is not a serial port."},
    {Error::line(ErrorCode::BadAddress, "tcp://192.0.2.1:4001").withDetail("Network lines are not available here."),
     "Network lines are not available here."},
    {Error::line(ErrorCode::Other, "COM3"), "Cannot open COM3: unknown error."},
};

TEST(LineFailureText, WindowsPortFailuresNameThePortAndWhatToDo) {
    for (const SentenceCase& c : kSentences) EXPECT_EQ(lineFailureText(c.error), c.saying) << c.error.subject;
}

TEST(LineFailureText, AnOtherFailureQuotesTheSystemsOwnWords) {
    const std::string text = lineFailureText(Error::line(ErrorCode::Other, "COM3").withSystemError(2));
    EXPECT_EQ(text.rfind("Cannot open COM3: ", 0), 0u) << text;
    EXPECT_GT(text.size(), std::string("Cannot open COM3: .").size()) << text;
    EXPECT_EQ(text.find("unknown error"), std::string::npos) << text;
}

#ifndef _WIN32
// A group is offered only where the device has one that may use it; otherwise the words say who can
// help, with the rule to install.
TEST(LineFailureText, NoPermissionNamesAGroupOnlyWhereOneHelps) {
    const std::string join = lineFailureText(Error::line(ErrorCode::PermissionDenied, "/dev/ttyUSB0").withSystemError(13).withGroup("dialout"));
    EXPECT_NE(join.find("join the group \"dialout\" (sudo usermod -aG dialout $USER)"), std::string::npos) << join;
    const std::string none = lineFailureText(Error::line(ErrorCode::PermissionDenied, "/dev/ttyUSB0").withSystemError(13));
    EXPECT_EQ(none.find("usermod"), std::string::npos) << none;
    EXPECT_NE(none.find("ask an administrator"), std::string::npos) << none;
    EXPECT_NE(none.find("/etc/udev/rules.d/99-liftdesk.rules: SUBSYSTEM==\"tty\", KERNEL==\"ttyUSB0\", GROUP=\"dialout\", "
                        "MODE=\"0660\""),
              std::string::npos)
        << none;
}
#endif

}  // namespace
}  // namespace liftdesk
