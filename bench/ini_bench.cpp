// Loading a language file against a one-pass parse of the same bytes. The load is what the
// language catalogue does (parse the INI document, list section "String" and look each key up);
// the baseline reads the lines once and fills the same table. The counter vs_one_pass is the
// ratio of the two, measured in the same run; lookups through the document's index keep it small
// (goal: at most 3), where a lookup that scanned every line made it grow with the file.
//
// Argument: how many copies of the shipped English file's [String] entries the file holds
// (1: the file as shipped, about 12 KB; more shows that the ratio does not grow with the size).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <unordered_map>

#include "files/ini_file.h"
#include "files/safe_file.h"

namespace liftdesk {
namespace {

using Clock = std::chrono::steady_clock;
using Table = std::unordered_map<std::string, std::string>;

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The language file, its [String] keys repeated `copies` times under new names.
std::string languageFile(int copies) {
    const std::string shipped = readWholeFile(LIFTDESK_LANGUAGE_DIR "/English.ini").value();
    std::string text = shipped;
    const IniDocument doc = IniDocument::parse(shipped);
    for (int copy = 1; copy < copies; ++copy)
        for (const std::string& key : doc.keys("String"))
            text += key + "_" + std::to_string(copy) + "=" + doc.get("String", key) + "\n";
    return text;
}

// One pass over the lines: each key=value of [String] into the table (the first of duplicates).
Table onePass(std::string_view text) {
    Table table;
    bool inStrings = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::string_view line = trimmed(nextTextLine(text, pos).text);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            inStrings = line.substr(1, line.find(']') - 1) == "String";
            continue;
        }
        const std::size_t eq = line.find('=');
        if (inStrings && eq != std::string_view::npos)
            table.emplace(std::string(trimmed(line.substr(0, eq))), std::string(trimmed(line.substr(eq + 1))));
    }
    return table;
}

// As the language catalogue reads a file.
Table catalogueLoad(std::string_view text) {
    const IniDocument doc = IniDocument::parse(text);
    Table table;
    for (const std::string& key : doc.keys("String")) table.emplace(key, doc.get("String", key));
    return table;
}

void BM_LanguageFileLoad(benchmark::State& state) {
    const std::string text = languageFile(static_cast<int>(state.range(0)));
    double loadSeconds = 0, baseSeconds = 0;
    std::size_t keys = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const Table base = onePass(text);
        const auto middle = Clock::now();
        const Table loaded = catalogueLoad(text);
        const auto end = Clock::now();
        baseSeconds += std::chrono::duration<double>(middle - start).count();
        loadSeconds += std::chrono::duration<double>(end - middle).count();
        keys = loaded.size();
        benchmark::DoNotOptimize(base.size());
    }
    state.counters["file_kb"] = static_cast<double>(text.size()) / 1024.0;
    state.counters["keys"] = static_cast<double>(keys);
    state.counters["load_us"] = loadSeconds * 1e6 / static_cast<double>(state.iterations());
    state.counters["one_pass_us"] = baseSeconds * 1e6 / static_cast<double>(state.iterations());
    state.counters["vs_one_pass"] = loadSeconds / baseSeconds;
}
BENCHMARK(BM_LanguageFileLoad)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace liftdesk
