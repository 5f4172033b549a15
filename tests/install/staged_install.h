#pragma once
// The build tree installed under a private DESTDIR with `cmake --install`, as `make install` or a
// package build would lay it out. Builds nothing: the tests run inside the build they install.

#include <string>

#include "tests/support/scratch_dir.h"
#include "tests/support/child_process.h"

namespace liftdesk::test {

class StagedInstall {
public:
    static constexpr const char* kPrefix = "/opt/liftdesk-test";

    StagedInstall();
    bool ok() const { return result_.status == 0; }
    const ProgramResult& result() const { return result_; }

    // A path of the installed tree: the prefix's `relative` under the staging folder.
    std::string path(const std::string& relative) const;

private:
    ScratchDir stage_;
    ProgramResult result_;
};

}  // namespace liftdesk::test
