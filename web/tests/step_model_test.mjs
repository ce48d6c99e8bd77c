// Tests of step mode's logic (site/step_model.js) in Node.js: the sources as
// step mode shows them, a stop read from memory, the window of nodes drawn,
// the sentences, and the stops kept for Back.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { describe, test } from "node:test";
import { showSource, readStop, window, narrate, changedBy, operationOf, tells, StopHistory } from "../site/step_model.js";

const __dirname = path.dirname(fileURLToPath(import.meta.url));

const ROOT = path.join(__dirname, "..", "..");
const SOURCES = ["src/core/list.cpp", "src/core/listing.cpp"];

describe("the sources as step mode shows them", () => {
  for (const name of SOURCES) {
    test(`${name}: no mark and no lint directive is shown, and every mark stops before a line of code`, () => {
      const text = fs.readFileSync(path.join(ROOT, name), "utf8");
      const { lines, codeAfter } = showSource(text);
      const all = text.split("\n");
      for (const { number, text: shown } of lines) {
        assert.doesNotMatch(shown, /DLIST_(STEP|STOP)|NOLINT/, `line ${number}`);
        assert.ok(all[number - 1].startsWith(shown), `line ${number} is the file's, as written`);
      }
      const marks = all.map((line, i) => [line, i + 1]).filter(([line]) => /^\s*DLIST_(STEP|STOP)(_[A-Z]+)?\(/.test(line));
      assert.ok(marks.length > 0, "it has marks");
      const shownNumbers = new Set(lines.map((line) => line.number));
      for (const [, number] of marks) {
        const target = codeAfter.get(number);
        assert.ok(shownNumbers.has(target), `the mark on line ${number} stops before line ${target}, which is shown`);
        assert.match(all[target - 1], /\S/);
        assert.doesNotMatch(all[target - 1], /^\s*\/\//);
      }
    });
  }

  test("a mark that runs onto a second line is left out whole", () => {
    const { lines, codeAfter, textOf } = showSource("a();\n    DLIST_STOP(x, y,\n        z);\n    // A comment.\n    b();  // NOLINT(x)\n");
    assert.deepEqual(lines.map((line) => line.text), ["a();", "    // A comment.", "    b();", ""]);
    assert.equal(codeAfter.get(2), 5);
    assert.equal(codeAfter.get(3), 5);
    assert.equal(textOf.get(5), "    b();", "the code a stop tells, without its lint directive");
    assert.equal(textOf.has(2), false);
  });

  test("a mark at the end of a loop's body stops before the loop's test; at a block's end, at its \"}\"", () => {
    const { codeAfter } = showSource([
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
    assert.equal(codeAfter.get(7), 2);
    assert.equal(codeAfter.get(10), 11);
  });
});

// A memory of nodes at the given addresses: {address: [value, next, prev]}.
function memoryOf(nodes) {
  const words = new Map();
  for (const [address, [value, next, prev]] of Object.entries(nodes)) {
    words.set(Number(address), value);
    words.set(Number(address) + 4, next);
    words.set(Number(address) + 8, prev);
  }
  return {
    word: (address) => {
      assert.ok(words.has(address), `the page read ${address}, where no node is`);
      return words.get(address);
    },
    layout: { value: 0, next: 4, prev: 8 },
  };
}

const NOTHING_KNOWN = { head: null, tail: null, freed: null };

describe("a stop read from memory", () => {
  test("the list from head, then a new node no link reaches yet", () => {
    const memory = memoryOf({ 100: [1, 200, 0], 200: [2, 0, 100], 300: [3, 0, 0] });
    const stop = readStop({ kind: "walkStart", line: 40, head: 100, tail: 200, pointers: [{ name: "node", address: 300 }] },
      memory, NOTHING_KNOWN);
    assert.deepEqual(stop.pointers, { head: 100, tail: 200, node: 300 });
    assert.deepEqual(stop.chains, [
      [{ address: 100, value: 1, next: 200, prev: null }, { address: 200, value: 2, next: null, prev: 100 }],
      [{ address: 300, value: 3, next: null, prev: null }],
    ]);
    assert.equal(stop.freed, null);
  });

  test("a freed node is not read, and the rest is found from the pointer that still reaches it", () => {
    // head still points at the freed node; second at what follows.
    const memory = memoryOf({ 200: [2, 0, 0] });
    const stop = readStop({ kind: "moveHead", line: 60, head: 100, tail: 200, pointers: [{ name: "second", address: 200 }] },
      memory, { ...NOTHING_KNOWN, freed: { address: 100, value: 1 } });
    assert.deepEqual(stop.chains, [[{ address: 100, value: 1, freed: true }],
      [{ address: 200, value: 2, next: null, prev: null }]]);
    assert.equal(stop.freed, 100);
  });

  test("the only node freed: tail still reaches it, and dangles", () => {
    const stop = readStop({ kind: "checkEmpty", line: 64, head: 0, tail: 100, pointers: [{ name: "second", address: 0 }] },
      memoryOf({}), { ...NOTHING_KNOWN, freed: { address: 100, value: 1 } });
    assert.deepEqual(stop.chains, [[{ address: 100, value: 1, freed: true }]]);
    assert.deepEqual(stop.dangling, ["tail"]);
    const live = readStop({ kind: "checkEmpty", line: 64, head: 200, tail: 200, pointers: [{ name: "second", address: 200 }] },
      memoryOf({ 200: [2, 0, 0] }), { ...NOTHING_KNOWN, freed: { address: 100, value: 1 } });
    assert.deepEqual(live.dangling, []);
  });

  test("the listing's marks cannot know the list's ends: the page's are used", () => {
    const memory = memoryOf({ 100: [1, 200, 0], 200: [2, 0, 100] });
    const stop = readStop({ kind: "listingForwardHop", line: 9, head: 0, tail: 0, pointers: [{ name: "node", address: 200 }] },
      memory, { head: 100, tail: 200, freed: null });
    assert.deepEqual(stop.pointers, { head: 100, tail: 200, node: 200 });
    assert.equal(stop.chains.length, 1);
  });

  test("a chain that loops is read once round", () => {
    const memory = memoryOf({ 100: [1, 200, 0], 200: [2, 100, 100] });
    const stop = readStop({ kind: "walkHop", line: 1, head: 100, tail: 200, pointers: [] }, memory, NOTHING_KNOWN);
    assert.deepEqual(stop.chains.flat().map((node) => node.address), [100, 200]);
  });
});

// A snapshot of one chain of `length` nodes, at addresses 16, 32, ...,
// with the named pointers at the given indices.
function chainOf(length, named) {
  const chain = Array.from({ length }, (_, i) => ({ address: 16 * (i + 1), value: i, next: null, prev: null }));
  const pointers = {};
  for (const [name, index] of Object.entries(named)) {
    pointers[name] = index === null ? null : chain[index].address;
  }
  return { chains: [chain], pointers };
}

describe("the window of nodes drawn", () => {
  const shape = (items) => items.map((item) => (item.gap ? `…${item.gap}` : item.chainEnd ? "|" : item.node.value)).join(" ");
  const cases = [
    { name: "a short list whole", length: 5, named: { head: 0, tail: 4 }, shape: "0 1 2 3 4" },
    { name: "a long list's ends", length: 100, named: { head: 0, tail: 99 }, shape: "0 1 …96 98 99" },
    {
      name: "a long list's ends and the walk's cursor with its neighbours",
      length: 100, named: { head: 0, tail: 99, last: 50 }, shape: "0 1 …47 49 50 51 …46 98 99",
    },
    { name: "one node between two drawn is drawn, not a gap", length: 7, named: { head: 0, tail: 6, last: 3 }, shape: "0 1 2 3 4 5 6" },
    { name: "a null pointer draws nothing of its own", length: 40, named: { head: 0, tail: 39, second: null }, shape: "0 1 …36 38 39" },
  ];
  for (const c of cases) {
    test(c.name, () => {
      assert.equal(shape(window(chainOf(c.length, c.named))), c.shape);
    });
  }

  test("a second chain, a node on its own, comes after the first", () => {
    const snapshot = chainOf(3, { head: 0, tail: 2 });
    snapshot.chains.push([{ address: 999, value: 9, next: null, prev: null }]);
    assert.equal(shape(window(snapshot)), "0 1 2 | 9");
  });
});

describe("what a stop tells", () => {
  const snapshot = (kind, pointers, chain = [], dangling = []) => ({ kind, pointers, chains: [chain], freed: null,
    dangling });
  const node = (address, value) => ({ address, value, next: null, prev: null });

  const cases = [
    { name: "an operation's first stop", previous: null, kind: "checkHead", pointers: {}, says: "addToTail begins." },
    { name: "a deletion's first stop", previous: null, kind: "checkHeadToDelete", pointers: {},
      says: "deleteFromHead begins." },
    {
      name: "a hop of the walk, with where it went",
      previous: "walkHop", kind: "walkHop", pointers: { last: 0x2a4f0 }, chain: [node(0x2a4f0, 7)],
      says: "last moves to the next node: 7 (0x2a4f0).",
    },
    {
      name: "the loop's test that sends the walk on",
      previous: "walkTest", kind: "walkHop", pointers: { last: 48 }, chain: [{ ...node(48, 3), next: 64 }, node(64, 4)],
      says: "last->next is not null: 4 (0x40) follows, so last hops on.",
    },
    {
      name: "the loop's test that ends the walk, before the link to the new node",
      previous: "walkTest", kind: "linkLastToNew", pointers: { last: 48 }, chain: [node(48, 3)],
      says: "last->next is null: last is at the last node, 3 (0x30), and the walk ends.",
    },
    {
      name: "the walk to the next-to-last node goes on while the node after it is not the last",
      previous: "walkToNextToLastTest", kind: "walkToNextToLastHop", pointers: { nextToLast: 16 },
      chain: [{ ...node(16, 1), next: 32 }, { ...node(32, 2), next: 48 }, node(48, 3)],
      says: "nextToLast->next->next is not null: 2 (0x20) is not the last node, so nextToLast hops on.",
    },
    {
      name: "and ends where it is",
      previous: "walkToNextToLastTest", kind: "freeLast", pointers: { nextToLast: 32 },
      chain: [{ ...node(32, 2), next: 48 }, node(48, 3)],
      says: "nextToLast->next->next is null: the node after 2 (0x20) is the last, and the walk ends.",
    },
    {
      name: "the last node freed: tail dangles until it moves",
      previous: "clearNextToLastsNext", kind: "setTailToNextToLast", pointers: { nextToLast: 32, tail: 16 },
      dangling: ["tail"],
      says: "The next-to-last node's next is now null: it is the last node. tail still holds the freed node's " +
        "address: it dangles.",
    },
    {
      name: "the empty list handed over",
      previous: "handOverToAddToHead", kind: "makeFirstNode", pointers: {},
      says: "The list is empty: addToTail hands the value over to addToHead.",
    },
    {
      name: "the end of an operation",
      previous: "setTail", kind: "addToTailReturns", pointers: { node: 64 },
      says: "tail now points at the new node, 0x40. addToTail returns.",
    },
    {
      name: "the listing's first stop, after the operation's last",
      previous: "addToTailReturns", kind: "listingForwardStart", pointers: {},
      says: "The listing begins: it walks forwards from head along the next links, then back from the last node " +
        "along the prev links.",
    },
    {
      name: "a value of the listing written",
      previous: "listingForwardWrite", kind: "listingForwardHop", pointers: { node: 32 }, chain: [node(32, -5)],
      says: 'node\'s value, -5, is written, and ", " after it.',
    },
    {
      name: "the listing's backward walk after its forward one",
      previous: "listingForwardEnd", kind: "listingBackwardTest", pointers: { node: 32 }, chain: [node(32, 5)],
      says: "The last value and the line's end are written: the forward line is done. The backward walk starts " +
        "where it ended, at the last node, 5 (0x20).",
    },
    {
      name: "the backward walk's test at the first node, and its end",
      previous: "listingBackwardTest", kind: "listingBackwardEnd", pointers: { node: 32 }, chain: [node(32, 5)],
      says: "node->prev is null: no node is linked before 5 (0x20), and the backward walk ends. Its value ends the " +
        "backward line, and the listing.",
    },
    {
      name: "a pointer left dangling once the freeing has been told",
      previous: "moveHead", kind: "checkEmpty", pointers: { head: null, tail: 16 }, dangling: ["tail"],
      says: "head moves to second: null. The list is empty. tail still holds the freed node's address: it dangles.",
    },
    {
      name: "the stop right after the freeing tells the freeing alone",
      previous: "freeFirst", kind: "moveHead", pointers: { head: 16 }, dangling: ["head"],
      says: "The first node, 0x10, is freed: its memory is the allocator's again.",
    },
  ];
  for (const c of cases) {
    test(c.name, () => {
      assert.equal(narrate(c.previous, { ...snapshot(c.kind, c.pointers, c.chain, c.dangling), freed: 16 }), c.says);
    });
  }

  test("every kind of mark in steps.h has its operation and its words", () => {
    const header = fs.readFileSync(path.join(ROOT, "src/core/steps.h"), "utf8");
    const list = header.slice(header.indexOf("#define DLIST_STEP_KINDS(X)"), header.indexOf("namespace dlist"));
    const kinds = [...list.matchAll(/\bX\((\w+)\)/g)].map((match) => match[1]);
    assert.ok(kinds.length > 0, "no kinds found in steps.h");
    const operations = new Set(["addToHead", "addToTail", "deleteFromHead", "deleteFromTail", "the listing"]);
    for (const kind of kinds) {
      assert.ok(operations.has(operationOf(kind)), `${kind} is in no operation`);
      assert.ok(tells(kind), `${kind} has no words`);
    }
    assert.equal(operationOf("noSuchKind"), undefined);
  });

  test("each kind of statement says what it changes, if anything", () => {
    assert.equal(changedBy("walkHop"), "last");
    assert.equal(changedBy("linkLastToNew"), "last->next");
    assert.equal(changedBy("clearSecondsPrev"), "second->prev");
    assert.equal(changedBy("checkHead"), null);
    assert.equal(changedBy(null), null);
  });
});

describe("the stops kept for Back", () => {
  test("all of a short pass; of a long one, the first and the last", () => {
    const history = new StopHistory(3, 5);
    for (let i = 0; i < 6; ++i) {
      history.push(i);
    }
    assert.deepEqual(history.stops, [0, 1, 2, 3, 4, 5]);
    for (let i = 6; i < 20; ++i) {
      assert.equal(history.push(i), Math.min(i, 7));
    }
    assert.deepEqual(history.stops, [0, 1, 2, 15, 16, 17, 18, 19]);
    assert.equal(history.dropped, 12);
    history.clear();
    assert.equal(history.length, 0);
  });
});
