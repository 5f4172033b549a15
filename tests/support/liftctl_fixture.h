#pragma once
// The liftctl program run to its end, as a technician's script runs it, beside a scratch folder
// for its files. Its path is LIFTCTL_PATH, which the test target defines.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/scratch_dir.h"

namespace liftdesk::test {

// Its exit status (-1: it did not start) and both outputs.
using Finished = ProgramResult;

class LiftctlFixture : public ::testing::Test {
protected:
    // Programs this test starts itself (ChildProcess) keep their journal of writes in the scratch
    // folder too, never in the user's own state folder.
    void SetUp() override {
        ASSERT_TRUE(dir_.ok());
#ifdef _WIN32
        ::_putenv_s("LOCALAPPDATA", stateHome().c_str());
#else
        ::setenv("XDG_STATE_HOME", stateHome().c_str(), 1);
#endif
    }

    // LIFTDESK_PORT is passed only when given: a default port of the shell must not leak in. The
    // journal of writes goes to the scratch folder's state/liftdesk, unless the test names another.
    Finished liftctl(std::vector<std::string> args, Environment env = {}) const {
        args.insert(args.begin(), LIFTCTL_PATH);
        env.emplace("LIFTDESK_PORT", std::nullopt);
        env.emplace("XDG_STATE_HOME", stateHome());
        Finished result = runProgram(ProgramStart(std::move(args), "", std::move(env)));
        if (result.status == -1 && result.err.empty()) result.err = "could not start liftctl";
        return result;
    }

    std::string stateHome() const { return dir_.file("state"); }
    std::string journal() const { return dir_.file("state/liftdesk/journal.jsonl"); }

    ScratchDir dir_;
};

}  // namespace liftdesk::test
