#pragma once
// How the port list words a system port (link/serial_port_list.h): its entry, its tooltip and the
// device path that picking it puts in the box.

#include <QString>

#include "transport/serial_port_list.h"

namespace liftdesk {

// "ttyUSB0 — FT232R USB UART": the name and the USB product, else the description (a Windows
// driver name); the bare name when neither is known.
QString portEntryText(const SerialPortEntry& port);

// Product (else description), maker and serial number, one per line; unknown parts are left out.
QString portToolTip(const SerialPortEntry& port);

// The device file the scan found; /dev/<name> when it named none.
QString portEntryPath(const SerialPortEntry& port);

}  // namespace liftdesk
