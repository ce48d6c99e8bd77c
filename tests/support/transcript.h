// The dialogue's expected output, put together from its fixed texts, for
// tests that compare whole transcripts.
#ifndef DLIST_TESTS_TRANSCRIPT_H
#define DLIST_TESTS_TRANSCRIPT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dlist::test::transcript {

inline const std::string greeting = "Begin\n";
inline const std::string prompt = "Input value\n Input '-1' to stop input\n Input '-2' to delete from Head\n......";
inline const std::string contents = "\n\nThe list contents now: \n";
inline const std::string separator = "\n\n***************************************************\n";

// The listing of a list whose forward line is `forward` and backward line is
// `backward`; nothing for an empty list.
inline std::string listing(const std::string& forward = "", const std::string& backward = "")
{
    return forward.empty() ? ""
                           : "---List looking from the head-------\n" + forward + "\n" +
                                 "---List looking from the tail-------\n" + backward + "\n";
}

// One pass that ends with the list listed as `shown`.
inline std::string pass(const std::string& shown)
{
    return prompt + contents + shown + separator;
}

// The closing block with the list listed as `shown`.
inline std::string closing(const std::string& shown)
{
    return separator + "And now the list contents: \n" + shown + "\n\nInput any symbol and press'ENTER' to escape...\n";
}

// The values of a list, from head to tail.
using Values = std::vector<std::int32_t>;

// The listing of a list holding `values`; nothing for an empty list.
inline std::string listing(const Values& values)
{
    std::string forward;
    std::string backward;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i != 0) {
            forward += ", ";
            backward += ", ";
        }
        forward += std::to_string(values[i]);
        backward += std::to_string(values[values.size() - 1 - i]);
    }
    return listing(forward, backward);
}

// The whole dialogue whose passes end with the list holding, in turn, each of
// `shownAfterEachPass`; the closing block shows the last of them.
inline std::string whole(const std::vector<Values>& shownAfterEachPass)
{
    std::string text = greeting;
    for (const Values& values : shownAfterEachPass) {
        text += pass(listing(values));
    }
    return text + closing(shownAfterEachPass.empty() ? "" : listing(shownAfterEachPass.back()));
}

}  // namespace dlist::test::transcript

#endif  // DLIST_TESTS_TRANSCRIPT_H
