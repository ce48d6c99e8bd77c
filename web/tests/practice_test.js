// Practice in headless Chromium: the learner's moves replayed on every
// operation at every length from 0 to 8, at both levels, with memory checked
// against each move at every stop; a table of wrong moves, each a different
// mistake, made for real in the trial's instance and told, the list under
// practice untouched; each operation done at both levels by keyboard alone,
// read from the accessibility tree; links, mastery and its file; and
// screenshots to look at.
//
// Environment: as page_test.js.
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { describe, test } = require("node:test");
const { startBrowser, open, done } = require("./browser.js");

const SCREENSHOTS = process.env.DLIST_SCREENSHOTS;
const OPERATIONS = ["addToHead", "addToTail", "deleteFromHead", "deleteFromTail"];
// The values of the lists practice makes, as many as asked for (practice.js).
const MADE = [3, 14, 15, 92, 65, 35, 89, 79];
const HEAD = "---List looking from the head-------\n";
const TAIL = "---List looking from the tail-------\n";

const started = startBrowser();

// What window.dlist.practice's `what` gives, with `args`.
const practice = (page, what, ...args) =>
  page.evaluate(([name, given]) => window.dlist.practice[name](...given), [what, args]);

// The values left by `operation` (adding 7) on a list of `values`.
function after(operation, values) {
  return {
    addToHead: () => [7, ...values], addToTail: () => [...values, 7],
    deleteFromHead: () => values.slice(1), deleteFromTail: () => values.slice(0, -1),
  }[operation]();
}

// The listing of a sound list of `values`.
const listingOf = (values) => (values.length === 0 ? ""
  : `${HEAD}${values.join(", ")}\n${TAIL}${[...values].reverse().join(", ")}\n`);

// Makes the moves the page expects until the practice is done; returns
// how many.
function replay(page) {
  return page.evaluate(async () => {
    const p = window.dlist.practice;
    let moves = 0;
    for (let move = p.expected(); move !== null && moves < 100; move = p.expected()) {
      const result = await p.move(move);
      if (!result.right) {
        throw new Error(`the expected move ${JSON.stringify(move)} was judged wrong: ${result.sentence}`);
      }
      ++moves;
    }
    return moves;
  });
}

// Makes the expected moves until the stop of kind `kind` where `where`
// (a function of the state, as text) holds.
function moveTo(page, kind, where = "true") {
  return page.evaluate(async ([wanted, condition]) => {
    const p = window.dlist.practice;
    const holds = new Function("state", `return ${condition};`);
    for (let i = 0; i < 100; ++i) {
      const state = p.state();
      if (state.stop?.kind === wanted && holds(state)) {
        return;
      }
      await p.move(p.expected());
    }
    throw new Error(`no stop of ${wanted} came`);
  }, [kind, where]);
}

describe("the moves replayed", () => {
  test("each operation at every length from 0 to 8, at both levels, gives memory what each move says", async () => {
    const page = await open(started.browser, started.server.url);
    for (const level of [1, 2]) {
      for (const operation of OPERATIONS) {
        for (let length = 0; length <= 8; ++length) {
          const what = `${operation} on ${length} nodes at level ${level}`;
          await practice(page, "start", { operation, length, level });
          const moves = await replay(page);
          const state = await practice(page, "state");
          assert.equal(state.done, true, what);
          assert.deepEqual(state.mistakes, [], what);
          // At every stop after a move, memory holds what the move made of
          // the heap before it, node by node: at level 2 the real call ran
          // first, with the code's moves, and gave the goal.
          assert.ok(state.checks.length >= (level === 1 ? moves : 1), what);
          assert.deepEqual(state.checks.filter((check) => !check.same), [], what);
          const values = MADE.slice(0, length);
          // The list the learner ends with is the operation's.
          const nodes = new Map(state.nodes.map((node) => [node.address, node]));
          if (level === 2) {
            const met = [];
            for (let at = state.pointers.head; at !== null; at = nodes.get(at).next) {
              met.push(nodes.get(at).value);
              assert.ok(met.length <= 9, what);
            }
            assert.deepEqual(met, after(operation, values), what);
          }
        }
      }
    }
    await done(page);
  });

  test("level 1 leaves the practice's list as the real operation does, listed by the program", async () => {
    const page = await open(started.browser, started.server.url);
    for (const operation of OPERATIONS) {
      await practice(page, "start", { operation, list: [5, -2147483648, 2147483647], level: 1 });
      await replay(page);
      const listing = await page.evaluate(() => window.dlist.practice.listing());
      assert.equal(listing, listingOf(after(operation, [5, -2147483648, 2147483647])), operation);
    }
    await done(page);
  });
});

// The wrong moves: each a different mistake, at its stop of `operation` on
// 3 ⇄ 14 ⇄ 15 (or `list`), made by `move` (of the state, as text), with the
// listing the trial really writes: its forward and backward lines (null:
// not begun; a RegExp: as far as it got) and how it ended.
const WRONG = [
  { id: "prev-never-set", operation: "addToTail", at: "linkNewToLast",
    move: "({ place: { node: state.pointers.last, field: 'prev' }, target: state.pointers.node })",
    forward: "3, 14, 15, 7", backward: "7", ending: "listed", says: /backward line would lose 3 values/ },
  { id: "tail-before-link", operation: "addToTail", at: "linkLastToNew",
    move: "({ place: { pointer: 'tail' }, target: state.pointers.node })",
    forward: "3, 14, 15", backward: "15, 14, 3", ending: "listed", says: /forward line would lose 1 value/ },
  { id: "walk-too-far", operation: "addToTail", at: "walkTest", where: "state.nodes.find((n) => n.address === " +
    "state.pointers.last).value === 15", move: "({ test: true })",
    forward: "3, 14, 15", backward: "15, 14, 3", ending: "listed", says: /comes at a later line/ },
  { id: "walk-stops-short", operation: "addToTail", at: "walkTest", move: "({ test: false })",
    forward: "3, 14, 15", backward: "15, 14, 3", ending: "listed" },
  { id: "node-taken-for-null", operation: "addToTail", at: "checkHead", move: "({ test: false })",
    forward: "3, 14, 15", backward: "15, 14, 3", ending: "listed" },
  { id: "null-followed", operation: "deleteFromTail", list: [3], at: "checkOnlyNode", move: "({ test: true })",
    forward: "3", backward: "3", ending: "listed" },
  { id: "released-still-linked", operation: "deleteFromTail", at: "freeLast",
    move: "({ release: state.pointers.nextToLast })",
    forward: /^3, $/, backward: null, ending: "reads released", says: /would read 14 \(0x[0-9a-f]+\), which is released/ },
  { id: "cycle", operation: "addToTail", at: "linkLastToNew",
    move: "({ place: { node: state.pointers.last, field: 'next' }, target: state.pointers.head })",
    forward: /^3, 14, 15, 3, /, backward: null, ending: "cycle forward", says: /forward walk would go round for ever/ },
  { id: "rest-lost", operation: "addToTail", at: "linkLastToNew",
    move: "({ place: { node: state.pointers.head, field: 'next' }, target: state.pointers.node })",
    forward: "3, 7", backward: "7", ending: "listed", sentence: /no longer reaches 14 \(0x[0-9a-f]+\), 15/ },
  { id: "writes-freed", operation: "deleteFromHead", at: "moveHead",
    move: "({ place: { node: state.pointers.head, field: 'next' }, target: null })",
    forward: "", backward: null, ending: "reads released", says: /head would be left dangling/ },
  { id: "wrong-field", operation: "addToTail", at: "linkLastToNew",
    move: "({ place: { node: state.pointers.last, field: 'prev' }, target: state.pointers.node })",
    forward: "3, 14, 15", backward: "15, 7", ending: "listed" },
  { id: "wrong-target", operation: "deleteFromTail", at: "walkToNextToLastHop",
    move: "({ place: { pointer: 'nextToLast' }, target: state.pointers.head })",
    forward: "3, 14, 15", backward: "15, 14, 3", ending: "listed" },
  { id: "other-statement", operation: "addToTail", at: "makeLastNode", move: "({ place: { pointer: 'tail' }, " +
    "target: null })", forward: "3, 14, 15", backward: "15, 14, 3", ending: "listed" },
];

describe("a wrong move", () => {
  test("is made for real in the trial's instance, told as its mistake, and leaves the practice's list as it was",
    async () => {
      const page = await open(started.browser, started.server.url);
      const ids = new Set();
      for (const row of WRONG) {
        await practice(page, "start", { operation: row.operation, list: row.list ?? [3, 14, 15], level: 1 });
        await moveTo(page, row.at, row.where);
        const result = await page.evaluate(async (made) => {
          const p = window.dlist.practice;
          const before = p.state();
          const memory = () => new Uint8Array(p.module().HEAPU8);
          const held = memory();
                const move = new Function("state", `return ${made};`)(before);
          const judged = await p.move(move);
          const now = memory();
          const same = held.length === now.length && held.every((byte, i) => byte === now[i]);
          return { judged, same, before, after: p.state() };
        }, row.move);
        const { judged, same, before } = result;
        assert.equal(judged.right, false, row.id);
        assert.equal(judged.mistake.id, row.id, `${row.id}: ${judged.sentence}`);
        ids.add(judged.mistake.id);
        const { trial } = judged.consequence;
        for (const line of ["forward", "backward"]) {
          if (row[line] instanceof RegExp) {
            assert.match(trial[line], row[line], `${row.id}: the ${line} line`);
          } else {
            assert.equal(trial[line], row[line], `${row.id}: the ${line} line`);
          }
        }
        assert.equal(trial.ending, row.ending, row.id);
        if (row.says) {
          assert.match(judged.consequence.says, row.says, row.id);
        }
        if (row.sentence) {
          assert.match(judged.mistake.sentence, row.sentence, row.id);
        }
        // The list under practice, and its instance's memory, are as before
        // the move, and the program still waits at the same stop.
        assert.equal(same, true, `${row.id}: the practice instance's memory`);
        assert.deepEqual({ ...result.after, mistakes: [], last: null }, { ...before, mistakes: [], last: null },
          row.id);
        assert.equal(result.after.mistakes.length, 1, row.id);
        // The right move is still the one to make, and the practice ends.
        await replay(page);
        assert.equal((await practice(page, "state")).done, true, row.id);
      }
      assert.equal(ids.size, WRONG.length, "each row is a different mistake");
      await done(page);
    });

  test("shows its listing beside the right move's, and its mistake, until the next move", async () => {
    const page = await open(started.browser, started.server.url);
    await practice(page, "start", { operation: "addToTail", list: [3, 14, 15], level: 1 });
    await moveTo(page, "linkNewToLast");
    await page.evaluate(() => window.dlist.practice.move({ place: { pointer: "tail" },
      target: window.dlist.practice.state().pointers.node }));
    assert.equal(await page.isVisible("#practice-consequence"), true);
    assert.match(await page.textContent("#practice-said"), /^Not so: point tail at 7 \(0x[0-9a-f]+\)\. A prev never set: node->prev is never set/);
    assert.equal(await page.textContent("#practice-mistake"), "What it does, for real: The backward line would lose 3 values.");
    assert.equal(await page.textContent("#practice-wrong"), `${HEAD}3, 14, 15, 7\n${TAIL}7\n`);
    assert.equal(await page.textContent("#practice-right"), `${HEAD}3, 14, 15, 7\n${TAIL}7, 15, 14, 3\n`);
    await page.evaluate(() => window.dlist.practice.move(window.dlist.practice.expected()));
    assert.equal(await page.isVisible("#practice-consequence"), false);
    await done(page);
  });
});

// Focuses, by keys alone, the button of the heap that `item` names:
// {pointer} or {node, part}. Reads where the focus is to choose the next key.
async function focusByKeys(page, item) {
  const focused = () => page.evaluate(() => {
    const { dataset } = /** @type {HTMLElement} */ (document.activeElement);
    return dataset.pointer !== undefined ? { pointer: dataset.pointer }
      : dataset.node !== undefined ? { node: Number(dataset.node), part: dataset.part } : null;
  });
  const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
  if ("pointer" in item) {
    await page.keyboard.press("Home");
    for (let i = 0; i < 6 && !same(await focused(), item); ++i) {
      await page.keyboard.press("ArrowRight");
    }
  } else {
    await page.keyboard.press("h");
    for (let i = 0; i < 12 && (await focused())?.node !== item.node; ++i) {
      await page.keyboard.press((await focused())?.node === undefined ? "PageDown" : i < 9 ? "ArrowRight" : "PageDown");
    }
    for (let i = 0; i < 12 && (await focused())?.node !== item.node; ++i) {
      await page.keyboard.press("PageDown");
    }
    for (let i = 0; i < 3 && !same(await focused(), item); ++i) {
      await page.keyboard.press("ArrowDown");
    }
  }
  assert.deepEqual(await focused(), item, `the focus is on ${JSON.stringify(item)}`);
}

// Makes the move `move` by keys alone.
async function moveByKeys(page, move) {
  if (move.make === true) {
    await page.keyboard.press("m");
  } else if ("test" in move) {
    await page.keyboard.press(move.test ? "y" : "n");
  } else if ("release" in move) {
    await focusByKeys(page, { node: move.release, part: "node" });
    await page.keyboard.press("Delete");
  } else {
    await focusByKeys(page, "pointer" in move.place ? move.place : { node: move.place.node, part: move.place.field });
    await page.keyboard.press("Enter");
    if (move.target === null) {
      await page.keyboard.press("n");
    } else {
      await focusByKeys(page, { node: move.target, part: "node" });
      await page.keyboard.press("Enter");
    }
  }
}

describe("by keyboard alone", () => {
  test("each operation is done at level 1 and at level 2, the heap read from the accessibility tree", async () => {
    const page = await open(started.browser, started.server.url);
    for (const level of [1, 2]) {
      for (const operation of OPERATIONS) {
        await practice(page, "start", { operation, list: [3, 14], level });
        let moves = 0;
        for (let move = await practice(page, "expected"); move !== null; move = await practice(page, "expected")) {
          // Every node and its fields are in the accessibility tree, as a
          // screen reader reads them.
          const state = await practice(page, "state");
          const tree = await page.locator("#practice-heap").ariaSnapshot();
          for (const node of state.nodes.filter((each) => !each.freed)) {
            const address = `0x${node.address.toString(16)}`;
            assert.match(tree, new RegExp(`button "node ${node.value} at ${address}[^"]*: next [^"]*, prev [^"]*"`),
              `${operation} level ${level}: node ${node.value}`);
            assert.match(tree, new RegExp(`button "next of node ${node.value}: `));
          }
          assert.match(tree, /button "head: (points at|not set)/);
          // The line to perform is told where a screen reader announces it.
          assert.equal(await page.getAttribute("#practice-task", "aria-live"), "polite");
          if (level === 1) {
            const task = await page.textContent("#practice-task");
            assert.match(task, new RegExp(`^Perform line ${state.stop.line}: `));
            if (state.stop.does === "test") {
              assert.ok(task.endsWith(`Y if ${state.stop.reads} points at a node, N if it is null.`), task);
            }
          }
          const before = (await practice(page, "state")).moves.length;
          await moveByKeys(page, move);
          await page.waitForFunction((count) => window.dlist.practice.state().moves.length > count ||
            window.dlist.practice.state().done, before);
          ++moves;
          assert.ok(moves < 40, "the practice ends");
        }
        const state = await practice(page, "state");
        assert.equal(state.done, true, `${operation} at level ${level}`);
        assert.deepEqual(state.mistakes, [], `${operation} at level ${level}`);
        assert.match(await page.textContent("#practice-said"), /^Done: /);
      }
    }
    await done(page);
  });

  test("the form starts a practice: a list typed and Enter, or a length chosen, and the heap takes the focus",
    async () => {
      const page = await open(started.browser, started.server.url);
      // To the practice's tab, as tabs go: → along the tab list.
      await page.focus("#tab-program");
      await page.keyboard.press("ArrowRight");
      await page.keyboard.press("ArrowRight");
      assert.equal(await page.isVisible("#practice-view"), true);
      await page.keyboard.press("Tab");
      assert.equal(await page.evaluate(() => document.activeElement.id), "practice-operation");
      await page.keyboard.press("Tab");
      await page.keyboard.press("Control+A");
      await page.keyboard.type("8, 9 -3");
      await page.keyboard.press("Enter");
      await page.waitForFunction(() => window.dlist.practice.state()?.stop !== null &&
        window.dlist.practice.state()?.stop !== undefined);
      const state = await practice(page, "state");
      assert.deepEqual([state.operation, state.list, state.level], ["addToTail", [8, 9, -3], 1]);
      assert.equal(await page.evaluate(() => document.activeElement.closest("#practice-heap") !== null), true);
      // A list that is not one is refused, saying why, and the practice stays.
      await page.fill("#practice-list", "1, two");
      await page.press("#practice-list", "Enter");
      assert.match(await page.textContent("#practice-refused"), /^The list has "two": give whole numbers/);
      assert.deepEqual((await practice(page, "state")).list, [8, 9, -3]);
      await page.selectOption("#practice-length", "5");
      await page.press("#practice-start", "Enter");
      await page.waitForFunction(() => window.dlist.practice.state()?.list.length === 5);
      assert.deepEqual((await practice(page, "state")).list, MADE.slice(0, 5));
      await done(page);
    });

  test("a wrong move by keys is announced with its mistake, and Escape cancels a choice", async () => {
    const page = await open(started.browser, started.server.url);
    await practice(page, "start", { operation: "deleteFromHead", list: [3, 14], level: 2 });
    const state = await practice(page, "state");
    await focusByKeys(page, { node: state.pointers.head, part: "next" });
    await page.keyboard.press("Enter");
    assert.match(await page.textContent("#practice-said"), /^Changing the next of 3 \(0x[0-9a-f]+\): now choose/);
    await page.keyboard.press("Escape");
    assert.equal(await page.textContent("#practice-said"), "Cancelled.");
    // Releasing the node that stays is wrong, and said so.
    await focusByKeys(page, { node: state.nodes[1].address, part: "node" });
    await page.keyboard.press("Delete");
    await page.waitForFunction(() => window.dlist.practice.state().mistakes.length === 1);
    assert.match(await page.textContent("#practice-said"),
      /^Not so: delete 14 \(0x[0-9a-f]+\)\. A node released before it is unlinked: /);
    await done(page);
  });
});

describe("a practice", () => {
  test("opens from a link, at its level, and a bad link's part is refused in a line", async () => {
    const page = await open(started.browser, `${started.server.url}#practice=deleteFromTail&list=1,2,3&level=2`);
    await page.waitForFunction(() => window.dlist.practice.state()?.level === 2);
    const state = await practice(page, "state");
    assert.deepEqual([state.operation, state.list, state.level], ["deleteFromTail", [1, 2, 3], 2]);
    assert.equal(await page.isVisible("#practice-view"), true);
    assert.match(await page.textContent("#practice-task"), /^Level 2: perform deleteFromTail\(\) in your own order.*must end as 1, 2\./);
    assert.equal(await practice(page, "link"), `${started.server.url}#practice=deleteFromTail&list=1,2,3&level=2`);
    await page.evaluate(() => { location.hash = "#practice=deleteFromTail&list=1,x"; });
    await page.waitForFunction(() => !document.getElementById("link-refused").hidden);
    assert.match(await page.textContent("#link-refused"), /could not be used: its list has "x"/);
    await done(page);
  });

  test("started while another waits for a move takes the bench over, the one before dropped", async () => {
    const page = await open(started.browser, started.server.url);
    const state = await page.evaluate(async () => {
      const p = window.dlist.practice;
      await p.start({ operation: "addToTail", list: [1, 2, 3], level: 1 });
      const first = p.start({ operation: "deleteFromHead", list: [4, 5, 6, 7], level: 1 });
      const second = p.start({ operation: "deleteFromTail", list: [8, 9], level: 1 });
      await Promise.all([first, second]);
      return p.state();
    });
    assert.deepEqual([state.operation, state.list, state.nodes.map((node) => node.value)],
      ["deleteFromTail", [8, 9], [8, 9]]);
    await replay(page);
    assert.equal(await practice(page, "listing"), listingOf([8]));
    await done(page);
  });

  test("is mastered at 0, 1, 2 and 5 nodes with no wrong move, kept in the browser and saved as a file",
    async () => {
      const context = await started.browser.newContext({ acceptDownloads: true });
      const page = await open(context, started.server.url);
      await practice(page, "forget");
      for (const length of [0, 1, 2]) {
        await practice(page, "start", { operation: "deleteFromHead", length, level: 1 });
        await replay(page);
      }
      // 5 nodes, first with a wrong move: not yet mastered.
      await practice(page, "start", { operation: "deleteFromHead", length: 5, level: 2 });
      await page.evaluate(() => window.dlist.practice.move({ place: { pointer: "tail" }, target: null }));
      await replay(page);
      let report = await practice(page, "mastery");
      assert.equal(report.operations.deleteFromHead.mastered, false);
      assert.deepEqual(report.operations.deleteFromHead.lengths[5], { level: 2, clean: false });
      await practice(page, "start", { operation: "deleteFromHead", length: 5, level: 2 });
      await replay(page);
      report = await practice(page, "mastery");
      assert.equal(report.operations.deleteFromHead.mastered, true);
      assert.equal(report.operations.addToTail.mastered, false);
      assert.match(await page.textContent("#practice-mastery"), /deleteFromHead✓✓✓✓Mastered/);
      // Kept across a reload, and saved as a file that says it is self-reported.
      await page.reload();
      await page.waitForFunction(() => window.dlist !== undefined);
      assert.equal((await practice(page, "mastery")).operations.deleteFromHead.mastered, true);
      await page.evaluate(() => window.dlist.view("practice"));
      const [download] = await Promise.all([page.waitForEvent("download"), page.click("#practice-save")]);
      const saved = JSON.parse(fs.readFileSync(await download.path(), "utf8"));
      assert.match(saved.note, /^Self-reported/);
      assert.equal(saved.operations.deleteFromHead.mastered, true);
      assert.equal(download.suggestedFilename(), "dlist-progress.json");
      await done(page);
      await context.close();
    });
});

// The texts of the practice's view that are under 16 px, as the page
// shows them now: each with its size.
const smallTexts = (page) => page.evaluate(() => {
  const small = [];
  const view = document.getElementById("practice-view");
  const walker = document.createTreeWalker(view, NodeFilter.SHOW_TEXT);
  for (let text = walker.nextNode(); text !== null; text = walker.nextNode()) {
    const element = text.parentElement;
    if (text.textContent.trim() === "" || element.closest("[hidden], .visually-hidden") !== null ||
      element.getClientRects().length === 0) {
      continue;
    }
    let size = parseFloat(getComputedStyle(element).fontSize);
    const svg = element.closest("svg");
    if (svg !== null && svg.viewBox.baseVal !== null && svg.viewBox.baseVal.width > 0) {
      size *= svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
    }
    if (size < 15.95) {
      small.push(`"${text.textContent.trim().slice(0, 30)}" at ${size.toFixed(1)} px`);
    }
  }
  return [...new Set(small)];
});

describe("in presentation size", () => {
  test("at 1,280 × 720 no text of a practice is under 16 px, at either level, a wrong move's listings too",
    async () => {
      const context = await started.browser.newContext({ viewport: { width: 1280, height: 720 } });
      const page = await open(context, started.server.url);
      await page.evaluate(() => window.dlist.presenting(true));
      await practice(page, "start", { operation: "addToTail", list: [3, 14, 15], level: 1 });
      await moveTo(page, "linkNewToLast");
      await page.evaluate(() => window.dlist.practice.move({ place: { pointer: "tail" },
        target: window.dlist.practice.state().pointers.node }));
      assert.deepEqual(await smallTexts(page), []);
      await practice(page, "start", { operation: "deleteFromHead", list: [3, 14, 15], level: 2 });
      assert.deepEqual(await smallTexts(page), []);
      await done(page);
      await context.close();
    });
});

describe("screenshots", { skip: SCREENSHOTS === undefined }, () => {
  const sizes = [
    { name: "1280x720-present", viewport: { width: 1280, height: 720 }, present: true },
    { name: "390x844", viewport: { width: 390, height: 844 }, present: false },
  ];
  for (const { name, viewport, present } of sizes) {
    test(`a right move, a wrong move's consequence and level 2, at ${name}`, async () => {
      const context = await started.browser.newContext({ viewport });
      const page = await open(context, started.server.url);
      await page.evaluate((on) => window.dlist.presenting(on), present);
      const shot = (what) => page.screenshot({ path: path.join(SCREENSHOTS, `practice-${what}-${name}.png`) });
      await practice(page, "start", { operation: "addToTail", list: [3, 14, 15], level: 1 });
      await moveTo(page, "linkLastToNew");
      await page.evaluate(() => window.dlist.practice.move(window.dlist.practice.expected()));
      await shot("right");
      await page.evaluate(() => window.dlist.practice.move({ place: { pointer: "tail" },
        target: window.dlist.practice.state().pointers.node }));
      await page.locator("#practice-consequence").scrollIntoViewIfNeeded();
      await shot("wrong");
      await practice(page, "start", { operation: "deleteFromTail", list: [3, 14, 15], level: 2 });
      await page.evaluate(() => window.dlist.practice.move(window.dlist.practice.expected()));
      await page.evaluate(() => window.scrollTo(0, 0));
      await shot("level2");
      await done(page);
      await context.close();
    });
  }
});
