// The serial ports of a Windows system. Which ports exist right now: the registry's
// HARDWARE\DEVICEMAP\SERIALCOMM, where each value names a driver's device (\Device\Serial0,
// \Device\VCP0) and holds its COM name; Windows lists only ports a driver stands behind. What each
// one is: the Plug and Play device of the "Ports (COM & LPT)" class whose PortName is that COM
// name (SetupAPI), with Device Manager's friendly name ("USB-SERIAL CH340 (COM3)"), its maker,
// its first hardware id and, for USB, the serial number its instance id ends in.
#include <windows.h>

#include <setupapi.h>

#include <map>
#include <vector>

#include "base/windows_text.h"
#include "transport/serial_port_list.h"

namespace liftdesk {

namespace {

// GUID_DEVCLASS_PORTS.
constexpr GUID kPortsClass = {0x4d36e978, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};

struct PortDevice {
    std::string friendlyName;
    std::string manufacturer;
    std::string hardwareId;
    std::string serialNumber;
};

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The COM names SERIALCOMM lists, each with its driver's device name.
std::map<std::string, std::string> registeredPorts() {
    std::map<std::string, std::string> ports;
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return ports;
    for (DWORD index = 0;; ++index) {
        wchar_t device[256];
        wchar_t comName[256];
        DWORD deviceLength = 256, dataBytes = sizeof comName - sizeof(wchar_t), type = 0;
        const LONG result = ::RegEnumValueW(key, index, device, &deviceLength, nullptr, &type,
                                            reinterpret_cast<BYTE*>(comName), &dataBytes);
        if (result == ERROR_NO_MORE_ITEMS) break;
        if (result != ERROR_SUCCESS || type != REG_SZ) continue;
        comName[dataBytes / sizeof(wchar_t)] = L'\0';
        const std::string name = narrow(comName);
        if (!name.empty()) ports[name] = narrow(std::wstring_view(device, deviceLength));
    }
    ::RegCloseKey(key);
    return ports;
}

// A text property of a device; for a list (hardware ids), its first entry.
std::string deviceProperty(HDEVINFO set, SP_DEVINFO_DATA& device, DWORD property) {
    wchar_t buffer[1024] = {};
    DWORD type = 0;
    if (!::SetupDiGetDeviceRegistryPropertyW(set, &device, property, &type, reinterpret_cast<BYTE*>(buffer),
                                             sizeof buffer - 2 * sizeof(wchar_t), nullptr))
        return "";
    if (type != REG_SZ && type != REG_MULTI_SZ) return "";
    return narrow(buffer);  // a list's first entry ends at its first terminator
}

std::string devicePortName(HDEVINFO set, SP_DEVINFO_DATA& device) {
    const HKEY key = ::SetupDiOpenDevRegKey(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (key == INVALID_HANDLE_VALUE) return "";
    wchar_t name[64] = {};
    DWORD bytes = sizeof name - sizeof(wchar_t), type = 0;
    const LONG result = ::RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(name), &bytes);
    ::RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ) return "";
    name[bytes / sizeof(wchar_t)] = L'\0';
    return narrow(name);
}

// A USB device's instance id ends in its serial number ("USB\VID_0403&PID_6001\A50285BI"); one that
// has none ends in an id Windows made up, which holds '&' ("USB\VID_1A86&PID_7523\5&2B2A8B3&0&2").
std::string usbSerialNumber(const std::string& instanceId) {
    if (upper(instanceId).rfind("USB\\", 0) != 0 && upper(instanceId).rfind("FTDIBUS\\", 0) != 0) return "";
    const auto slash = instanceId.find_last_of('\\');
    if (slash == std::string::npos) return "";
    const std::string last = instanceId.substr(slash + 1);
    return last.find('&') == std::string::npos ? last : "";
}

// The Plug and Play ports present now, by COM name (upper case).
std::map<std::string, PortDevice> presentPortDevices() {
    std::map<std::string, PortDevice> devices;
    const HDEVINFO set = ::SetupDiGetClassDevsW(&kPortsClass, nullptr, nullptr, DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE) return devices;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD index = 0; ::SetupDiEnumDeviceInfo(set, index, &device); ++index) {
        const std::string name = devicePortName(set, device);
        if (name.empty()) continue;
        PortDevice port;
        port.friendlyName = deviceProperty(set, device, SPDRP_FRIENDLYNAME);
        if (port.friendlyName.empty()) port.friendlyName = deviceProperty(set, device, SPDRP_DEVICEDESC);
        port.manufacturer = deviceProperty(set, device, SPDRP_MFG);
        port.hardwareId = deviceProperty(set, device, SPDRP_HARDWAREID);
        wchar_t instanceId[512] = {};
        if (::SetupDiGetDeviceInstanceIdW(set, &device, instanceId, 511, nullptr))
            port.serialNumber = usbSerialNumber(narrow(instanceId));
        devices[upper(name)] = port;
    }
    ::SetupDiDestroyDeviceInfoList(set);
    return devices;
}

}  // namespace

std::vector<SerialPortEntry> systemSerialPorts() {
    const std::map<std::string, PortDevice> devices = presentPortDevices();
    std::vector<SerialPortEntry> ports;
    for (const auto& [name, driverDevice] : registeredPorts()) {
        SerialPortEntry port;
        port.name = name;
        // Shown and typed as Windows users know it; the serial port adds \\.\ where it opens it.
        port.path = name;
        const auto found = devices.find(upper(name));
        if (found != devices.end()) {
            port.description = found->second.friendlyName;
            port.product = found->second.friendlyName;
            port.manufacturer = found->second.manufacturer;
            port.hardwareId = found->second.hardwareId;
            port.serialNumber = found->second.serialNumber;
        }
        const std::string bus = upper(port.hardwareId);
        // Adapters come with drivers of their own; on-board UARTs are \Device\Serial<n> (ACPI).
        port.usb = bus.rfind("USB\\", 0) == 0 || bus.rfind("FTDIBUS\\", 0) == 0 ||
                   (port.hardwareId.empty() && driverDevice.rfind("\\Device\\Serial", 0) != 0);
        ports.push_back(port);
    }
    return orderedSerialPorts(ports);
}

}  // namespace liftdesk
