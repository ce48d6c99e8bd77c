#!/usr/bin/env bash
# Builds dlist and runs every test. Where apt is (Debian and its kin), it
# first installs the packages the chosen stages need and the machine lacks;
# elsewhere it checks for the tools they need and names what is missing.
#
#   scripts/test.sh               everything, as CI runs it
#   scripts/test.sh --quick       the format check and a debug build's unit and
#                                 end-to-end tests (the web front end's C++
#                                 compiled natively, the page's pure modules
#                                 under Node.js): a minute-long loop
#   scripts/test.sh --quick --web the same, then the web edition built and
#                                 its page tested in Chromium
#
# The stages, in order, each in a folder of its own under build-tests/ (a
# contributor's own build/ is left alone):
#  - format: every C++ file is laid out as .clang-format says;
#  - quick/ (--quick only): the default compiler, Debug, assertions on: unit
#    tests (the page's own scripts among them, under Node.js) and
#    end-to-end tests through pipes and on a pseudo-terminal;
#  - normal/: the default compiler, Release, with the benchmarks: the same
#    tests, and write calls (strace), valgrind, how the project configures,
#    installs and packs, and that the benchmark's reference programs write
#    the same bytes as dlist;
#  - sanitize/: clang with AddressSanitizer and UndefinedBehaviorSanitizer,
#    assertions on: every test again and a bounded run of each fuzzer; then
#    clang-tidy, by .clang-tidy, over the core, the console and tests/;
#  - libcxx/: clang against libc++, standing in for macOS's standard library,
#    with GoogleTest built from its sources;
#  - windows/: a static dlist.exe cross-built with mingw-w64, tested under Wine;
#  - web/: the web edition built with Emscripten, tested in headless
#    Chromium, and its JavaScript checked by ESLint; then clang-tidy over
#    its C++ (src/web/), as Emscripten compiles it.
set -euo pipefail
cd "$(dirname "$0")/.."

quick=false
web=false
case "${1:-} ${2:-}" in
    " ") ;;
    "--quick ") quick=true ;;
    "--quick --web" | "--web --quick") quick=true web=true ;;
    *)
        echo "usage: scripts/test.sh [--quick [--web]]" >&2
        exit 2
        ;;
esac

# What the stages need: Debian's packages (the only list of them), and,
# where there is no apt, a command that stands for each (GoogleTest has
# none: CMake looks for it, and names it when it is missing).
#  - the format check and the quick build with its unit and end-to-end tests;
quick_packages=(cmake g++ make python3 libgtest-dev libgmock-dev clang-format)
quick_commands=(cmake c++ make python3 clang-format node)
#  - the rest of the normal build's tests: valgrind, strace (write calls),
#    groff (the manual page), dpkg-dev and file (the .deb), lintian (the
#    .deb's check, where Debian is: elsewhere it is skipped), and Google
#    Benchmark;
#  - the sanitizer and fuzzer build and clang-tidy: clang and its runtimes;
#  - the libc++ build: libc++ for the default clang, and GoogleTest's sources;
#  - the Windows build: the mingw-w64 cross compiler and Wine;
#  - the web edition: Emscripten, Chromium, and npm for the page's packages.
full_packages=(
    valgrind strace groff-base dpkg-dev file lintian libbenchmark-dev
    clang clang-tidy libclang-rt-dev
    libc++-dev libc++abi-dev googletest
    g++-mingw-w64-x86-64 wine64
    emscripten chromium
)
full_commands=(valgrind strace groff dpkg-shlibdeps file clang++ clang-tidy run-clang-tidy
    x86_64-w64-mingw32-g++ wine64 emcmake chromium npm)
#  - the quick loop's web edition (--web): Emscripten, Chromium and npm.
web_packages=(emscripten chromium)
web_commands=(emcmake chromium npm)

# Where apt is: installs those of the packages named that are missing, as
# root or with sudo; otherwise says which to install and stops. Node.js and
# npm may have been installed without Debian, so they are looked for as
# commands.
install_missing() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    if ! command -v node >/dev/null; then
        missing+=(nodejs)
    fi
    if { ! $quick || $web; } && ! command -v npm >/dev/null; then
        missing+=(npm)
    fi
    ((${#missing[@]})) || return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "The tests need these Debian packages; install them as root: apt-get install ${missing[*]}" >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    # ${sudo[@]+...}: an empty array under set -u is an error to bash 3.2.
    ${sudo[@]+"${sudo[@]}"} apt-get update
    ${sudo[@]+"${sudo[@]}"} env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# Elsewhere: names those of the commands that are missing, and stops.
check_commands() {
    local missing=() command
    for command in "$@"; do
        command -v "$command" >/dev/null || missing+=("$command")
    done
    if ((${#missing[@]})); then
        echo "The tests need these commands, which were not found: ${missing[*]}" >&2
        exit 1
    fi
}

jobs=$(nproc 2>/dev/null || echo 2)
googletest_source=${DLIST_GOOGLETEST_SOURCE:-/usr/src/googletest}
started=$SECONDS

step() {
    printf '\n==> %s (%d s so far)\n' "$*" $((SECONDS - started))
}

# Configures and builds the folder build-tests/$1 with the CMake options that
# follow, then runs its tests (those with the labels in $ctest_labels, if set).
# CMake is run through $configure_with, if set (emcmake, say).
build_and_test() {
    local folder=build-tests/$1
    shift
    ${configure_with:-} cmake -S . -B "$folder" -DDLIST_TESTS=ON -DDLIST_WERROR=ON "$@"
    cmake --build "$folder" --parallel "$jobs"
    ctest --test-dir "$folder" --output-on-failure --parallel "$jobs" ${ctest_labels:+--label-regex "$ctest_labels"}
}

if command -v apt-get >/dev/null && command -v dpkg-query >/dev/null; then
    step "install what is missing"
    if $web; then
        install_missing "${quick_packages[@]}" "${web_packages[@]}"
    elif $quick; then
        install_missing "${quick_packages[@]}"
    else
        install_missing "${quick_packages[@]}" "${full_packages[@]}"
    fi
else
    step "check for the tools"
    if $web; then
        check_commands "${quick_commands[@]}" "${web_commands[@]}"
    elif $quick; then
        check_commands "${quick_commands[@]}"
    else
        check_commands "${quick_commands[@]}" "${full_commands[@]}"
    fi
fi

# The page's scripts and npm packages (web/package.json) run on Node.js 18.18
# or newer: Debian 12's own is 18.19.
node_version=$(node --version 2>/dev/null || echo none)
IFS=. read -r node_major node_minor _ <<<"${node_version#v}"
if ! [[ $node_major =~ ^[0-9]+$ && $node_minor =~ ^[0-9]+$ ]] || ((node_major < 18 || (node_major == 18 && node_minor < 18))); then
    echo "The tests need Node.js 18.18 or newer; the node found is $node_version" >&2
    exit 1
fi

# The layout .clang-format gives is clang-format 14's (Debian 12's): other
# versions lay some lines out otherwise, so with another the check is
# skipped, saying so, rather than giving another verdict.
step "format"
format_version=$(clang-format --version | sed -n 's/.*clang-format version \([0-9]*\).*/\1/p')
if [ "$format_version" = 14 ]; then
    find src tests bench web tools \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run -Werror
else
    echo "The format check needs clang-format 14, whose layout .clang-format gives; found ${format_version:-none}: skipped." >&2
fi

if $quick; then
    step "quick build (Debug): unit and end-to-end tests"
    ctest_labels='^(unit|e2e)$' build_and_test quick -DCMAKE_BUILD_TYPE=Debug
    if $web; then
        step "web edition in Chromium"
        configure_with=emcmake build_and_test web -DDLIST_WEB_NATIVE="$PWD/build-tests/quick/dlist"
    fi
    step "done in $((SECONDS - started)) s"
    exit 0
fi

step "normal build"
build_and_test normal -DDLIST_BENCH=ON
python3 bench/compare.py build-tests/normal --check

step "sanitizer build with fuzzers"
ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1 \
UBSAN_OPTIONS=print_stacktrace=1 \
    build_and_test sanitize -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDLIST_ASSERT=ON \
        -DDLIST_SANITIZE=ON -DDLIST_FUZZ=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

# Runs clang-tidy, by .clang-tidy, over the files under the folders that
# match $2, as the build folder build-tests/$1 compiles them; the arguments
# after those go to it.
tidy() {
    local folder=build-tests/$1 files=$2
    shift 2
    local log=$folder/clang-tidy.log
    run-clang-tidy -quiet -p "$folder" -j "$jobs" "$@" "$PWD/$files/" >"$log" 2>&1 || {
        grep -E -A3 "(warning|error): " "$log" || tail -n 40 "$log"
        echo "clang-tidy found problems; the whole report is in $log" >&2
        exit 1
    }
}

step "clang-tidy"
tidy sanitize "(src/core|src/console|tests)"

step "libc++ build"
build_and_test libcxx -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DDLIST_GOOGLETEST_SOURCE="$googletest_source"

step "Windows build under Wine"
build_and_test windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DDLIST_GOOGLETEST_SOURCE="$googletest_source"

step "web edition in Chromium"
configure_with=emcmake build_and_test web -DDLIST_WEB_NATIVE="$PWD/build-tests/normal/dlist" \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

step "clang-tidy of the web front end"
# As Emscripten's compiler sees it: its target, its system headers, its
# definitions (the flags that only its own code generator takes left out).
emscripten_flags=()
for flag in $(em++ --cflags); do
    case $flag in
        -mllvm | -combiner-global-alias-analysis=* | -enable-emscripten-sjlj | -disable-lsr) ;;
        *) emscripten_flags+=("-extra-arg=$flag") ;;
    esac
done
tidy web src/web "${emscripten_flags[@]}"

step "done in $((SECONDS - started)) s"
