/*
 * Formats printf-style messages and passes them to one process-wide sink. It starts empty, and
 * until one is installed nothing is formatted.
 */
#include "window/trace.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace liftdesk {
namespace {
TraceSink& currentSink() {
    static TraceSink sink;
    return sink;
}
}  // namespace

void trace(const char* format, ...) {
    const TraceSink& sink = currentSink();
    if (!sink) return;
    va_list args;
    va_start(args, format);
    va_list copy;
    // Printing consumes a va_list, so the measuring pass uses a copy and args stays fresh for the
    // real one.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0) {
        va_end(args);
        return;
    }
    // The extra byte holds the terminator: "abc" measures 3, needs 4, and reaches the sink as 3
    // characters.
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    sink(std::string(text.data(), static_cast<std::size_t>(length)));
}

TraceSink setTraceSink(TraceSink sink) {
    TraceSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

TraceSink standardOutputTraces() {
    return [](const std::string& text) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    };
}

}  // namespace liftdesk
