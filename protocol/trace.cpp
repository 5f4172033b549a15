/*
 * Formats a printf-style message and hands it to the installed sink, or to standard output when
 * the sink is empty. Both public functions reach the sink through one function-local static, which
 * is created on first use.
 */
#include "protocol/trace.h"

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
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass uses up its argument list, so the pass that writes the text needs a
    // second one.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0) {
        va_end(args);
        return;
    }
    // The extra character holds the terminating zero, which the string given to the sink leaves
    // out.
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);

    if (const TraceSink& sink = currentSink()) {
        sink(std::string(text.data(), static_cast<std::size_t>(length)));
    } else {
        std::fputs(text.data(), stdout);
        std::fflush(stdout);
    }
}

TraceSink setTraceSink(TraceSink sink) {
    TraceSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

}  // namespace liftdesk
