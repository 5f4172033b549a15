// liftctl's sentences for the failures a Windows serial port reports (link/windows_serial_port.*):
// each names the port as typed and says what to do. Pure wording: runs on every platform.
#include "cli/line_error_text.h"

#include <gtest/gtest.h>

namespace liftdesk {
namespace {

struct SentenceCase {
    Error error;
    const char* saying;
};

const SentenceCase kSentences[] = {
    {{ErrorCode::InUse, 5, "COM3", {}, {}, {}}, "COM3 is in use by another program."},
    {{ErrorCode::NoSuchDevice, 2, "COM9", {}, {}, {}},
     "There is no device COM9: check the port name and that the adapter is plugged in."},
    {{ErrorCode::BadSpeed, 0, "COM3", {}, {}, "7"}, "The line COM3 cannot take a speed of 7 bit/s."},
    {{ErrorCode::NotSerial, 1, "\\\\.\\NUL", {}, {}, {}}, "\\\\.\\NUL is not a serial port."},
    {{ErrorCode::BadAddress, 0, "tcp://192.0.2.1:4001", {}, {}, "Network lines are not available here."},
     "Network lines are not available here."},
    {{ErrorCode::Other, 0, "COM3", {}, {}, {}}, "Cannot open COM3: unknown error."},
};

TEST(LineErrorText, WindowsPortFailuresNameThePortAndWhatToDo) {
    for (const SentenceCase& c : kSentences) EXPECT_EQ(lineErrorText(c.error), c.saying) << c.error.subject;
}

TEST(LineErrorText, AnOtherFailureQuotesTheSystemsOwnWords) {
    const std::string text = lineErrorText(Error{ErrorCode::Other, 2, "COM3", {}, {}, {}});
    EXPECT_EQ(text.rfind("Cannot open COM3: ", 0), 0u) << text;
    EXPECT_GT(text.size(), std::string("Cannot open COM3: .").size()) << text;
    EXPECT_EQ(text.find("unknown error"), std::string::npos) << text;
}

}  // namespace
}  // namespace liftdesk
