/*
 * Sorts the arguments by exact text and supplies the texts that answer them; the misuse notice
 * puts the first argument alone through the same test, so both agree on which options exist.
 */
#include "command_line.h"

namespace dlist {

Request requestOf(std::span<const char* const> arguments) noexcept
{
    if (arguments.empty()) {
        return Request::dialogue;
    }
    if (arguments.size() == 1) {
        const std::string_view argument = arguments.front();
        if (argument == "--help") {
            return Request::help;
        }
        if (argument == "--version") {
            return Request::version;
        }
    }
    return Request::misuse;
}

std::string misuseNotice(std::span<const char* const> arguments)
{
    // `--help x` is caught here and blames x; `x --help` falls through, with x unknown.
    if (arguments.size() > 1 && requestOf(arguments.first(1)) != Request::misuse) {
        return "dlist: " + std::string(arguments.front()) + " takes no other argument, not " +
               std::string(arguments[1]) + "\n";
    }
    // front() needs an argument; a misuse has at least one, since none means the dialogue.
    return "dlist: unknown argument: " + std::string(arguments.front()) + "\n";
}

std::string_view usage() noexcept
{
    return "Usage: dlist [--help | --version]\n"
           "Builds a doubly linked list of the whole numbers typed on standard input and,\n"
           "after each, lists it read from its head and from its tail. A number is\n"
           "appended, -2 deletes the first node, and -1 (or the end of the input) ends\n"
           "the input; the list is shown a last time, and dlist waits for one more\n"
           "character. See dlist(1).\n";
}

std::string_view versionLine() noexcept
{
    // The literals join at compile time, so the view outlives the call.
    return "dlist " DLIST_VERSION "\n";
}

}  // namespace dlist
