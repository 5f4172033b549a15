// liftctl-build-texts WHAT FILE: writes, at build time, a text made from liftctl's own tables (not
// installed): `completion`, the bash completion; `man-commands`, the manual page's section on each
// command (help2man's include file), from the commands' own help.
#include <cstdio>
#include <cstring>
#include <fstream>

#include "cli/bash_completion.h"
#include "cli/help_text.h"

namespace {
// Preformatted roff: backslashes and a leading dot or quote are escaped, minus signs made minus.
std::string roff(const std::string& text) {
    std::string out;
    bool lineStart = true;
    for (const char c : text) {
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
        lineStart = c == '\n';
    }
    return out;
}

std::string manCommands() {
    std::string out = "[COMMANDS]\n";
    for (const std::string& topic : liftdesk::helpTopics())
        out += ".SS " + topic + "\n.nf\n" + roff(liftdesk::helpText(topic)) + ".fi\n";
    // Only pages of the same package: the window's page comes with the window.
    out += "[SEE ALSO]\n.BR liftdesk\\-sim (1)\n";
    return out;
}
}  // namespace

int main(int argc, char** argv) {
    const char* what = argc == 3 ? argv[1] : "";
    std::string text;
    if (std::strcmp(what, "completion") == 0)
        text = liftdesk::bashCompletionScript();
    else if (std::strcmp(what, "man-commands") == 0)
        text = manCommands();
    else {
        std::fputs("Usage: liftctl-build-texts completion|man-commands FILE\n", stderr);
        return 2;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return out ? 0 : 1;
}
