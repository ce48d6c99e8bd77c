#!/usr/bin/env bash
# Builds dlist and runs every test: once in a normal build (with the valgrind
# check), then again in a clang build with AddressSanitizer and
# UndefinedBehaviorSanitizer, which also gives each fuzzer a bounded run.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build -DDLIST_WERROR=ON
cmake --build build --parallel "$jobs"
ctest --test-dir build --output-on-failure --parallel "$jobs"

cmake -S . -B build-sanitize -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDLIST_WERROR=ON -DDLIST_SANITIZE=ON -DDLIST_FUZZ=ON -DDLIST_BENCH=OFF
cmake --build build-sanitize --parallel "$jobs"
ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1 \
UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure --parallel "$jobs"
