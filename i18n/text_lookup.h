#pragma once
// How the core reaches the current language file without depending on it: a function from a key
// and a capacity (99 or 999) to the text, empty when the key is missing.

#include <functional>
#include <string>

namespace liftdesk {

using TextLookup = std::function<std::string(const std::string& key, int capacity)>;

constexpr int kShortText = 99;
constexpr int kLongText = 999;

}  // namespace liftdesk
