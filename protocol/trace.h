#pragma once
// Diagnostic traces written with formatted printing to standard output; not seen in normal use.
// Tests may redirect them; the sink is set once at start-up, before any thread uses it.

#include <functional>
#include <string>

namespace liftdesk {

using TraceSink = std::function<void(const std::string&)>;

// printf-style; the formatted text goes to the current sink (standard output by default).
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces the sink; an empty function restores standard output. Returns the previous sink.
TraceSink setTraceSink(TraceSink sink);

}  // namespace liftdesk
