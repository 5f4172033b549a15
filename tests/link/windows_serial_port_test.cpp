// The Windows serial port where Wine can show it without hardware: names that are no port and
// ports that are not there. The port against a live line is exercised end to end by
// tests/windows/liftctl_under_wine.sh through a COM port mapped to the simulated unit.
#include "link/windows_serial_port.h"

#include <gtest/gtest.h>

namespace liftdesk {
namespace {

TEST(WindowsSerialPort, ANameThatIsNoPortFailsAsNoSuchDevice) {
    WindowsSerialPort port;
    for (const char* name : {"COM0", "/dev/ttyUSB0", "unit"}) {
        EXPECT_FALSE(port.open(name, 9600)) << name;
        EXPECT_EQ(port.lastOpenError(), WindowsSerialPort::OpenError::NoSuchDevice) << name;
        EXPECT_NE(port.lastOpenErrorText().find(name), std::string::npos) << port.lastOpenErrorText();
        EXPECT_FALSE(port.isOpen());
    }
}

TEST(WindowsSerialPort, APortThatIsNotThereFailsAsNoSuchDevice) {
    WindowsSerialPort port;
    EXPECT_FALSE(port.open("COM219", 9600));
    EXPECT_EQ(port.lastOpenError(), WindowsSerialPort::OpenError::NoSuchDevice) << port.lastOpenErrorText();
}

TEST(WindowsSerialPort, AClosedPortMovesNothingAndIsNeverReadable) {
    WindowsSerialPort port;
    const std::uint8_t byte = 0x5A;
    std::uint8_t buffer[8];
    EXPECT_EQ(port.write(&byte, 1), 0u);
    EXPECT_EQ(port.read(buffer, sizeof buffer), 0u);
    EXPECT_EQ(port.waitReadable(0), WindowsSerialPort::Wait::Stopped);
    EXPECT_EQ(port.readableEvent(), nullptr);
    EXPECT_EQ(port.speed(), 0);
    port.close();
}

}  // namespace
}  // namespace liftdesk
