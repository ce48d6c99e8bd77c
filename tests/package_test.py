"""What `cmake --install` and cpack make of a build.

Usage: package_test.py --cmake=CMAKE --cpack=CPACK --build=DIR --version=X.Y.Z
                       [--windows] [--groff=GROFF] [unittest options]

On Unix the install holds bin/dlist, the manual page share/man/man1/dlist.1,
which groff checks, and the licence, and cpack makes a .tar.gz and a .deb of
them. The .deb holds what Debian's policy asks (its manual page compressed,
a copyright file and a changelog), which lintian checks where it is found,
and two made a second apart are the same bytes. A Windows build installs
bin/dlist.exe and the licence, and packs them in a .zip.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tarfile
import tempfile
import time
import unittest
import zipfile

CMAKE = ""
CPACK = ""
BUILD = ""
VERSION = ""
WINDOWS = False
GROFF = ""

MANUAL = "share/man/man1/dlist.1"
LICENCE = "share/doc/dlist/LICENSE"


def run(*command):
    return subprocess.run(command, capture_output=True, text=True, timeout=900, check=False)


class PackageTest(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.folder = folder.name

    def assertSucceeded(self, done):
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)

    def pack(self, generator):
        """Runs cpack with `generator`; returns the path of the one package it made."""
        self.assertSucceeded(run(CPACK, "-G", generator, "--config", os.path.join(BUILD, "CPackConfig.cmake"),
                                 "-B", self.folder))
        made = [name for name in os.listdir(self.folder) if os.path.isfile(os.path.join(self.folder, name))]
        self.assertEqual(len(made), 1, made)
        self.assertIn(VERSION, made[0])
        return os.path.join(self.folder, made[0])

    def test_install(self):
        self.assertSucceeded(run(CMAKE, "--install", BUILD, "--prefix", self.folder))
        installed = sorted(os.path.relpath(os.path.join(folder, name), self.folder).replace(os.sep, "/")
                           for folder, _, files in os.walk(self.folder) for name in files)
        if WINDOWS:
            self.assertEqual(installed, ["bin/dlist.exe", LICENCE])
            return
        self.assertEqual(installed, ["bin/dlist", LICENCE, MANUAL])
        self.assertTrue(os.access(os.path.join(self.folder, "bin/dlist"), os.X_OK))

        manual = os.path.join(self.folder, MANUAL)
        checked = run(GROFF, "-man", "-ww", "-z", manual)
        self.assertEqual((checked.returncode, checked.stdout, checked.stderr), (0, "", ""), "groff warns")
        with open(manual, encoding="utf-8") as page:
            text = page.read()
        self.assertTrue(text.startswith(".TH DLIST 1 "), text[:80])
        self.assertIn(f'"dlist {VERSION}"', text.splitlines()[0])
        for section in ("NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS", "EXAMPLES"):
            self.assertIn(f"\n.SH {section}\n", text)

    def test_tar_gz(self):
        if WINDOWS:
            self.skipTest("Unix packages")
        with tarfile.open(self.pack("TGZ")) as package:
            members = {name.split("/", 1)[1] for name in package.getnames() if "/" in name}
        self.assertTrue({"bin/dlist", MANUAL, LICENCE} <= members, members)

    def test_deb(self):
        if WINDOWS:
            self.skipTest("Unix packages")
        package = self.pack("DEB")
        listed = run("dpkg-deb", "--contents", package)
        self.assertSucceeded(listed)
        files = sorted(line.split()[-1] for line in listed.stdout.splitlines() if not line.startswith("d"))
        self.assertEqual(files, ["./usr/bin/dlist", f"./usr/{LICENCE}", "./usr/share/doc/dlist/changelog.gz",
                                 "./usr/share/doc/dlist/copyright", f"./usr/{MANUAL}.gz"])
        fields = run("dpkg-deb", "--field", package, "Package", "Version", "Depends")
        self.assertSucceeded(fields)
        self.assertIn("Package: dlist\n", fields.stdout)
        self.assertIn(f"Version: {VERSION}\n", fields.stdout)
        # Worked out from the program's shared libraries.
        self.assertIn("libc6", fields.stdout)

        lintian = shutil.which("lintian")
        if lintian is None:
            self.skipTest("lintian is not installed")
        checked = run(lintian, "--pedantic", "--info", package)
        found = [line for line in checked.stdout.splitlines() if line[:2] in ("E:", "W:", "I:", "P:")]
        self.assertEqual((checked.returncode, found), (0, []), checked.stdout + checked.stderr)

    def test_deb_is_reproducible(self):
        if WINDOWS:
            self.skipTest("Unix packages")
        first = self.pack("DEB")
        with open(first, "rb") as made:
            before = made.read()
        os.remove(first)
        time.sleep(1.1)  # Another second on the clock: the package's times are the commit's, not the clock's.
        with open(self.pack("DEB"), "rb") as made:
            self.assertEqual(made.read(), before)

    def test_zip(self):
        if not WINDOWS:
            self.skipTest("the Windows package")
        with zipfile.ZipFile(self.pack("ZIP")) as package:
            members = [name.split("/", 1)[1] for name in package.namelist() if not name.endswith("/")]
        self.assertEqual(sorted(members), ["bin/dlist.exe", LICENCE])


if __name__ == "__main__":
    parser = argparse.ArgumentParser(add_help=False)
    for name in ("cmake", "cpack", "build", "version"):
        parser.add_argument(f"--{name}", required=True)
    parser.add_argument("--windows", action="store_true")
    parser.add_argument("--groff", default=shutil.which("groff") or "groff")
    options, rest = parser.parse_known_args()
    CMAKE, CPACK, BUILD, VERSION = options.cmake, options.cpack, os.path.abspath(options.build), options.version
    WINDOWS, GROFF = options.windows, options.groff
    unittest.main(argv=sys.argv[:1] + rest)
