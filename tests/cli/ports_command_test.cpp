// liftctl ports: the platform's list, one port a line, without a device to open.
#include <sstream>

#include <gtest/gtest.h>

#include "cli/liftctl_app.h"

namespace liftdesk {
namespace {

struct PortsRun {
    int status = -1;
    std::string out, err;
};

SerialPortEntry port(const char* name, const char* description, bool usb) {
    SerialPortEntry p;
    p.name = name;
    p.description = description;
    p.usb = usb;
    return p;
}

// What the window also shows of an adapter; liftctl prints the name and description, and with
// --json the maker, hardware id and serial number too.
SerialPortEntry withUsbDevice(SerialPortEntry p) {
    p.product = "FT232R USB UART";
    p.manufacturer = "FTDI";
    p.serialNumber = "A50285BI";
    p.hardwareId = "USB\\VID_0403&PID_6001";
    p.path = "/dev/" + p.name;
    return p;
}

PortsRun runPorts(const std::vector<std::string>& args, std::vector<SerialPortEntry> ports) {
    std::ostringstream out, err;
    LiftctlEnvironment env;
    env.out = &out;
    env.err = &err;
    env.openTransport = [](const std::string&, long, OpenersLook, std::string& error) {
        error = "no line in this test";
        return std::unique_ptr<Transport>();
    };
    env.listPorts = [ports] { return ports; };
    PortsRun run;
    run.status = LiftctlApp(env).run(args);
    run.out = out.str();
    run.err = err.str();
    return run;
}

TEST(PortsCommand, ListsEachPortAsPortTakesItWithoutOpeningOne) {
    const PortsRun run =
        runPorts({"ports"}, {withUsbDevice(port("COM3", "\\Device\\VCP0", true)), port("COM1", "", false)});
    EXPECT_EQ(run.status, kExitSuccess) << run.err;
    EXPECT_EQ(run.out, "COM3  \\Device\\VCP0\nCOM1\n");
}

// One object, shaped as every command's: the command, its result (the ports, each an object), ok.
TEST(PortsCommand, JsonGivesOneObjectWithAListOfPorts) {
    const PortsRun run = runPorts({"--json", "ports"}, {withUsbDevice(port("ttyUSB0", "usb-FTDI", true)), port("ttyS0", "", false)});
    EXPECT_EQ(run.out,
              "{\"command\":\"ports\",\"ports\":[{\"port\":\"ttyUSB0\",\"description\":\"usb-FTDI\","
              "\"manufacturer\":\"FTDI\",\"hardware_id\":\"USB\\\\VID_0403&PID_6001\",\"serial_number\":\"A50285BI\"},"
              "{\"port\":\"ttyS0\",\"description\":\"\",\"manufacturer\":\"\",\"hardware_id\":\"\","
              "\"serial_number\":\"\"}],\"ok\":true}\n");
    EXPECT_EQ(runPorts({"--json", "ports"}, {}).out, "{\"command\":\"ports\",\"ports\":[],\"ok\":true}\n");
}

// A port's name and its description (an adapter's own product string) are shown escaped: an
// adapter cannot send the terminal an escape sequence or add a line of its own.
TEST(PortsCommand, ShowsOddNamesAndDescriptionsEscaped) {
    const PortsRun run = runPorts({"ports"}, {port("ttyUSB\x1b[2J0", "usb-Evil\nttyS9  fake\xFF", true)});
    EXPECT_EQ(run.out, "ttyUSB\\x1b[2J0  usb-Evil\\nttyS9  fake\\xff\n");
}

TEST(PortsCommand, NoPortsIsNoError) {
    EXPECT_EQ(runPorts({"ports"}, {}).status, kExitSuccess);
    EXPECT_EQ(runPorts({"ports", "extra"}, {}).status, kExitUsage);
}

}  // namespace
}  // namespace liftdesk
