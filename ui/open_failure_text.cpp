#include "ui/open_failure_text.h"

namespace liftdesk {

namespace {
using OpenError = CSerialLink::OpenError;

void fill(std::string& text, const std::string& placeholder, const std::string& value) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

const char* keyFor(const OpenFailureFacts& facts) {
    switch (facts.error) {
    case OpenError::None: return nullptr;
    case OpenError::NoSuchDevice: return "IDD_OPENFAIL_NODEVICE";
    case OpenError::PermissionDenied:
        return facts.group.empty() ? "IDD_OPENFAIL_PERMISSION_NOGROUP" : "IDD_OPENFAIL_PERMISSION";
    case OpenError::InUse: return facts.holder.empty() ? "IDD_OPENFAIL_INUSE_UNKNOWN" : "IDD_OPENFAIL_INUSE";
    case OpenError::BadSpeed: return "IDD_OPENFAIL_SPEED";
    case OpenError::NotSerial: return "IDD_OPENFAIL_NOTSERIAL";
    case OpenError::OwnTerminal: return "IDD_OPENFAIL_OWNTERMINAL";
    case OpenError::Other: break;
    }
    return "IDD_OPENFAIL_OTHER";
}
}  // namespace

std::string openFailureText(const OpenFailureFacts& facts, const TextLookup& lookup) {
    const char* key = keyFor(facts);
    if (!key || !lookup) return {};
    std::string text = lookup(key, kLongText);
    fill(text, "{device}", facts.device);
    fill(text, "{group}", facts.group);
    fill(text, "{holder}", facts.holder);
    return text;
}

}  // namespace liftdesk
