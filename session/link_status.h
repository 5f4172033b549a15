#pragma once
// What the status line (control 1018) shows about the link.

#include <cstdint>

namespace liftdesk {

// SendFailed: the port is open but the last write was not taken whole. Lost: the device went away
// and the link was closed.
enum class LinkStatus : std::uint8_t { Nothing = 0, Opened = 1, OpenFailed = 2, Closed = 3, SendFailed = 4, Lost = 5 };

// "IDD_STATUS1" to "IDD_STATUS4", "IDD_STATUS_LOST"; nullptr for Nothing (the status line stays as it is).
const char* statusKey(LinkStatus status);

}  // namespace liftdesk
