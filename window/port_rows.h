#pragma once
// Control ids of the sixteen port rows of the main window. Index 0 of the floor-box table repeats
// the box of port 1, as answers addressed to port 0 land there.

#include <array>

#include "protocol/port_byte.h"

namespace liftdesk {

struct PortRowIds {
    int label, floorBox, idBox, query, set, del;
};

constexpr std::array<PortRowIds, kPortCount> kPortRows{{
    {1130, 1021, 1027, 1022, 1023, 1024}, {1131, 1029, 1028, 1030, 1031, 1032},
    {1132, 1033, 1057, 1034, 1035, 1036}, {1133, 1037, 1058, 1038, 1039, 1040},
    {1134, 1041, 1060, 1042, 1043, 1044}, {1135, 1045, 1061, 1046, 1047, 1048},
    {1136, 1049, 1062, 1050, 1051, 1052}, {1137, 1053, 1063, 1054, 1055, 1056},
    {1138, 1089, 1064, 1090, 1091, 1092}, {1139, 1093, 1065, 1094, 1095, 1096},
    {1140, 1097, 1066, 1098, 1099, 1100}, {1141, 1101, 1067, 1102, 1103, 1104},
    {1142, 1105, 1068, 1106, 1107, 1108}, {1143, 1109, 1069, 1110, 1111, 1112},
    {1144, 1113, 1078, 1114, 1115, 1116}, {1145, 1117, 1085, 1118, 1119, 1120},
}};

// Row of port 1..16.
constexpr const PortRowIds& portRow(int port) { return kPortRows[static_cast<std::size_t>(port - 1)]; }

// Floor box addressed by a port value 0..16 (0 is the box of port 1); 0 when outside the table.
constexpr int floorBoxOfPort(int port) {
    return port == 0 ? kPortRows[0].floorBox
                     : (port >= 1 && port <= kPortCount ? kPortRows[static_cast<std::size_t>(port - 1)].floorBox : 0);
}

}  // namespace liftdesk
