// Tests of a stop read from memory and the window of nodes drawn
// (site/models/stop_reading.js) in Node.js.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { readStop, window } from "../site/models/stop_reading.js";
import { kinds } from "./generated.mjs";

// A stop's record as the program gives it, of the kind named `kind`.
const record = (kind, more) => ({ kind: kinds[kind], ...more });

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
    const stop = readStop(record("walkStart", { line: 40, head: 100, tail: 200, pointers: [{ name: "node", address: 300 }] }),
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
    const stop = readStop(record("moveHead", { line: 60, head: 100, tail: 200, pointers: [{ name: "second", address: 200 }] }),
      memory, { ...NOTHING_KNOWN, freed: { address: 100, value: 1 } });
    assert.deepEqual(stop.chains, [[{ address: 100, value: 1, freed: true }],
      [{ address: 200, value: 2, next: null, prev: null }]]);
    assert.equal(stop.freed, 100);
  });

  test("the only node freed: tail still reaches it, and dangles", () => {
    const stop = readStop(record("checkEmpty", { line: 64, head: 0, tail: 100, pointers: [{ name: "second", address: 0 }] }),
      memoryOf({}), { ...NOTHING_KNOWN, freed: { address: 100, value: 1 } });
    assert.deepEqual(stop.chains, [[{ address: 100, value: 1, freed: true }]]);
    assert.deepEqual(stop.dangling, ["tail"]);
    const live = readStop(record("checkEmpty", { line: 64, head: 200, tail: 200, pointers: [{ name: "second", address: 200 }] }),
      memoryOf({ 200: [2, 0, 0] }), { ...NOTHING_KNOWN, freed: { address: 100, value: 1 } });
    assert.deepEqual(live.dangling, []);
  });

  test("the listing's marks cannot know the list's ends: the page's are used", () => {
    const memory = memoryOf({ 100: [1, 200, 0], 200: [2, 0, 100] });
    const stop = readStop(record("listingForwardHop", { line: 9, head: 0, tail: 0, pointers: [{ name: "node", address: 200 }] }),
      memory, { head: 100, tail: 200, freed: null });
    assert.deepEqual(stop.pointers, { head: 100, tail: 200, node: 200 });
    assert.equal(stop.chains.length, 1);
  });

  test("a chain that loops is read once round", () => {
    const memory = memoryOf({ 100: [1, 200, 0], 200: [2, 100, 100] });
    const stop = readStop(record("walkHop", { line: 1, head: 100, tail: 200, pointers: [] }), memory, NOTHING_KNOWN);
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
  // Room for `count` items: a drawing that fits when it has no more.
  const room = (count) => (items) => items.length <= count;
  const cases = [
    { name: "a short list whole", length: 5, named: { head: 0, tail: 4 }, room: 5, shape: "0 1 2 3 4" },
    { name: "a list whole where there is room", length: 40, named: { head: 0, tail: 39 }, room: Infinity,
      shape: Array.from({ length: 40 }, (_, i) => i).join(" ") },
    { name: "a long list's ends, two nodes deep", length: 100, named: { head: 0, tail: 99 }, room: 8,
      shape: "0 1 2 …94 97 98 99" },
    {
      name: "a long list's ends and the walk's cursor with a neighbour each side",
      length: 100, named: { head: 0, tail: 99, last: 50 }, room: 12, shape: "0 1 …47 49 50 51 …46 98 99",
    },
    { name: "where little fits, the named nodes and the ends alone", length: 8, named: { head: 0, tail: 7, last: 4 },
      room: 5, shape: "0 …3 4 …2 7" },
    { name: "where nothing fits, still every named node and both ends", length: 8,
      named: { head: 0, tail: 7, last: 4 }, room: 1, shape: "0 …3 4 …2 7" },
    { name: "one node between two drawn is drawn, not a gap", length: 5, named: { head: 0, tail: 4, last: 2 },
      room: 5, shape: "0 1 2 3 4" },
    { name: "a null pointer draws nothing of its own", length: 40, named: { head: 0, tail: 39, second: null },
      room: 6, shape: "0 1 …36 38 39" },
  ];
  for (const c of cases) {
    test(c.name, () => {
      assert.equal(shape(window(chainOf(c.length, c.named), room(c.room))), c.shape);
    });
  }

  test("a second chain, a node on its own, comes after the first, its node never left out", () => {
    const snapshot = chainOf(6, { head: 0, tail: 5 });
    snapshot.chains.push([{ address: 999, value: 9, next: null, prev: null }]);
    assert.equal(shape(window(snapshot)), "0 1 2 3 4 5 | 9");
    assert.equal(shape(window(snapshot, room(3))), "0 …4 5 | 9");
  });
});
