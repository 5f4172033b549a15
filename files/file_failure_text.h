#pragma once
// The command-line programs' English words for a file that could not be read or saved. They follow
// "FILE: " or "cannot read FILE: ": "is a directory", "is larger than 4 MiB", "is not readable:
// Permission denied", "No space left on device".

#include <string>

#include "base/result.h"

namespace liftdesk {

std::string fileFailureText(const Error& error);

}  // namespace liftdesk
