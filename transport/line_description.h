#pragma once
// What kind of line a port is, asked of the transport layer: whether it is carried over a network
// (its far end an address), whether the tools set its speed, and how a person knows it. The one
// place a port's name decides its kind; everything above asks this instead of reading names.

#include <string>

namespace liftdesk {

enum class LineKind {
    SerialPort,  // a local serial device: /dev/ttyUSB0, COM3
    RawTcp,      // a network converter in raw TCP mode: tcp://HOST:PORT
};

struct LineDescription {
    LineKind kind = LineKind::SerialPort;
    bool network = false;        // reached over a network: opening it is a connect
    bool speedSettable = true;   // the tools set the unit's line speed through it
    std::string shownName;       // a device path, or "HOST:PORT" for a network line
};

// The description of the line a port name opens, before it is opened: the kind from the name, the
// shown name as the name gives it ("HOST:PORT" when it reads as an address, else the name).
LineDescription describePort(const std::string& name);

}  // namespace liftdesk
