// The web entry's side of step mode (page_steps.cpp).
#ifndef DLIST_WEB_PAGE_STEPS_H
#define DLIST_WEB_PAGE_STEPS_H

namespace dlist::web {

class WaitRoom;

// Lets the program stop at the marks while a run lasts, waiting in `room`,
// and tells the page how a node is laid out; with null, when the run is
// over, no mark stops any more.
void stepWithin(WaitRoom* room);

}  // namespace dlist::web

#endif  // DLIST_WEB_PAGE_STEPS_H
