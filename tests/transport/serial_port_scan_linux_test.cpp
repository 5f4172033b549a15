// The Linux scan over a fake /dev and /sys: which ttys are ports, their by-id names and what their
// USB devices say of themselves.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "transport/serial_port_list.h"
#include "tests/support/scratch_dir.h"

namespace liftdesk::test {
namespace {

// A sysfs tree as the kernel lays it out: /sys/class/tty/<name>/device links into /sys/devices.
class FakeSystem {
public:
    FakeSystem() {
        for (const char* device : {"ttyUSB0", "ttyACM0", "ttyS0", "ttyS1", "ttyUSB1", "tty0", "console", "null"})
            scratch_.write(std::string("dev/") + device, "");
    }

    std::string dev() const { return scratch_.file("dev"); }
    std::string sys() const { return scratch_.file("sys"); }

    void write(const std::string& name, const std::string& text) const { scratch_.write(name, text); }
    void folder(const std::string& name) const { ::mkdir(scratch_.file(name).c_str(), 0700); }
    void link(const std::string& name, const std::string& target) const {
        ASSERT_EQ(::symlink(target.c_str(), scratch_.file(name).c_str()), 0) << name;
    }
    // The tty's class folder and its device link (relative, as sysfs makes it) to sys/devices/<device>.
    void tty(const std::string& name, const std::string& device, const char* type = nullptr) const {
        write("sys/devices/" + device + "/.keep", "");
        write("sys/class/tty/" + name + "/dev", "188:0\n");
        if (type) write("sys/class/tty/" + name + "/type", type);
        link("sys/class/tty/" + name + "/device", "../../../devices/" + device);
    }

private:
    ScratchDir scratch_;
};

const char kUsbHub[] = "pci0000:00/0000:00:14.0/usb1";

TEST(SerialPortScan, DescribesUsbAdaptersFromTheirDeviceAndLeavesOutPortsWithoutHardware) {
    FakeSystem system;
    const std::string hub = kUsbHub;
    // An FTDI adapter: the tty's device is the usb-serial port under the USB interface.
    system.tty("ttyUSB0", hub + "/1-1/1-1:1.0/ttyUSB0");
    system.write("sys/devices/" + hub + "/1-1/idVendor", "0403\n");
    system.write("sys/devices/" + hub + "/1-1/product", "FT232R USB UART\n");
    system.write("sys/devices/" + hub + "/1-1/manufacturer", "  FTDI \n");
    system.write("sys/devices/" + hub + "/1-1/serial", "A50285BI\n");
    system.write("sys/devices/" + hub + "/idVendor", "1d6b\n");  // the hub above it: not asked
    system.write("sys/devices/" + hub + "/product", "xHCI Host Controller\n");
    // A CDC ACM device: the tty's device is the interface itself; it tells no serial number.
    system.tty("ttyACM0", hub + "/1-2/1-2:1.0");
    system.write("sys/devices/" + hub + "/1-2/idVendor", "2e8a\n");
    system.write("sys/devices/" + hub + "/1-2/product", "Pico\n");
    system.write("sys/devices/" + hub + "/1-2/manufacturer", "Raspberry Pi\n");
    // ttyUSB1 has no sysfs folder: named, nothing more.
    // Legacy ports: ttyS0 reserved without a UART behind it, ttyS1 with one.
    system.tty("ttyS0", "platform/serial8250/tty/ttyS0", "0\n");
    system.tty("ttyS1", "pnp0/00:01/tty/ttyS1", "4\n");
    system.folder("dev/serial");
    system.folder("dev/serial/by-id");
    system.link("dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "../../ttyUSB0");

    const std::vector<SerialPortEntry> ports = serialPortsUnder(system.dev(), system.sys());

    struct Expected {
        const char* name;
        const char* description;
        bool usb;
        const char* product;
        const char* manufacturer;
        const char* serialNumber;
    };
    const Expected expected[] = {
        {"ttyACM0", "", true, "Pico", "Raspberry Pi", ""},
        {"ttyUSB0", "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", true, "FT232R USB UART", "FTDI", "A50285BI"},
        {"ttyUSB1", "", true, "", "", ""},
        {"ttyS1", "", false, "", "", ""},
    };
    ASSERT_EQ(ports.size(), std::size(expected));
    for (std::size_t i = 0; i < ports.size(); ++i) {
        const SerialPortEntry& port = ports[i];
        const Expected& want = expected[i];
        EXPECT_EQ(port.name, want.name) << i;
        EXPECT_EQ(port.path, system.dev() + "/" + want.name);
        EXPECT_EQ(port.description, want.description) << want.name;
        EXPECT_EQ(port.usb, want.usb) << want.name;
        EXPECT_FALSE(port.legacyWithoutHardware) << want.name;
        EXPECT_EQ(port.product, want.product) << want.name;
        EXPECT_EQ(port.manufacturer, want.manufacturer) << want.name;
        EXPECT_EQ(port.serialNumber, want.serialNumber) << want.name;
    }
}

TEST(SerialPortScan, ATtyOffUsbTellsNoProductEvenWhenSysfsAboveItHasOne) {
    FakeSystem system;
    // Nothing between the port and the folder given as /sys holds idVendor; the folder holding
    // both stands outside sysfs and is not asked.
    system.tty("ttyS1", "pnp0/00:01/tty/ttyS1", "4\n");
    system.write("idVendor", "0403\n");
    system.write("product", "outside sysfs\n");

    const std::vector<SerialPortEntry> ports = serialPortsUnder(system.dev(), system.sys());
    ASSERT_EQ(ports.size(), 5u);  // ttyACM0, ttyUSB0, ttyUSB1, ttyS0, ttyS1: none with sysfs above it
    for (const SerialPortEntry& port : ports) {
        EXPECT_EQ(port.product, "") << port.name;
        EXPECT_EQ(port.manufacturer, "") << port.name;
    }
}

}  // namespace
}  // namespace liftdesk::test
