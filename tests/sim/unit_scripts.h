#pragma once
// Conversations with the unit shared by the model tests and the pseudo-terminal tests. Expected
// answers were computed by a separate script from the frame rules, not by the code under test.

#include <cstdint>
#include <ostream>
#include <vector>

namespace liftdesk::test {

struct Exchange {
    const char* what;
    const char* request;
    const char* answer;  // "" when the unit must stay silent
};

// One session from a fresh unit, in order: each row depends on the ones before it.
inline const std::vector<Exchange> kFloorSession = {
    {"query an unset port: digit count 0", "82 02 12 8F FF FF FF A0", "63 02 12 8F FF FF FF 60"},
    {"set 123 on port 3", "82 01 03 BF FF F1 23 DA", "63 01 03 BF FF F1 23 5A"},
    {"query port 3", "82 02 03 8F FF FF FF 91", "63 02 03 BF FF F1 23 59"},
    {"set 12345 on port 16 (0x16)", "82 01 16 DF F1 23 45 53", "63 01 16 DF F1 23 45 D1"},
    {"query port 16", "82 02 16 8F FF FF FF A4", "63 02 16 DF F1 23 45 D0"},
    {"set 0 on port 9", "82 01 09 9F FF FF F0 9B", "63 01 09 9F FF FF F0 99"},
    {"query port 9", "82 02 09 8F FF FF FF 9B", "63 02 09 9F FF FF F0 98"},
    {"set 0042 on port 10: leading zeros kept", "82 01 10 CF FF 00 42 21", "63 01 10 CF FF 00 42 E7"},
    {"query port 10", "82 02 10 8F FF FF FF A2", "63 02 10 CF FF 00 42 E6"},
    {"delete port 3", "82 03 03 8F FF FF FF 96", "63 03 03 8F FF FF FF 96"},
    {"port 3 is unset again", "82 02 03 8F FF FF FF 91", "63 02 03 8F FF FF FF 97"},
    {"port function 4: extension number setting", "82 0A 04 8F FF FF FF 9E", "63 0A 04 8F FF FF FF 9E"},
    {"port function query answers 4", "82 0A 05 8F FF FF FF 9F", "63 0A 05 8F FF FF 04 60"},
    {"set 7 on ID 2 port 5", "82 0B 14 9F FF FF F7 B7", "63 0B 14 9F FF FF F7 75"},
    {"query ID 2 port 5: address unchanged", "82 0C 14 8F FF FF FF AC", "63 0C 14 9F FF FF F7 74"},
    {"ID 16 port 16 unset", "82 0C FF 8F FF FF FF 9B", "63 0C FF 8F FF FF FF 99"},
    {"set 98765 on ID 16 port 16", "82 0B FF DF F9 87 65 D2", "63 0B FF DF F9 87 65 52"},
    {"query ID 16 port 16", "82 0C FF 8F FF FF FF 9B", "63 0C FF DF F9 87 65 51"},
    {"delete ID 2 port 5", "82 0D 14 8F FF FF FF AD", "63 0D 14 8F FF FF FF 73"},
    {"port 16 keeps its own floor", "82 02 16 8F FF FF FF A4", "63 02 16 DF F1 23 45 D0"},
    {"delete all", "82 0D 00 0F FF FF FF 19", "63 0D 00 0F FF FF FF 1F"},
    {"port 16 cleared by delete all", "82 02 16 8F FF FF FF A4", "63 02 16 8F FF FF FF 64"},
    {"ID 16 port 16 cleared by delete all", "82 0C FF 8F FF FF FF 9B", "63 0C FF 8F FF FF FF 99"},
    {"unlock time 1 query: 60 s by default", "82 05 FF 8F FF FF FF 90", "63 05 FF 8F FF FF 0D 62"},
    {"unlock time 1 of 1200 s", "82 05 F1 8F FF FF FF 86", "63 05 F1 8F FF FF FF 86"},
    {"unlock time 1 query", "82 05 FF 8F FF FF FF 90", "63 05 FF 8F FF FF F1 86"},
    {"port function 6 is refused", "82 0A 06 8F FF FF FF 9C", ""},
};

// A setting: its code, the value that queries it, the values it accepts and its factory value.
struct SettingCase {
    const char* name;
    std::uint8_t code;
    std::uint8_t query;
    int first;
    int last;
    std::uint8_t factory;
    std::vector<int> refused;
};

inline void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.name; }

inline const std::vector<SettingCase> kSettings = {
    {"CardPermission", 4, 3, 1, 2, 1, {0, 4, 0x80, 0xFF}},
    {"UnlockTime1", 5, 255, 4, 241, 13, {0, 3, 242, 254}},
    {"UnlockTime2", 6, 255, 7, 241, 13, {0, 6, 242, 254}},
    {"SystemType", 7, 3, 1, 2, 1, {0, 4, 0xFF}},
    {"DockingMode", 8, 4, 0, 3, 0, {5, 0x10, 0xFF}},
    {"ElevatorCall", 9, 3, 0, 2, 0, {4, 0xFF}},
    {"PortFunction", 10, 5, 1, 4, 1, {0, 6, 0xFF}},
};

}  // namespace liftdesk::test
