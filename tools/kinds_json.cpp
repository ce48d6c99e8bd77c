// Writes the kinds of mark of step mode, as steps.h declares them, as JSON
// on standard output: what the page's pure modules are tested with under
// Node.js, where no program hands them over at its stops.
#include <cstddef>
#include <iostream>
#include <string_view>
#include <utility>

#include "steps.h"

namespace {

// `text` as a JSON string.
void quoted(std::ostream& out, std::string_view text)
{
    out << '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out << '\\';
        }
        out << c;
    }
    out << '"';
}

}  // namespace

int main()
{
    using dlist::steps::Kind;
    std::cout << "[\n";
    const char* separator = "";
    for (const Kind* kind : dlist::steps::kinds::all) {
        std::cout << separator << "  {\"name\": ";
        quoted(std::cout, kind->name);
        std::cout << ", \"operation\": ";
        quoted(std::cout, kind->operation);
        std::cout << ", \"does\": ";
        quoted(std::cout, dlist::steps::doesNames.at(static_cast<std::size_t>(kind->does)));
        for (const auto& [name, text] :
            {std::pair{"changes", kind->changes}, std::pair{"reads", kind->reads}, std::pair{"says", kind->says},
                std::pair{"saysIfNull", kind->saysIfNull}, std::pair{"before", kind->before}}) {
            std::cout << ", \"" << name << "\": ";
            quoted(std::cout, text);
        }
        std::cout << ", \"opens\": " << (kind->opens ? "true" : "false") << "}";
        separator = ",\n";
    }
    std::cout << "\n]\n";
    return std::cout.good() ? 0 : 1;
}
