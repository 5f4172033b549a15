#pragma once
// A window text from the language file with its facts filled in by name ("{done} of {total}
// values"), as i18n/placeholder_text.h fills every language text: the counts and words the window
// made itself go in as they are.

#include <QString>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "i18n/placeholder_text.h"

namespace liftdesk {

inline QString filledText(const QString& text, std::initializer_list<std::pair<std::string_view, QString>> facts) {
    std::vector<std::pair<std::string_view, std::string>> words;
    words.reserve(facts.size());
    for (const auto& [placeholder, value] : facts) words.emplace_back(placeholder, value.toStdString());
    return QString::fromStdString(fillPlaceholders(text.toStdString(), words, false));
}

}  // namespace liftdesk
