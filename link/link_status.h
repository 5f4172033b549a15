#pragma once
// What the status line (control 1018) shows about the link.

#include <cstdint>

namespace liftdesk {

enum class LinkStatus : std::uint8_t { Nothing = 0, Opened = 1, OpenFailed = 2, Closed = 3 };

// "IDD_STATUS1" to "IDD_STATUS3"; nullptr for Nothing (the status line stays as it is).
const char* statusKey(LinkStatus status);

}  // namespace liftdesk
