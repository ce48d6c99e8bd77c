// Tests of predict mode's checks (site/models/predictions.js) in Node.js.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { forwardLine, isRight, whatItDid, whatWasSaid, whyItDid } from "../site/models/predictions.js";

// A list as the program hands it over after a pass.
function listOf(values, read, change) {
  const forward = values.map((value, i) => ({ id: 16 * (i + 1), value }));
  return { forward, backward: [...forward].reverse(), forwardLength: values.length, backwardLength: values.length,
    change, read };
}

describe("a prediction checked against what the program did", () => {
  // The headings the program hands the page.
  const heading = "---List looking from the head-------\n";
  const output = `\n\nThe list contents now: \n${heading}3, 4, 5\n---List looking from the tail-------\n5, 4, 3\n`;
  const done = { output, heading, hops: 1, list: listOf([3, 4, 5], null, "addedAtTail") };
  const cases = [
    { asked: "listing", answer: "3, 4, 5", right: true },
    { asked: "listing", answer: " 3,4 ,5 ", right: true },
    { asked: "listing", answer: "3, 4", right: false },
    { asked: "listing", answer: "5, 4, 3", right: false },
    { asked: "listing", answer: "3, 4, -5", right: false },
    { asked: "hops", answer: 1, right: true },
    { asked: "hops", answer: "1", right: true },
    { asked: "hops", answer: 2, right: false },
    { asked: "head", answer: 16, right: true },
    { asked: "head", answer: 32, right: false },
    { asked: "head", answer: null, right: false },
  ];
  for (const c of cases) {
    test(`${c.asked}: ${JSON.stringify(c.answer)} is ${c.right ? "right" : "wrong"}`, () => {
      assert.equal(isRight(c.asked, c.answer, done), c.right);
    });
  }

  test("a value's sign counts", () => {
    const negative = { output: `${heading}-5\n`, heading, hops: 0, list: listOf([-5], null, "addedAtTail") };
    assert.equal(isRight("listing", "5", negative), false);
    assert.equal(isRight("listing", "-5", negative), true);
  });

  test("an empty list: no listing, and head null", () => {
    const empty = { output: "\n\nThe list contents now: \n\n\n***\n", heading, hops: 0,
      list: listOf([], null, "deletedHead") };
    assert.equal(forwardLine(empty.output, heading), null);
    assert.equal(isRight("head", null, empty), true);
    assert.equal(isRight("listing", "", empty), false);
    assert.equal(whatItDid("head", empty), "the list became empty");
  });

  test("what the program did, to say after an answer", () => {
    assert.equal(whatItDid("listing", done), "its forward listing was 3, 4, 5");
    assert.equal(whatItDid("hops", done), "the walk from head made 1 hop");
    assert.equal(whatItDid("head", done), "head points at 0x10, holding 3");
  });

  const appended = (values) => ({ output: "", heading, hops: 0,
    list: listOf(values, { kind: "number", value: values.at(-1), role: "append" }, "addedAtTail") });
  const deleted = (values) => ({ output: "", heading, hops: 0,
    list: listOf(values, { kind: "number", value: -2, role: "delete" }, "deletedHead") });
  const reasons = [
    { asked: "hops", done: appended([3, 4, 6, 5]), says: "The walk visits every node after head: 2 hops for 3 nodes." },
    { asked: "hops", done: appended([3, 5]), says: "The walk visits every node after head: 0 hops for 1 node." },
    { asked: "hops", done: appended([5]), says: "The list was empty: addToTail handed 5 over to addToHead, with no walk." },
    { asked: "listing", done: appended([3, 4, -5]),
      says: "addToTail puts -5 after the 2 nodes already there: a new node always comes last." },
    { asked: "head", done: deleted([4]), says: "Deleting the first node moves head on to the second node, the old first node's next." },
    { asked: "head", done: deleted([]), says: "The list had one node: once it is deleted, head is null, and tail too." },
    { asked: "head", done: { ...deleted([]), list: listOf([], { kind: "number", value: -2, role: "delete" }, "none") },
      says: "" },
  ];
  for (const c of reasons) {
    test(`why, for ${c.asked} after ${JSON.stringify(c.done.list.forward.map((n) => n.value))}: ${c.says || "nothing"}`, () => {
      assert.equal(whyItDid(c.asked, c.done), c.says);
    });
  }
});

describe("what a wrong answer said, told beside what the program did", () => {
  const cases = [
    ["listing", "5 4,3", "5, 4, 3"], ["listing", "", "it would list nothing"], ["hops", 1, "1 hop"],
    ["hops", 0, "0 hops"], ["head", null, "the list would be empty"], ["head", 0x20, "head would point at 0x20"],
  ];
  for (const [asked, answer, said] of cases) {
    test(`${asked}: ${JSON.stringify(answer)}`, () => {
      assert.equal(whatWasSaid(asked, answer), said);
    });
  }
});
