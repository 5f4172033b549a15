// The order every port list shows: USB first, natural name order, ports without hardware left out.
#include "link/serial_port_list.h"

#include <gtest/gtest.h>

namespace liftdesk {
namespace {

// Reduces the entries to their names in the order given, so one comparison checks both which ports
// stay and how they are sorted.
std::vector<std::string> names(const std::vector<SerialPortEntry>& ports) {
    std::vector<std::string> out;
    for (const SerialPortEntry& p : ports) out.push_back(p.name);
    return out;
}

// Eight entries give six names: ttyS0, the only one with its last flag set, and the entry with an
// empty name drop out.
TEST(SerialPortList, UsbFirstThenNaturalNameOrderWithoutLegacyPortsOrNamelessOnes) {
    const std::vector<SerialPortEntry> found = {
        {"ttyS1", "", false, false},  {"ttyUSB10", "", true, false}, {"ttyS0", "", false, true},
        {"ttyUSB2", "", true, false}, {"", "", true, false},         {"ttyACM0", "", true, false},
        {"COM10", "", false, false},  {"COM2", "", false, false},
    };
    EXPECT_EQ(names(orderedSerialPorts(found)),
              (std::vector<std::string>{"ttyACM0", "ttyUSB2", "ttyUSB10", "COM2", "COM10", "ttyS1"}));
}

TEST(SerialPortList, NaturalOrderComparesTheTextThenTheTrailingNumber) {
    EXPECT_TRUE(naturalNameLess("COM2", "COM10"));
    EXPECT_FALSE(naturalNameLess("COM10", "COM2"));
    // Byte order would put 'c' after 'C', so this holds only when case is ignored.
    EXPECT_TRUE(naturalNameLess("com1", "COM2"));
    EXPECT_TRUE(naturalNameLess("ttyACM9", "ttyUSB0"));
    // Equal names are not less than each other, as a sort needs of its comparison.
    EXPECT_FALSE(naturalNameLess("COM3", "COM3"));
}

}  // namespace
}  // namespace liftdesk
