# Decides whether the tests are built (DLIST_BUILD_TESTS) from DLIST_TESTS:
#  - AUTO: when dlist is the top-level project and what the tests need is
#    found, so that a plain build needs nothing but CMake and a compiler;
#  - ON: always, and configuring fails when something they need is missing,
#    so that a test run can never pass by running nothing;
#  - OFF: never.
# The tests need GoogleTest (installed, or built from DLIST_GOOGLETEST_SOURCE)
# and Python 3 for the end-to-end tests.
set(DLIST_BUILD_TESTS OFF)
if(DLIST_TESTS STREQUAL "AUTO")
    set(dlist_tests_wanted ${DLIST_TOP_LEVEL})
    set(dlist_tests_required OFF)
elseif(DLIST_TESTS)
    set(dlist_tests_wanted ON)
    set(dlist_tests_required ON)
else()
    set(dlist_tests_wanted OFF)
endif()

if(dlist_tests_wanted)
    set(dlist_tests_missing "")
    if(DLIST_GOOGLETEST_SOURCE)
        if(NOT EXISTS "${DLIST_GOOGLETEST_SOURCE}/CMakeLists.txt")
            list(APPEND dlist_tests_missing "GoogleTest's sources in DLIST_GOOGLETEST_SOURCE (${DLIST_GOOGLETEST_SOURCE})")
        endif()
    else()
        find_package(GTest QUIET)
        if(NOT GTest_FOUND)
            list(APPEND dlist_tests_missing "GoogleTest (Debian: libgtest-dev)")
        endif()
    endif()
    find_package(Python3 QUIET COMPONENTS Interpreter)
    if(NOT Python3_Interpreter_FOUND)
        list(APPEND dlist_tests_missing "Python 3 (Debian: python3)")
    endif()

    if(NOT dlist_tests_missing)
        set(DLIST_BUILD_TESTS ON)
    else()
        list(JOIN dlist_tests_missing ", " dlist_tests_missing)
        if(dlist_tests_required)
            message(FATAL_ERROR "DLIST_TESTS is ${DLIST_TESTS}, but the tests need what was not found: "
                "${dlist_tests_missing}. Install it, or configure with -DDLIST_TESTS=OFF.")
        endif()
        message(STATUS "dlist: the tests are not built; not found: ${dlist_tests_missing}")
    endif()
endif()
