#include "window/notice_keys.h"

namespace liftdesk {

std::string acknowledgementNoticeKey(const SettingRow& row, int option) {
    // Put together without formatted printing, which would cost more than the lookup.
    return "IDD_MESSAGE" + std::to_string(row.firstAckNotice + option - 1);
}

}  // namespace liftdesk
