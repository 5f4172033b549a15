#pragma once
// liftctl's bash completion, written at build time from the program's own tables (commands, the
// settings and their option names, the global options) and installed under
// /usr/share/bash-completion/completions/liftctl. --port completes from `liftctl ports`.

#include <string>

namespace liftdesk {

std::string bashCompletionScript();

}  // namespace liftdesk
