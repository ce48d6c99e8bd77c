// What the web front end's C++ (src/web/) takes from Emscripten, for
// compiling it with the native compiler in the quick loop: each function
// the page defines in JavaScript returns nothing but its type's zero (its
// parameters unused), and the module's exports are plain functions.
// Nothing compiled against it is linked or run.
#ifndef DLIST_TEST_EMSCRIPTEN_H
#define DLIST_TEST_EMSCRIPTEN_H

// NOLINTBEGIN(cppcoreguidelines-macro-usage): Emscripten's own are macros.
#define EMSCRIPTEN_KEEPALIVE
#define EM_JS(result, name, parameters, ...)                                                                           \
    result name parameters                                                                                             \
    {                                                                                                                  \
        return result();                                                                                               \
    }
#define EM_ASYNC_JS(result, name, parameters, ...) EM_JS(result, name, parameters)
// NOLINTEND(cppcoreguidelines-macro-usage)

#pragma GCC diagnostic ignored "-Wunused-parameter"

#endif  // DLIST_TEST_EMSCRIPTEN_H
