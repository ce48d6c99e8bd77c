// Tests of the map of the marks (tools/stop_map.js) in Node.js: the
// sources as step mode shows them, and the statement each mark stops before.
import assert from "node:assert/strict";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { describe, test } from "node:test";

const require = createRequire(import.meta.url);
const { mapSource } = require("../../tools/stop_map.js");

const ROOT = path.join(path.dirname(fileURLToPath(import.meta.url)), "..", "..");
const SOURCES = ["src/core/list.cpp", "src/core/listing.cpp"];

describe("the sources as step mode shows them", () => {
  for (const name of SOURCES) {
    test(`${name}: no mark and no lint directive is shown, and every mark stops before a line of code`, () => {
      const text = fs.readFileSync(path.join(ROOT, name), "utf8");
      const { lines, marks } = mapSource(text);
      const all = text.split("\n");
      for (const { number, text: shown } of lines) {
        assert.doesNotMatch(shown, /DLIST_(STEP|STOP)|NOLINT/, `line ${number}`);
        assert.ok(all[number - 1].startsWith(shown), `line ${number} is the file's, as written`);
      }
      assert.ok(Object.keys(marks).length > 0, "it has marks");
      const shownNumbers = new Set(lines.map((line) => line.number));
      for (const [mark, target] of Object.entries(marks)) {
        assert.ok(!shownNumbers.has(Number(mark)), `the mark on line ${mark} is not shown`);
        assert.ok(shownNumbers.has(target), `the mark on line ${mark} stops before line ${target}, which is shown`);
        assert.match(all[target - 1], /\S/);
        assert.doesNotMatch(all[target - 1], /^\s*\/\//);
      }
    });
  }

  test("a mark that runs onto a second line is left out whole", () => {
    const { lines, marks } = mapSource("a();\n    DLIST_STOP(x, y,\n        z);\n    // A comment.\n    b();  // NOLINT(x)\n");
    assert.deepEqual(lines.map((line) => line.text), ["a();", "    // A comment.", "    b();", ""]);
    assert.deepEqual(marks, { 2: 5 });
  });

  test("a mark at the end of a loop's body stops before the loop's test; at a block's end, at its \"}\"", () => {
    const { marks } = mapSource([
      "f() {",                        // 1
      "    while (p->next != 0) {",   // 2
      "        if (x) {",             // 3
      "            y();",             // 4
      "        }",                    // 5
      "        p = p->next;  // On.",  // 6
      "        DLIST_STEP(test);",    // 7
      "    }",                        // 8
      "    if (z) {",                 // 9
      "        DLIST_STEP(end);",     // 10
      "    }",                        // 11
      "}",
    ].join("\n"));
    assert.deepEqual(marks, { 7: 2, 10: 11 });
  });

  test("a mark before no statement is refused", () => {
    assert.throws(() => mapSource("a();\n    DLIST_STEP(end);\n"), /the mark on line 2 stands before no statement/);
  });
});
