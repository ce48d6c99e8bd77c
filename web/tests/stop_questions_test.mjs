// Tests of the questions asked at a stop (site/models/stop_questions.js) in
// Node.js: which stop asks what, the right answer read from memory there,
// and what is said of it.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { questionAt, isRightAtStop } from "../site/models/stop_questions.js";
import { kinds } from "./generated.mjs";

// Three nodes 1 ⇄ 2 ⇄ 3 at 0x10, 0x20, 0x30.
const NODES = [
  { address: 0x10, value: 1, next: 0x20, prev: null },
  { address: 0x20, value: 2, next: 0x30, prev: 0x10 },
  { address: 0x30, value: 3, next: null, prev: 0x20 },
];
const stop = (kind, pointers, more = {}) => ({ kind, stopKind: kinds[kind], pointers: { head: 0x10, tail: 0x30, ...pointers },
  nodes: NODES, dangling: [], code: "last = last->next;", operation: "deleteFromHead", ...more });

describe("a question at a stop", () => {
  const cases = [
    {
      name: "a hop of the walk asks where last goes: last's next, in memory",
      view: stop("walkHop", { node: 0x40, last: 0x20 }),
      kind: "pointer", right: 0x30, wrong: [0x20, null],
      says: /^last = last->next; copies the next field of 2 \(0x20\), which holds 0x30: last will point at 3 \(0x30\)\.$/,
    },
    {
      name: "a hop of the walk to the next-to-last node asks where nextToLast goes",
      view: stop("walkToNextToLastHop", { nextToLast: 0x10 }, { code: "nextToLast = nextToLast->next;" }),
      kind: "pointer", right: 0x20, wrong: [0x30],
      says: /: nextToLast will point at 2 \(0x20\)\.$/,
    },
    {
      name: "the link to the new node asks which field changes",
      view: stop("linkLastToNew", { node: 0x40, last: 0x30 }),
      kind: "field", right: "last->next", wrong: ["node->prev", "last->prev", "head->next"],
      says: /^last->next is the next field of 3 \(0x30\): it holds null now, and the line stores 0x40 there\.$/,
    },
    {
      name: "a field named through another pointer to the same node is the same field",
      view: stop("linkLastToNew", { node: 0x40, last: 0x30 }),
      kind: "field", right: "tail->next", wrong: ["tail->prev"],
    },
    {
      name: "the second node's prev cleared: null is stored",
      view: stop("clearSecondsPrev", { second: 0x20 }),
      kind: "field", right: "second->prev", wrong: ["second->next", "head->next"],
      says: /holds 0x10 now, and the line stores null there\.$/,
    },
    {
      name: "the new node's link back to the last: last's address is stored in the new node's prev",
      view: stop("linkNewToLast", { node: 0x40, last: 0x30 },
        { nodes: [...NODES, { address: 0x40, value: 4, next: null, prev: null }] }),
      kind: "field", right: "node->prev", wrong: ["last->next", "node->next", "last->prev"],
      says: /^node->prev is the prev field of 4 \(0x40\): it holds null now, and the line stores 0x30 there\.$/,
    },
    {
      name: "tail left dangling once the only node is freed",
      view: stop("checkEmpty", { head: null, tail: 0x50, second: null }, { nodes: [], dangling: ["tail"] }),
      kind: "tail", right: 0x50, wrong: [null],
      says: /^tail holds 0x50, the address of the node just freed: it dangles, which is why deleteFromHead sets it to null before it returns\.$/,
    },
    {
      name: "tail left dangling once the last node is freed from the tail",
      view: stop("setTailToNextToLast", { nextToLast: 0x20, tail: 0x30 },
        { operation: "deleteFromTail", dangling: ["tail"], nodes: NODES.slice(0, 2) }),
      kind: "tail", right: 0x30, wrong: [0x20, null],
      says: /which is why deleteFromTail moves it to the new last node before it returns\.$/,
    },
    {
      name: "tail before it moves to the new node",
      view: stop("setTail", { node: 0x40, last: 0x30 }),
      kind: "tail", right: 0x30, wrong: [0x40, null],
      says: /still the old last node, 3 \(0x30\)\./,
    },
  ];
  for (const c of cases) {
    test(c.name, () => {
      const question = questionAt(c.view);
      assert.equal(question.kind, c.kind);
      assert.equal(isRightAtStop(question, c.right), true);
      for (const wrong of c.wrong) {
        assert.equal(isRightAtStop(question, wrong), false, String(wrong));
      }
      const values = question.choices.map((choice) => choice.value);
      assert.ok(values.includes(c.right), "the right answer is among the choices");
      if (c.says !== undefined) {
        assert.match(question.explain(), c.says);
      }
    });
  }

  test("a freed node a pointer holds is a choice of its own, named as freed", () => {
    const question = questionAt(stop("checkEmpty", { head: null, tail: 0x50 }, { nodes: [], dangling: ["tail"] }));
    assert.deepEqual(question.choices, [{ label: "the freed node (0x50)", value: 0x50 }, { label: "null", value: null }]);
  });

  test("stops with nothing to ask about ask nothing", () => {
    for (const kind of ["checkHead", "walkStart", "walkTest", "takeSecond", "listingForwardHop"]) {
      assert.equal(questionAt(stop(kind, { node: 0x40, last: 0x10 })), null, kind);
    }
  });
});
