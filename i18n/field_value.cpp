/*
 * Only one outer pair goes; the length test keeps a lone quote character as it is.
 */
#include "i18n/field_value.h"

namespace liftdesk {

std::string fieldValue(std::string_view stored) {
    if (stored.size() >= 2 && (stored.front() == '"' || stored.front() == '\'') && stored.back() == stored.front())
        stored = stored.substr(1, stored.size() - 2);
    return std::string(stored);
}

}  // namespace liftdesk
