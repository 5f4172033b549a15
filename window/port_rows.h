/*
 * Ties port numbers, which count from 1, to a compile-time table that counts from 0. Both
 * functions below do the subtraction, so callers pass the port number itself and not an index.
 * portRow does no range check and needs a port from 1 to kPortCount; floorBoxOfPort accepts any
 * int and gives ControlId::None where there is no box.
 */
#pragma once
// The controls of the sixteen port rows of the main window. Index 0 of the floor-box table repeats
// the box of port 1, as answers addressed to port 0 land there.

#include <array>

#include "protocol/port_byte.h"
#include "window/control_id.h"

namespace liftdesk {

struct PortRowIds {
    // The table below fills these by position. All six have the same type, so changing the order
    // here without changing the rows would still compile and, for example, put a query button's ID
    // where set is expected.
    ControlId label, floorBox, idBox, query, set, del;
};

// Position alone ties a row to its port: entry 0 is port 1 and entry 15 is port 16. One row too
// many fails to compile, but a missing one does not; the last entry would then hold zero-valued
// IDs.
constexpr std::array<PortRowIds, kPortCount> kPortRows{{
    {ControlId::Port1Label, ControlId::Port1FloorBox, ControlId::Port1IdBox, ControlId::Port1QueryButton,
     ControlId::Port1SetButton, ControlId::Port1DeleteButton},
    {ControlId::Port2Label, ControlId::Port2FloorBox, ControlId::Port2IdBox, ControlId::Port2QueryButton,
     ControlId::Port2SetButton, ControlId::Port2DeleteButton},
    {ControlId::Port3Label, ControlId::Port3FloorBox, ControlId::Port3IdBox, ControlId::Port3QueryButton,
     ControlId::Port3SetButton, ControlId::Port3DeleteButton},
    {ControlId::Port4Label, ControlId::Port4FloorBox, ControlId::Port4IdBox, ControlId::Port4QueryButton,
     ControlId::Port4SetButton, ControlId::Port4DeleteButton},
    {ControlId::Port5Label, ControlId::Port5FloorBox, ControlId::Port5IdBox, ControlId::Port5QueryButton,
     ControlId::Port5SetButton, ControlId::Port5DeleteButton},
    {ControlId::Port6Label, ControlId::Port6FloorBox, ControlId::Port6IdBox, ControlId::Port6QueryButton,
     ControlId::Port6SetButton, ControlId::Port6DeleteButton},
    {ControlId::Port7Label, ControlId::Port7FloorBox, ControlId::Port7IdBox, ControlId::Port7QueryButton,
     ControlId::Port7SetButton, ControlId::Port7DeleteButton},
    {ControlId::Port8Label, ControlId::Port8FloorBox, ControlId::Port8IdBox, ControlId::Port8QueryButton,
     ControlId::Port8SetButton, ControlId::Port8DeleteButton},
    {ControlId::Port9Label, ControlId::Port9FloorBox, ControlId::Port9IdBox, ControlId::Port9QueryButton,
     ControlId::Port9SetButton, ControlId::Port9DeleteButton},
    {ControlId::Port10Label, ControlId::Port10FloorBox, ControlId::Port10IdBox, ControlId::Port10QueryButton,
     ControlId::Port10SetButton, ControlId::Port10DeleteButton},
    {ControlId::Port11Label, ControlId::Port11FloorBox, ControlId::Port11IdBox, ControlId::Port11QueryButton,
     ControlId::Port11SetButton, ControlId::Port11DeleteButton},
    {ControlId::Port12Label, ControlId::Port12FloorBox, ControlId::Port12IdBox, ControlId::Port12QueryButton,
     ControlId::Port12SetButton, ControlId::Port12DeleteButton},
    {ControlId::Port13Label, ControlId::Port13FloorBox, ControlId::Port13IdBox, ControlId::Port13QueryButton,
     ControlId::Port13SetButton, ControlId::Port13DeleteButton},
    {ControlId::Port14Label, ControlId::Port14FloorBox, ControlId::Port14IdBox, ControlId::Port14QueryButton,
     ControlId::Port14SetButton, ControlId::Port14DeleteButton},
    {ControlId::Port15Label, ControlId::Port15FloorBox, ControlId::Port15IdBox, ControlId::Port15QueryButton,
     ControlId::Port15SetButton, ControlId::Port15DeleteButton},
    {ControlId::Port16Label, ControlId::Port16FloorBox, ControlId::Port16IdBox, ControlId::Port16QueryButton,
     ControlId::Port16SetButton, ControlId::Port16DeleteButton},
}};

// Row of port 1..16.
constexpr const PortRowIds& portRow(int port) { return kPortRows[static_cast<std::size_t>(port - 1)]; }

// Floor box addressed by a port value 0..16 (0 is the box of port 1); None when outside the table.
constexpr ControlId floorBoxOfPort(int port) {
    // Ports 0 and 1 both give entry 0, 16 gives entry 15, and 17 or -1 gives None. The range is
    // tested before the cast, as a negative index turned into std::size_t would become huge and
    // read far outside the table.
    return port == 0 ? kPortRows[0].floorBox
                     : (port >= 1 && port <= kPortCount ? kPortRows[static_cast<std::size_t>(port - 1)].floorBox
                                                        : ControlId::None);
}

}  // namespace liftdesk
