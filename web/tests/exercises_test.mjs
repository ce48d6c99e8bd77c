// Tests of the exercises (site/models/exercises.js) and the bench's arithmetic and
// links (site/models/bench_model.js) in Node.js, against the exercises' copies of
// the list as the build makes them (tools/make_faults.js) and the list's own.
import assert from "node:assert/strict";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { describe, test } from "node:test";
import { costOf, parseCalls, callsText } from "../site/models/bench_model.js";
import { judge, exerciseIn } from "../site/models/exercises.js";
import { faults, faultsFolder, kinds } from "./generated.mjs";

const require = createRequire(import.meta.url);
const { mapSource } = require("../../tools/stop_map.js");

const LIST = mapSource(fs.readFileSync(new URL("../../src/core/list.cpp", import.meta.url), "utf8"));
// Each exercise's copy, as step mode shows it.
const copyOf = (exercise) => mapSource(fs.readFileSync(path.join(faultsFolder, path.basename(exercise.file)), "utf8"));

// The lines of code of `operation` in `source` as shown, trimmed, from its
// signature to its closing brace, or of the lines `first` to `last`.
function codeOf(source, { first, last }) {
  return source.lines.filter(({ number }) => number >= first && number <= last).map(({ text }) => text.trim())
    .filter((text) => text !== "" && !text.startsWith("//"));
}

// The lines of List::`operation` in the list's own source.
function ownLines(operation) {
  const first = LIST.lines.find(({ text }) => text.startsWith(`void List::${operation}(`)).number;
  const last = LIST.lines.find(({ number, text }) => number > first && text === "}").number;
  return { first, last };
}

describe("the exercises", () => {
  for (const exercise of faults) {
    test(`${exercise.id}: its copy differs from the list's ${exercise.operation} in its faulty lines alone`, () => {
      const own = codeOf(LIST, ownLines(exercise.operation));
      const copy = codeOf(copyOf(exercise), exercise);
      assert.ok(own.length > 5 && copy.length > 5);
      assert.equal(copy[0], own[0], "the copy is named as the list's own operation");
      let start = 0;
      while (own[start] === copy[start]) {
        start += 1;
      }
      let end = 0;
      while (own.at(-1 - end) === copy.at(-1 - end)) {
        end += 1;
      }
      const replaced = own.slice(start, own.length - end);
      const fault = copy.slice(start, copy.length - end);
      assert.ok(replaced.length <= 1 && fault.length <= 1 && replaced.length + fault.length >= 1,
        `one line differs: ${JSON.stringify({ replaced, fault })}`);
      // The faulty line, or for a line left out the lines around the gap,
      // are what name the fault.
      const source = copyOf(exercise);
      const named = exercise.answers.map((line) => source.lines.find(({ number }) => number === line).text.trim());
      assert.ok(fault.length === 0 || named.includes(fault[0]), `${JSON.stringify(named)} names ${fault[0]}`);
    });
  }

  test("each names its fault's lines inside its operation, and every one of them is accepted", () => {
    for (const exercise of faults) {
      const source = copyOf(exercise);
      assert.ok(exercise.answers.length > 0, exercise.id);
      for (const line of exercise.answers) {
        assert.ok(line > exercise.first && line < exercise.last, `${exercise.id}: line ${line} is in the operation`);
        const judged = judge(exercise, source, line);
        assert.equal(judged.right, true);
        assert.match(judged.explanation, new RegExp(`^Line ${line} is the fault\\. `));
        assert.ok(judged.explanation.includes(exercise.explanation));
        assert.doesNotMatch(exercise.explanation, /\{(with|replace)\}/, "the explanation quotes the code");
      }
    }
  });

  test("a wrong line is refused with why and where to look", () => {
    const exercise = exerciseIn(faults, "tail-link");
    const source = copyOf(exercise);
    const { first, last } = exercise;
    const at = (text) => source.lines.find(({ number, text: shown }) => number >= first && shown.trim() === text).number;
    const hidden = Array.from({ length: last - first }, (_, i) => first + i)
      .find((number) => !source.lines.some((line) => line.number === number));
    const cases = [
      { line: at("last = last->next;"), says: /^Line \d+, last = last->next;, is not the fault: it does what the list's own addToTail/ },
      { line: at("last->next = node;"), says: /is not the fault/ },
      { line: first - 2, says: new RegExp(`is not in List::addToTail, the operation with the fault: its lines are ${first} to ${last}`) },
      { line: last + 500, says: /is not in List::addToTail/ },
      { line: hidden, says: /is a brace, a comment or a blank, not a statement/ },
      { line: first + 1, says: /is a brace/ },
      // The operation's last line is its closing brace; the line after it
      // is outside.
      { line: last, says: /is a brace/ },
      { line: last + 1, says: /is not in List::addToTail/ },
    ];
    for (const { line, says } of cases) {
      const judged = judge(exercise, source, line);
      assert.equal(judged.right, false, `line ${line}`);
      assert.match(judged.explanation, says);
      assert.ok(judged.explanation.endsWith(exercise.hint));
      assert.doesNotMatch(judged.explanation, /NOLINT|DLIST_/, "nothing the pane hides is quoted");
    }
  });

  test("ids are unique and name an operation of the list", () => {
    assert.equal(new Set(faults.map((exercise) => exercise.id)).size, faults.length);
    for (const { operation } of faults) {
      assert.ok(["addToHead", "addToTail", "deleteFromHead", "deleteFromTail"].includes(operation));
    }
    assert.equal(exerciseIn(faults, "none"), undefined);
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
  for (const { operation, kinds: passed, hops, writes } of costs) {
    test(`counts the hops and pointer writes of ${operation}`, () => {
      assert.deepEqual(costOf(operation, 7, passed.map((name) => kinds[name])), { operation, length: 7, hops, writes });
    });
  }

  test("calls read back as written", () => {
    const calls = [{ name: "addToHead", value: -5 }, { name: "deleteFromHead", value: null }];
    assert.equal(callsText(calls), "addToHead:-5,deleteFromHead");
    assert.deepEqual(parseCalls(callsText(calls)), calls);
    assert.deepEqual(parseCalls(""), []);
  });
});
