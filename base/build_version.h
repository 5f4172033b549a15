#pragma once
// The product's version (project() in the top CMakeLists.txt, its one place) and the name of this
// build (`git describe` of the checkout it was built from), as every program reports them.

#include <string>

namespace liftdesk {

const char* productVersion();  // "1.0.0"
const char* buildName();       // "v1.0.0-3-gba42117-dirty"; "" when not built from a git checkout

// "1.0.0 (build ba42117)", or "1.0.0" when the build has no name of its own.
std::string versionLine();
// What `PROGRAM --version` prints: "liftctl 1.0.0 (build ba42117)\n".
std::string versionText(const std::string& program);

}  // namespace liftdesk
