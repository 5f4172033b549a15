/*
 * Words a failed open for the user in two steps. The error's code, and for two codes also its
 * group, holder or detail, picks a key; the lookup turns that key into text, whose placeholders
 * are then filled from the same error. The wording stays in the language texts, and here is only
 * the choice between them.
 */
#include "ui/open_failure_text.h"

#include "i18n/placeholder_text.h"
#include "transport/device_diagnosis.h"
#include "transport/line_description.h"

namespace liftdesk {

namespace {
const char* keyFor(const Error& error) {
    switch (error.code) {
    case ErrorCode::NoSuchDevice: return "IDD_OPENFAIL_NODEVICE";
    case ErrorCode::PermissionDenied:
        return error.group.empty() ? "IDD_OPENFAIL_PERMISSION_NOGROUP" : "IDD_OPENFAIL_PERMISSION";
    case ErrorCode::InUse:
        // The holder is tested before the detail: without one the UNKNOWN text is chosen even when
        // the detail is kHeldOpen.
        if (error.holder.empty()) return "IDD_OPENFAIL_INUSE_UNKNOWN";
        if (error.detail == kHeldOpen) return "IDD_OPENFAIL_INUSE_OPEN";
        if (error.detail == kHeldByLockFile) return "IDD_OPENFAIL_INUSE_LOCKFILE";
        return "IDD_OPENFAIL_INUSE";
    case ErrorCode::BadSpeed: return "IDD_OPENFAIL_SPEED";
    case ErrorCode::NotSerial: return "IDD_OPENFAIL_NOTSERIAL";
    case ErrorCode::OwnTerminal: return "IDD_OPENFAIL_OWNTERMINAL";
    case ErrorCode::BadAddress: return "IDD_OPENFAIL_BADADDRESS";
    case ErrorCode::NameNotFound: return "IDD_OPENFAIL_NONAME";
    case ErrorCode::ConnectionRefused: return "IDD_OPENFAIL_REFUSED";
    case ErrorCode::Unreachable: return "IDD_OPENFAIL_UNREACHABLE";
    case ErrorCode::TimedOut: return "IDD_OPENFAIL_TIMEOUT";
    default: break;
    }
    // A code without a case of its own ends here, so the lookup is asked for some key whatever the
    // code.
    return "IDD_OPENFAIL_OTHER";
}
}  // namespace

std::string networkAddressText(const std::string& name) {
    return describePort(name).shownName;
}

std::string openFailureText(const Error& error, const TextLookup& lookup) {
    if (!lookup) return {};
#ifdef _WIN32
    const std::string rule;
    const std::string rulesFile;
#else
    // Worked out for a permission error alone; with any other code {rule} is filled with nothing.
    const std::string rule = error.code == ErrorCode::PermissionDenied ? udevRuleFor(error.subject) : std::string();
    const std::string rulesFile = kUdevRulesFile;
#endif
    // The six values are passed whatever the key, so a translation may use any of them in any
    // text.
    return filledPlaceholders(lookup(keyFor(error), kLongText), {{"{device}", error.subject},
                                                                 {"{group}", error.group},
                                                                 {"{holder}", error.holder},
                                                                 {"{address}", networkAddressText(error.subject)},
                                                                 {"{rule}", rule},
                                                                 {"{rulesfile}", rulesFile}});
}

}  // namespace liftdesk
