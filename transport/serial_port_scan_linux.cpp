// The serial ports of a Linux system: ttyS, ttyUSB and ttyACM devices under /dev, described by
// their /dev/serial/by-id names where udev made one, and by what their USB device tells sysfs.
#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#include "transport/serial_port_list.h"

namespace liftdesk {

namespace {
std::vector<std::string> entriesOf(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* entry = ::readdir(d))
            if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
        ::closedir(d);
    }
    return names;
}

// "ttyUSB0" -> "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"
std::map<std::string, std::string> byIdNames(const std::string& devDir) {
    std::map<std::string, std::string> names;
    const std::string dir = devDir + "/serial/by-id/";
    for (const std::string& link : entriesOf(dir)) {
        char target[4096];
        const ssize_t n = ::readlink((dir + link).c_str(), target, sizeof target - 1);
        if (n <= 0) continue;
        const std::string path(target, static_cast<std::size_t>(n));
        names[path.substr(path.find_last_of('/') + 1)] = link;
    }
    return names;
}

// A sysfs attribute without the line end and blanks around it; "" when the file is absent.
std::string attribute(const std::string& file) {
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const char* const blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool legacyPortWithoutHardware(const std::string& sysDir, const std::string& name) {
    // The 8250 driver lists every legacy port it reserved; a port type of 0 means nothing answered.
    return name.rfind("ttyS", 0) == 0 && attribute(sysDir + "/class/tty/" + name + "/type") == "0";
}

std::string realPath(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

// The USB device a tty hangs off: up from the tty's device (a usb-serial port or a USB interface)
// to the first folder holding idVendor, without leaving sysfs (`root`: sysDir, resolved once per
// scan). "" when it is no USB device.
std::string usbDeviceOf(const std::string& sysDir, const std::string& root, const std::string& name) {
    std::string dir = realPath(sysDir + "/class/tty/" + name + "/device");
    while (!root.empty() && dir.size() > root.size() && dir.rfind(root + "/", 0) == 0) {
        if (::access((dir + "/idVendor").c_str(), F_OK) == 0) return dir;
        dir.erase(dir.find_last_of('/'));
    }
    return "";
}
}  // namespace

std::vector<SerialPortEntry> serialPortsUnder(const std::string& devDir, const std::string& sysDir) {
    const std::map<std::string, std::string> described = byIdNames(devDir);
    const std::string sysRoot = realPath(sysDir);
    std::vector<SerialPortEntry> ports;
    for (const std::string& name : entriesOf(devDir)) {
        const bool usb = name.rfind("ttyUSB", 0) == 0 || name.rfind("ttyACM", 0) == 0;
        if (!usb && name.rfind("ttyS", 0) != 0) continue;
        SerialPortEntry port;
        port.name = name;
        port.path = devDir + "/" + name;
        port.usb = usb;
        port.legacyWithoutHardware = !usb && legacyPortWithoutHardware(sysDir, name);
        if (const auto it = described.find(name); it != described.end()) port.description = it->second;
        if (const std::string device = usbDeviceOf(sysDir, sysRoot, name); !device.empty()) {
            port.product = attribute(device + "/product");
            port.manufacturer = attribute(device + "/manufacturer");
            port.serialNumber = attribute(device + "/serial");
        }
        ports.push_back(port);
    }
    return orderedSerialPorts(ports);
}

std::vector<SerialPortEntry> systemSerialPorts() { return serialPortsUnder("/dev", "/sys"); }

}  // namespace liftdesk
