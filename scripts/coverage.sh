#!/usr/bin/env bash
# Prints the line and branch coverage of src/, file by file, that the tests
# reach: a clang build with source-based coverage (build-coverage/) runs the
# unit tests and the end-to-end tests, and llvm-cov reports on every program
# they ran. Needs clang and its llvm-profdata and llvm-cov.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)
folder=build-coverage
instrument="-fprofile-instr-generate -fcoverage-mapping"

cmake -S . -B "$folder" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDLIST_TESTS=ON \
    -DCMAKE_CXX_FLAGS="$instrument" -DCMAKE_EXE_LINKER_FLAGS="$instrument"
cmake --build "$folder" --parallel "$jobs"

# One profile per process. valgrind runs the program under another tool, and
# the build and package tests build and run other programs.
rm -rf "$folder/profiles"
mkdir -p "$folder/profiles"
LLVM_PROFILE_FILE="$PWD/$folder/profiles/%p.profraw" \
    ctest --test-dir "$folder" --parallel "$jobs" --output-on-failure -E '^(valgrind|build|install_and_packages)$'

# A program run under a file-size limit (an end-to-end test's) cannot write
# its whole profile: the merge warns of it and goes on with the others.
llvm-profdata merge -sparse --failure-mode=all "$folder"/profiles/*.profraw -o "$folder/coverage.profdata"
programs=(dlist tests/dlist_with_allocation_fault tests/dlist_tests tests/dlist_allocation_tests)
objects=()
for program in "${programs[@]:1}"; do
    objects+=(-object "$folder/$program")
done
llvm-cov report "$folder/${programs[0]}" "${objects[@]}" -instr-profile="$folder/coverage.profdata" \
    -show-branch-summary src/
