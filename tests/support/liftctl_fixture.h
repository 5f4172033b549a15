#pragma once
// The liftctl program run to its end, as a technician's script runs it, beside a scratch folder
// for its files. Its path is LIFTCTL_PATH, which the test target defines.

#include <gtest/gtest.h>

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
    void SetUp() override { ASSERT_TRUE(dir_.ok()); }

    // LIFTDESK_PORT is passed only when given: a default port of the shell must not leak in.
    Finished liftctl(std::vector<std::string> args, Environment env = {}) const {
        args.insert(args.begin(), LIFTCTL_PATH);
        env.emplace("LIFTDESK_PORT", std::nullopt);
        Finished result = runProgram(ProgramStart(std::move(args), "", std::move(env)));
        if (result.status == -1 && result.err.empty()) result.err = "could not start liftctl";
        return result;
    }

    ScratchDir dir_;
};

}  // namespace liftdesk::test
