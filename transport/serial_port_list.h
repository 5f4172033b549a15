#pragma once
// The serial ports the system has, in the order the window's port list and `liftctl ports` show
// them: USB adapters first, then the others, each group in natural name order ("ttyUSB2" before
// "ttyUSB10"); legacy on-board ports that the kernel lists without hardware behind them are left
// out. The scan is per platform: serial_port_scan_linux.cpp, serial_port_scan_windows.cpp.

#include <string>
#include <vector>

namespace liftdesk {

struct SerialPortEntry {
    std::string name;         // as the port is opened: "ttyUSB0" (under /dev/) or "COM3"
    std::string description;  // what else is known: a /dev/serial/by-id name, a Windows driver name
    bool usb = false;
    bool legacyWithoutHardware = false;  // Linux: a ttyS port whose UART type the kernel reports as 0
    // What the adapter says of itself (Linux: USB; Windows: Device Manager's friendly name, maker,
    // first hardware id and USB serial number); each empty when unknown.
    std::string product;  // "FT232R USB UART", "USB-SERIAL CH340 (COM3)"
    std::string manufacturer;
    std::string serialNumber;
    std::string hardwareId;  // Windows: "USB\VID_1A86&PID_7523&REV_0254"
    // The device file the scan found: "/dev/ttyUSB0"; on Windows the COM name; empty: /dev/<name>.
    std::string path;
};

bool naturalNameLess(const std::string& a, const std::string& b);

std::vector<SerialPortEntry> orderedSerialPorts(std::vector<SerialPortEntry> ports);

// What the system has right now, ordered.
std::vector<SerialPortEntry> systemSerialPorts();

#ifndef _WIN32
// The same scan of a Linux system whose /dev and /sys folders are `devDir` and `sysDir`.
std::vector<SerialPortEntry> serialPortsUnder(const std::string& devDir, const std::string& sysDir);
#endif

}  // namespace liftdesk
