// dlist in a web page: the console dialogue over the page's terminal, and,
// after every pass, the list's two link chains handed to the page to draw.
#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>

#include "dialogue.h"
#include "list.h"
#include "operations.h"
#include "page_drawing.h"
#include "page_steps.h"
#include "page_streams.h"
#include "reader.h"

namespace dlist::web {
namespace {

// The dialogue's list, while a run lasts.
const List* dialogueList = nullptr;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// What step mode counts a pass's calls' stops by: a copy of the dialogue's
// list, sound as every list the dialogue makes is, so its values make it.
std::size_t rehearseOnTheDialogue(const steps::Kind& opening, const std::int32_t* value)
{
    return rehearseCall<List>(opening, value, [](List& copy) { copySound(*dialogueList, copy); });
}

}  // namespace
}  // namespace dlist::web

// Runs one whole dialogue over the page's terminal; the page calls it anew
// for every run, in a fresh instance of this module. After every pass the
// page may take its thread back for a moment (see pauseIfThePageAsks()), so
// that a long paste neither freezes it nor outruns the terminal; in step
// mode, the passes stop at the marks of the list's operations (page_steps.cpp).
extern "C" EMSCRIPTEN_KEEPALIVE void dlist_run()
{
    dlist::web::WaitRoom room;
    dlist::web::PageInputBuffer input(room);
    dlist::web::PageOutputBuffer output(dlist::web::PageOutputBuffer::Stream::output);
    dlist::web::PageOutputBuffer notices(dlist::web::PageOutputBuffer::Stream::notices);
    std::istream in(&input);
    std::ostream out(&output);
    std::ostream err(&notices);

    dlist::Dialogue dialogue(in, out, err);
    dlist::web::describeListingOnPage();
    dlist::web::dialogueList = &dialogue.list();
    dlist::web::stepWithin(&room, &dlist::web::rehearseOnTheDialogue);
    dialogue.greet();
    std::int32_t length = 0;
    dlist::web::draw(dialogue.list(), nullptr, length);
    while (!dialogue.finished()) {
        const dlist::Reading reading = dialogue.pass();
        dlist::web::draw(dialogue.list(), &reading, length);
        dlist::web::pauseIfThePageAsks(room);
    }
    // No stops in the closing listing, nor where the list is destroyed.
    dlist::web::stepWithin(nullptr, nullptr);
    dialogue.close();
    out.flush();
    err.flush();
}
