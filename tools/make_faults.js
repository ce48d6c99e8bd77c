// The bench's exercises, made from their one table (src/web/faults.json):
// for each fault, a copy of the list (src/core/list.h, list.cpp) in a
// namespace of its own, dlist::faults::<name>, with the one fault in its
// operation; and the table as the page reads it. Run by the web build:
//
//   node make_faults.js FAULTS.json LIST.h LIST.cpp OUTPUT_FOLDER
//
// It writes faults.h (every copy's class, and DLIST_FAULTS(X), which names
// each copy's namespace and the exercise's id), one NAME.cpp a copy, and
// faults.js, whose export `faults` holds each exercise as the page shows
// and judges it: {id, operation, title, hint, explanation, file, first,
// last, answers}, where file is the copy's source as the page holds it,
// first and last the lines of the operation in it, and answers the lines
// that name the fault.
"use strict";

const fs = require("node:fs");
const path = require("node:path");

// What a fault's kinds may say they do: the names of steps.h's Does.
const DOES = ["make", "test", "move", "hop", "store", "release", "handOver", "returns", "write"];

const fail = (message) => {
  throw new Error(message);
};

// The namespace a fault's copy is in: its id, as a C++ name.
const namespaceOf = (id) => id.replace(/[^A-Za-z0-9]/g, "_");

// The lines of `lines` from the definition of List::`operation` to its
// closing brace: {first, last}, counted from 0.
function operationIn(lines, operation) {
  const first = lines.findIndex((line) => line.startsWith(`void List::${operation}(`));
  if (first < 0) {
    fail(`list.cpp has no List::${operation}`);
  }
  const last = lines.findIndex((line, i) => i > first && line === "}");
  return { first, last };
}

// A kind of mark a fault declares, as C++.
function kindOf(fault, kind) {
  if (!DOES.includes(kind.does)) {
    fail(`${fault.id}: the kind ${kind.name} does "${kind.does}", none of ${DOES.join(", ")}`);
  }
  const text = (value) => JSON.stringify(value ?? "");
  return `inline constexpr steps::Kind ${kind.name}{${text(kind.name)}, ${text(fault.operation)}, ` +
    `steps::Does::${kind.does}, ${text(kind.changes)}, ${text(kind.reads)}, ${text(kind.says)}, ` +
    `${text(kind.saysIfNull)}};`;
}

// The copy of list.cpp, `source`, with the fault `fault`: its text, and
// the lines of its operation and of the answers, counted from 1.
function copyWithFault(source, fault) {
  const name = namespaceOf(fault.id);
  const lines = source.split("\n");
  const namespaceAt = lines.indexOf("namespace dlist {");
  const closingAt = lines.indexOf("}  // namespace dlist");
  const includeAt = lines.indexOf('#include "list.h"');
  if (namespaceAt < 0 || closingAt < 0 || includeAt < 0) {
    fail("list.cpp is not laid out as make_faults.js expects: an include of list.h, and namespace dlist");
  }
  const { first, last } = operationIn(lines, fault.operation);
  const replaced = [];
  for (let i = first; i <= last; ++i) {
    if (lines[i].trim() === fault.replace) {
      replaced.push(i);
    }
  }
  if (replaced.length !== 1) {
    fail(`${fault.id}: List::${fault.operation} has ${replaced.length} lines "${fault.replace}", not one`);
  }
  const at = replaced[0];
  const indent = lines[at].slice(0, lines[at].length - lines[at].trimStart().length);
  const body = lines.slice(first, last + 1).map((line) => {
    for (const [from, to] of Object.entries(fault.marks ?? {})) {
      line = line.replace(new RegExp(`(DLIST_STEP(_VALUE)?\\()${from}\\b`), `$1${to}`);
    }
    return line;
  });
  const withLines = (fault.with ?? []).map((line) => indent + line);
  body.splice(at - first, 1, ...withLines);
  const kinds = [
    "// The kinds of mark this copy's code is told by: the list's own, and the",
    "// fault's.",
    "namespace kinds {",
    "using namespace ::dlist::steps::kinds;  // NOLINT(google-build-using-namespace)",
    ...(fault.kinds ?? []).map((kind) => kindOf(fault, kind)),
    "}  // namespace kinds",
    "",
  ];
  const head = [
    `// The bench's exercise ${fault.id}: the list as src/core/list.cpp makes it, with one fault in`,
    `// ${fault.operation}. Written by tools/make_faults.js from src/web/faults.json.`,
    ...lines.slice(0, includeAt),
    '#include "faults.h"',
    ...lines.slice(includeAt + 1, namespaceAt),
    `namespace dlist::faults::${name} {`,
    "",
    ...kinds,
  ];
  const before = lines.slice(namespaceAt + 1, first);
  const after = lines.slice(last + 1, closingAt);
  const text = [...head, ...before, ...body, ...after, `}  // namespace dlist::faults::${name}`,
    ...lines.slice(closingAt + 1)].join("\n");
  const opening = head.length + before.length;
  const put = opening + (at - first);  // Where the lines put there begin, from 0.
  const answers = (fault.answers ?? withLines.map((_, i) => i)).map((offset) => put + offset + 1);
  return { text, first: opening + 1, last: opening + body.length, answers };
}

// The class of list.h, for a copy's own namespace.
function classOf(header) {
  const lines = header.split("\n");
  const first = lines.findIndex((line) => line.startsWith("class List {"));
  const last = lines.findIndex((line, i) => i > first && line === "};");
  if (first < 0 || last < 0) {
    fail("list.h has no class List as make_faults.js expects");
  }
  return lines.slice(first, last + 1).join("\n");
}

function main() {
  const [table, header, source, output] = process.argv.slice(2);
  if (output === undefined) {
    console.error("usage: node make_faults.js FAULTS.json LIST.h LIST.cpp OUTPUT_FOLDER");
    process.exit(2);
  }
  const { faults } = JSON.parse(fs.readFileSync(table, "utf8"));
  const listClass = classOf(fs.readFileSync(header, "utf8"));
  const listSource = fs.readFileSync(source, "utf8");
  fs.mkdirSync(output, { recursive: true });
  const classes = [];
  const shown = [];
  const ids = new Set();
  for (const fault of faults) {
    if (ids.has(fault.id)) {
      fail(`two faults are named ${fault.id}`);
    }
    ids.add(fault.id);
    const name = namespaceOf(fault.id);
    const copy = copyWithFault(listSource, fault);
    fs.writeFileSync(path.join(output, `${name}.cpp`), copy.text);
    classes.push(`namespace dlist::faults::${name} {\n\n${listClass}\n\n}  // namespace dlist::faults::${name}\n`);
    const replacement = (fault.with ?? []).join(" ");
    shown.push({
      id: fault.id,
      operation: fault.operation,
      title: fault.title,
      hint: fault.hint,
      explanation: fault.explanation.replaceAll("{with}", replacement).replaceAll("{replace}", fault.replace),
      file: `exercises/${name}.cpp`,
      first: copy.first,
      last: copy.last,
      answers: copy.answers,
    });
  }
  const list = faults.map((fault) => `    X(${namespaceOf(fault.id)}, ${JSON.stringify(fault.id)})`).join(" \\\n");
  fs.writeFileSync(path.join(output, "faults.h"), [
    "// The lists of the bench's exercises, each the list of src/core/list.h in a namespace of its own,",
    "// whose operations (NAME.cpp) hold one fault. Written by tools/make_faults.js from src/web/faults.json.",
    "#ifndef DLIST_WEB_FAULTS_H",
    "#define DLIST_WEB_FAULTS_H",
    "",
    "#include <cstdint>",
    "#include <iosfwd>",
    "",
    '#include "listing.h"',
    '#include "node.h"',
    "",
    ...classes,
    "// Each exercise's namespace and id.",
    "// NOLINTNEXTLINE(cppcoreguidelines-macro-usage): a list for the bench to make each copy's list by.",
    `#define DLIST_FAULTS(X) \\\n${list}`,
    "",
    "#endif  // DLIST_WEB_FAULTS_H",
    "",
  ].join("\n"));
  fs.writeFileSync(path.join(output, "faults.js"), "// The bench's exercises as the page shows and judges them: " +
    "written by tools/make_faults.js.\n" + `export const faults = ${JSON.stringify(shown, null, 2)};\n`);
}

try {
  main();
} catch (error) {
  console.error(`make_faults.js: ${error.message}`);
  process.exit(1);
}
