// What the build makes that the pure modules' tests are given, as the page
// is given it: the kinds of mark as steps.h declares them (DLIST_KINDS, a
// JSON file that tools/kinds_json.cpp writes) and the exercises' table
// (DLIST_FAULTS, the faults.js that tools/make_faults.js writes). The test
// build sets both (tests/CMakeLists.txt).
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";

function named(variable) {
  const file = process.env[variable];
  if (file === undefined || !fs.existsSync(file)) {
    throw new Error(`${variable} names no file the build made: run these tests with ctest, or set it`);
  }
  return file;
}

// The kinds, by name.
export const kinds = Object.fromEntries(JSON.parse(fs.readFileSync(named("DLIST_KINDS"), "utf8"))
  .map((kind) => [kind.name, Object.freeze(kind)]));

// The exercises, their ids, and the folder of their copies' sources.
const faultsFile = named("DLIST_FAULTS");
export const { faults } = await import(pathToFileURL(faultsFile).href);
export const faultsFolder = path.dirname(faultsFile);
export const exerciseIds = faults.map((fault) => fault.id);
