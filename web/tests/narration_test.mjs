// Tests of the sentences that tell a stop (site/models/narration.js) in
// Node.js, told from the kinds of mark as steps.h declares them.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { follow, fill, narrate } from "../site/models/narration.js";
import { kinds } from "./generated.mjs";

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
      says: "nextToLast->next is now null: nextToLast, 0x20, ends the next chain. tail still holds the freed node's " +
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
      name: "the listing's first stop",
      previous: null, kind: "listingForwardStart", pointers: {},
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
      const stop = { ...snapshot(c.kind, c.pointers, c.chain, c.dangling), freed: 16 };
      const previous = c.previous === null ? null : kinds[c.previous];
      // What the statement before read: where its path leads now (a test,
      // a store or a release changes nothing it reads but the freed node).
      const nodes = new Map((c.chain ?? []).map((each) => [each.address, each]));
      const read = previous === null ? null : follow(previous.reads, c.pointers, nodes);
      assert.equal(narrate(previous, read, kinds[c.kind], stop), c.says);
    });
  }

  test("a faulty copy's kind is told as the copy's code does it, the same way", () => {
    const walkPast = { name: "walkPastLastTest", operation: "deleteFromTail", does: "test", changes: "",
      reads: "nextToLast->next", says: "{nextToLast->next} follows.", saysIfNull: "nextToLast is at {nextToLast}.",
      before: "", opens: false };
    const stop = snapshot("freeLast", { nextToLast: 48 }, [node(48, 3)]);
    assert.equal(narrate(walkPast, null, kinds.freeLast, stop), "nextToLast is at 3 (0x30).");
    assert.equal(narrate(walkPast, 64, kinds.freeLast, stop), "null follows.");
  });

  test("every kind of mark in steps.h has its operation, and says what it does", () => {
    const operations = new Set(["addToHead", "addToTail", "deleteFromHead", "deleteFromTail", "the listing"]);
    const names = Object.keys(kinds);
    assert.ok(names.length > 40, "the kinds were read");
    for (const kind of Object.values(kinds)) {
      assert.ok(operations.has(kind.operation), `${kind.name} is in no operation`);
      assert.ok(kind.says !== "" || kind.before !== "", `${kind.name} has no words`);
      const needs = { test: "reads", hop: "reads", release: "reads", store: "changes", move: "changes", make: "changes" };
      assert.ok(!(kind.does in needs) || kind[needs[kind.does]] !== "", `${kind.name} ${kind.does}s nothing`);
      // What it says names pointers the way a path does.
      for (const template of [kind.says, kind.saysIfNull, kind.before]) {
        assert.doesNotMatch(template, /\{(?![#=]?[A-Za-z]+(->(next|prev))*\})/, `${kind.name}: "${template}"`);
      }
    }
    // One kind opens each operation and the listing.
    assert.deepEqual(new Set(Object.values(kinds).filter((kind) => kind.opens).map((kind) => kind.operation)),
      operations);
  });

  test("a path leads along the links, and a sentence names where", () => {
    const nodes = new Map([[16, { address: 16, value: 1, next: 32, prev: null }],
      [32, { address: 32, value: 2, next: null, prev: 16 }]]);
    const pointers = { head: 16, tail: 32, last: 32, gone: null };
    const cases = [["head", 16], ["head->next", 32], ["head->next->prev", 16], ["last->next", null],
      ["tail->next->next", null], ["gone->next", null], ["nowhere", null], ["", null]];
    for (const [path, address] of cases) {
      assert.equal(follow(path, pointers, nodes), address, path);
    }
    assert.equal(fill("{head->next}, {#last}, {=head}, {#freed}, {last->next}", { pointers, nodes, freed: 48 }),
      "2 (0x20), 0x20, 1, 0x30, null");
  });
});
