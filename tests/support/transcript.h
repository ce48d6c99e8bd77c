// The dialogue's expected output, put together from its fixed texts, for
// tests that compare whole transcripts.
#ifndef DLIST_TESTS_TRANSCRIPT_H
#define DLIST_TESTS_TRANSCRIPT_H

#include <string>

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

}  // namespace dlist::test::transcript

#endif  // DLIST_TESTS_TRANSCRIPT_H
