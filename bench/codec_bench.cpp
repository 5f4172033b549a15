// Codec throughput: answers assembled, validated and dispatched per second, with the effects they
// yield and their texts looked up in the shipped English language file, as the receive worker runs
// them.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "i18n/language_catalog.h"
#include "session/frame_assembler.h"
#include "window/response_dispatcher.h"
#include "window/request_builder.h"

namespace liftdesk {
namespace {

// Eight different answers repeated 32 times give 256 whole frames, so every pass over the stream
// ends on a frame boundary and the assembler can carry on into the next pass.
std::vector<std::uint8_t> mixedAnswers() {
    const ResponseFrame frames[] = {
        ResponseFrame::create(CMD_FLOOR_QUERY, 0x12, 0x30, 0xFF, 0xF1, 0x23),
        ResponseFrame::create(CMD_FLOOR_SET, 3),
        ResponseFrame::create(CMD_UNLOCK_TIME_1, 0xFF, 0x00, 0xFF, 0xFF, 0x0D),
        ResponseFrame::create(CMD_DOCKING_MODE, 4, 0x8F, 0xFF, 0xFF, 2),
        ResponseFrame::create(CMD_FLOOR_DELETE, 5),
        ResponseFrame::create(CMD_SYSTEM_TYPE, 1),
        ResponseFrame::create(CMD_ELEVATOR_CALL, 3, 0x8F, 0xFF, 0xFF, 1),
        ResponseFrame::create(CMD_PORT_FUNCTION, 5, 0x8F, 0xFF, 0xFF, 1),
    };
    std::vector<std::uint8_t> stream;
    for (int repeat = 0; repeat < 32; ++repeat)
        for (const ResponseFrame& f : frames) stream.insert(stream.end(), f.bytes.begin(), f.bytes.end());
    return stream;
}

// The argument is the number of bytes handed over per feed: with eight-byte frames, 8 delivers one
// frame at a time and 256 delivers 32 at once.
void BM_AssembleAndDispatch(benchmark::State& state) {
    const std::vector<std::uint8_t> stream = mixedAnswers();
    const std::size_t chunk = static_cast<std::size_t>(state.range(0));
    ExtensionMode mode{false};
    InactivityCountdown countdown;
    // The real lookup, over a copy of the settings so that selecting the language writes nowhere shared.
    char dir[] = "/tmp/liftdesk-codec-XXXXXX";
    // mkdtemp writes the final name over the X's, so `dir` has to be a writable array; the paths
    // below are built from it only afterwards.
    if (!mkdtemp(dir)) {
        state.SkipWithError("no scratch directory");
        return;
    }
    const std::string settings = std::string(dir) + "/setting.ini";
    LanguageCatalog catalog(settings, LIFTDESK_RES_DIR "/Language");
    catalog.selectLanguage("English");
    // Without the language texts the loop would time failed lookups, so one known text is checked
    // before anything is measured.
    if (catalog.lookup("IDD_MESSAGE7", kShortText).empty()) {
        state.SkipWithError("the shipped English texts were not found");
        return;
    }
    AnswerReader reader(mode);
    ResponseDispatcher dispatcher(catalog.textLookup(), mode);
    FrameAssembler assembler(reader, countdown);
    LinkAnswers answers;
    WindowEffects out;
    for (auto _ : state) {
        for (std::size_t i = 0; i < stream.size(); i += chunk) {
            assembler.pollTick();
            countdown.rearm();
            // Both containers are reused between chunks and emptied first, so that the loop below
            // shows only the answers of this chunk.
            out.clear();
            answers.clear();
            // The last chunk may be shorter than the rest, hence the min against what is left of
            // the stream.
            assembler.feed(stream.data() + i, std::min(chunk, stream.size() - i), answers);
            for (const LinkAnswer& answer : answers) dispatcher.show(answer, out);
            benchmark::DoNotOptimize(out.data());
        }
    }
    // Counts frames fed, not answers shown: 1000 iterations of 256 frames make 256000, which
    // kIsRate divides by the measured time.
    state.counters["frames/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(stream.size() / kFrameSize),
        benchmark::Counter::kIsRate);
    // The settings file goes first because rmdir removes only an empty directory.
    std::remove(settings.c_str());
    rmdir(dir);
}
BENCHMARK(BM_AssembleAndDispatch)->Arg(8)->Arg(256);

void BM_BuildFloorSetRequest(benchmark::State& state) {
    RequestBuilder builder;
    // Stands in for the window's floor boxes and gives the same text whichever box is asked for,
    // so each iteration does the same work.
    const RequestBuilder::FloorBoxReader reader = [](int) { return std::string("12345"); };
    for (auto _ : state) {
        RequestOutcome out = builder.build(UnitOperation::setFloor(16, {}), true, reader);
        benchmark::DoNotOptimize(out.frame.bytes);
    }
    // One request is built per iteration, so the items per second reported are requests per
    // second.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_BuildFloorSetRequest);

}  // namespace
}  // namespace liftdesk
