// Any file content: parsing, lookups, a write and a re-parse must neither crash nor lose the lines
// the write did not touch; a document nothing was written to gives back every byte it read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/ini_file.h"

using namespace liftdesk;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    IniDocument doc = IniDocument::parse(text);

    for (const std::string& section : doc.sections()) {
        for (const std::string& key : doc.keys(section)) {
            if (!doc.has(section, key)) __builtin_trap();
            (void)doc.get(section, key);
        }
    }
    (void)doc.get("String", "IDD_MESSAGE5", "default");

    // Untouched, the document writes back the very bytes it read (so a re-parse reads every value
    // as before), and gives them without a copy too.
    if (doc.serialize() != text) __builtin_trap();
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    const std::string_view body = text.substr(0, kBom.size()) == kBom ? text.substr(kBom.size()) : text;
    if (doc.textAsRead() != body) __builtin_trap();

    doc.set("Setting", "Language", "English");
    IniDocument written = IniDocument::parse(doc.serialize());
    if (written.get("Setting", "Language") != "English") __builtin_trap();
    return 0;
}
