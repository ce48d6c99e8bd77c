// Tests of the Write it yourself tab's pure parts: the marks put in the
// learner's code, the compiler's words taken back to the learner's lines
// and columns, the faults' table against the checked node's, and the cases.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";

import { columnOf, instrument } from "../site/write/instrument.js";
import { diagnosticsOf } from "../site/write/diagnostics.js";
import { FAULTS } from "../site/write/faults.js";
import { LISTS, OPERATIONS, casesOf, callText, operationNamed } from "../site/write/operations.js";
import { changes, narrationOf, statementKinds, stopOf } from "../site/write/stops.js";
import { kinds } from "./generated.mjs";

// A function around `body`, as the editor holds one.
const wrapped = (body) => `void List::reverse() noexcept\n{\n${body}\n}\n`;

test("each statement is marked with its line, a braceless body put in braces with its mark", () => {
  const cases = [
    { body: "    head = nullptr;", marked: "    dlist_at(3); head = nullptr;" },
    { body: "    if (head == nullptr)\n        return;",
      marked: "    dlist_at(3); if (head == nullptr)\n        { dlist_at(4); return; }" },
    { body: "    if (a) x(); else if (b) y(); else z();",
      marked: "    dlist_at(3); if (a) { dlist_at(3); x(); } else { dlist_at(3); if (b) { dlist_at(3); y(); } " +
        "else { dlist_at(3); z(); } }" },
    { body: "    Node* node = new Node{1, nullptr, nullptr};",
      marked: "    dlist_at(3); Node* node = new Node{1, nullptr, nullptr}; ::dlist_checked::Seen dlist_seen_0(0, &node);" },
    { body: "    { int a = 0; }", marked: "    { dlist_at(3); int a = 0; }" },
    { body: "    ;", marked: "    ;" },
  ];
  for (const { body, marked } of cases) {
    assert.equal(instrument(wrapped(body)).text, wrapped(marked), body);
  }
});

test("every loop's condition is counted at the loop's line, an empty one too", () => {
  const cases = [
    { body: "    while (p != nullptr) p = p->next;",
      marked: "    while (dlist_at(3) && (p != nullptr)) { dlist_at(3); p = p->next; }" },
    { body: "    for (Node* p = head; p; p = p->next) {}",
      marked: "    dlist_at(3); for (Node* p = head; dlist_at(3) && (p); p = p->next) { ::dlist_checked::Seen " +
        "dlist_seen_0(0, &p);}" },
    { body: "    for (;;) {}", marked: "    dlist_at(3); for (;dlist_at(3);) {}" },
    { body: "    do {\n        p = p->next;\n    } while (p);",
      marked: "    dlist_at(3); do {\n        dlist_at(4); p = p->next;\n    } while (dlist_at(5) && (p));" },
  ];
  for (const { body, marked } of cases) {
    assert.equal(instrument(wrapped(body)).text, wrapped(marked), body);
  }
});

test("comments, strings and preprocessor lines are not read as code; lines keep their numbers", () => {
  const source = wrapped("    // if (x) {\n    /* { */ head = tail; // }\n    const char* s = \"; {\";\n#define X 1\n    x();");
  const marked = instrument(source);
  assert.equal(marked.marked, true);
  assert.equal(marked.text.split("\n").length, source.split("\n").length);
  assert.deepEqual(marked.lines, [4, 5, 7]);
});

test("code whose brackets do not match is left unmarked, for the compiler to name", () => {
  for (const source of [wrapped("    if (x {"), wrapped("    while x) y();"), "void f(", wrapped("    x()")]) {
    const marked = instrument(source);
    assert.equal(marked.marked, false, source);
    assert.equal(marked.text, source);
  }
});

test("a local Node pointer is shown from where it is declared, a loop's within the loop", () => {
  const marked = instrument(wrapped("    Node* last = head;\n    Node* const next = last->next;\n    int n = 0;\n" +
    "    for (Node *p = head; p; ) p = p->next;"));
  assert.deepEqual(marked.locals, [{ name: "last", line: 3 }, { name: "next", line: 4 }, { name: "p", line: 6 }]);
  assert.match(marked.text, /Node\* const next = last->next; ::dlist_checked::Seen dlist_seen_1\(1, &next\);\n/);
  assert.match(marked.text, /p\); \) \{ ::dlist_checked::Seen dlist_seen_2\(2, &p\); dlist_at\(6\); p = p->next; \}/);
});

test("a compiler's column on a marked line is taken back to the learner's", () => {
  const source = wrapped("    if (head == nullptr)\n        head = node;");
  const marked = instrument(source);
  const line = marked.text.split("\n")[3];  // Line 4: "        { dlist_at(4); head = node; }"
  const column = (text) => line.indexOf(text) + 1;
  assert.equal(columnOf(source, marked, 4, column("head")), 9);
  assert.equal(columnOf(source, marked, 4, column("node")), 16);
  // Within what was put in: the statement it was put before.
  assert.equal(columnOf(source, marked, 4, column("dlist_at")), 9);
  // A line with nothing put in keeps its columns.
  assert.equal(columnOf(source, marked, 2, 1), 1);
});

test("the compiler's words are kept at the learner's lines; the list's own files' errors at the first", () => {
  const source = wrapped("    head = tail\n    x();");
  const marked = instrument(source);
  const text = [
    "yours.cpp:3:20: error: expected ';' after expression",
    "yours.cpp:4:5: warning: unused thing [-Wunused]",
    "yours.cpp:4:5: note: declared here",
    "list.h:12:3: error: something in the list's header",
    "list.h:13:3: warning: not shown",
    "1 error generated.",
  ].join("\n");
  assert.deepEqual(diagnosticsOf(text, source, marked).map(({ line, severity, message }) => [line, severity, message]), [
    [3, "error", "expected ';' after expression"],
    [4, "warning", "unused thing [-Wunused]"],
    [4, "info", "declared here"],
    [1, "error", "list.h:12: something in the list's header"],
  ]);
});

test("the faults' table names each fault the checked node records, by its number", () => {
  const header = readFileSync(new URL("../../src/web/write/checked.h", import.meta.url), "utf8");
  const numbered = [...header.matchAll(/^\s+(\w+) = (\d+),/gm)].map(([, name, number]) => [name, Number(number)]);
  assert.ok(numbered.length > 10);
  assert.deepEqual(FAULTS.map(({ name }, number) => [name, number]), numbered);
});

test("each operation is tried on 0, 1, 2 and 5 nodes, duplicates and the extremes, and its cases are named", () => {
  for (const operation of OPERATIONS) {
    const cases = casesOf(operation);
    const lengths = new Set(cases.map(({ list }) => list.length));
    for (const length of operation.takes.node ? [1, 2, 5] : [0, 1, 2, 5]) {
      assert.ok(lengths.has(length), `${operation.name} at ${length} nodes`);
    }
    assert.ok(cases.some(({ list }) => list.includes(-2147483648) && list.includes(2147483647)), operation.name);
    assert.ok(cases.some(({ list }) => new Set(list).size < list.length), `${operation.name} with duplicates`);
    assert.match(operation.start, new RegExp(`^void List::${operation.name}\\(`));
  }
  const insertAfter = operationNamed("insertAfter");
  assert.deepEqual(casesOf(insertAfter).filter(({ list }) => list === LISTS[3]).map(({ position }) => position),
    [0, 2, 4]);
  assert.equal(callText(insertAfter, { list: [7, 8], value: 42, position: 1 }), "insertAfter(node 2 (8), 42) on {7, 8}");
  const removeValue = operationNamed("removeValue");
  assert.ok(casesOf(removeValue).some(({ list, value }) => list.length > 0 && !list.includes(value)),
    "removeValue of a value not in the list");
  assert.ok(casesOf(removeValue).some(({ list, value }) => list.filter((v) => v === value).length > 1),
    "removeValue of a duplicate");
});

test("a traced stop is read from its record, and each is told by what changed in memory since the one before", () => {
  // line, head, tail, made; local 0 (shown, value), local 1 (not shown); then per node: value, next, prev, state.
  const words = Int32Array.from([9, 100, 112, 3, 1, 112, 0, 0, 7, 112, 0, 1, 55, 0, 0, 1, 8, 0, 100, 1]);
  const stop = stopOf(words, 0, ["last", "node"], (place) => place !== 1, (place) => 100 + 12 * place);
  assert.equal(stop.line, 9);
  assert.deepEqual(stop.pointers, { head: 100, tail: 112, last: 112 });
  assert.deepEqual([...stop.heap.nodes.keys()], [100, 124], "only the learner's list's nodes");
  const node = (address, value, next, prev, freed = false) => [address, { address, value, next, prev, freed }];
  const at = (line, pointers, nodes) => ({ line, pointers, heap: { nodes: new Map(nodes), pointers } });
  const before = at(3, { head: 16, tail: 16 }, [node(16, 7, null, null), node(28, 8, null, null)]);
  const cases = [
    { after: at(4, { head: 16, tail: 16, last: 16 }, [node(16, 7, null, null), node(28, 8, null, null)]),
      said: ["last is declared, pointing to 7 (0x10)"] },
    { after: at(4, { head: 16, tail: 28 }, [node(16, 7, 28, null), node(28, 8, null, 16)]),
      said: ["the next of 7 (0x10) is now 8 (0x1c)", "the prev of 8 (0x1c) is now 7 (0x10)", "tail now points to 8 (0x1c)"] },
    { after: at(4, { head: 16, tail: 16 }, [node(16, 7, null, null), node(28, 8, null, null, true), node(40, 9, null, null)]),
      said: ["node 8 (0x1c) is deleted", "a new node, 9 (0x28), is made"] },
    { after: before, said: [] },
  ];
  for (const { after, said } of cases) {
    assert.deepEqual(changes(before, after), said);
  }
  const text = (line) => ["", "", "    Node* last = head;", "    last = last->next;"][line - 1];
  assert.equal(narrationOf([before, cases[0].after], 0, text), "The call begins. Line 3 is next: Node* last = head;");
  assert.equal(narrationOf([before, cases[0].after], 1, text),
    "last is declared, pointing to 7 (0x10). Line 4 is next: last = last->next;");
  assert.equal(narrationOf([before, before], 1, () => "x"), "Nothing in memory changes. Line 3 is next: x");
});

test("a statement of the list's own is told as its kind of mark says; any other by what it changed", () => {
  // As the build shows list.cpp: its marks, the statement each stops before, the kind each names.
  const source = {
    name: "list.cpp",
    lines: [{ number: 3, text: "    Node* last = head;" }, { number: 5, text: "    while (last->next != nullptr) {" },
      { number: 7, text: "        last = last->next;" }, { number: 9, text: "    }" }],
    marks: { 2: 3, 4: 5, 6: 7, 8: 5 },
    kinds: { 2: "walkStart", 4: "walkTest", 6: "walkHop", 8: "walkTest" },
  };
  const found = statementKinds(source, Object.values(kinds));
  assert.deepEqual([...found.keys()], ["Node* last = head;", "while (last->next != nullptr)", "last = last->next;"]);
  assert.equal(found.get("last = last->next;").name, "walkHop");
  const node = (address, value, next, prev) => [address, { address, value, next, prev, freed: false }];
  const nodes = new Map([node(16, 7, 28, null), node(28, 8, null, 16)]);
  const at = (line, pointers) => ({ line, pointers, heap: { nodes, pointers: { head: 16, tail: 28 } } });
  const stops = [at(7, { head: 16, tail: 28, last: 16 }), at(5, { head: 16, tail: 28, last: 28 })];
  const text = (line) => ({ 5: "    while (last->next != nullptr) {", 7: "    last = last->next;" })[line];
  const hop = narrationOf(stops, 1, text, found);
  assert.match(hop, /^last moves to the next node: 8 \(0x1c\)\. Line 5 is next: while \(last->next != nullptr\) \{$/);
  // The same statement, differently written, is told by what it changed.
  assert.match(narrationOf(stops, 1, (line) => (line === 7 ? "last=last->next;" : "x"), found),
    /^last now points to 8 \(0x1c\)\. Line 5 is next: x$/);
});
