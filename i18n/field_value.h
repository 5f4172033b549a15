#pragma once
// A value of a language file or the settings file as the program takes it: one pair of matching
// quotes around it ("Chinese" or 'Chinese') is dropped, as tools that write these files by their
// own rules expect; anything else is the value as the file holds it. The file itself is left as it
// is: IniDocument keeps every byte, and the quotes stay in the file unless the program writes the key.

#include <string>
#include <string_view>

namespace liftdesk {

std::string fieldValue(std::string_view stored);

}  // namespace liftdesk
