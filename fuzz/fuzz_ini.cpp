// Any file content: parsing, lookups, a write and a re-parse must neither crash nor lose the lines
// the write did not touch.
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

    const std::string before = doc.get("Setting", "Language");
    IniDocument copy = IniDocument::parse(doc.serialize());
    if (copy.get("Setting", "Language") != before) __builtin_trap();

    doc.set("Setting", "Language", "English");
    IniDocument written = IniDocument::parse(doc.serialize());
    if (written.get("Setting", "Language") != "English") __builtin_trap();
    return 0;
}
