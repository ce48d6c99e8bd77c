// The web entry's side of step mode (page_steps.cpp).
#ifndef DLIST_WEB_PAGE_STEPS_H
#define DLIST_WEB_PAGE_STEPS_H

#include <cstddef>
#include <cstdint>
#include <new>

#include "steps.h"

namespace dlist {
struct Node;
}  // namespace dlist

namespace dlist::web {

class WaitRoom;

// How many stops the page will make in the call that a mark of the kind
// `opening` begins on the front end's list, adding the value at `value`
// (null if none): counted by making the same call on a copy of the list
// (rehearse()); 0 where it cannot be counted.
using Rehearsal = std::size_t (*)(const steps::Kind& opening, const std::int32_t* value);

// Lets the program stop at the marks while a run lasts, waiting in `room`,
// with each call's stops counted by `rehearsal`, and tells the page how a
// node is laid out; with null, when the run is over, no mark stops any more.
void stepWithin(WaitRoom* room, Rehearsal rehearsal);

// What rehearse() needs of page_steps.cpp: the hook that counts, set and
// set aside, and the count.
namespace counting {
void begin() noexcept;
std::size_t end() noexcept;
void pause() noexcept;
void resume() noexcept;
}  // namespace counting

// A copy of the list `L` made by `make(copy)` with no mark counted, then
// `call(copy)` run on it with its marks counted: the stops the page would
// make in `call`, or 0 where memory runs out.
template <class L, class Make, class Call>
std::size_t rehearse(Make&& make, Call&& call)
{
    counting::begin();
    counting::pause();
    try {
        L copy;
        make(copy);
        counting::resume();
        call(copy);
        counting::pause();  // Nothing counted as the copy is released.
    } catch (const std::bad_alloc&) {
        counting::pause();
        static_cast<void>(counting::end());
        return 0;
    }
    return counting::end();
}

}  // namespace dlist::web

#endif  // DLIST_WEB_PAGE_STEPS_H
