#pragma once
// Every language shipped beside the program, for the tests that check each one: the stem of each
// file in res/Language, English (the one every other follows) first, the others by name. A target
// that includes this links liftdesk_res (LIFTDESK_RES_DIR).

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace liftdesk::test {

inline std::vector<std::string> shippedLanguages() {
    std::vector<std::string> languages;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(LIFTDESK_RES_DIR) + "/Language"))
        if (entry.path().extension() == ".ini") languages.push_back(entry.path().stem().string());
    std::sort(languages.begin(), languages.end(), [](const std::string& a, const std::string& b) {
        return (a == "English") != (b == "English") ? a == "English" : a < b;
    });
    return languages;
}

}  // namespace liftdesk::test
