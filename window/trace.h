#pragma once
// The window's diagnostic traces, written with formatted printing. Off unless the program turns
// them on: the window's entry point sends them to standard output, tests capture them. The sink
// is set before any thread uses it.

#include <functional>
#include <string>

namespace liftdesk {

using TraceSink = std::function<void(const std::string&)>;

// printf-style; the formatted text goes to the current sink, nowhere when there is none.
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces the sink; an empty function turns traces off. Returns the previous sink.
TraceSink setTraceSink(TraceSink sink);

// The sink of the window program: each trace written to standard output and flushed at once.
TraceSink standardOutputTraces();

}  // namespace liftdesk
