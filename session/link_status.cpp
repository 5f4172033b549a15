/*
 * Looks up a fixed key string per status; a value without its own return leaves the switch for
 * nullptr, which callers must test for.
 */
#include "session/link_status.h"

namespace liftdesk {

const char* statusKey(LinkStatus status) {
    switch (status) {
    case LinkStatus::Opened: return "IDD_STATUS1";
    case LinkStatus::OpenFailed: return "IDD_STATUS2";
    case LinkStatus::Closed: return "IDD_STATUS3";
    case LinkStatus::SendFailed: return "IDD_STATUS4";
    case LinkStatus::Lost: return "IDD_STATUS_LOST";
    case LinkStatus::Nothing: break;
    }
    return nullptr;
}

}  // namespace liftdesk
