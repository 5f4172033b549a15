#pragma once
// The language keys of the window's notices, by what each one says. The numbers belong to the
// language files' keys ("IDD_MESSAGE7=..."); code names the notice, never its number.

#include <string>

#include "window/setting_rows.h"

namespace liftdesk {

inline constexpr const char* kLinkClosedForRawSendNotice = "IDD_MESSAGE1";
inline constexpr const char* kLinkClosedForRequestNotice = "IDD_MESSAGE5";
inline constexpr const char* kFloorNotDigitsNotice = "IDD_MESSAGE6";
inline constexpr const char* kFloorStoredNotice = "IDD_MESSAGE7";
inline constexpr const char* kLinkClosedForSendNotice = "IDD_MESSAGE18";
inline constexpr const char* kNoExtensionIdNotice = "IDD_MESSAGE26";
inline constexpr const char* kExtensionFloorNotDigitsNotice = "IDD_MESSAGE27";
inline constexpr const char* kDeleteAllQuestion = "IDD_MESSAGE28";
inline constexpr const char* kDeletedAllNotice = "IDD_MESSAGE29";
inline constexpr const char* kWriteFailedNotice = "IDD_MESSAGE30";

// The notice acknowledging option `option` (1-based) of a setting row: its first acknowledgement's
// number and the ones after it, in the order of the options; a time's one notice.
std::string acknowledgementNoticeKey(const SettingRow& row, int option);

}  // namespace liftdesk
