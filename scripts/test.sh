#!/usr/bin/env bash
# Builds dlist and runs every test. In order:
#  - format: every C++ file is laid out as .clang-format says;
#  - build/: the normal build (the default compiler, Release, with the
#    benchmarks built): unit tests, end-to-end tests through pipes and on a
#    pseudo-terminal, write calls, valgrind, and how the project configures,
#    installs and packs;
#  - the digit table's constant evaluation, which must fit in the 100,000
#    steps that MSVC allows by default (checked with clang);
#  - build-sanitize/: clang with AddressSanitizer and UndefinedBehaviorSanitizer:
#    every test again and a bounded run of each fuzzer; then clang-tidy, by
#    .clang-tidy, over src/ and tests/;
#  - build-libcxx/: clang against libc++, standing in for macOS's standard
#    library, with GoogleTest built from its sources;
#  - build-windows/: a static dlist.exe cross-built with mingw-w64, tested
#    under Wine.
# .ci/run installs what these need.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)
googletest_source=${DLIST_GOOGLETEST_SOURCE:-/usr/src/googletest}

step() {
    printf '\n==> %s\n' "$*"
}

# Configures, builds and tests the build folder $1 with the CMake options that follow.
build_and_test() {
    local folder=$1
    shift
    cmake -S . -B "$folder" -DDLIST_TESTS=ON -DDLIST_WERROR=ON "$@"
    cmake --build "$folder" --parallel "$jobs"
    ctest --test-dir "$folder" --output-on-failure --parallel "$jobs"
}

step "format"
find src tests bench \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run -Werror

step "normal build"
build_and_test build -DDLIST_BENCH=ON

step "constant evaluation within 100,000 steps"
for source in src/*.cpp; do
    clang++ -std=c++20 -fconstexpr-steps=100000 -fsyntax-only -Isrc "$source"
done

step "sanitizer build with fuzzers"
ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1 \
UBSAN_OPTIONS=print_stacktrace=1 \
    build_and_test build-sanitize -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DDLIST_SANITIZE=ON -DDLIST_FUZZ=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

step "clang-tidy"
run-clang-tidy -quiet -p build-sanitize -j "$jobs" "$PWD/(src|tests)/" >build-sanitize/clang-tidy.log 2>&1 || {
    grep -E -A3 "(warning|error): " build-sanitize/clang-tidy.log || tail -n 40 build-sanitize/clang-tidy.log
    echo "clang-tidy found problems; the whole report is in build-sanitize/clang-tidy.log" >&2
    exit 1
}

step "libc++ build"
build_and_test build-libcxx -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DDLIST_GOOGLETEST_SOURCE="$googletest_source"

step "Windows build under Wine"
build_and_test build-windows --toolchain cmake/mingw-w64-x86_64.cmake \
    -DDLIST_GOOGLETEST_SOURCE="$googletest_source"
