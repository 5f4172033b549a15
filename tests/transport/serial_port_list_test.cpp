// The order every port list shows: USB first, natural name order, ports without hardware left out.
#include "transport/serial_port_list.h"

#include <gtest/gtest.h>

namespace liftdesk {
namespace {

// Reduces a list to its names, so that one comparison covers both the order and what was left out.
std::vector<std::string> names(const std::vector<SerialPortEntry>& ports) {
    std::vector<std::string> out;
    for (const SerialPortEntry& p : ports) out.push_back(p.name);
    return out;
}

SerialPortEntry port(const char* name, bool usb, bool legacyWithoutHardware) {
    SerialPortEntry p;
    p.name = name;
    p.usb = usb;
    p.legacyWithoutHardware = legacyWithoutHardware;
    return p;
}

struct OrderRow {
    std::vector<SerialPortEntry> found;
    std::vector<std::string> shown;
};

TEST(SerialPortList, UsbFirstThenNaturalNameOrderWithoutLegacyPortsOrNamelessOnes) {
    // The two rows swap which of ttyS0 and ttyS1 is flagged, showing that the flag and not the
    // name drops a port. An entry without a name is dropped whether or not it is USB.
    const OrderRow rows[] = {
        {{port("ttyS1", false, false), port("ttyUSB10", true, false), port("ttyS0", false, true),
          port("ttyUSB2", true, false), port("", true, false), port("ttyACM0", true, false),
          port("COM10", false, false), port("COM2", false, false)},
         {"ttyACM0", "ttyUSB2", "ttyUSB10", "COM2", "COM10", "ttyS1"}},
        {{port("ttyS0", false, false), port("ttyUSB10", true, false), port("ttyS1", false, true),
          port("ttyACM0", true, false), port("ttyUSB2", true, false), port("ttyS10", false, false),
          port("ttyS2", false, false), port("", false, false)},
         {"ttyACM0", "ttyUSB2", "ttyUSB10", "ttyS0", "ttyS2", "ttyS10"}},
    };
    for (const OrderRow& row : rows) EXPECT_EQ(names(orderedSerialPorts(row.found)), row.shown);
}

TEST(SerialPortList, NaturalOrderComparesTheTextThenTheTrailingNumber) {
    // As plain text COM10 would come first, since 1 sorts before 2; the trailing digits count as
    // the numbers 2 and 10.
    EXPECT_TRUE(naturalNameLess("COM2", "COM10"));
    EXPECT_FALSE(naturalNameLess("COM10", "COM2"));
    // Letter case is ignored: by character code COM2 would precede com1.
    EXPECT_TRUE(naturalNameLess("com1", "COM2"));
    EXPECT_TRUE(naturalNameLess("ttyACM9", "ttyUSB0"));
    // Equal names are not less than each other, as a strict ordering for sorting requires.
    EXPECT_FALSE(naturalNameLess("COM3", "COM3"));
}

}  // namespace
}  // namespace liftdesk
