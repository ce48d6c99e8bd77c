// The map from each mark of step mode (src/core/steps.h) to the statement
// it stops before, and each source as step mode shows it: the one place
// that reads the C++ text, run by the build. The page and the native tests
// read what it writes; neither reads the sources again.
//
//   node stop_map.js --js OUTPUT.js PATH=FILE ...
//   node stop_map.js --cxx OUTPUT.h PATH=FILE ...
//
// Each PATH is the name the page shows the source by (src/core/list.cpp),
// FILE where the build finds it. A mark is known by its file's name alone,
// as the program gives it (list.cpp), and the line it begins on.
//
// --js writes a module whose export `sources` holds, by PATH, {name, lines,
// marks, kinds}: lines, the lines shown ({number, text}: the marks and the lint
// directives left out, the rest as written, numbered as in the file), and
// marks, by a mark's line, the line of its statement: the next line shown
// that holds code or, for a mark at the end of a loop's body, the loop's
// head, whose test runs again; kinds, by a mark's line, the kind it names.
// --cxx writes the same marks as a table for
// C++: {file, mark, line, statement}.
"use strict";

const fs = require("node:fs");
const path = require("node:path");

// A mark of steps.h, on a line of its own, and the end of its last line.
const MARK = /^\s*DLIST_(STEP|STOP)(_[A-Z]+)?\(/;
const MARK_END = /\);\s*$/;
// A line that holds a lint directive and nothing else, and one at a line's end.
const LINT_LINE = /^\s*\/\/\s*NOLINT/;
const LINT_END = /\s*\/\/\s*NOLINT.*$/;
// The code of a line, without a comment at its end.
const codeOf = (text) => text.replace(/\s*\/\/.*$/, "").trim();

// Where `lines` (as shown so far) end with the "}" that closes a loop's
// body: the number of the loop's head; otherwise undefined.
function loopOf(lines) {
  let depth = 0;
  for (let i = lines.length - 2; i >= 0; --i) {
    const code = codeOf(lines[i].text);
    depth += code.startsWith("}") ? 1 : 0;
    if (code.endsWith("{")) {
      if (depth === 0) {
        return /^(while|for) \(/.test(code) ? lines[i].number : undefined;
      }
      depth -= 1;
    }
  }
  return undefined;
}

// The kind a mark's first line names (DLIST_STEP(walkHop, ...)).
const KIND = /DLIST_(?:STEP|STOP)(?:_[A-Z]+)?\(\s*(?:kinds::)?(\w+)/;

// The source `text` as shown, its marks (each mark's line to the line of
// the statement it stops before) and the kind each mark names: {lines,
// marks, kinds}.
function mapSource(text) {
  const lines = [];
  const marks = {};
  const kinds = {};
  let pending = [];
  let inMark = false;
  text.split("\n").forEach((line, i) => {
    const number = i + 1;
    if (inMark || MARK.test(line)) {
      if (!inMark) {
        pending.push(number);
        kinds[number] = KIND.exec(line)?.[1] ?? "";
      }
      inMark = !MARK_END.test(line);
      return;
    }
    if (LINT_LINE.test(line)) {
      return;
    }
    const shown = line.replace(LINT_END, "");
    lines.push({ number, text: shown });
    const code = codeOf(shown);
    if (code !== "" && !shown.trim().startsWith("//")) {
      const statement = code === "}" ? loopOf(lines) ?? number : number;
      pending.forEach((mark) => {
        marks[mark] = statement;
      });
      pending = [];
    }
  });
  if (pending.length > 0) {
    throw new Error(`the mark on line ${pending[0]} stands before no statement`);
  }
  return { lines, marks, kinds };
}

const cxxString = (text) => JSON.stringify(text);

function main() {
  const [format, output, ...inputs] = process.argv.slice(2);
  if (!["--js", "--cxx"].includes(format) || output === undefined || inputs.length === 0) {
    console.error("usage: node stop_map.js --js|--cxx OUTPUT PATH=FILE ...");
    process.exit(2);
  }
  const sources = {};
  for (const input of inputs) {
    const at = input.indexOf("=");
    const shownAs = input.slice(0, at);
    const file = input.slice(at + 1);
    try {
      sources[shownAs] = { name: path.basename(shownAs), ...mapSource(fs.readFileSync(file, "utf8")) };
    } catch (error) {
      console.error(`stop_map.js: ${file}: ${error.message}`);
      process.exit(1);
    }
  }
  let text;
  if (format === "--js") {
    text = "// The program's own sources as step mode shows them, and the statement each mark stops before:\n" +
      "// written by tools/stop_map.js.\n" +
      `export const sources = ${JSON.stringify(sources)};\n`;
  } else {
    const rows = [];
    for (const source of Object.values(sources)) {
      const textOf = new Map(source.lines.map((line) => [line.number, line.text.trim()]));
      for (const [mark, line] of Object.entries(source.marks)) {
        rows.push(`    MappedMark{${cxxString(source.name)}, ${mark}, ${line}, ${cxxString(textOf.get(line))}},`);
      }
    }
    text = "// The statement each mark stops before: written by tools/stop_map.js.\n#include <array>\n\n" +
      "struct MappedMark {\n    const char* file;\n    int mark;\n    int line;\n    const char* statement;\n};\n" +
      `inline constexpr std::array mappedMarks = {\n${rows.join("\n")}\n};\n`;
  }
  fs.mkdirSync(path.dirname(output), { recursive: true });
  fs.writeFileSync(output, text);
}

if (require.main === module) {
  main();
}

module.exports = { mapSource };
