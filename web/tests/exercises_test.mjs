// Tests of the exercises (site/exercises.js) and the bench's arithmetic and
// links (site/bench_model.js) in Node.js, against the broken copies of the
// operations as they are (src/web/variants.cpp) and the list's own.
import assert from "node:assert/strict";
import fs from "node:fs";
import { describe, test } from "node:test";
import { costOf, parseCalls, callsText } from "../site/bench_model.js";
import { EXERCISES, linesOf, faultLines, judge, exerciseNamed } from "../site/exercises.js";

const read = (path) => fs.readFileSync(new URL(`../../${path}`, import.meta.url), "utf8");
const VARIANTS = read("src/web/variants.cpp");
const LIST = read("src/core/list.cpp");

// The statements of the function whose signature begins `signature` in
// `source`, trimmed, without comments and step mode's marks, and with the
// copies' ways of naming the list's own operations made the list's.
function statements(source, signature) {
  const lines = source.split("\n");
  const first = lines.findIndex((line) => line.startsWith(signature));
  const last = lines.findIndex((line, i) => i > first && line === "}");
  return lines.slice(first + 1, last)
    .map((line) => line.replace(/\/\/.*$/, "").trim().replace(/^list\./, ""))
    .filter((line) => line !== "" && !line.startsWith("DLIST_STEP"));
}

// The lines of `a` and of `b` between their longest common start and end.
function difference(a, b) {
  let start = 0;
  while (start < a.length && start < b.length && a[start] === b[start]) {
    start += 1;
  }
  let end = 0;
  while (end < a.length - start && end < b.length - start && a[a.length - 1 - end] === b[b.length - 1 - end]) {
    end += 1;
  }
  return { own: a.slice(start, a.length - end), copy: b.slice(start, b.length - end) };
}

describe("the exercises", () => {
  for (const exercise of EXERCISES) {
    test(`${exercise.id}: its copy differs from ${exercise.operation} in its faulty line alone`, () => {
      const own = statements(LIST, `void List::${exercise.operation}(`);
      const copy = statements(VARIANTS, `void Variants::${exercise.variant}(`);
      assert.ok(own.length > 5 && copy.length > 5);
      const { own: replaced, copy: fault } = difference(own, copy);
      assert.ok(replaced.length <= 1 && fault.length <= 1 && replaced.length + fault.length >= 1,
        `one line differs: ${JSON.stringify({ replaced, fault })}`);
      // What the learner names: the faulty line, or for a line left out,
      // the line before the gap.
      const named = fault[0] ?? exercise.fault[0].replace(/^list\./, "");
      assert.equal(named, exercise.fault[0].replace(/^list\./, ""));
    });
  }

  test("each names its fault's lines inside its copy, and every one of them is accepted", () => {
    for (const exercise of EXERCISES) {
      const { first, last } = linesOf(VARIANTS, exercise.variant);
      const lines = faultLines(VARIANTS, exercise);
      assert.equal(lines.length, exercise.fault.length, exercise.id);
      for (const line of lines) {
        assert.ok(line > first && line < last, `${exercise.id}: line ${line} is in lines ${first} to ${last}`);
        const judged = judge(VARIANTS, exercise, line);
        assert.equal(judged.right, true);
        assert.match(judged.explanation, new RegExp(`^Line ${line} is the fault\\. `));
        assert.ok(judged.explanation.includes(exercise.explanation));
      }
    }
  });

  test("a wrong line is refused with why and where to look", () => {
    const exercise = exerciseNamed("tail-link");
    const { first, last } = linesOf(VARIANTS, exercise.variant);
    const lines = VARIANTS.split("\n");
    const at = (text) => lines.findIndex((line, i) => i >= first && line.trim() === text) + 1;
    const cases = [
      { line: at("last = last->next;"), says: /^Line \d+, last = last->next;, is not the fault: it does what the list's own addToTail/ },
      { line: at("last->next = node;"), says: /is not the fault/ },
      { line: first - 2, says: new RegExp(`is not in Variants::addToTailA, the addToTail the bench runs now: its lines are ${first} to ${last}`) },
      { line: lines.length + 50, says: /is not in Variants::addToTailA/ },
      { line: at("DLIST_STEP(makeLastNode);"), says: /is a brace, a comment or a mark for step mode, not a statement/ },
      { line: first + 1, says: /is a brace/ },
    ];
    for (const { line, says } of cases) {
      const judged = judge(VARIANTS, exercise, line);
      assert.equal(judged.right, false, `line ${line}`);
      assert.match(judged.explanation, says);
      assert.ok(judged.explanation.endsWith(exercise.hint));
    }
  });

  test("ids are unique and name an operation of the list", () => {
    assert.equal(new Set(EXERCISES.map((exercise) => exercise.id)).size, EXERCISES.length);
    for (const { operation } of EXERCISES) {
      assert.ok(["addToHead", "addToTail", "deleteFromHead", "deleteFromTail"].includes(operation));
    }
    assert.equal(exerciseNamed("none"), undefined);
  });
});

describe("the bench's arithmetic and links", () => {
  const costs = [
    { operation: "addToHead", kinds: ["makeFirstNode", "checkOldHead", "linkOldHeadBack", "setHeadToNew", "addToHeadReturns"], hops: 0, writes: 2 },
    { operation: "addToTail", kinds: ["checkHead", "makeLastNode", "walkStart", "walkTest", "walkHop", "walkTest", "walkHop",
      "walkTest", "linkLastToNew", "linkNewToLast", "setTail", "addToTailReturns", "listingForwardStart"], hops: 2, writes: 3 },
    { operation: "deleteFromTail", kinds: ["checkHeadToDeleteLast", "checkOnlyNode", "walkToNextToLastStart",
      "walkToNextToLastTest", "walkToNextToLastHop", "walkToNextToLastTest", "freeLast", "clearNextToLastsNext",
      "setTailToNextToLast", "deleteFromTailReturns"], hops: 1, writes: 2 },
    { operation: "deleteFromHead", kinds: ["checkHeadToDelete", "nothingToDelete"], hops: 0, writes: 0 },
  ];
  for (const { operation, kinds, hops, writes } of costs) {
    test(`counts the hops and pointer writes of ${operation}`, () => {
      assert.deepEqual(costOf(operation, 7, kinds), { operation, length: 7, hops, writes });
    });
  }

  test("calls read back as written", () => {
    const calls = [{ name: "addToHead", value: -5 }, { name: "deleteFromHead", value: null }];
    assert.equal(callsText(calls), "addToHead:-5,deleteFromHead");
    assert.deepEqual(parseCalls(callsText(calls)), calls);
    assert.deepEqual(parseCalls(""), []);
  });
});
