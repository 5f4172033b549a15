/*
 * Turns an errno value into the C library's message, returned as a copy.
 */
#include "i18n/system_error.h"

#include <cstring>

namespace liftdesk {

std::string systemErrorText(int error) { return std::strerror(error); }

}  // namespace liftdesk
