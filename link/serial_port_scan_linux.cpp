// The serial ports of a Linux system: ttyS, ttyUSB and ttyACM devices under /dev, described by
// their /dev/serial/by-id names where udev made one.
#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <map>

#include "link/serial_port_list.h"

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
std::map<std::string, std::string> byIdNames() {
    std::map<std::string, std::string> names;
    const std::string dir = "/dev/serial/by-id/";
    for (const std::string& link : entriesOf(dir)) {
        char target[4096];
        const ssize_t n = ::readlink((dir + link).c_str(), target, sizeof target - 1);
        if (n <= 0) continue;
        const std::string path(target, static_cast<std::size_t>(n));
        names[path.substr(path.find_last_of('/') + 1)] = link;
    }
    return names;
}
}  // namespace

bool legacyPortWithoutHardware(const std::string& name) {
    // The 8250 driver lists every legacy port it reserved; a port type of 0 means nothing answered.
    if (name.rfind("ttyS", 0) != 0) return false;
    std::ifstream type("/sys/class/tty/" + name + "/type");
    std::string value;
    return type && (type >> value) && value == "0";
}

std::vector<SerialPortEntry> systemSerialPorts() {
    const std::map<std::string, std::string> described = byIdNames();
    std::vector<SerialPortEntry> ports;
    for (const std::string& name : entriesOf("/dev")) {
        const bool usb = name.rfind("ttyUSB", 0) == 0 || name.rfind("ttyACM", 0) == 0;
        if (!usb && name.rfind("ttyS", 0) != 0) continue;
        SerialPortEntry port;
        port.name = name;
        port.usb = usb;
        port.legacyWithoutHardware = !usb && legacyPortWithoutHardware(name);
        if (const auto it = described.find(name); it != described.end()) port.description = it->second;
        ports.push_back(port);
    }
    return orderedSerialPorts(ports);
}

}  // namespace liftdesk
