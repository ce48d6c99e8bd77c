/*
 * Runs an interactive session on one list: a greeting, then passes that read a value, act on it
 * and print the list, then a closing listing. Two values are commands; other numbers are appended.
 * A flag set by the stop command or the end of input ends the passes, as does failed output.
 */
#include "dialogue.h"

#include <istream>
#include <new>
#include <ostream>
#include <string_view>

namespace dlist {

namespace {

constexpr std::string_view greeting = "Begin\n";
constexpr std::string_view menu = "Input value\n Input '-1' to stop input\n Input '-2' to delete from Head\n";
constexpr std::string_view prompt = "......";
constexpr std::string_view contentsHeading = "\n\nThe list contents now: \n";
constexpr std::string_view separator = "\n\n***************************************************\n";
constexpr std::string_view closingHeading = "And now the list contents: \n";
constexpr std::string_view closingGap = "\n\n";
constexpr std::string_view closingPrompt = "Input any symbol and press'ENTER' to escape...\n";

}  // namespace

// Tying `out` to `in` makes each read flush the prompt first, which ends without a newline.
Dialogue::Dialogue(std::istream& in, std::ostream& out, std::ostream& err)
    : in_(in), out_(out), err_(err), oldTie_(in.tie(&out))
{
}

Dialogue::~Dialogue()
{
    // Gives `in` back its former tie, so it keeps no pointer to an `out` that may be destroyed
    // sooner.
    in_.tie(oldTie_);
}

void Dialogue::run()
{
    greet();
    while (!finished()) {
        pass();
    }
    close();
}

void Dialogue::greet()
{
    out_ << greeting;
}

Reading Dialogue::pass()
{
    out_ << menu << prompt;
    const Reading reading = readValue(in_);
    switch (reading.kind) {
    case Reading::Kind::number:
        apply(reading.value);
        break;
    case Reading::Kind::notANumber:
        err_ << "dlist: the input was not a number; the rest of its line was ignored\n";
        break;
    case Reading::Kind::endOfInput:
        stopped_ = true;
        break;
    }
    // Reached after every kind of reading, so a stopping pass prints the list too, before close()
    // does again.
    out_ << contentsHeading;
    list_.print(out_);
    out_ << separator;
    return reading;
}

bool Dialogue::finished() const
{
    return stopped_ || !out_;
}

void Dialogue::close()
{
    out_ << separator << closingHeading;
    list_.print(out_);
    out_ << closingGap << closingPrompt;
    waitForSymbol(in_);
}

void Dialogue::apply(std::int32_t value)
{
    if (value == stopValue) {
        stopped_ = true;
    } else if (value == deleteValue) {
        list_.deleteFromHead();
    } else {
        try {
            // The node is allocated before any link changes, so on failure the list is intact and
            // the session goes on.
            list_.addToTail(value);
        } catch (const std::bad_alloc&) {
            err_ << "dlist: out of memory; the value " << value << " was not added\n";
        }
    }
}

}  // namespace dlist
