/*
 * Runs the install once per object, in the constructor, so callers check ok() before using path().
 */
#include "tests/install/staged_install.h"

namespace liftdesk::test {

StagedInstall::StagedInstall() {
    // result_ keeps its status of -1, so ok() is false.
    if (stage_.path().empty()) return;
    result_ = runProgram({{LIFTDESK_CMAKE, "--install", LIFTDESK_BUILD_DIR, "--prefix", kPrefix},
                          "",
                          {{"DESTDIR", stage_.path()}}});
}

std::string StagedInstall::path(const std::string& relative) const {
    return stage_.path() + kPrefix + "/" + relative;
}

}  // namespace liftdesk::test
