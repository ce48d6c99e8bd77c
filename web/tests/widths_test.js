// The line discipline's table of character widths (site/models/
// line_discipline.js) held to the terminal widget's own, in Node.js, at
// every code point: the echo the line discipline works out must take the
// cells the widget draws it in. Run by the web build, which installs the
// widget (NODE_PATH names its packages).
"use strict";

const assert = require("node:assert/strict");
const path = require("node:path");
const { test } = require("node:test");
const { pathToFileURL } = require("node:url");

// The widget's bundle is written for a page: it names `self` as it loads.
globalThis.self = globalThis;
const { Terminal } = require("@xterm/xterm");

test("every printable code point takes the cells the widget gives it", async () => {
  const { width } = await import(pathToFileURL(path.join(__dirname, "..", "site", "models", "line_discipline.js")).href);
  const terminal = new Terminal({ allowProposedApi: true });
  // The widget's active Unicode version's widths, which it draws by.
  const widget = terminal._core.unicodeService;
  const differing = [];
  for (let codePoint = 0xa0; codePoint <= 0x10ffff; ++codePoint) {
    if (codePoint >= 0xd800 && codePoint <= 0xdfff) {
      continue;  // Surrogates are halves of code points, never one.
    }
    if (width(codePoint) !== widget.wcwidth(codePoint)) {
      differing.push(codePoint.toString(16));
    }
  }
  assert.deepEqual(differing.slice(0, 20), [], `${differing.length} code points differ`);
  for (let codePoint = 0x20; codePoint < 0x7f; ++codePoint) {
    assert.equal(width(codePoint), 1);
  }
  terminal.dispose();
});
