"""How the project configures and builds: alone on a machine that has only
CMake and a compiler, with its tests asked for but not buildable, and inside
another project.

Usage: build_test.py --cmake=CMAKE --compiler=CXX --source=DIR [unittest options]

Each test configures a fresh build in a temporary folder. A machine without
GoogleTest, Python or Google Benchmark is stood in for by telling CMake not to
look for them.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import unittest

CMAKE = ""
COMPILER = ""
SOURCE = ""

# What a machine with only CMake and a compiler lacks.
WITHOUT_TEST_TOOLS = [f"-DCMAKE_DISABLE_FIND_PACKAGE_{name}=ON" for name in ("GTest", "Python3", "benchmark")]


def cmake(*arguments):
    return subprocess.run([CMAKE, *arguments], capture_output=True, text=True, timeout=900, check=False)


def configure(source, build, *options):
    return cmake("-S", source, "-B", build, f"-DCMAKE_CXX_COMPILER={COMPILER}", *options)


def executables(build):
    """The names of the programs a build made, outside CMake's own files."""
    found = set()
    for folder, subfolders, files in os.walk(build):
        subfolders[:] = [name for name in subfolders if name != "CMakeFiles"]
        for name in files:
            path = os.path.join(folder, name)
            if os.access(path, os.X_OK) and not name.endswith((".sh", ".py")):
                found.add(name)
    return found


def cache_entry(build, name):
    """The value of `name` in a build's CMake cache, or None."""
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            key, _, value = line.rstrip("\n").partition("=")
            if key.split(":")[0] == name:
                return value
    return None


class BuildTest(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.build = folder.name

    def assertSucceeded(self, done):
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

    def test_plain_build_needs_only_a_compiler_and_builds_only_dlist(self):
        configured = configure(SOURCE, self.build, *WITHOUT_TEST_TOOLS)
        self.assertSucceeded(configured)
        self.assertIn("the tests are not built", configured.stdout)
        self.assertEqual(cache_entry(self.build, "CMAKE_BUILD_TYPE"), "Release")

        self.assertSucceeded(cmake("--build", self.build, "--parallel", "2"))
        self.assertEqual(executables(self.build), {"dlist"})
        ran = subprocess.run([os.path.join(self.build, "dlist")], input=b"5\n-1\nx\n", capture_output=True,
                             timeout=60, check=False)
        self.assertEqual(ran.returncode, 0)
        self.assertIn(b"---List looking from the head-------\n5\n", ran.stdout)

    def test_tests_asked_for_without_their_tools_fail_the_configuration(self):
        configured = configure(SOURCE, self.build, "-DDLIST_TESTS=ON", *WITHOUT_TEST_TOOLS)
        self.assertNotEqual(configured.returncode, 0)
        self.assertIn("DLIST_TESTS", configured.stderr)
        self.assertIn("GoogleTest", configured.stderr)
        self.assertIn("Python 3", configured.stderr)

    def test_as_a_subproject_it_builds_dlist_alone_and_keeps_to_itself(self):
        parent = os.path.join(SOURCE, "tests", "subproject")
        self.assertSucceeded(configure(parent, self.build, f"-DDLIST_SOURCE_DIR={SOURCE}",
                                       "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON"))
        self.assertEqual(cache_entry(self.build, "CMAKE_BUILD_TYPE"), "", "the parent's build type is its own")
        self.assertIsNone(cache_entry(self.build, "BUILD_TESTING"))

        self.assertSucceeded(cmake("--build", self.build, "--parallel", "2"))
        self.assertEqual(executables(self.build), {"consumer", "dlist"})

        with open(os.path.join(self.build, "compile_commands.json"), encoding="utf-8") as commands:
            compiled = {os.path.basename(entry["file"]): entry["command"] for entry in json.load(commands)}
        self.assertIn("-Wconversion", compiled["list.cpp"], "dlist's own code gets its warnings")
        self.assertNotIn("-Wconversion", compiled["consumer.cpp"], "the parent's code does not")

        ran = subprocess.run([os.path.join(self.build, "consumer")], capture_output=True, timeout=60, check=False)
        self.assertEqual(ran.returncode, 0)
        self.assertIn(b"And now the list contents: \n---List looking from the head-------\n1, 2\n"
                      b"---List looking from the tail-------\n2, 1\n", ran.stdout)


if __name__ == "__main__":
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--compiler", required=True)
    parser.add_argument("--source", required=True)
    options, rest = parser.parse_known_args()
    CMAKE, COMPILER, SOURCE = options.cmake, options.compiler, os.path.abspath(options.source)
    unittest.main(argv=sys.argv[:1] + rest)
