/*
 * Looks for the link's status text in two tries, first one that names the port, then the plain
 * text of the status when the first try gives nothing.
 */
#include "window/link_text.h"

#include "i18n/placeholder_text.h"

namespace liftdesk {

namespace {
std::string looked(const TextLookup& lookup, const char* key, int capacity) {
    return lookup && key ? lookup(key, capacity) : std::string();
}
}  // namespace

std::string linkStatusText(const TextLookup& lookup, LinkStatus status, const LinkPlace& place, int capacity) {
    std::string named;
    // Tested before the port branch, which would also take such a line whenever portName is filled
    // and would then quote a speed the window cannot set.
    if (status == LinkStatus::Opened && place.line.network && !place.line.speedSettable) {
        named = filledPlaceholders(looked(lookup, "IDD_STATUS_CONNECTED", capacity), {{"{address}", place.line.shownName}});
    } else if (status == LinkStatus::Opened && !place.portName.empty()) {
        // A line whose speed the window set, an RFC 2217 converter's too, is named with it.
        named = filledPlaceholders(looked(lookup, "IDD_STATUS_CONNECTED_PORT", capacity),
                                   {{"{port}", place.line.network ? place.line.shownName : place.portName},
                                    {"{speed}", std::to_string(place.speed)}});
    } else if (status == LinkStatus::Lost) {
        named = filledPlaceholders(looked(lookup, statusKey(status), capacity),
                                   {{"{port}", place.line.network ? place.line.shownName : place.portName}});
        // Without its own text a lost link reads like a closed one; the Lost key is asked again
        // below only if that is empty too.
        if (named.empty()) named = looked(lookup, statusKey(LinkStatus::Closed), capacity);
    }
    if (!named.empty()) return named;
    return looked(lookup, statusKey(status), capacity);  // a language file without the named texts
}

}  // namespace liftdesk
