/*
 * Forms the version text programs print, dropping a build name that is empty or equals the version
 * itself.
 */
#include "base/build_version.h"

namespace liftdesk {

std::string versionLine() {
    const std::string build = buildName();
    if (build.empty() || build == productVersion()) return productVersion();
    return std::string(productVersion()) + " (build " + build + ")";
}

std::string versionText(const std::string& program) { return program + " " + versionLine() + "\n"; }

}  // namespace liftdesk
