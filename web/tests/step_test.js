// Step mode in headless Chromium: the program stopped inside its real
// operations, the list read from its memory at every stop, the real source
// line, Back and Finish, the keyboard, and the same output as without it.
//
// Environment: as page_test.js.
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { describe, test } = require("node:test");
const { startBrowser, native, settle, open, type, read, done } = require("./browser.js");

const SCREENSHOTS = process.env.DLIST_SCREENSHOTS;
const LIST_CPP = fs.readFileSync(path.join(__dirname, "..", "..", "src", "core", "list.cpp"), "utf8").split("\n");

const started = startBrowser();

// Opens the page with `values` in the list, typed without stepping, then
// turns step mode on.
async function openWith(values) {
  const page = await open(started.browser, started.server.url);
  if (values.length > 0) {
    await type(page, `${values.join(" ")}\n`);
  }
  await page.evaluate(() => window.dlist.stepping(true));
  return page;
}

// Every stop of the pass under way, stepped through one by one: current()
// at each, until the pass is over.
async function stopsOfThePass(page) {
  const stops = [];
  for (let stop = await read(page, "current"); stop !== null; stop = await read(page, "current")) {
    stops.push(stop);
    assert.ok(stops.length < 5000, "the pass ends");
    await page.evaluate(() => window.dlist.step());
  }
  return stops;
}

// The stops of `typed`'s pass, with a list of `length` nodes (10, 20, ...)
// before it: {values, page, stops, kinds}.
async function passOnList(length, typed) {
  const values = Array.from({ length }, (_, i) => 10 * (i + 1));
  const page = await openWith(values);
  await type(page, typed);
  const stops = await stopsOfThePass(page);
  return { values, page, stops, kinds: stops.map((stop) => stop.kind) };
}

// The head chain of a stop's nodes: from head, along next, as drawn.
function headChain(stop) {
  const byAddress = new Map(stop.nodes.map((node) => [node.address, node]));
  const chain = [];
  for (let address = stop.pointers.head; address !== null && byAddress.has(address); address = byAddress.get(address).next) {
    chain.push(byAddress.get(address));
  }
  return chain;
}

// Checks what holds at every stop: the line is the file's own, and its
// text the code shown; every drawn node's links, next and prev alike, lead
// to drawn nodes or null, and along the chain from head each node's next
// is the next node's address, and the next node's prev this one's (but
// where the statement about to run is the one that sets it).
function checkEveryStop(stops) {
  for (const stop of stops) {
    const where = `at ${stop.kind}`;
    assert.equal(LIST_CPP[stop.line - 1].trim().replace(/\s*\/\/ NOLINT.*$/, ""), stop.code, where);
    const chain = headChain(stop);
    chain.forEach((node, i) => {
      const next = chain[i + 1];
      if (next !== undefined) {
        assert.equal(node.next, next.address, `${where}: a next link`);
        // The new node before it is linked back; the second node once its
        // prev is cleared, before the first is freed.
        if (!(stop.kind === "linkNewToLast" && next.address === stop.pointers.node) &&
          !(stop.kind === "freeFirst" && next.address === stop.pointers.second)) {
          assert.equal(next.prev, node.address, `${where}: a prev link`);
        }
      }
    });
    if (chain.length > 0) {
      assert.equal(chain[0].prev, null, `${where}: the first node's prev`);
    }
  }
}

const CODE = {
  checkHead: "if (head == nullptr) {", handOverToAddToHead: "addToHead(value);",
  makeFirstNode: "Node* const node = new Node{value, head, nullptr};", checkOldHead: "if (head != nullptr) {",
  setTailToNew: "tail = node;", setHeadToNew: "head = node;", addToHeadReturns: "}",
  makeLastNode: "Node* const node = new Node{value, nullptr, nullptr};", walkStart: "Node* last = head;",
  walkTest: "while (last->next != nullptr) {", walkHop: "last = last->next;", linkLastToNew: "last->next = node;", linkNewToLast: "node->prev = last;",
  setTail: "tail = node;", addToTailReturns: "}",
  checkHeadToDelete: "if (head == nullptr) {", nothingToDelete: "return;", takeSecond: "Node* const second = head->next;",
  checkSecond: "if (second != nullptr) {", clearSecondsPrev: "second->prev = nullptr;", freeFirst: "delete head;",
  moveHead: "head = second;", checkEmpty: "if (head == nullptr) {", clearTail: "tail = nullptr;",
  deleteFromHeadReturns: "}",
};

describe("appending, stopped at every step", () => {
  for (const length of [0, 1, 2, 5]) {
    test(`to a list of ${length}`, async () => {
      const { values, page, stops, kinds } = await passOnList(length, "99\n");
      const expected = length === 0
        ? ["checkHead", "handOverToAddToHead", "makeFirstNode", "checkOldHead", "setTailToNew", "setHeadToNew",
          "addToHeadReturns"]
        : ["checkHead", "makeLastNode", "walkStart", ...Array(length - 1).fill(["walkTest", "walkHop"]).flat(),
          "walkTest", "linkLastToNew", "linkNewToLast", "setTail", "addToTailReturns"];
      assert.deepEqual(kinds, expected);
      for (const stop of stops) {
        assert.equal(stop.code, CODE[stop.kind], stop.kind);
      }
      // Each stop is counted within the call, against the stops the call
      // really made (addToTail hands an empty list to addToHead, whose
      // stops are the call's too).
      const counted = stops.map((stop) => [stop.operation, stop.step, stop.steps]);
      assert.deepEqual(counted, stops.map((_, i) => ["addToTail", i + 1, stops.length]));
      checkEveryStop(stops);

      const first = stops[0];
      assert.deepEqual(headChain(first).map((node) => node.value), values);
      const old = headChain(first).map((node) => node.address);
      const made = stops.find((stop) => stop.kind === (length === 0 ? "checkOldHead" : "walkStart"));
      const created = made.pointers.node;
      assert.equal(made.changed, "node");
      assert.equal(made.nodes.find((node) => node.address === created).value, 99);
      if (length > 0) {
        // The walk: last starts at head and hops once a node after the
        // first, along the next links, to the last node.
        const cursor = stops.filter((stop) => stop.kind === "walkHop" || stop.kind === "linkLastToNew")
          .map((stop) => stop.pointers.last);
        assert.deepEqual(cursor, old);
        // The loop's test at every node last meets, the last node's, which
        // ends the walk, included.
        const tests = stops.filter((stop) => stop.kind === "walkTest");
        assert.deepEqual(tests.map((stop) => stop.pointers.last), old);
        assert.match(stops[stops.indexOf(tests.at(-1)) + 1].narration,
          /^last->next is null: last is at the last node, -?\d+ \(0x[0-9a-f]+\), and the walk ends\.$/);
        const linked = stops.find((stop) => stop.kind === "linkNewToLast");
        assert.equal(linked.changed, "last->next");
        assert.equal(linked.nodes.find((node) => node.address === old.at(-1)).next, created);
        assert.equal(linked.nodes.find((node) => node.address === created).prev, null, "not linked back yet");
        const back = stops.find((stop) => stop.kind === "setTail");
        assert.equal(back.changed, "node->prev");
        assert.equal(back.nodes.find((node) => node.address === created).prev, old.at(-1));
        assert.equal(back.pointers.tail, old.at(-1), "tail not moved yet");
      }
      const last = stops.at(-1);
      assert.equal(last.changed, length === 0 ? "head" : "tail");
      assert.equal(last.pointers.tail, created);
      assert.equal(last.pointers.head, length === 0 ? created : old[0]);
      // After the pass, the drawing is the list.
      const all = [...values, 99];
      const shown = all.length <= 9 ? all : [...all.slice(0, 4), ...all.slice(-4)];
      assert.deepEqual(await read(page, "drawing"), {
        forward: shown, backward: [...shown].reverse(), head: all[0], tail: 99, length: all.length,
      });
      await done(page);
    });
  }
});

describe("deleting the first node, stopped at every step", () => {
  for (const length of [0, 1, 2, 3]) {
    test(`of a list of ${length}`, async () => {
      const { values, page, stops, kinds } = await passOnList(length, "-2\n");
      if (length === 0) {
        assert.deepEqual(kinds, ["checkHeadToDelete", "nothingToDelete"]);
        assert.deepEqual(stops.map((stop) => [stop.pointers.head, stop.pointers.tail]), [[null, null], [null, null]]);
        await done(page);
        return;
      }
      assert.deepEqual(kinds, ["checkHeadToDelete", "takeSecond", "checkSecond",
        ...(length > 1 ? ["clearSecondsPrev"] : []), "freeFirst", "moveHead", "checkEmpty",
        ...(length === 1 ? ["clearTail"] : []), "deleteFromHeadReturns"]);
      checkEveryStop(stops);
      const addresses = headChain(stops[0]).map((node) => node.address);
      const second = addresses[1] ?? null;
      const at = (kind) => stops.find((stop) => stop.kind === kind);
      assert.equal(at("checkSecond").pointers.second, second);
      if (length > 1) {
        assert.equal(at("freeFirst").changed, "second->prev");
        assert.equal(at("freeFirst").nodes.find((node) => node.address === second).prev, null);
      }
      // Freed at the stop after delete, drawn as freed there, and gone at
      // the next; head dangles at it until it moves.
      assert.equal(at("freeFirst").freed, null);
      assert.equal(at("moveHead").freed, addresses[0]);
      assert.equal(at("moveHead").pointers.head, addresses[0]);
      assert.ok(!at("moveHead").nodes.some((node) => node.address === addresses[0]), "a freed node's fields are not read");
      assert.equal(at("checkEmpty").freed, null);
      assert.equal(at("checkEmpty").pointers.head, second);
      assert.equal(at("checkEmpty").changed, "head");
      assert.equal(at("deleteFromHeadReturns").pointers.tail, length === 1 ? null : addresses.at(-1));
      // A pointer that still holds the freed address, and only such, is said
      // to dangle: head until it moves; tail, when the only node went, until
      // it is cleared.
      assert.deepEqual(stops.map((stop) => [stop.kind, stop.dangling]).filter(([, names]) => names.length > 0),
        [["moveHead", length === 1 ? ["head", "tail"] : ["head"]],
          ...(length === 1 ? [["checkEmpty", ["tail"]], ["clearTail", ["tail"]]] : [])]);
      assert.equal(await page.locator("#drawing g.node.freed").count(), 0, "the live list has no freed node");
      assert.deepEqual((await read(page, "drawing")).forward, values.slice(1));
      await done(page);
    });
  }

  test("the freed node is drawn as freed, with its address", async () => {
    const page = await openWith([1, 2]);
    await type(page, "-2\n");
    while ((await read(page, "current")).kind !== "moveHead") {
      await page.evaluate(() => window.dlist.step());
    }
    const freed = await read(page, "current").then((stop) => stop.freed);
    const node = page.locator("#drawing g.node.freed");
    assert.equal(await node.count(), 1);
    assert.equal(await node.getAttribute("data-address"), String(freed));
    assert.match(await node.textContent(), new RegExp(`0x${freed.toString(16)}: freed`));
    await done(page);
  });

  test("tail left dangling when the only node goes is drawn to the freed node, until it is cleared", async () => {
    const page = await openWith([1]);
    await type(page, "-2\n");
    while ((await read(page, "current")).kind !== "checkEmpty") {
      await page.evaluate(() => window.dlist.step());
    }
    const stop = await read(page, "current");
    assert.equal(stop.pointers.head, null);
    const ghost = page.locator("#drawing g.node.freed");
    assert.equal(await ghost.count(), 1);
    assert.equal(await ghost.getAttribute("data-address"), String(stop.pointers.tail));
    assert.equal(await page.getAttribute('#drawing .pointer[data-name="tail"]', "data-target"), String(stop.pointers.tail));
    assert.match(stop.narration, /tail still holds the freed node's address: it dangles\.$/);
    await page.evaluate(() => window.dlist.step());  // tail = nullptr; is about to run.
    await page.evaluate(() => window.dlist.step());
    assert.equal((await read(page, "current")).kind, "deleteFromHeadReturns");
    assert.equal(await ghost.count(), 0);
    await done(page);
  });
});

describe("the drawing at each stop", () => {
  // The names of the pointers drawn now that overlap, in pairs, and those
  // whose arrows land on one another.
  const crowded = (page) => page.evaluate(() => {
    const marks = [...document.querySelectorAll("#drawing g.pointer")].map((g) => {
      const box = g.querySelector("text").getBBox();
      return { name: g.dataset.name, box, x: Number(g.querySelector("line").getAttribute("x1")) };
    });
    const found = [];
    marks.forEach((a, i) => marks.slice(i + 1).forEach((b) => {
      const apart = a.box.x + a.box.width <= b.box.x || b.box.x + b.box.width <= a.box.x ||
        a.box.y + a.box.height <= b.box.y || b.box.y + b.box.height <= a.box.y;
      if (!apart || Math.abs(a.x - b.x) < 1) {
        found.push(`${a.name}/${b.name}`);
      }
    }));
    return found;
  });

  // What the drawing shows of the stop `stop` (as current() gives it, read
  // from memory) that is not so: each node's fields, inside its box, as
  // they are in memory; the link or pointer marked as changed.
  const misdrawn = (page, stop) => page.evaluate((seen) => {
    const hex = (address) => (address === null ? "null" : `0x${address.toString(16)}`);
    const wrong = [];
    const inside = (inner, outer) => inner.x >= outer.x - 0.5 && inner.x + inner.width <= outer.x + outer.width + 0.5;
    for (const g of document.querySelectorAll("#drawing g.node:not(.freed)")) {
      const node = seen.nodes.find((n) => n.address === Number(g.dataset.address));
      const box = g.querySelector("rect").getBBox();
      for (const field of ["prev", "next"]) {
        const text = g.querySelector(`text.field.${field}`);
        if (text !== null && (text.textContent !== hex(node[field]) || !inside(text.getBBox(), box))) {
          wrong.push(`${field} of ${hex(node.address)}`);
        }
      }
    }
    const [pointer, field] = (seen.changed ?? "").split("->");
    const links = [...document.querySelectorAll("#drawing line.link.changed")];
    const pointers = [...document.querySelectorAll("#drawing g.pointer.changed")].map((g) => g.dataset.name);
    if (field !== undefined) {
      if (links.length !== 1 || !links[0].classList.contains(field) ||
        Number(links[0].dataset.from) !== seen.pointers[pointer]) {
        wrong.push(`the changed link ${seen.changed}`);
      }
    } else if (links.length > 0 || (seen.changed !== null && seen.changed in seen.pointers &&
      (pointers.length !== 1 || pointers[0] !== seen.changed))) {
      wrong.push(`the changed pointer ${seen.changed}`);
    }
    return wrong;
  }, stop);

  for (const [values, typed] of [[[1], "-2\n"], [[1, 2], "-2\n"], [[], "5\n"], [[1], "5\n"], [[1, 2, 3], "5\n"]]) {
    for (const fields of [false, true]) {
      test(`shows memory as it is, and no pointer covers another: ${typed.trim()} on [${values}]` +
        `${fields ? ", with the fields" : ""}`, async () => {
        const page = await openWith(values);
        if (fields) {
          await page.check("#step-fields");
        }
        await type(page, typed);
        for (let stop = await read(page, "current"); stop !== null; stop = await read(page, "current")) {
          assert.deepEqual(await crowded(page), [], `at ${stop.kind}`);
          assert.deepEqual(await misdrawn(page, stop), [], `at ${stop.kind}`);
          await page.evaluate(() => window.dlist.step());
        }
        await done(page);
      });
    }
  }
});

describe("the fields", () => {
  test("at 1,600 px a stop with the fields is drawn at full size, its field text clean", async () => {
    const context = await started.browser.newContext({ viewport: { width: 1600, height: 900 } });
    const page = await open(context, started.server.url);
    await type(page, "1 2 3\n");
    await page.evaluate(() => window.dlist.stepping(true));
    await page.check("#step-fields");
    await type(page, "4\n");
    while ((await read(page, "current")).kind !== "walkHop") {
      await page.evaluate(() => window.dlist.step());
    }
    const drawn = await page.evaluate(() => {
      const svg = document.getElementById("drawing");
      const field = svg.querySelector("text.field");
      return {
        scale: svg.getBoundingClientRect().width / svg.viewBox.baseVal.width,
        stroke: getComputedStyle(field).stroke,
      };
    });
    assert.ok(drawn.scale >= 0.99, `drawn at ${drawn.scale.toFixed(2)} of its size`);
    assert.equal(drawn.stroke, "none", "the field text is not stroked");
    await done(page);
    await context.close();
  });
});

describe("Back, Finish and step mode off", () => {
  test("Back and forward again give the same stops; Finish ends as never stepping does", async () => {
    const page = await openWith([5, 6, 7]);
    await type(page, "8\n");
    const seen = [await read(page, "current")];
    for (let i = 0; i < 4; ++i) {
      await page.evaluate(() => window.dlist.step());
      seen.push(await read(page, "current"));
    }
    for (let i = 3; i >= 0; --i) {
      await page.evaluate(() => window.dlist.back());
      assert.deepEqual(await read(page, "current"), seen[i], `back to stop ${i}`);
    }
    for (let i = 1; i <= 4; ++i) {
      await page.evaluate(() => window.dlist.step());
      assert.deepEqual(await read(page, "current"), seen[i], `forward to stop ${i}`);
    }
    await page.evaluate(() => window.dlist.finish());
    assert.equal(await read(page, "current"), null);
    await type(page, "-1\nx\n");
    assert.equal(await read(page, "output"), native("5 6 7\n8\n-1\nx\n").output);
    assert.deepEqual((await read(page, "drawing")).forward, [5, 6, 7, 8]);
    await done(page);
  });

  for (const listing of [false, true]) {
    test(`a session stepped through${listing ? ", its listings too," : ""} writes what the console program writes`,
      async () => {
        const page = await openWith([]);
        await page.evaluate((on) => window.dlist.steppingListing(on), listing);
        const input = "3 4\n-2\nabc\n-2\n-2\n5\n-1\nx\n";
        await type(page, input);
        let stops = 0;
        while (await read(page, "current") !== null) {
          await page.evaluate(() => window.dlist.step());
          stops += 1;
        }
        assert.ok(stops > 20);
        assert.deepEqual({ output: await read(page, "output"), notices: await read(page, "notices") }, native(input));
        assert.equal(await read(page, "state"), "ended");
        await done(page);
      });
  }

  test("Finish pressed while looking back at an earlier stop finishes this pass only", async () => {
    const page = await openWith([5, 6]);
    await type(page, "7\n");
    await page.evaluate(() => window.dlist.step());
    await page.evaluate(() => window.dlist.step());
    await page.evaluate(() => window.dlist.back());
    await page.evaluate(() => window.dlist.finish());
    assert.equal(await read(page, "current"), null);
    await type(page, "8\n");
    assert.equal((await read(page, "current"))?.kind, "checkHead", "the next pass stops again");
    assert.equal(await page.isChecked("#step-mode"), true);
    await done(page);
  });

  test("Finish pressed while looking back at a finished pass's stops leaves the next pass stopping", async () => {
    const page = await openWith([5, 6]);
    await type(page, "7\n");
    await page.evaluate(() => window.dlist.finish());
    await settle(page);
    assert.equal(await read(page, "current"), null);
    // Back from the live list shows the finished pass's last stop again.
    await page.evaluate(() => window.dlist.back());
    assert.notEqual(await read(page, "current"), null);
    await page.evaluate(() => window.dlist.finish());
    assert.equal(await read(page, "current"), null);
    await type(page, "8\n");
    assert.equal((await read(page, "current"))?.kind, "checkHead", "the next pass stops");
    await done(page);
  });

  test("P toggles the presentation size, but not where it is typed text: the terminal taking input, a field", async () => {
    const page = await open(started.browser, started.server.url);
    const big = () => page.evaluate(() => document.documentElement.classList.contains("big"));
    await page.focus("#terminal textarea");
    await page.keyboard.type("p");
    assert.equal(await big(), false);
    assert.match(await read(page, "screen"), /\.\.\.\.\.\.p/);
    await page.keyboard.press("Backspace");
    await page.evaluate(() => window.dlist.view("bench"));
    await page.fill("#bench-value", "");
    await page.focus("#bench-value");
    await page.keyboard.type("P");
    assert.equal(await big(), false);
    assert.equal(await page.inputValue("#bench-value"), "P");
    await page.focus("#bench-clear");
    await page.keyboard.press("p");
    assert.equal(await big(), true);
    await done(page);
  });

  test("Ctrl-C while stopped ends the run and leaves no stop behind", async () => {
    const page = await openWith([5, 6]);
    await type(page, "7\n");
    await page.evaluate(() => window.dlist.step());
    await page.focus("#terminal textarea");
    await page.keyboard.press("Control+C");
    await settle(page);
    assert.equal(await read(page, "state"), "interrupted");
    assert.equal(await read(page, "current"), null);
    assert.equal(await page.locator("#narration").textContent(), "");
    assert.equal(await page.locator("#source .line.current").count(), 0);
    for (const button of ["#step-back", "#step-next", "#step-play", "#step-finish"]) {
      assert.equal(await page.isDisabled(button), true, button);
    }
    assert.deepEqual((await read(page, "drawing")).forward, [5, 6]);
    await done(page);
  });

  test("a pass chosen in the history while stopped gives way to the next stop, and says so", async () => {
    const page = await openWith([5, 6]);
    await type(page, "7\n");
    await page.selectOption("#history", "1");
    assert.deepEqual((await read(page, "drawing")).forward, [5]);
    assert.equal(await page.isDisabled("#history-live"), false);
    await page.evaluate(() => window.dlist.step());
    assert.equal((await read(page, "current")).kind, "makeLastNode");
    assert.equal(await page.evaluate(() => document.getElementById("history").selectedIndex), -1);
    assert.equal(await page.isDisabled("#history-live"), true);
    await done(page);
  });

  test("turned off while stopped, the pass runs on", async () => {
    const page = await openWith([1]);
    await type(page, "2\n");
    assert.notEqual(await read(page, "current"), null);
    await page.evaluate(() => window.dlist.stepping(false));
    assert.equal(await read(page, "current"), null);
    await type(page, "3\n");
    assert.equal(await read(page, "current"), null);
    assert.deepEqual((await read(page, "drawing")).forward, [1, 2, 3]);
    await done(page);
  });
});

describe("the listing's walks", () => {
  test("forward along next from head, then back along prev from the last node", async () => {
    const page = await openWith([1, 2, 3]);
    await page.evaluate(() => window.dlist.steppingListing(true));
    await type(page, "4\n");
    const stops = (await stopsOfThePass(page)).filter((stop) => stop.kind.startsWith("listing"));
    // At each node the loop's test, then its value written and the hop;
    // at the last one the test that ends the walk.
    const walk = (direction) => [...Array(3).fill([`listing${direction}Test`, `listing${direction}Write`,
      `listing${direction}Hop`]).flat(), `listing${direction}Test`, `listing${direction}End`];
    assert.deepEqual(stops.map((stop) => stop.kind), ["listingForwardStart", ...walk("Forward"), ...walk("Backward")]);
    const values = (stop) => stop.nodes.find((node) => node.address === stop.pointers.node)?.value;
    assert.deepEqual(stops.map(values), [undefined, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4, 4, 3, 3, 3, 2, 2, 2, 1, 1]);
    // The code shown is a plain walk, and the code that ran.
    assert.deepEqual([...new Set(stops.map((stop) => stop.code))], ["const Node* node = head;",
      "while (node->next != nullptr) {", "out << node->value << \", \";", "node = node->next;",
      "out << node->value << '\\n' << std::flush;", "while (node->prev != nullptr) {", "node = node->prev;"]);
    for (const [i, stop] of stops.entries()) {
      assert.equal(stop.file, "src/core/listing.cpp");
      assert.ok(stop.pointers.head !== null && stop.pointers.tail !== null, "the list's ends are known");
      assert.deepEqual([stop.operation, stop.step, stop.steps], ["the listing", i + 1, stops.length]);
    }
    assert.match(stops[2].narration, /^node->next is not null: 2 \(0x[0-9a-f]+\) follows\.$/);
    assert.match(stops[11].narration, /^node->next is null: 4 \(0x[0-9a-f]+\) is the last node, and the forward walk ends\. Its value ends the forward line\.$/);
    // What the walk wrote is the listing, as the console writes it.
    const output = await read(page, "output");
    assert.ok(output.includes("---List looking from the head-------\n1, 2, 3, 4\n" +
      "---List looking from the tail-------\n4, 3, 2, 1\n"), output.slice(-400));
    assert.ok(native("1 2 3\n4\n").output.startsWith(output), "the console wrote the same");
    await done(page);
  });
});

describe("a long list", () => {
  test("a walk of 1,000 nodes: a bounded drawing that follows the cursor, and Finish", async () => {
    const values = Array.from({ length: 1000 }, (_, i) => i + 1);
    const page = await openWith(values);
    await type(page, "1001\n");
    for (let i = 0; i < 22; ++i) {
      await page.evaluate(() => window.dlist.step());
    }
    const stop = await read(page, "current");
    assert.equal(stop.kind, "walkHop");
    const last = stop.nodes.find((node) => node.address === stop.pointers.last);
    assert.equal(last.value, 10, "the cursor has hopped nine times");
    const drawn = new Set(stop.nodes.map((node) => node.address));
    assert.ok(drawn.has(last.next) && drawn.has(last.prev), "the cursor's neighbours are drawn");
    assert.ok(await page.locator("#drawing g.node").count() <= 16, "the drawing is bounded");
    assert.ok(await page.locator("#drawing g.gap").count() >= 1);
    await page.evaluate(() => window.dlist.finish());
    assert.equal(await read(page, "current"), null);
    const drawing = await read(page, "drawing");
    assert.equal(drawing.length, 1001);
    assert.equal(drawing.tail, 1001);
    await done(page);
  });
});

describe("a long pass", () => {
  test("Back over the stops that were not kept says so, on either side of them", async () => {
    const page = await openWith(Array.from({ length: 600 }, (_, i) => i + 1));
    await type(page, "601\n");
    const stops = await page.evaluate(async () => {
      let count = 0;
      while (window.dlist.current() !== null) {
        await window.dlist.step();
        count += 1;
      }
      return count;
    });
    assert.ok(stops > 500, `${stops} stops`);
    // Back from the live list, through the last 450 stops kept, to the
    // first of them, then over the gap.
    await page.evaluate(async () => {
      for (let i = 0; i < 450; ++i) {
        await window.dlist.back();
      }
    });
    const dropped = (stops - 500).toLocaleString("en-US");
    assert.match(await page.locator("#narration").textContent(),
      new RegExp(`\\(The ${dropped} stops before this one were not kept: Back goes on past them\\.\\)$`));
    await page.evaluate(() => window.dlist.back());
    assert.match(await page.locator("#narration").textContent(),
      new RegExp(`\\(The ${dropped} stops after this one were not kept: Step goes on past them\\.\\)$`));
    await page.evaluate(() => window.dlist.back());
    assert.doesNotMatch(await page.locator("#narration").textContent(), /not kept/);
    await done(page);
  });
});

describe("the controls", () => {
  test("Play pressed at the prompt plays the next pass, and a screen reader hears only where it paused", async () => {
    const page = await openWith([1, 2, 3]);
    await page.selectOption("#step-speed", "20");
    // How often the narration changes while it is a live region.
    await page.evaluate(() => {
      const narration = document.getElementById("narration");
      window.told = 0;
      new MutationObserver(() => {
        window.told += narration.getAttribute("aria-live") === "off" ? 0 : 1;
      }).observe(narration, { childList: true, characterData: true, subtree: true });
    });
    await page.click("#step-play");
    await page.evaluate(() => window.dlist.type("4\n"));
    await page.waitForFunction(() => window.dlist.current() === null && window.dlist.history().length === 4 &&
      document.getElementById("step-play").textContent === "Play");
    assert.deepEqual((await read(page, "drawing")).forward, [1, 2, 3, 4]);
    assert.ok(await page.evaluate(() => window.told) <= 2, "the live region is not flooded");
    assert.equal(await page.getAttribute("#narration", "aria-live"), "polite");
    await done(page);
  });

  test("keyboard alone: step mode on, a value typed, Step, Back, Play and Finish by their keys", async () => {
    const page = await open(started.browser, started.server.url);
    const focused = () => page.evaluate(() => {
      const element = document.activeElement;
      const style = getComputedStyle(element);
      return { id: element.id, outline: style.outlineStyle !== "none" && parseFloat(style.outlineWidth) >= 2 };
    });
    await page.keyboard.press("Escape");
    await page.keyboard.press("Tab");
    await page.keyboard.press("Tab");
    assert.deepEqual(await focused(), { id: "step-mode", outline: true });
    await page.keyboard.press("Space");
    assert.equal(await page.isChecked("#step-mode"), true);
    // Back to the terminal, and a value typed.
    await page.focus("#terminal textarea");
    await page.keyboard.type("7");
    await page.keyboard.press("Enter");
    await settle(page);
    assert.equal((await read(page, "current")).kind, "checkHead");
    // Out of the terminal: the keys step.
    await page.keyboard.press("Escape");
    await page.keyboard.press("Tab");
    await page.keyboard.press("ArrowRight");
    await settle(page);
    assert.equal((await read(page, "current")).kind, "handOverToAddToHead");
    await page.keyboard.press("ArrowLeft");
    assert.equal((await read(page, "current")).kind, "checkHead");
    // A presentation clicker's PageDown and PageUp step as → and ← do, and
    // scroll nothing.
    const scrolled = await page.evaluate(() => window.scrollY);
    await page.keyboard.press("PageDown");
    await settle(page);
    assert.equal((await read(page, "current")).kind, "handOverToAddToHead");
    await page.keyboard.press("PageUp");
    assert.equal((await read(page, "current")).kind, "checkHead");
    assert.equal(await page.evaluate(() => window.scrollY), scrolled);
    await page.keyboard.press("Space");
    assert.equal(await page.locator("#step-play").textContent(), "Pause");
    // Play steps to the end of the pass, and stops there.
    await page.waitForFunction(() => window.dlist.current() === null &&
      document.getElementById("step-play").textContent === "Play");
    // F finishes a pass; the Step button has an outline when it has the focus.
    await page.focus("#terminal textarea");
    await page.keyboard.type("8");
    await page.keyboard.press("Enter");
    await settle(page);
    await page.focus("#step-next");
    assert.deepEqual(await focused(), { id: "step-next", outline: true });
    await page.keyboard.press("f");
    await settle(page);
    assert.equal(await read(page, "current"), null);
    assert.deepEqual((await read(page, "drawing")).forward, [7, 8]);
    await done(page);
  });

  test("a screenshot of a stop inside an append's walk, with the fields and addresses shown", async () => {
    const page = await openWith([4, 7, 9]);
    await page.setViewportSize({ width: 1200, height: 2000 });
    await page.check("#step-fields");
    await type(page, "5\n");
    while ((await read(page, "current")).kind !== "walkHop") {
      await page.evaluate(() => window.dlist.step());
    }
    await page.evaluate(() => window.dlist.step());
    // After the hop, the loop's test again: the line that ran and the line
    // about to run are each marked.
    const stop = await read(page, "current");
    assert.equal(stop.kind, "walkTest");
    assert.match(await page.locator("#narration").textContent(), /^last moves to the next node: 7 \(0x[0-9a-f]+\)\.$/);
    assert.equal(await page.locator("#source .line.current").textContent(),
      `${stop.line}    while (last->next != nullptr) {\n`);
    assert.equal(await page.locator("#source .line.ran").textContent(), `${stop.ran}        last = last->next;\n`);
    assert.equal(await page.locator("#drawing text.field.next").count(), 4);
    const top = await page.locator("#drawing-section").boundingBox();
    const bottom = await page.locator("#source").boundingBox();
    await page.screenshot({ path: path.join(SCREENSHOTS, "step.png"),
      clip: { x: 0, y: top.y - 8, width: 1200, height: bottom.y + bottom.height - top.y + 16 } });
    await done(page);
  });
});

describe("a lesson on one screen", () => {
  // Where `selector` is on the screen: {top, bottom, left, right}.
  const where = (page, selector) => page.evaluate((s) => {
    const { top, bottom, left, right } = document.querySelector(s).getBoundingClientRect();
    return { top, bottom, left, right };
  }, selector);

  test("a link steps from the pass it names, with the fields, and the keys step from the terminal", async () => {
    const typed = "3\n4\n5\n6\n";
    const page = await open(started.browser, `${started.server.url}#input=${encodeURIComponent(typed)}&from=4&fields`);
    await page.waitForFunction(() => window.dlist.current() !== null);
    await settle(page);
    // The three passes before it ran through; the link's options are set.
    assert.equal((await read(page, "history")).length, 3);
    assert.equal(await page.isChecked("#step-fields"), true);
    assert.equal(await page.evaluate(() => document.activeElement.closest("#terminal") !== null), true);
    // While the program is stopped, the step keys step, the terminal's focus
    // notwithstanding, and nothing of them is typed.
    const kinds = [(await read(page, "current")).kind];
    for (let i = 0; i < 3; ++i) {
      await page.keyboard.press("ArrowRight");
      await settle(page);
      kinds.push((await read(page, "current")).kind);
    }
    assert.deepEqual(kinds, ["checkHead", "makeLastNode", "walkStart", "walkTest"]);
    assert.match(await page.locator("#status").textContent(),
      /^Stopped inside addToTail, at step 4 of 12: → Step, ← Back, Space Play, F Finish\.$/);
    assert.deepEqual(await read(page, "status"), { state: "stopped", operation: "addToTail", step: 4, steps: 12 });
    await page.keyboard.press("ArrowLeft");
    await settle(page);
    assert.equal((await read(page, "current")).kind, "walkStart");
    assert.match(await page.locator("#status").textContent(), /^Stopped inside addToTail, at step 4 of 12 \(showing its step 3\)/);
    await page.keyboard.press("f");
    await settle(page);
    assert.equal(await read(page, "current"), null);
    // At the prompt the keys are the terminal's again.
    await page.keyboard.type("7");
    await page.keyboard.press("Enter");
    await settle(page);
    await page.keyboard.press("F");
    await settle(page);
    assert.equal(await read(page, "current"), null);
    assert.equal(await read(page, "output"), native(`${typed}7\n`).output.split("......").slice(0, 6).join("......") + "......");
    assert.match(await read(page, "link"), /#input=3%0A4%0A5%0A6%0A7%0A&from=4&fields$/);
    await done(page);
  });

  test("while stopped, a checkbox, a button and the Speed list do not swallow the step keys", async () => {
    const page = await openWith([1, 2]);
    await type(page, "3\n");
    await page.click("#step-fields");  // Ticked, and it has the focus.
    await page.keyboard.press("ArrowRight");
    await settle(page);
    assert.equal((await read(page, "current")).number, 2);
    await page.keyboard.press("Space");
    assert.equal(await page.locator("#step-play").textContent(), "Pause");
    assert.match(await page.locator("#status").textContent(), /^Playing the steps of addToTail/);
    await page.keyboard.press("Space");
    assert.equal(await page.locator("#step-play").textContent(), "Play");
    assert.equal(await page.isChecked("#step-fields"), true);
    const number = (await read(page, "current")).number;
    await page.focus("#step-speed");
    await page.keyboard.press("ArrowRight");
    await settle(page);
    assert.equal((await read(page, "current")).number, number + 1);
    assert.equal(await page.inputValue("#step-speed"), "2");
    await page.focus("#step-next");
    await page.keyboard.press("f");
    await settle(page);
    assert.equal(await read(page, "current"), null);
    // With nothing to step, → on the Speed list still leaves the speed alone.
    await page.focus("#step-speed");
    await page.keyboard.press("ArrowRight");
    assert.equal(await page.inputValue("#step-speed"), "2");
    assert.deepEqual((await read(page, "drawing")).forward, [1, 2, 3]);
    await done(page);
  });

  test("the line that just ran and the line about to run, and nothing left over once the pass ends", async () => {
    const page = await openWith([1]);
    await type(page, "2\n");
    const stops = [];
    for (let stop = await read(page, "current"); stop !== null; stop = await read(page, "current")) {
      const marked = await page.evaluate(() => ({
        current: document.querySelector("#source .line.current")?.dataset.line,
        ran: document.querySelector("#source .line.ran")?.dataset.line,
      }));
      assert.deepEqual(marked, { current: String(stop.line), ran: stop.ran === null ? undefined : String(stop.ran) });
      stops.push(stop);
      await page.evaluate(() => window.dlist.step());
    }
    assert.equal(stops[0].ran, null, "nothing has run at an operation's first stop");
    stops.slice(1).forEach((stop, i) => {
      assert.equal(stop.ran, stops[i].line, `at ${stop.kind}`);
      assert.equal(stop.number, i + 2);
    });
    const left = () => page.evaluate(() => ({
      narration: document.getElementById("narration").textContent,
      marked: document.querySelectorAll("#source .line.current, #source .line.ran").length,
    }));
    assert.deepEqual(await left(), { narration: "", marked: 0 });
    // Looking back, then turning step mode off, leaves nothing either.
    await page.evaluate(() => window.dlist.back());
    assert.notEqual((await left()).narration, "");
    await page.evaluate(() => window.dlist.stepping(false));
    assert.deepEqual(await left(), { narration: "", marked: 0 });
    assert.equal(await page.locator("#status").textContent(), "Running: type numbers and press Enter.");
    const nothing = { operation: null, step: null, steps: null };
    assert.deepEqual(await read(page, "status"), { state: "typing", ...nothing });
    await type(page, "-1\n");
    assert.equal(await page.locator("#status").textContent(),
      "The input is over: the program waits for one more character, then ends.");
    assert.deepEqual(await read(page, "status"), { state: "waiting for a character", ...nothing });
    await type(page, "x\n");
    assert.deepEqual(await read(page, "status"), { state: "ended", ...nothing });
    await done(page);
  });

  test("at 1,280 × 720 the drawing, the narration, the controls and the code share the screen, at either size", async () => {
    const page = await openWith([10, 20, 30, 40, 50]);
    await page.click("#step-fields");
    await type(page, "60\n");
    for (let i = 0; i < 10; ++i) {
      await page.evaluate(() => window.dlist.step());
    }
    assert.equal((await read(page, "current")).kind, "walkHop");
    const inView = async (selector) => {
      const box = await where(page, selector);
      assert.ok(box.top >= 0 && box.bottom <= 720 && box.left >= 0 && box.right <= 1280,
        `${selector} in view: ${JSON.stringify(box)}`);
    };
    // The action in the drawing's pane: last, and the link it follows.
    const followed = () => page.waitForFunction(() => {
      const pane = document.getElementById("drawing-pane").getBoundingClientRect();
      const last = document.querySelector('#drawing .pointer[data-name="last"]').getBoundingClientRect();
      return last.left >= pane.left && last.right <= pane.right;
    });
    for (const size of ["normal", "big"]) {
      if (size === "big") {
        await page.focus("#step-next");
        await page.keyboard.press("p");
        assert.equal(await page.isChecked("#presentation"), true);
        // As large as the code pane beside the terminal lets it be.
        const code = await page.evaluate(() => parseFloat(getComputedStyle(document.getElementById("source")).fontSize));
        assert.ok(code >= 16, `the code at ${code} px`);
      }
      await followed();
      assert.equal(await page.evaluate(() => window.scrollY), 0);
      for (const selector of ["#drawing-pane", "#narration", ".step-controls", "#source", "#source .line.current",
        "#terminal"]) {
        await inView(selector);
      }
      if (SCREENSHOTS) {
        await page.screenshot({ path: path.join(SCREENSHOTS, `lesson-1280x720-${size}.png`) });
      }
    }
    // Steps on as far as the new node: the pane follows the walk.
    for (let i = 0; i < 4; ++i) {
      await page.evaluate(() => window.dlist.step());
      await followed();
    }
    // Zoomed to 150%, the screen is 853 × 480 of the page's pixels: the
    // drawing and the line about to run still share it.
    await page.keyboard.press("p");
    await page.setViewportSize({ width: 853, height: 480 });
    await page.evaluate(() => window.scrollTo(0, 0));
    // Once the code pane has kept its line in view at its new size.
    await page.waitForFunction(() => ["#drawing-pane", "#source .line.current"].every((selector) => {
      const box = document.querySelector(selector).getBoundingClientRect();
      return box.top >= 0 && box.bottom <= 480 && box.right <= 853;
    }));
    await done(page);
  });

  const screens = [
    { width: 1280, height: 720, present: true }, { width: 1440, height: 900, present: true },
    { width: 1920, height: 1080, present: true }, { width: 1440, height: 900, present: false },
    { width: 390, height: 844, present: false },
  ];
  // On a screen as wide as a laptop's, a hop of the walk in a list of two
  // with all four pointers; on a phone, one of five, whose pane keeps the
  // action, last, in view (the new node, drawn apart, is panned to later).
  for (const { width, height, present } of screens) {
    const phone = width < 760;
    test(`at ${width} × ${height}${present ? " in presentation size" : ""}, a stop's line, narration, controls and ` +
      `${phone ? "last" : "pointers"} are all in view`, async () => {
      const context = await started.browser.newContext({ viewport: { width, height } });
      const page = await open(context, started.server.url);
      await type(page, phone ? "10 20 30 40 50\n" : "10 20\n");
      await page.evaluate((on) => window.dlist.presenting(on), present);
      await page.evaluate(() => window.dlist.stepping(true));
      await type(page, "60\n");
      for (let i = 0; i < (phone ? 6 : 4); ++i) {
        await page.evaluate(() => window.dlist.step());
      }
      assert.equal((await read(page, "current")).kind, "walkHop");
      // Once the page (on a phone) and the drawing's pane have scrolled to
      // the action.
      const pointers = (phone ? ["last"] : ["head", "tail", "last", "node"])
        .map((name) => `#drawing .pointer[data-name="${name}"]`);
      const selectors = ["#drawing-pane", "#narration", ".step-controls", "#source .line.current", ...pointers];
      await page.waitForFunction((all) => all.every((selector) => {
        const box = document.querySelector(selector).getBoundingClientRect();
        const pane = document.getElementById("drawing-pane").getBoundingClientRect();
        const inside = !selector.includes("pointer") || (box.left >= pane.left && box.right <= pane.right);
        return inside && box.top >= 0 && box.left >= 0 && box.bottom <= innerHeight && box.right <= innerWidth;
      }), selectors);
      if (present) {
        // The drawing's text at the scale it is drawn, and the code and the
        // narration: none under 16 px.
        const sizes = await page.evaluate(() => {
          const svg = document.getElementById("drawing");
          const scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
          const px = (element) => parseFloat(getComputedStyle(element).fontSize);
          return [...svg.querySelectorAll("g.node text")].map((text) => px(text) * scale)
            .concat([document.getElementById("source"), document.getElementById("narration")].map(px));
        });
        assert.ok(Math.min(...sizes) >= 16, `text sizes ${sizes.map((size) => size.toFixed(1)).join(", ")}`);
      }
      if (SCREENSHOTS) {
        await page.screenshot({ path: path.join(SCREENSHOTS, `lesson-${width}x${height}${present ? "-present" : ""}.png`) });
      }
      await done(page);
      await context.close();
    });
  }

  test("embedded at 800 × 720: the lesson in view, and no key taken from the page around it until clicked", async () => {
    const context = await started.browser.newContext({ viewport: { width: 1000, height: 900 } });
    const page = await context.newPage();
    const url = `${started.server.url}?embed#input=${encodeURIComponent("4 7 9\n5\n")}&from=4`;
    await page.setContent(`<input id="host" autofocus><br><iframe src="${url}" width="800" height="720"></iframe>`);
    const frame = await (await page.waitForSelector("iframe")).contentFrame();
    await frame.waitForFunction(() => window.dlist !== undefined && window.dlist.current() !== null);
    await frame.evaluate(() => window.dlist.settled());
    assert.equal(await page.evaluate(() => document.activeElement.id), "host");
    await page.keyboard.type("12");
    assert.equal(await page.inputValue("#host"), "12");
    for (const selector of ["#terminal", "#drawing-pane", ".step-controls", "#source", "#source .line.current"]) {
      const box = await frame.evaluate((s) => {
        const { top, bottom, left, right } = document.querySelector(s).getBoundingClientRect();
        return { top, bottom, left, right };
      }, selector);
      assert.ok(box.top >= 0 && box.bottom <= 720 && box.left >= 0 && box.right <= 800, `${selector}: ${JSON.stringify(box)}`);
    }
    // The page no taller than its frame, and no line of the code cut.
    assert.deepEqual(await frame.evaluate(() => {
      const source = document.getElementById("source");
      return { height: document.documentElement.scrollHeight, cut: source.scrollWidth - source.clientWidth };
    }), { height: 720, cut: 0 });
    if (SCREENSHOTS) {
      await page.screenshot({ path: path.join(SCREENSHOTS, "lesson-embedded-800x720.png") });
    }
    // Clicked, it takes the keys.
    await frame.click("#step-next");
    await frame.evaluate(() => window.dlist.settled());
    await page.keyboard.press("ArrowRight");
    await frame.evaluate(() => window.dlist.settled());
    assert.equal((await frame.evaluate(() => window.dlist.current())).number, 3);
    assert.equal(await page.inputValue("#host"), "12");
    await context.close();
  });
});
