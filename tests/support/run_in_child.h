#pragma once
// Runs a check in a forked child, so that the test can change what the whole process may do
// (its user, its file-size limit) without touching the test runner. The child reports through its
// exit code only.

#include <functional>
#include <string>

namespace liftdesk::test {

enum class ChildOutcome { Passed, Failed, Crashed, CannotDropPrivileges, PermissionsNotEnforced };

// `body`'s result is the child's exit code: 0 passed, 77 and 78 as below, anything else failed.
ChildOutcome runInChild(const std::function<int()>& body);

// The check runs as user and group "nobody" when the tests run as root (root ignores file
// permissions), and as the current user otherwise. `mustBeReadOnly` is a directory the check
// expects not to be able to write; when it still can, permissions are not enforced here.
ChildOutcome runUnprivileged(const std::string& mustBeReadOnly, const std::function<bool()>& check);

const char* describe(ChildOutcome outcome);

}  // namespace liftdesk::test
