// Any byte stream, cut into any chunks, in either mode: the assembler and dispatch must neither
// crash nor write outside the window's controls.
#include <cstddef>
#include <cstdint>
#include <string>

#include "window/control_id.h"
#include "session/frame_assembler.h"
#include "window/port_rows.h"
#include "window/response_dispatcher.h"

using namespace liftdesk;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;

    ExtensionMode mode{(data[0] & 1) != 0};
    InactivityCountdown countdown;
    ResponseDispatcher dispatcher([](const std::string& key, int capacity) { return key.substr(0, capacity - 1); },
                                  mode);
    AnswerReader reader(mode);
    FrameAssembler assembler(reader, countdown);

    // The first byte picks the mode; each following byte's low bits pick the next chunk's length
    // (0 stands for a poll with no data, which also lets the countdown run out).
    std::size_t i = 1;
    while (i < size) {
        const std::size_t chunk = data[i++] % 17;
        assembler.pollTick();
        if (chunk == 0) {
            for (int t = 0; t < 40; ++t) countdown.tick();
            continue;
        }
        const std::size_t n = chunk < size - i ? chunk : size - i;
        WindowEffects out;
        LinkAnswers answers;
        countdown.rearm();
        assembler.feed(data + i, n, answers);
        for (const LinkAnswer& answer : answers) dispatcher.show(answer, out);
        i += n;
        for (const WindowEffect& e : out) {
            const bool namedControl = *mainWindowControlName(e.controlId) != '\0';
            if (e.kind == WindowEffect::Kind::SetText && !namedControl) __builtin_trap();
        }
        if (assembler.fillIndex() >= kFrameSize) __builtin_trap();
    }
    return 0;
}
