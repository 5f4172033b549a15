/*
 * Builds liftctl's bash completion script as one string. The command names, the settings with
 * their options and the options that take a value are first gathered from the program's tables
 * into word lists, which are then spliced into fixed shell text. The shell function goes by the
 * word before the cursor, then by a leading dash, and last by the plain words typed so far. A new
 * setting thus completes by itself, while a command with arguments of its own needs a branch in
 * the shell text.
 */
#include "cli/bash_completion.h"

#include "cli/command_line.h"
#include "cli/help_text.h"
#include "protocol/unit_settings.h"

namespace liftdesk {

namespace {
// The global options that stand alone (command_line.cpp reads them; those that take a value are
// its kValueOptions).
const char* const kFlagOptions = "--json --trace -v --help -h --version -V --yes";
}  // namespace

std::string bashCompletionScript() {
    // "help" comes first and each topic brings its own leading blank, so commands.substr(5) below
    // cuts off "help " and leaves the topics alone. With no topics the string would have 4
    // characters and that substr would throw.
    std::string commands = "help";
    for (const std::string& topic : helpTopics()) commands += " " + topic;
    std::string settings;
    std::string values;
    for (const SettingSpec& spec : kSettings) {
        // The leading blank lets the list follow "floor ext" directly in the script.
        settings += std::string(" ") + spec.name;
        std::string options;
        for (std::size_t i = 0; i < spec.optionCount; ++i) options += std::string(i ? " " : "") + spec.options[i];
        // Makes one shell case branch per setting, used after `set NAME`. The options stand
        // between double quotes and are split at blanks by compgen, so an option name must not
        // hold blanks, quotes or dollar signs.
        values += std::string("        ") + spec.name + ") words=\"" + options + "\" ;;\n";
    }

    // Every option that takes a value; those but --port, -o and --format take a number, which is
    // not completed.
    std::string valueOptions, numberOptions;
    for (const std::string option : kValueOptions) {
        valueOptions += (valueOptions.empty() ? "" : " ") + option;
        // Joined with "|" because the script uses the list as a case pattern, while valueOptions
        // is a list of words. The three names left out have branches of their own there; a new
        // option that should complete to something needs the same.
        if (option != "--port" && option != "-o" && option != "--format")
            numberOptions += (numberOptions.empty() ? "" : "|") + option;
    }

    // For `liftctl --baud 9600 set ` the loop skips --baud and its value, so args holds only `set`
    // and the settings are offered. Blanks around both sides of the value_options test make it
    // match whole names only. A leading `encode` is dropped from args so that the command after it
    // completes as it would alone.
    std::string script =
        "# bash completion for liftctl (written at build time from liftctl's own tables)\n"
        "# File names as single words (spaces kept), folders marked with a trailing /.\n"
        "_liftctl_files() {\n"
        "    local f\n"
        "    compopt -o filenames 2>/dev/null\n"
        "    while IFS= read -r f; do\n"
        "        if [[ -d $f ]]; then f+=/; compopt -o nospace 2>/dev/null; fi\n"
        "        COMPREPLY+=(\"$f\")\n"
        "    done < <(compgen -f -- \"$1\")\n"
        "}\n"
        "_liftctl() {\n"
        "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
        "    local value_options='" + valueOptions + "'\n"
        "    local words='' i word\n"
        "    local -a args=()\n"
        "    case $prev in\n"
        "    --port)\n"
        "        # The ports this computer has, as --port takes them; a path or tcp://HOST:PORT is typed.\n"
        "        local ports\n"
        "        ports=$(\"${COMP_WORDS[0]}\" ports 2>/dev/null | cut -d' ' -f1)\n"
        "        COMPREPLY=($(compgen -W \"$ports\" -- \"$cur\"))\n"
        "        _liftctl_files \"$cur\"\n"
        "        return ;;\n"
        "    -o) _liftctl_files \"$cur\"; return ;;\n"
        "    --format) COMPREPLY=($(compgen -W 'html csv json' -- \"$cur\")); return ;;\n"
        "    " + numberOptions + ") return ;;\n"
        "    esac\n"
        "    if [[ $cur == -* ]]; then\n"
        "        COMPREPLY=($(compgen -W \"$value_options " + std::string(kFlagOptions) + "\" -- \"$cur\"))\n"
        "        return\n"
        "    fi\n"
        "    # The words before the cursor, without options and their values.\n"
        "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
        "        word=${COMP_WORDS[i]}\n"
        "        if [[ \" $value_options \" == *\" $word \"* ]]; then ((i++)); continue; fi\n"
        "        [[ $word == -* ]] && continue\n"
        "        args+=(\"$word\")\n"
        "    done\n"
        "    [[ ${args[0]} == encode ]] && args=(\"${args[@]:1}\")\n"
        "    case ${#args[@]} in\n"
        "    0) words='" + commands + "' ;;\n"
        "    *)\n"
        "        case ${args[0]} in\n"
        "        help) [[ ${#args[@]} == 1 ]] && words='" + commands.substr(5) + "' ;;\n"
        "        get) [[ ${#args[@]} == 1 ]] && words='floor ext" + settings + "' ;;\n"
        "        delete) [[ ${#args[@]} == 1 ]] && words='floor ext' ;;\n"
        "        set)\n"
        "            if [[ ${#args[@]} == 1 ]]; then\n"
        "                words='floor ext" + settings + "'\n"
        "            elif [[ ${#args[@]} == 2 ]]; then\n"
        "                case ${args[1]} in\n" + values +
        "                esac\n"
        "            fi ;;\n"
        "        dump|apply) [[ ${#args[@]} == 1 ]] && { COMPREPLY=(); _liftctl_files \"$cur\"; return; } ;;\n"
        "        site)\n"
        "            if [[ ${#args[@]} == 1 ]]; then\n"
        "                words='status dump report'\n"
        "            elif [[ ${#args[@]} == 2 || ( ${#args[@]} == 3 && ${args[1]} == dump ) ]]; then\n"
        "                COMPREPLY=(); _liftctl_files \"$cur\"; return\n"
        "            fi ;;\n"
        "        esac ;;\n"
        "    esac\n"
        "    COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
        "}\n"
        "complete -F _liftctl liftctl\n";
    return script;
}

}  // namespace liftdesk
