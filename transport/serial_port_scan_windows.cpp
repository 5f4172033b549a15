// The serial ports of a Windows system: the registry's HARDWARE\DEVICEMAP\SERIALCOMM, where each
// value names a driver's device (\Device\Serial0, \Device\VCP0) and holds its COM name. Windows
// lists only ports a driver stands behind, so none is a legacy port without hardware.
#include <windows.h>

#include "base/windows_text.h"
#include "transport/serial_port_list.h"

namespace liftdesk {

std::vector<SerialPortEntry> systemSerialPorts() {
    std::vector<SerialPortEntry> ports;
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
        SerialPortEntry port;
        port.name = narrow(comName);
        port.path = "\\\\.\\" + port.name;
        port.description = narrow(std::wstring_view(device, deviceLength));
        // On-board UARTs are \Device\Serial<n>; adapters come with drivers of their own.
        port.usb = port.description.rfind("\\Device\\Serial", 0) != 0;
        ports.push_back(port);
    }
    ::RegCloseKey(key);
    return orderedSerialPorts(ports);
}

}  // namespace liftdesk
