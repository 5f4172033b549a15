// The Windows serial port where Wine can show it without hardware: names that are no port and
// ports that are not there. The port against a live line is exercised end to end by
// tests/windows/liftctl_under_wine.sh through a COM port mapped to the simulated unit.
#include "transport/windows_serial_port.h"

#include "transport/tcp_connection.h"

#include <gtest/gtest.h>

namespace liftdesk {
namespace {

TEST(WindowsSerialPort, ANameThatIsNoPortFailsAsNoSuchDevice) {
    WindowsSerialPort port;
    for (const char* name : {"COM0", "/dev/ttyUSB0", "unit"}) {
        const Result<Done> opened = port.open(name, 9600);
        ASSERT_FALSE(opened) << name;
        EXPECT_EQ(opened.error().code, ErrorCode::NoSuchDevice) << name;
        EXPECT_EQ(opened.error().subject, name);
        EXPECT_FALSE(port.isOpen());
    }
}

TEST(WindowsSerialPort, APortThatIsNotThereFailsAsNoSuchDevice) {
    WindowsSerialPort port;
    const Result<Done> opened = port.open("COM219", 9600);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().code, ErrorCode::NoSuchDevice) << opened.error().systemError;
}

TEST(WindowsSerialPort, MakeLineGivesTheWindowsPortForComNamesAndTcpForNetworkNames) {
    EXPECT_NE(dynamic_cast<WindowsSerialPort*>(makeLine("COM3").get()), nullptr);
    EXPECT_NE(dynamic_cast<TcpConnection*>(makeLine("tcp://192.0.2.1:4001").get()), nullptr);
    EXPECT_NE(dynamic_cast<TcpConnection*>(makeLine("TCP://unit:4001").get()), nullptr);
}

TEST(WindowsSerialPort, AClosedPortMovesNothingAndIsNeverReadable) {
    WindowsSerialPort port;
    const std::uint8_t byte = 0x5A;
    std::uint8_t buffer[8];
    const Result<Done> written = port.write(&byte, 1);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().code, ErrorCode::LineGone);
    EXPECT_EQ(port.read(buffer, sizeof buffer), 0u);
    EXPECT_EQ(port.waitReadable(0), Line::Wait::Closed);
    EXPECT_EQ(port.waitHandle(), -1);
    EXPECT_EQ(port.readableEvent(), nullptr);
    EXPECT_EQ(port.speed(), 0);
    port.close();
}

}  // namespace
}  // namespace liftdesk
