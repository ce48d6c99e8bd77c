// What the command line asks of dlist.
#ifndef DLIST_COMMAND_LINE_H
#define DLIST_COMMAND_LINE_H

#include <span>
#include <string>
#include <string_view>

namespace dlist {

// What the program is asked to do.
enum class Request {
    dialogue,  // No arguments: run the dialogue.
    help,      // --help: write the usage to standard output.
    version,   // --version: write the version to standard output.
    misuse,    // Anything else: write the usage to standard error, and fail.
};

// What `arguments`, the command line after the program's name, ask for.
[[nodiscard]] Request requestOf(std::span<const char* const> arguments) noexcept;

// The notice for a misuse of `arguments`: which one is not taken.
[[nodiscard]] std::string misuseNotice(std::span<const char* const> arguments);

// The usage, a few lines, the last ended by a newline.
[[nodiscard]] std::string_view usage() noexcept;

// The version line: "dlist" and the version, ended by a newline.
[[nodiscard]] std::string_view versionLine() noexcept;

// The exit status of a misuse, as Unix tools give it.
inline constexpr int misuseStatus = 2;

}  // namespace dlist

#endif  // DLIST_COMMAND_LINE_H
