// Tests of what a pass did and the passes kept (site/models/passes.js) in Node.js.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { describePass, describeList, drawingOf, Bounded } from "../site/models/passes.js";

// A list as the program hands it over after a pass.
function listOf(values, read, change) {
  const forward = values.map((value, i) => ({ id: 16 * (i + 1), value }));
  return { forward, backward: [...forward].reverse(), forwardLength: values.length, backwardLength: values.length,
    change, read };
}

describe("what a pass did", () => {
  const cases = [
    { read: { kind: "number", value: 5, role: "append" }, change: "addedAtTail", says: ["5", "appended 5", "Read 5: appended at the tail."] },
    { read: { kind: "number", value: -2, role: "delete" }, change: "deletedHead", says: ["-2", "deleted the first node, 3",
      "Read -2: the first node, holding 3, was deleted."] },
    { read: { kind: "number", value: -2, role: "delete" }, change: "none", says: ["-2", "nothing: the list was empty",
      "Read -2: the list was empty, so nothing was deleted."] },
    { read: { kind: "number", value: -1, role: "stop" }, change: "none", says: ["-1", "nothing: the input is over", "Read -1: the input is over."] },
    { read: { kind: "number", value: 7, role: "append" }, change: "none", says: ["7", "nothing: out of memory", "Read 7: not added, for lack of memory."] },
    { read: { kind: "notANumber", value: 0, role: "none" }, change: "none", says: ["not a number", "nothing",
      "That was not a number: the rest of its line was skipped, and the list is as it was."] },
    { read: { kind: "endOfInput", value: 0, role: "none" }, change: "none", says: ["the end of the input", "nothing", "The input has ended."] },
  ];
  for (const c of cases) {
    test(c.says[2], () => {
      const { read, change, sentence } = describePass(listOf([4], c.read, c.change), 3);
      assert.deepEqual([read, change, sentence], c.says);
    });
  }

  test("the list in words, and as drawing() gives it", () => {
    assert.equal(describeList(listOf([], null, "none")), "The list is empty.");
    assert.equal(describeList(listOf([4], null, "none")), "The list holds 1 node: 4.");
    const long = listOf([1, 2, 3, 4, 97, 98, 99, 100], null, "none");
    long.forwardLength = 1000;
    assert.equal(describeList(long), "The list holds 1,000 nodes: 1, 2, 3, 4, and 992 more, then 97, 98, 99, 100.");
    assert.deepEqual(drawingOf(listOf([4, 5], null, "none")), { forward: [4, 5], backward: [5, 4], head: 4, tail: 5, length: 2 });
  });

  test("the history keeps the last passes", () => {
    const kept = new Bounded(3);
    for (let i = 1; i <= 5; ++i) {
      kept.push(i);
    }
    assert.deepEqual(kept.items, [3, 4, 5]);
    assert.equal(kept.dropped, 2);
  });
});
