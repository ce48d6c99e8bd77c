// The bench in headless Chromium: each operation of the list called on a
// list of its own and stepped through in the real C++, its pointers and
// addresses checked at every stop and its listing after; the bench and the
// dialogue apart; each exercise's fault shown by the listing and its line
// named; and the bench as a person uses it, by keys and clicks.
//
// Environment: as page_test.js.
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { describe, test } = require("node:test");
const { pathToFileURL } = require("node:url");
const { startBrowser, native, open, type, read, done, settle } = require("./browser.js");

const SCREENSHOTS = process.env.DLIST_SCREENSHOTS;
const ROOT = path.join(__dirname, "..", "..");
const SOURCES = Object.fromEntries(["src/core/list.cpp", "src/core/listing.cpp"]
  .map((file) => [file, fs.readFileSync(path.join(ROOT, file), "utf8").split("\n")]));
// The exercises as the build made them (tools/make_faults.js).
const faultsTable = () => import(pathToFileURL(process.env.DLIST_FAULTS).href).then((module) => module.faults);
const HEAD = "---List looking from the head-------\n";
const TAIL = "---List looking from the tail-------\n";

const started = startBrowser();

// The listing the program writes of a sound list holding `values`.
const listingOf = (values) => (values.length === 0 ? ""
  : `${HEAD}${values.join(", ")}\n${TAIL}${[...values].reverse().join(", ")}\n`);

// What window.dlist.bench's call `what` gives, with `args`.
const bench = (page, what, ...args) =>
  page.evaluate(([name, given]) => window.dlist.bench[name](...given), [what, args]);

// The bench, cleared, holding `values` (appended without stopping), with
// step mode as `stepping` says.
async function benchWith(page, values, stepping) {
  await bench(page, "clear");
  await bench(page, "stepping", false);
  for (const value of values) {
    await bench(page, "call", "addToTail", value);
  }
  await bench(page, "stepping", stepping);
}

// Every stop of the call under way, stepped through one by one.
async function stopsOfTheCall(page) {
  const stops = [];
  for (let stop = await bench(page, "current"); stop !== null; stop = await bench(page, "current")) {
    stops.push(stop);
    assert.ok(stops.length < 200, "the call ends");
    await bench(page, "step");
  }
  return stops;
}

// The values met following `link` from `from` among a stop's nodes.
function chain(stop, from, link) {
  const nodes = new Map(stop.nodes.map((node) => [node.address, node]));
  const values = [];
  for (let at = from; at !== null && values.length <= stop.nodes.length; at = nodes.get(at)?.[link] ?? null) {
    assert.ok(nodes.has(at), `${link} leads to a node the stop shows (${at})`);
    values.push(nodes.get(at).value);
  }
  return values;
}

// Where a kind's path ("head", "nextToLast->next") leads at `stop`, as its
// pointers and the nodes it draws say: an address, or null.
function follow(path, stop) {
  if (path === "") {
    return null;
  }
  const nodes = new Map(stop.nodes.map((node) => [node.address, node]));
  const [base, ...links] = path.split("->");
  let address = stop.pointers[base] ?? null;
  for (const link of links) {
    address = address === null ? null : nodes.get(address)?.[link] ?? null;
  }
  return address;
}

// What a sentence may claim of a node it names, "V (0xA)" or "0xA", and how
// memory at the stop shows it: the new node is the one `node` points at; a
// last node has no next, a next-to-last node a next that has none.
const CLAIMS = [
  [/the new node, (?:-?\d+ \()?0x([0-9a-f]+)/g, (stop, address) => stop.pointers.node === address],
  [/(?:the last node|at the last node), (?:-?\d+ \()?0x([0-9a-f]+)/g, (stop, address) => follow("x->next",
    { ...stop, pointers: { x: address } }) === null],
  [/0x([0-9a-f]+)\)?,? is the last node/g, (stop, address) => follow("x->next", { ...stop, pointers: { x: address } }) === null],
  [/the node after (?:-?\d+ \()?0x([0-9a-f]+)\)? is the last/g, (stop, address) =>
    follow("x->next->next", { ...stop, pointers: { x: address } }) === null],
];

// Checks what `stop` says of the statement before it, at `previous`,
// against memory at the two stops: each node it names by value and address
// holds that value, and is what the sentence says it is (CLAIMS); where the
// statement moved a pointer or stored a link, the narration names where
// that pointer or link now leads; where it tested a pointer against null,
// it says what memory held; no sentence speaks of a next-to-last node
// where nextToLast was none.
function checkNarration(previous, stop, where) {
  const hex = (address) => (address === null ? "null" : `0x${address.toString(16)}`);
  const said = `${where}: "${stop.narration}"`;
  const drawn = [...previous.nodes, ...stop.nodes];
  for (const [, value, address] of stop.narration.matchAll(/(-?\d+) \(0x([0-9a-f]+)\)/g)) {
    const node = drawn.find((each) => each.address === parseInt(address, 16));
    assert.equal(node?.value, Number(value), `${said} names 0x${address}`);
  }
  for (const [pattern, holds] of CLAIMS) {
    for (const [claim, address] of stop.narration.matchAll(pattern)) {
      assert.ok(holds(stop, parseInt(address, 16)), `${said}: "${claim}" is not so`);
    }
  }
  if (/next-to-last node/.test(stop.narration)) {
    // As the statement told of found it.
    assert.ok(follow("nextToLast->next", previous) !== null && follow("nextToLast->next->next", previous) === null,
      `${said}: nextToLast is not the next-to-last node`);
  }
  const kind = previous.meaning;
  if (["make", "move", "hop", "store"].includes(kind.does)) {
    const now = follow(kind.changes, stop);
    assert.ok(stop.narration.includes(hex(now)), `${said} says where ${kind.changes} leads`);
  }
  if (kind.does === "test") {
    const tested = follow(kind.reads, previous);
    for (const [, path, not] of stop.narration.matchAll(/(\S+) is (not )?null/g)) {
      if (path === kind.reads) {
        assert.equal(not === undefined, tested === null, `${said} of ${kind.reads}`);
      }
    }
  }
}

// Each operation, what it does to a list's values, and the hops its walk
// makes on a list of n nodes.
const OPERATIONS = {
  addToHead: { value: 99, after: (values) => [99, ...values], hops: () => 0 },
  addToTail: { value: 99, after: (values) => [...values, 99], hops: (n) => Math.max(n - 1, 0) },
  deleteFromHead: { value: null, after: (values) => values.slice(1), hops: () => 0 },
  deleteFromTail: { value: null, after: (values) => values.slice(0, -1), hops: (n) => Math.max(n - 2, 0) },
};

describe("the bench", () => {
  test("each operation, stepped at 0, 1, 2 and 5 nodes: its stops read from memory, then its listing", async () => {
    const page = await open(started.browser, started.server.url);
    for (const [name, { value, after, hops }] of Object.entries(OPERATIONS)) {
      for (const length of [0, 1, 2, 5]) {
        const values = Array.from({ length }, (_, i) => 10 + i);
        const expected = after(values);
        await benchWith(page, values, true);
        await bench(page, "call", name, value);
        const stops = await stopsOfTheCall(page);
        const where = `${name} on ${length} nodes`;
        assert.ok(stops.length >= 2, where);
        assert.equal(stops[0].operation, name, where);
        stops.slice(1).forEach((stop, i) => checkNarration(stops[i], stop, `${where}, stop ${i + 2}`));
        // Counted as the program counts them: the call's stops, in turn.
        assert.deepEqual(stops.map((stop) => [stop.step, stop.steps]), stops.map((_, i) => [i + 1, stops.length]), where);
        for (const stop of stops) {
          // The line shown is the line of the real source the mark stands before.
          assert.equal(stop.code, SOURCES[stop.file][stop.line - 1].replace(/\s*\/\/\s*NOLINT.*$/, "").trim(),
            `${where}: ${stop.kind}`);
          const addresses = new Set(stop.nodes.map((node) => node.address));
          for (const [pointer, address] of Object.entries(stop.pointers)) {
            assert.ok(address === null || addresses.has(address) || address === stop.freed ||
              stop.dangling.includes(pointer), `${where}: ${pointer} at ${stop.kind} points at a node shown`);
          }
        }
        // Where the operation returns, head and tail bound both chains,
        // and the chains hold the list's values both ways.
        const last = stops[stops.length - 1];
        assert.match(last.kind, /Returns$|^nothingToDelete/, where);
        assert.deepEqual(chain(last, last.pointers.head, "next"), expected, `${where}: next from head`);
        assert.deepEqual(chain(last, last.pointers.tail, "prev"), [...expected].reverse(), `${where}: prev from tail`);
        assert.equal(await bench(page, "listing"), listingOf(expected), where);
        assert.deepEqual(await bench(page, "drawing"), {
          forward: expected, backward: [...expected].reverse(), head: expected[0] ?? null,
          tail: expected[expected.length - 1] ?? null, length: expected.length,
        }, where);
        // What the drawing marks: the node added, where it went, or the
        // first node deleted; nothing for deleteFromTail.
        const marked = await page.evaluate(() => {
          const svg = document.getElementById("bench-drawing");
          return { added: [...svg.querySelectorAll("g.node.added")].map((node) => Number(node.dataset.value)),
            deleted: svg.querySelector("text.deleted") !== null };
        });
        const addedAt = { addToHead: [99], addToTail: [99] }[name] ?? [];
        assert.deepEqual(marked, { added: addedAt, deleted: name === "deleteFromHead" && length > 0 }, where);
        const cost = (await bench(page, "cost")).at(-1);
        assert.deepEqual([cost.operation, cost.length, cost.hops], [name, length, hops(length)], where);
      }
    }
    await done(page);
  });

  test("its drawing taken away for slides, as SVG and as a PNG at twice its size, at a stop", async () => {
    const page = await open(started.browser, started.server.url);
    await benchWith(page, [4, 5, 6], true);
    await bench(page, "call", "addToTail", 7);
    while ((await bench(page, "current")).kind !== "walkStart") {
      await bench(page, "step");
    }
    const files = {};
    for (const kind of ["svg", "png"]) {
      const [download] = await Promise.all([page.waitForEvent("download"), page.click(`#bench-export-${kind}`)]);
      assert.equal(download.suggestedFilename(), `dlist-bench-drawing.${kind}`);
      files[kind] = path.join(SCREENSHOTS, `bench-drawing.${kind}`);
      await download.saveAs(files[kind]);
    }
    const parsed = await page.evaluate((text) => {
      const document = new DOMParser().parseFromString(text, "image/svg+xml");
      return { error: document.querySelector("parsererror") !== null,
        values: [...document.querySelectorAll("g.node text")].map((t) => t.textContent)
          .filter((text) => !text.startsWith("0x")).slice(0, 4),
        styled: document.querySelector("style")?.textContent.includes("stroke") ?? false };
    }, fs.readFileSync(files.svg, "utf8"));
    assert.deepEqual(parsed, { error: false, values: ["4", "5", "6", "7"], styled: true });
    const png = fs.readFileSync(files.png);
    const width = await page.evaluate(() => document.getElementById("bench-drawing").viewBox.baseVal.width);
    assert.equal(png.readUInt32BE(16), Math.ceil(width * 2));
    await bench(page, "finish");
    await done(page);
  });

  test("predict mode asks before every operation, and a wrong answer is told beside what the program did", async () => {
    const page = await open(started.browser, started.server.url);
    await benchWith(page, [1, 2, 3], false);
    await bench(page, "predicting", true);
    const cases = [
      { call: ["addToHead", 0], about: /about to put 0 in front of the first node/, answer: "0, 1, 2, 3", right: true },
      { call: ["deleteFromTail"], about: /about to delete the last node/, answer: 2, right: true },
      { call: ["addToTail", 9], about: /about to append 9/, answer: "0, 1, 2", right: false,
        says: /^Not this time: its forward listing was 0, 1, 2, 9, where you said 0, 1, 2\./ },
      { call: ["deleteFromHead"], about: /delete the first node\. Which node will head point at/, answer: null,
        right: false, says: /holding 1, where you said the list would be empty\./ },
    ];
    for (const { call, about, answer, right, says } of cases) {
      await bench(page, "call", ...call);
      assert.match(await page.locator("#bench-question-text").textContent(), about, call[0]);
      assert.equal(await bench(page, "answer", answer), right, call[0]);
      if (says !== undefined) {
        assert.match(await page.locator("#bench-predict-result").textContent(), says);
      }
    }
    assert.equal(await bench(page, "listing"), listingOf([1, 2, 9]));
    // A fresh bench keeps nothing of the answers before.
    await bench(page, "clear");
    assert.equal(await page.locator("#bench-predict-result").textContent(), "");
    await done(page);
  });

  test("a second call while one is stopped is refused, saying which runs", async () => {
    const page = await open(started.browser, started.server.url);
    await benchWith(page, [1], true);
    await bench(page, "call", "addToTail", 2);
    const refused = await page.evaluate(() => window.dlist.bench.call("addToHead", 3).then(() => "made",
      (error) => error.message));
    assert.match(refused, /addToTail is still running: step on or finish it first/);
    await bench(page, "finish");
    assert.equal(await bench(page, "listing"), listingOf([1, 2]));
    await done(page);
  });

  test("its pointer writes: a constant few at either end, whatever the length", async () => {
    const page = await open(started.browser, started.server.url);
    await benchWith(page, [], false);
    for (let i = 0; i < 6; i += 1) {
      await bench(page, "call", "addToTail", i);
    }
    await bench(page, "call", "addToHead", -1);
    await bench(page, "call", "deleteFromTail");
    await bench(page, "call", "deleteFromHead");
    const costs = await bench(page, "cost");
    assert.deepEqual(costs.map(({ writes }) => writes), [2, 3, 3, 3, 3, 3, 2, 2, 2]);
    assert.deepEqual(costs.map(({ hops }) => hops), [0, 0, 1, 2, 3, 4, 0, 5, 0]);
    assert.equal(await page.locator("#bench-plot .call").count(), costs.length);
    assert.match(await page.locator("#bench-plot").getAttribute("aria-label"),
      /addToTail, 6 calls, 0 to 4 hops at lengths 0 to 5; deleteFromHead, 1 call, 0 to 0 hops/);
    await done(page);
  });

  test("the bench and the dialogue never share nodes or output, even with both stopped", async () => {
    const page = await open(started.browser, started.server.url);
    await type(page, "1 2\n");
    await page.evaluate(() => window.dlist.stepping(true));
    await type(page, "3\n");
    const dialogueStop = await read(page, "current");
    assert.equal(dialogueStop.operation, "addToTail");

    const columns = await page.evaluate(() => window.dlist.terminal().cols);
    await benchWith(page, [7, 8], true);
    await page.setViewportSize({ width: 500, height: 700 });  // While the terminal is not shown.
    await bench(page, "call", "addToHead", 6);
    const benchStop = await bench(page, "current");
    assert.equal(benchStop.operation, "addToHead");
    assert.notEqual(await page.evaluate(() => window.dlist.bench.module() === window.dlist.module()), true);
    // Each stopped where it was; each has its own nodes.
    await page.setViewportSize({ width: 1280, height: 720 });
    await page.evaluate(() => window.dlist.view("program"));
    assert.deepEqual(await read(page, "current"), dialogueStop);
    assert.equal(await page.evaluate(() => window.dlist.terminal().cols), columns);
    assert.deepEqual(dialogueStop.nodes.map((node) => node.value), [1, 2]);
    assert.deepEqual(benchStop.nodes.map((node) => node.value), [7, 8]);

    await page.evaluate(() => window.dlist.finish());
    await bench(page, "finish");
    await type(page, "-1\n");
    assert.equal(await read(page, "output"), native("1 2\n3\n-1\n").output);
    assert.deepEqual((await read(page, "drawing")).forward, [1, 2, 3]);
    assert.equal(await bench(page, "listing"), listingOf([6, 7, 8]));
    await done(page);
  });

  test("predict mode asks on the bench too, and checks the answer against the bench's listing", async () => {
    const page = await open(started.browser, started.server.url);
    await benchWith(page, [4, 5], false);
    await bench(page, "predicting", true);
    await bench(page, "call", "addToTail", 6);
    assert.deepEqual(await bench(page, "question"), { operation: "addToTail", value: 6, asks: ["listing", "hops"] });
    assert.equal(await bench(page, "answer", "4, 5, 6"), true);
    assert.equal(await bench(page, "listing"), listingOf([4, 5, 6]));
    await done(page);
  });
});

describe("the exercises", () => {
  // For each, calls on an empty list that show its fault in the listing,
  // the lines the fault makes the listing write (forwards, backwards), and
  // whether the prev chain from tail then fails to mirror the next chain.
  const SHOWN_BY = {
    "head-link": { calls: [["addToTail", 1], ["addToTail", 2], ["addToHead", 0]], writes: ["0, 1, 2", "2, 1"],
      broken: true },
    "tail-link": { calls: [["addToTail", 1], ["addToTail", 2], ["addToTail", 3]], writes: ["1, 2, 3", "3"],
      broken: true },
    "hand-over": { calls: [["addToTail", 5]], writes: ["5, 5", "5, 5"], broken: false },
    "walk-end": { calls: [["addToTail", 1], ["addToTail", 2], ["deleteFromTail", null]], writes: ["1, 2", "2, 1"],
      broken: false },
    "head-first": { calls: [["addToTail", 1], ["addToHead", 0]], writes: ["0", "0"], broken: true },
  };

  test("each one's fault shows in the listing, its line is accepted, and another line is refused", async () => {
    const EXERCISES = await faultsTable();
    const page = await open(started.browser, started.server.url);
    const listed = await page.evaluate(() => window.dlist.exercises());
    assert.deepEqual(listed.map(({ id }) => id).sort(), Object.keys(SHOWN_BY).sort());
    for (const { id, operation, title } of listed) {
      assert.ok(title.length > 20 && title.startsWith(operation), id);
      const exercise = EXERCISES.find((each) => each.id === id);
      const { calls, writes, broken } = SHOWN_BY[id];
      const sound = calls.reduce((values, [name, value]) =>
        ({ addToTail: () => [...values, value], addToHead: () => [value, ...values],
          deleteFromTail: () => values.slice(0, -1) })[name](), []);
      // The list's own operations list it soundly...
      await benchWith(page, [], false);
      for (const [name, value] of calls) {
        await bench(page, "call", name, value);
      }
      assert.equal(await bench(page, "listing"), listingOf(sound), id);
      // ...the exercise's copy does not.
      await page.evaluate((which) => window.dlist.exercise(which), id);
      for (const [name, value] of calls) {
        await bench(page, "call", name, value);
      }
      const listing = await bench(page, "listing");
      assert.notEqual(listing, listingOf(sound), `${id}: the listing shows the fault`);
      assert.equal(listing, `${HEAD}${writes[0]}\n${TAIL}${writes[1]}\n`, `${id}: what the fault makes it write`);
      // The drawing shows a chain that ends early, its null clear of every
      // box, live and at a stop.
      const nullsOverBoxes = () => page.evaluate(() => {
        const svg = document.getElementById("bench-drawing");
        const boxes = [...svg.querySelectorAll("g.node rect")].map((rect) => rect.getBBox());
        return [...svg.querySelectorAll("text.null")].map((text) => text.getBBox()).filter((mark) => boxes.some((box) =>
          mark.x < box.x + box.width && mark.x + mark.width > box.x && mark.y < box.y + box.height &&
          mark.y + mark.height > box.y));
      });
      assert.deepEqual(await nullsOverBoxes(), [], `${id}: no null over a box`);
      // The drawing's description says where the prev chain does not
      // mirror the next chain, and only there.
      const described = await page.locator("#bench-drawing").getAttribute("aria-label");
      assert.equal(/The prev links do not lead back along the same nodes/.test(described), broken, `${id}: ${described}`);
      // Stepped, the copy is told as its own code does it, at every stop.
      await page.evaluate((which) => window.dlist.exercise(which), id);
      await bench(page, "stepping", true);
      for (const [name, value] of calls) {
        await bench(page, "call", name, value);
        const stops = await stopsOfTheCall(page);
        assert.ok(stops.length > 1, `${id}: ${name} stops`);
        stops.slice(1).forEach((stop, i) => checkNarration(stops[i], stop, `${id}: ${name}, stop ${i + 2}`));
        assert.deepEqual(stops.map((stop) => stop.step), stops.map((_, i) => i + 1), `${id}: ${name} counted`);
        assert.ok(stops.every((stop) => stop.steps === stops.length), `${id}: ${name} of ${stops.length}`);
      }
      assert.equal(await bench(page, "listing"), listing, `${id}: stepped, the same listing`);
      await bench(page, "stepping", false);
      await bench(page, "stepping", true);
      await bench(page, "call", "addToHead", 7);
      assert.deepEqual(await nullsOverBoxes(), [], `${id}: at a stop, no null over a box`);
      await bench(page, "finish");
      await bench(page, "stepping", false);
      assert.ok(await page.locator("#exercise").isVisible());

      for (const line of exercise.answers) {
        const judged = await page.evaluate((number) => window.dlist.answerLine(number), line);
        assert.equal(judged.right, true, `${id}: line ${line}`);
        assert.match(judged.explanation, /is the fault/);
      }
      const { first } = exercise;
      // A line is a whole number from 1.
      for (const given of [0, -1, 1.5, "3"]) {
        const refused = await page.evaluate((number) => window.dlist.answerLine(number).then(() => "taken",
          (error) => error.message), given);
        assert.match(refused, new RegExp(`takes a line's number, a whole number from 1, not ` +
          `${typeof given === "number" ? String(given).replace(".", "\\.") : "a string"}$`), String(given));
      }
      const wrong = await page.evaluate((number) => window.dlist.answerLine(number), first);
      assert.equal(wrong.right, false);
      assert.match(wrong.explanation, /not the fault: it does what the list's own/);
      assert.match(await page.locator("#exercise-result").textContent(), /^Not this one: Line/);
    }
    await done(page);
  });

  test("an exercise's code pane opens on the copy's operation; a line of the listing's code clicked is no answer",
    async () => {
      const context = await started.browser.newContext({ viewport: { width: 1280, height: 720 } });
      const page = await open(context, started.server.url);
      await page.evaluate(() => window.dlist.exercise("walk-end"));
      await bench(page, "settled");
      const exercise = (await faultsTable()).find(({ id }) => id === "walk-end");
      // The operation's first line, in the pane's view.
      const seen = await page.evaluate((first) => {
        const pane = document.getElementById("bench-source").getBoundingClientRect();
        const line = document.querySelector(`#bench-source .line[data-line="${first}"]`).getBoundingClientRect();
        return line.top >= pane.top && line.bottom <= pane.bottom;
      }, exercise.first);
      assert.equal(seen, true, `line ${exercise.first} in view`);
      // The listing's walks stepped: the pane shows listing.cpp, whose
      // lines answer nothing.
      await bench(page, "stepping", true);
      await bench(page, "steppingListing", true);
      page.evaluate(() => window.dlist.bench.call("addToTail", 1));
      await page.waitForFunction(() => window.dlist.bench.current() !== null);
      for (let steps = 0; (await bench(page, "current")).file !== "src/core/listing.cpp"; ++steps) {
        assert.ok(steps < 50, "the listing's walks are reached");
        await bench(page, "step");
      }
      assert.equal(await page.locator("#bench-source-name").textContent(), "src/core/listing.cpp");
      await page.locator("#bench-source .line.current").click();
      assert.equal(await page.locator("#exercise-result").textContent(), "");
      assert.equal(await page.locator("#exercise-line").inputValue(), "");
      await bench(page, "finish");
      await done(page);
      await context.close();
    });

  test("a bench link's &walks and &fields are the bench's, and a refused clipboard leaves the link to copy by hand",
    async () => {
      const page = await open(started.browser, `${started.server.url}#bench=addToTail:1,addToTail:2&walks&fields`, {
        beforeLoad: (p) => p.addInitScript(() => {
          navigator.clipboard.writeText = () => Promise.reject(new DOMException("Write permission denied.", "NotAllowedError"));
        }),
      });
      await page.waitForFunction(() => window.dlist.bench.cost().length === 2);
      await bench(page, "settled");
      for (const box of ["#bench-step-listing", "#bench-step-fields", "#bench-step-mode"]) {
        assert.equal(await page.locator(box).isChecked(), true, box);
      }
      assert.equal(await page.locator("#step-listing").isChecked(), false, "the program's own stays as it was");
      assert.match(await bench(page, "link"), /#bench=addToTail:1,addToTail:2&step&fields&walks$/);
      await page.getByRole("button", { name: "Copy a link to these calls" }).click();
      await page.waitForFunction(() => /copy it from there/.test(document.getElementById("bench-status").textContent));
      assert.equal(await page.locator("#bench-link-field").isVisible(), true);
      assert.equal(await page.locator("#bench-link-field").inputValue(), await bench(page, "link"));
      await done(page);
    });

  test("out of memory in step mode, a call that adds a value says so, leaves the list as it was, and the bench goes on",
    async () => {
      const page = await open(started.browser, started.server.url);
      for (const [operation, exercise] of [["addToTail", null], ["addToHead", null], ["addToTail", "hand-over"]]) {
        // Three calls, so that the fourth's entry in the bench's history
        // needs no more room: the node is what memory lacks.
        if (exercise === null) {
          await benchWith(page, [1, 2, 3], true);
        } else {
          await page.evaluate((id) => window.dlist.exercise(id), exercise);
          await bench(page, "stepping", false);
          for (const value of [1, 2, 3]) {
            await bench(page, "call", "addToTail", value);
          }
          await bench(page, "stepping", true);
        }
        const before = await bench(page, "listing");
        const blocks = await page.evaluate(() => {
          const module = window.dlist.bench.module();
          const taken = [];
          for (let size = 1 << 20; size >= 8; size >>= 1) {
            for (let block = module._malloc(size); block !== 0; block = module._malloc(size)) {
              taken.push(block);
            }
          }
          window.taken = taken;
          return taken.length;
        });
        assert.ok(blocks > 0);
        const called = page.evaluate((name) => window.dlist.bench.call(name, 5).then(() => "done", (error) => `failed: ${error}`),
          operation);
        for (let steps = 0; steps < 50 && await bench(page, "current") !== null; ++steps) {
          await bench(page, "step");
        }
        assert.equal(await called, "done", `${operation} ${exercise ?? ""}`);
        assert.equal(await page.locator("#bench-status").textContent(),
          `${operation}(5) could not be made: out of memory. The list is as it was.`);
        assert.equal(await bench(page, "listing"), before);
        // Memory given back, the next call is made, and stopped as ever.
        await page.evaluate(() => {
          for (const block of window.taken) {
            window.dlist.bench.module()._free(block);
          }
        });
        const again = page.evaluate((name) => window.dlist.bench.call(name, 6), operation);
        await page.waitForFunction(() => window.dlist.bench.current() !== null);
        await bench(page, "finish");
        await again;
        assert.match(await page.locator("#bench-status").textContent(), new RegExp(`^${operation}\\(6\\) on a list of \\d`));
      }
      await done(page);
    });

  test("a teacher's link opens an exercise with its calls made, and a line is chosen in the code", async () => {
    const page = await open(started.browser,
      `${started.server.url}#exercise=walk-end&bench=addToTail:1,addToTail:2,deleteFromTail`);
    await page.waitForFunction(() => window.dlist.bench.cost().length === 3);
    await bench(page, "settled");
    assert.equal(await bench(page, "listing"), listingOf([1, 2]), "deleteFromTail deleted nothing");
    assert.ok(await page.locator("#bench-view").isVisible());
    assert.equal(await page.locator("#program-view").isVisible(), false);
    // It opens stepping, as the bench does opened by hand.
    assert.equal(await page.locator("#bench-step-mode").isChecked(), true);
    assert.match(await bench(page, "link"), /#exercise=walk-end&bench=addToTail:1,addToTail:2,deleteFromTail&step$/);
    await page.getByRole("button", { name: "Copy a link to these calls" }).click();
    await page.waitForFunction(() => /Copied the link to 3 calls in the exercise walk-end|copy it from there/
      .test(document.getElementById("bench-status").textContent));
    assert.equal(await page.locator("#bench-link-field").inputValue(), await bench(page, "link"));
    // Step mode counts the stops the copy makes: its walk goes one node
    // further, a test and a hop more than the list's own.
    await bench(page, "stepping", true);
    await bench(page, "call", "deleteFromTail");
    const { steps } = await bench(page, "current");
    assert.match(await page.locator("#bench-status").textContent(),
      new RegExp(`is stopped inside deleteFromTail, at step 1 of ${steps}\\.$`));
    const stops = await stopsOfTheCall(page);
    assert.equal(stops.length, steps);
    assert.deepEqual(["walkPastLastTest", "walkToNextToLastHop"].map((kind) =>
      stops.filter((stop) => stop.kind === kind).length), [2, 1]);
    assert.equal(await bench(page, "listing"), listingOf([1, 2]));
    const line = page.locator("#bench-source .line", { hasText: "while (nextToLast->next != nullptr) {" });
    await line.click();
    assert.match(await page.locator("#exercise-result").textContent(), /^Right: Line \d+ is the fault\. The walk tests/);
    await page.getByRole("button", { name: "Leave the exercise" }).click();
    await bench(page, "settled");
    assert.equal(await page.locator("#exercise").isVisible(), false);
    assert.equal(await bench(page, "listing"), "");
    // A link to the program's passes, opened now in the same tab, replays
    // where it is seen.
    await page.evaluate(() => {
      location.hash = "#input=77%0A";
    });
    await page.waitForFunction(() => window.dlist.history().length === 1 && window.dlist.history()[0].read === "77");
    assert.ok(await page.locator("#program-view").isVisible());
    assert.equal(await page.locator("#bench-view").isVisible(), false);
    await done(page);
  });

  test("a link of the most calls it may replay opens them all, and the page answers while it makes them", async () => {
    const MOST = 10000;
    // A task that notes, each time the page gives it a turn, how many of
    // the calls have been made.
    const page = await open(started.browser, `${started.server.url}#bench=${Array(MOST).fill("addToHead:-2147483648")
      .join(",")}`, { beforeLoad: (tab) => tab.addInitScript((most) => {
      window.turns = [];
      const turn = () => {
        const made = window.dlist?.bench?.calls().length ?? 0;
        window.turns.push(made);
        if (made < most) {
          setTimeout(turn, 0);
        }
      };
      setTimeout(turn, 0);
    }, MOST) });
    await page.waitForFunction((most) => window.dlist.bench.calls().length === most, MOST);
    await bench(page, "settled");
    const turns = await page.evaluate(() => window.turns);
    assert.ok(turns.some((made) => made > 0 && made < MOST), "the page had a turn while the calls were made");
    assert.equal((await bench(page, "drawing")).length, MOST);
    assert.equal(await page.locator("#bench-costs tbody tr").count(), 8, "the table shows the last calls");
    // Each call's length is the list's before it, whatever is drawn; the
    // last 1,000 calls' costs are kept, for the table and the plot.
    const costs = await bench(page, "cost");
    assert.equal(costs.length, 1000);
    assert.deepEqual(costs.slice(-2).map((cost) => cost.length), [MOST - 2, MOST - 1]);
    assert.equal(await page.locator("#bench-plot .call").count(), 1000);
    assert.match(await page.locator("#bench-costs tbody tr").first().textContent(), /9,999/, "newest first");
    await done(page);
  });

  test("embedded in a course page, an exercise shows its task and its code, and a bad link says why", async () => {
    const context = await started.browser.newContext({ viewport: { width: 800, height: 720 } });
    const page = await open(context, `${started.server.url}?embed#exercise=tail-link`);
    await bench(page, "settled");
    for (const part of ["#exercise-task", "#exercise-line", "#bench-source", "#bench-source-name"]) {
      assert.ok(await page.locator(part).isVisible(), `${part} is shown`);
    }
    assert.match(await page.locator("#exercise-task").textContent(), /List::addToTail, lines \d+ to \d+ in the code/);
    // All of it in the frame, and no line of the code cut.
    const fits = await page.evaluate(() => {
      const { scrollHeight, scrollWidth } = document.documentElement;
      const source = document.getElementById("bench-source");
      const bottoms = ["#exercise", "#exercise-line", "#bench-source", "#bench-listing"]
        .map((selector) => document.querySelector(selector).getBoundingClientRect().bottom);
      return { scrollHeight, scrollWidth, cut: source.scrollWidth - source.clientWidth, bottom: Math.max(...bottoms) };
    });
    assert.deepEqual(fits, { scrollHeight: 720, scrollWidth: 800, cut: 0, bottom: fits.bottom });
    assert.ok(fits.bottom <= 720, `the exercise and the code end at ${fits.bottom}`);
    await done(page);
    const refused = await open(context, `${started.server.url}?embed#step&zap`);
    assert.ok(await refused.locator("#link-refused").isVisible());
    assert.match(await refused.locator("#link-refused").textContent(), /could not be used: it has "zap"/);
    await done(refused);
    await context.close();
  });

  test("a link whose exercise or calls cannot be used says why, and opens the page plainly", async () => {
    const page = await open(started.browser, `${started.server.url}#exercise=walk-end&bench=addToTail:x`);
    assert.match(await page.locator("#link-refused").textContent(),
      /could not be used: its bench call 1, addToTail, needs a whole number/);
    assert.ok(await page.locator("#program-view").isVisible());
    await done(page);
  });
});

describe("the bench as a person uses it", () => {
  test("by keys: the tab, a value typed and Enter, the step keys, and its own step mode alone", async () => {
    const page = await open(started.browser, started.server.url);
    await page.setViewportSize({ width: 1280, height: 720 });
    await page.evaluate(() => window.dlist.stepping(true));  // The dialogue's step mode, which keeps out of it.
    await page.keyboard.press("Escape");
    await page.locator("#tab-program").focus();
    await page.keyboard.press("ArrowRight");
    assert.equal(await page.locator("#tab-bench").getAttribute("aria-selected"), "true");
    await bench(page, "settled");
    await page.locator("#bench-value").fill("42");
    await page.locator("#bench-value").press("Enter");
    await bench(page, "settled");
    assert.equal((await bench(page, "current")).kind, "checkHead");
    assert.match(await page.locator("#bench-status").textContent(), /addToTail\(42\) is stopped inside addToTail, at step 1 of 7/);
    // The focus has left the value field for Step, so the step keys step.
    assert.equal(await page.evaluate(() => document.activeElement.id), "bench-step-next");
    let pressed = 0;
    for (let stop = await bench(page, "current"); stop !== null; stop = await bench(page, "current")) {
      assert.ok(++pressed < 20, "the keys step the call to its end");
      await page.keyboard.press("ArrowRight");
      await bench(page, "settled");
    }
    assert.equal(await bench(page, "listing"), listingOf([42]));
    assert.match(await page.locator("#bench-status").textContent(), /^addToTail\(42\) on a list of 0: 0 hops, 2 pointer writes\.$/);
    // Stepped to its end, the call leaves the focus where the next is made.
    assert.equal(await page.evaluate(() => document.activeElement.id), "bench-value");
    assert.equal(await read(page, "current"), null, "the dialogue did not step");
    // An exercise chosen from the list opens with step mode as it was.
    await page.getByRole("link", { name: /the link back from a new last node/ }).click();
    await bench(page, "settled");
    assert.ok(await page.locator("#exercise").isVisible());
    assert.match(await page.evaluate(() => location.hash), /^#exercise=tail-link$/);
    assert.equal(await page.locator("#bench-step-mode").isChecked(), true);
    await page.getByRole("button", { name: "Leave the exercise" }).click();
    await bench(page, "settled");
    await bench(page, "call", "addToTail", 42);
    await bench(page, "finish");
    // A value that is no whole number is refused, and nothing is called.
    await page.locator("#bench-value").fill("4x");
    await page.getByRole("button", { name: "addToHead(value)" }).click();
    assert.match(await page.locator("#bench-status").textContent(), /addToHead takes a whole number .* the value is "4x"/);
    assert.equal((await bench(page, "cost")).length, 1);
    await assert.rejects(bench(page, "call", "addToTail"), /addToTail takes a whole number .* not null/);
    await done(page);
  });

  for (const [width, height] of [[1280, 720], [390, 844]]) {
    test(`screenshots at ${width} × ${height}: the bench stopped in a walk, and an exercise`, async () => {
      const page = await open(started.browser, started.server.url);
      await page.setViewportSize({ width, height });
      await benchWith(page, [3, 1, 4, 1, 5], true);
      await bench(page, "call", "deleteFromTail");
      while ((await bench(page, "current")).kind !== "walkToNextToLastHop") {
        await bench(page, "step");
      }
      // At a projector's size, what a lesson needs is on one screen: the
      // calls, the listing, the drawing, the narration, the controls and
      // the line about to run; on a phone, the page scrolls to the lesson.
      const inView = (selectors) => page.waitForFunction((all) => all.every((selector) => {
        const box = document.querySelector(selector).getBoundingClientRect();
        return box.top >= 0 && box.left >= 0 && box.bottom <= innerHeight && box.right <= innerWidth;
      }), selectors);
      const lesson = ["#bench-drawing-pane", "#bench-narration", "#bench-step-next", "#bench-source .line.current"];
      await inView(width >= 760 ? ["#bench-form", "#bench-listing", ...lesson] : lesson);
      await page.screenshot({ path: path.join(SCREENSHOTS, `bench-${width}x${height}.png`) });

      await page.evaluate(() => window.dlist.exercise("tail-link"));
      await bench(page, "stepping", false);
      for (const value of [1, 2, 3]) {
        await bench(page, "call", "addToTail", value);
      }
      await page.evaluate(() => window.dlist.answerLine(33));
      await settle(page);
      if (width >= 760) {
        await inView(["#exercise-line", "#exercise-result", "#bench-listing", "#bench-drawing-pane"]);
      } else {
        await page.locator("#exercise").scrollIntoViewIfNeeded();
        await inView(["#exercise-line"]);
      }
      await page.screenshot({ path: path.join(SCREENSHOTS, `exercise-${width}x${height}.png`) });
      await done(page);
    });
  }

  test("on a phone, a line of the code tapped as the answer has its verdict under the code, in view", async () => {
    const context = await started.browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true,
      isMobile: true });
    const page = await open(context, started.server.url);
    await page.evaluate(() => window.dlist.exercise("tail-link"));
    await bench(page, "settled");
    const line = page.locator('#bench-source .line[data-line="64"]');
    await line.scrollIntoViewIfNeeded();
    await line.tap();
    const verdict = page.locator("#line-verdict");
    assert.ok(await verdict.isVisible());
    assert.equal(await verdict.textContent(), await page.locator("#exercise-result").textContent());
    assert.match(await verdict.textContent(), /^Right: /);
    const box = await verdict.boundingBox();
    assert.ok(box.y >= 0 && box.y + box.height <= 844, `the verdict at ${box.y}`);
    // Answered in the exercise's own field, in view there, it is not said twice.
    await page.locator("#exercise-line").fill("33");
    await page.locator("#exercise-form button[type=submit]").click();
    assert.equal(await verdict.isVisible(), false);
    await done(page);
    await context.close();
  });
});
