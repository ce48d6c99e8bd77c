# The compiler settings of dlist's own targets: warnings, assertions,
# sanitizers and the fuzzers' coverage feedback. All are private to each target, so none reaches
# a project that links dlist.
include(CheckCXXSourceCompiles)

# Whether the compiler can build and link the program `source` with `flags`,
# a string; they are given to the compiler and the linker alike.
function(dlist_check_flags source flags result)
    set(CMAKE_REQUIRED_FLAGS "${flags}")
    set(CMAKE_REQUIRED_QUIET ON)
    check_cxx_source_compiles("${source}" ${result})
endfunction()

set(DLIST_SANITIZER_FLAGS "")
if(DLIST_SANITIZE)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang|AppleClang)$")
        message(FATAL_ERROR "DLIST_SANITIZE needs GCC, Clang or AppleClang; ${CMAKE_CXX_COMPILER_ID} "
            "lacks UndefinedBehaviorSanitizer")
    endif()
    set(DLIST_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    list(JOIN DLIST_SANITIZER_FLAGS " " dlist_joined)
    dlist_check_flags("int main() { return 0; }" "${dlist_joined}" DLIST_HAVE_SANITIZERS)
    if(NOT DLIST_HAVE_SANITIZERS)
        message(FATAL_ERROR "DLIST_SANITIZE: ${CMAKE_CXX_COMPILER} cannot build and link with ${dlist_joined}; "
            "install its sanitizer runtimes (Debian: libclang-rt-dev for clang, libasan and libubsan for GCC)")
    endif()
endif()

if(DLIST_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "^(Clang|AppleClang)$" OR NOT DLIST_SANITIZE)
        message(FATAL_ERROR "DLIST_FUZZ needs Clang or AppleClang (CXX=clang++) and DLIST_SANITIZE=ON")
    endif()
    # libFuzzer brings main() and calls the target.
    dlist_check_flags("extern \"C\" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }"
        "-fsanitize=fuzzer,address,undefined" DLIST_HAVE_LIBFUZZER)
    if(NOT DLIST_HAVE_LIBFUZZER)
        message(FATAL_ERROR "DLIST_FUZZ: ${CMAKE_CXX_COMPILER} cannot link with -fsanitize=fuzzer; "
            "install its libFuzzer runtime (Debian: libclang-rt-dev)")
    endif()
endif()

# Gives `target` the project's warnings and, when asked for, the assertions,
# the sanitizers and the fuzzers' coverage feedback.
function(dlist_target_options target)
    set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4 /permissive- /utf-8 /Zc:__cplusplus
            $<$<BOOL:${DLIST_WERROR}>:/WX>)
    elseif(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang|AppleClang)$")
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
            $<$<BOOL:${DLIST_WERROR}>:-Werror>)
    endif()
    if(DLIST_ASSERT)
        # After the build type's flags, which define NDEBUG in an optimised build.
        if(MSVC)
            target_compile_options(${target} PRIVATE /UNDEBUG)
        else()
            target_compile_options(${target} PRIVATE -UNDEBUG)
        endif()
    endif()
    if(DLIST_SANITIZE)
        target_compile_options(${target} PRIVATE ${DLIST_SANITIZER_FLAGS})
        target_link_options(${target} PRIVATE ${DLIST_SANITIZER_FLAGS})
    endif()
    if(DLIST_FUZZ)
        # Coverage feedback for the fuzzers from all the code they run.
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
endfunction()
