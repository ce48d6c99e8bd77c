// The web edition in headless Chromium: the program's sessions against the
// native dlist on the same input, the drawing after every pass (its values
// and its geometry), runs started again, failures shown, and the
// WebAssembly loaded served and from disk. input_test.js has the keyboard,
// pastes and every reader.
//
// Environment: DLIST_SITE (the built site), DLIST_NATIVE (the native dlist),
// DLIST_CHROMIUM (Chromium), DLIST_SCREENSHOTS (where screenshots go).
"use strict";

const assert = require("node:assert/strict");
const { describe, test } = require("node:test");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const { serve, startBrowser, native, settle, open, type, read, done } = require("./browser.js");

const SITE = process.env.DLIST_SITE;
const INT_MAX = 2147483647;
const INT_MIN = -2147483648;

const started = startBrowser();

// Sessions as at the console: what is typed in the page, and what the native
// program reads. The end of the input is Ctrl-D on an empty line.
const SESSIONS = [
  { name: "appends, deletes from the head and stops", input: "3\n4\n-2\n5\n-1\nx\n" },
  { name: "a delete on an empty list", input: "-2\n-1\nx\n" },
  { name: "several values on one line", input: "7 8 9\n-1\nx\n" },
  { name: "tabs, vertical tabs, form feeds and NUL between numbers", input: "1\t2\v3\f4\x005\n6\t\t7\n-1\nx\n" },
  { name: "long numbers clamped and split", input: "11111111111111111111\n-99999999999 -1\nx\n" },
  { name: "bases", input: "0x10 017 -0x1\nx\n" },
  { name: "not a number", input: "5\nfive 6\n7\n-1\nx\n" },
  { name: "lone signs and prefixes", input: "+\n-\n+-\n5\n0x\n-0xg\n-1\nx\n" },
  { name: "escape sequences and C1 controls, as bytes", input: "1\x1b[2J2\n\u009b3\n4\n-1\nx\n" },
  { name: "CR LF and lone CR end lines", input: "1\n2\n-1\nx\n", typed: "1\r\n2\r-1\r\nx\r" },
  { name: "the closing wait skips blank lines", input: "-1\n\n \t\nx\n" },
  { name: "a character left on the stop line", input: "-1 x\n" },
  { name: "the end of the input after values", input: "1 2 3", typed: "1 2 3\x04\x04" },
  { name: "the end of the input at once", input: "", typed: "\x04" },
  { name: "the end of the input at the closing wait", input: "4\n-1\n", typed: "4\n-1\n\x04" },
  ...[4095, 4096, 4097].map((length) => {
    // A line of `length` bytes, its newline included, around the page's
    // input buffer of 4,096 bytes: "7 " over and over, and a 7 or a 77.
    const body = "7 ".repeat(Math.floor((length - 2) / 2)) + (length % 2 === 0 ? "7" : "77");
    return { name: `a line of ${length} bytes, then another`, input: `${body}\n5\n-1\nx\n` };
  }),
];

describe("the program in the page", () => {
  for (const session of SESSIONS) {
    test(`writes what the console program writes: ${session.name}`, async () => {
      const page = await open(started.browser, started.server.url);
      await type(page, session.typed ?? session.input);
      assert.deepEqual({ output: await read(page, "output"), notices: await read(page, "notices") },
        native(session.input));
      assert.equal(await read(page, "state"), "ended");
      await done(page);
    });
  }

  test("Ctrl-D after text hands it over, and the program waits for the line to end, as at a console", async () => {
    const page = await open(started.browser, started.server.url);
    await type(page, "1 2\x04");
    const output = await read(page, "output");
    assert.equal(output.split("The list contents now").length - 1, 1, "one pass, for the 1");
    assert.equal(await read(page, "state"), "running");
    await type(page, "\x04");
    assert.equal(await read(page, "output"), native("1 2").output);
    assert.equal(await read(page, "state"), "ended");
    await done(page);
  });

  test("type() takes a string, and says so of anything else", async () => {
    const page = await open(started.browser, started.server.url);
    for (const [value, what] of [["123", "a number"], ['["1\\n"]', "an array"], ["null", "null"], ["undefined", "undefined"], ["({})", "an object"]]) {
      const error = await page.evaluate(`(() => { try { window.dlist.type(${value}); return null; } catch (e) { return [e.name, e.message]; } })()`);
      assert.deepEqual(error, ["TypeError", `dlist.type() takes a string, not ${what}`]);
    }
    assert.equal(await read(page, "output"), native("").output.split("......")[0] + "......");
    await done(page);
  });

  test("a value that cannot be allocated is left out with a notice, and the page goes on", async () => {
    const page = await open(started.browser, started.server.url);
    await type(page, "1\n");
    // Take all the memory the program may have, then give it back.
    const taken = await page.evaluate(() => {
      const module = window.dlist.module();
      const blocks = [];
      for (const size of [1 << 20, 1 << 16, 1 << 12, 256, 16, 1]) {
        for (let block = module._malloc(size); block; block = module._malloc(size)) {
          blocks.push(block);
        }
      }
      window.takenBlocks = blocks;
      return blocks.length;
    });
    assert.ok(taken > 0);
    await type(page, "2\n");
    assert.equal(await read(page, "notices"), "dlist: out of memory; the value 2 was not added\n");
    assert.deepEqual((await read(page, "drawing")).forward, [1]);
    await page.evaluate(() => window.takenBlocks.forEach((block) => window.dlist.module()._free(block)));
    await type(page, "3\n-1\nx\n");
    assert.deepEqual((await read(page, "drawing")).forward, [1, 3]);
    const closing = native("1\n3\n-1\nx\n").output.slice(-300);
    assert.equal((await read(page, "output")).slice(-300), closing);
    assert.equal(await read(page, "ended"), true);
    await done(page);
  });
});

describe("runs", () => {
  test("Start again gives a fresh program", async () => {
    const page = await open(started.browser, started.server.url);
    await type(page, "8\n-1\nx\n");
    assert.equal(await read(page, "ended"), true);
    await page.click("#restart");
    await settle(page);
    assert.equal(await read(page, "ended"), false);
    assert.equal(await read(page, "output"), native("").output.split("......")[0] + "......");
    assert.deepEqual((await read(page, "drawing")).forward, []);
    await type(page, "9\n-1\nx\n");
    assert.equal(await read(page, "output"), native("9\n-1\nx\n").output);
    await done(page);
  });

  test("restart() while the program waits ends that run at once; what is typed after goes to the new one", async () => {
    const page = await open(started.browser, started.server.url);
    await type(page, "5\n6");
    await page.evaluate(() => {
      window.restarted = window.dlist.restart();
      window.dlist.type("7\n");
    });
    await page.evaluate(() => window.restarted);
    await settle(page);
    // The greeting, the pass that read 7, and the next prompt: no more.
    const whole = native("7\n-1\nx\n").output;
    assert.equal(await read(page, "output"), whole.slice(0, whole.indexOf("......", whole.indexOf("......") + 1) + 6));
    assert.deepEqual((await read(page, "drawing")).forward, [7]);
    // The terminal shows the new run alone.
    const screen = await read(page, "screen");
    assert.match(screen, /^Begin\n/);
    assert.doesNotMatch(screen, /5|6/);
    await type(page, "-1\nx\n");
    assert.equal(await read(page, "output"), whole);
    await done(page);
  });

  test("restart() in the middle of a long paste drops the rest of it", async () => {
    const page = await open(started.browser, started.server.url);
    const line = Array.from({ length: 2000 }, (_, i) => i + 1).join(" ") + "\n";
    await page.evaluate((text) => window.dlist.type(text), line);
    await page.waitForFunction(() => window.dlist.output().length > 100000);
    await page.evaluate(() => window.dlist.restart());
    await type(page, "4\n");
    // The greeting, the pass that read 4, and the next prompt: no more.
    const whole = native("4\n-1\nx\n").output;
    assert.equal(await read(page, "output"), whole.slice(0, whole.indexOf("......", whole.indexOf("......") + 1) + 6));
    assert.deepEqual(await read(page, "drawing"), { forward: [4], backward: [4], head: 4, tail: 4, length: 1 });
    await done(page);
  });
});

describe("memory", () => {
  test("starting again frees the run it replaces: the heap after 30 restarts holds one run", async () => {
    const page = await open(started.browser, started.server.url);
    const cdp = await page.context().newCDPSession(page);
    // The page's JavaScript heap and the memory outside it that its objects
    // hold (the program's WebAssembly memory among them), once garbage is
    // collected.
    const held = async () => {
      await cdp.send("HeapProfiler.collectGarbage");
      const usage = await cdp.send("Runtime.getHeapUsage");
      return usage.usedSize + (usage.backingStorageSize ?? 0);
    };
    const values = `${Array.from({ length: 1000 }, (_, i) => i).join(" ")}\n`;
    // From the fifth run on, when the terminal's scrollback and the page's
    // code are warm, to the thirtieth.
    let warm = 0;
    for (let run = 1; run <= 30; ++run) {
      await type(page, values);
      await page.evaluate(() => window.dlist.restart());
      if (run === 5) {
        warm = await held();
      }
    }
    const after = await held();
    await type(page, values);
    const oneRun = (await held()) - after;
    assert.ok(after - warm < oneRun,
      `after 30 restarts the page holds ${((after - warm) / 1048576).toFixed(1)} MB more than after 5; ` +
      `one run of 1,000 values holds ${(oneRun / 1048576).toFixed(1)} MB`);
    await cdp.detach();
    await done(page);
  });
});

describe("a run replaced", () => {
  test("is let go once started again, the dialogue's and the bench's: nothing of the page keeps hold of it",
    async () => {
      const page = await open(started.browser, started.server.url);
      const cdp = await page.context().newCDPSession(page);
      await type(page, "1 2\n");
      await page.evaluate(() => window.dlist.bench.call("addToHead", 3));
      await page.evaluate(() => window.dlist.view("program"));
      // Weakly held: only what the page itself keeps of them keeps them.
      await page.evaluate(() => {
        window.replaced = [new WeakRef(window.dlist.module()), new WeakRef(window.dlist.bench.module())];
      });
      await page.evaluate(() => window.dlist.restart());
      await page.evaluate(() => window.dlist.bench.clear());
      await type(page, "4\n");
      await page.evaluate(() => window.dlist.bench.call("addToTail", 5));
      await page.evaluate(() => window.dlist.view("program"));
      // Twice: a finalized object may take a second collection to go.
      for (let collections = 0; collections < 2; ++collections) {
        await cdp.send("HeapProfiler.collectGarbage");
      }
      assert.deepEqual(await page.evaluate(() => window.replaced.map((run) => run.deref() === undefined)), [true, true]);
      assert.deepEqual((await read(page, "drawing")).forward, [4]);
      await cdp.detach();
      await done(page);
    });
});

describe("failures are shown", () => {
  test("a module that fails to load says why, and Start again tries again", async () => {
    const page = await open(started.browser, started.server.url, {
      beforeLoad: (p) => p.route("**/dlist.wasm", (route) => route.fulfill({ status: 404, body: "" })),
    }).catch(async (error) => assert.fail(error));
    assert.equal(await read(page, "state"), "failed");
    assert.match(await page.locator("#status").textContent(),
      /^The program stopped: it could not be loaded \(dlist\.wasm: 404.*\)\.$/);
    assert.equal(await page.locator("#restart").isVisible(), true);
    await page.unroute("**/dlist.wasm");
    await page.click("#restart");
    await settle(page);
    await type(page, "6\n-1\nx\n");
    assert.equal(await read(page, "output"), native("6\n-1\nx\n").output);
    // The browser reports the failed fetches itself; nothing else.
    page.messages = page.messages.filter((message) => !/404 \(Not Found\)/.test(message));
    await done(page);
  });

  test("a trap during a run stops it with the reason, and Start again gives a fresh program", async () => {
    const page = await open(started.browser, started.server.url);
    await type(page, "123456789\n");
    // Point the node's next link far past the program's memory: the next
    // append walks into it.
    const corrupted = await page.evaluate(() => {
      const node = Number(document.querySelector("#drawing g.node").dataset.address);
      const heap = window.dlist.module().HEAP32;
      if (heap[node >> 2] !== 123456789) {
        return false;
      }
      heap[(node >> 2) + 1] = 0x7ffffff0;
      return true;
    });
    assert.ok(corrupted);
    await type(page, "5\n");
    assert.equal(await read(page, "state"), "failed");
    assert.match(await page.locator("#status").textContent(), /^The program stopped: it met an error \(.*memory access out of bounds.*\)\.$/);
    await page.click("#restart");
    await settle(page);
    await type(page, "5\n-1\nx\n");
    assert.equal(await read(page, "output"), native("5\n-1\nx\n").output);
    await done(page);
  });
});

// The drawing's geometry, as laid out in the page: boxes, arrows, the box of
// the nodes left out, null marks and every label, with their extents.
async function geometry(page) {
  return page.evaluate(() => {
    const svg = document.getElementById("drawing");
    const extent = (element) => {
      const box = element.getBBox();
      return { left: box.x, right: box.x + box.width, top: box.y, bottom: box.y + box.height };
    };
    const number = (element, name) => Number(element.getAttribute(name));
    return {
      boxes: [...svg.querySelectorAll("g.node")].map((g) => ({
        ...extent(g.querySelector("rect")), value: Number(g.dataset.value), text: extent(g.querySelector("text")),
      })),
      gap: svg.querySelector("g.gap rect") ? extent(svg.querySelector("g.gap rect")) : null,
      arrows: [...svg.querySelectorAll("line.link")].map((line) => ({
        kind: line.classList.contains("next") ? "next" : "prev", x1: number(line, "x1"), x2: number(line, "x2"),
        y: number(line, "y1"), y2: number(line, "y2"), fromGap: line.classList.contains("from-gap"),
      })),
      nulls: [...svg.querySelectorAll("text.null.next, text.null.prev")].map((text) => ({
        kind: text.classList.contains("next") ? "next" : "prev", ...extent(text),
      })),
      labels: [...svg.querySelectorAll("text")].filter((text) => !text.closest("g.node, g.gap"))
        .map((text) => ({ text: text.textContent, ...extent(text) })),
    };
  });
}

const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

// Checks that the drawing shows `length` nodes without misleading: each
// arrow leaves one box and ends at the next one drawn along its chain (or
// at the box of the nodes left out, or at its chain's null mark); the null
// marks sit past the ends; each value fits its box; no two labels or boxes
// overlap; the box of the nodes left out is there only when some are.
function checkGeometry(drawn, length, when) {
  const { boxes, gap, arrows, nulls, labels } = drawn;
  const all = [...boxes, ...(gap ? [gap] : [])].sort((a, b) => a.left - b.left);
  const near = (a, b) => Math.abs(a - b) < 0.5;
  assert.equal(gap !== null, boxes.length < length, `${when}: a box of nodes left out only when some are`);
  for (const box of boxes) {
    assert.ok(box.text.left >= box.left && box.text.right <= box.right, `${when}: ${box.value} fits its box`);
  }
  for (const arrow of arrows) {
    const forward = arrow.kind === "next";
    assert.equal(arrow.y, arrow.y2, `${when}: arrows are level`);
    const from = all.findIndex((box) => near(arrow.x1, forward ? box.right : box.left));
    assert.ok(from >= 0 && arrow.y > all[from].top && arrow.y < all[from].bottom, `${when}: a ${arrow.kind} arrow leaves a box`);
    const next = all[forward ? from + 1 : from - 1];
    if (next !== undefined) {
      assert.ok(near(arrow.x2, forward ? next.left : next.right), `${when}: a ${arrow.kind} arrow ends at the next box`);
    } else {
      const mark = nulls.find((n) => n.kind === arrow.kind);
      assert.ok(mark && (forward ? mark.left >= arrow.x2 && mark.left - arrow.x2 < 8 : arrow.x2 >= mark.right && arrow.x2 - mark.right < 8),
        `${when}: the last ${arrow.kind} arrow ends at null`);
      assert.ok(arrow.y > mark.top && arrow.y < mark.bottom, `${when}: null is level with its arrow`);
    }
  }
  // One arrow of each kind leaves every box, the box of the nodes left out
  // included.
  for (const kind of ["next", "prev"]) {
    assert.equal(arrows.filter((a) => a.kind === kind).length, length === 0 ? 0 : all.length, `${when}: ${kind} arrows`);
  }
  if (length > 0) {
    assert.ok(nulls.find((n) => n.kind === "next").left > all[all.length - 1].right, `${when}: null after the last node`);
    assert.ok(nulls.find((n) => n.kind === "prev").right < all[0].left, `${when}: null before the first node`);
  }
  const things = [...labels, ...all];
  for (let i = 0; i < things.length; ++i) {
    for (let j = i + 1; j < things.length; ++j) {
      assert.ok(!overlap(things[i], things[j]),
        `${when}: ${things[i].text ?? "a box"} and ${things[j].text ?? "a box"} overlap`);
    }
  }
}

describe("the drawing", () => {
  test("after every pass it is the list, both ways, with its ends, and misleads in nothing", async () => {
    const page = await open(started.browser, started.server.url);
    const model = [];
    const check = async (when) => {
      const drawing = await read(page, "drawing");
      const shown = model.length <= 9 ? model : [...model.slice(0, 4), ...model.slice(-4)];
      assert.deepEqual(drawing, {
        forward: shown, backward: [...shown].reverse(),
        head: model.length ? model[0] : null, tail: model.length ? model[model.length - 1] : null,
        length: model.length,
      }, when);
      checkGeometry(await geometry(page), model.length, when);
    };
    await check("the empty list at the start");
    const steps = ["5", "-2", "-2", String(INT_MIN), String(INT_MAX), "7", "7", "-2", "0", "-10", "1", "2", "3", "4",
      "6", "-2", "-2", "-2", "-2", "-2", "-2", "-2", "-2", "-2", "-2"];
    for (const step of steps) {
      await type(page, step + "\n");
      const value = Number(step);
      if (value === -2) {
        model.shift();
      } else {
        model.push(value);
      }
      await check(`after ${step}, with ${model.length} nodes`);
    }
    await done(page);
  });

  test("head and tail on one node are both readable, and the longest value fits its box", async () => {
    const page = await open(started.browser, started.server.url);
    await type(page, `${INT_MIN}\n`);
    const drawn = await geometry(page);
    const names = drawn.labels.filter((label) => label.text === "head" || label.text === "tail");
    assert.equal(names.length, 2);
    assert.ok(!overlap(names[0], names[1]), "head and tail do not overlap");
    checkGeometry(drawn, 1, "one node");
    assert.equal(await page.locator("#drawing g.node text").textContent(), String(INT_MIN));
    await done(page);
  });

  test("nine nodes are drawn whole; from ten, a box stands for the two or more left out", async () => {
    const page = await open(started.browser, started.server.url);
    await type(page, "1 2 3 4 5 6 7 8 9\n");
    assert.equal(await page.locator("#drawing g.node").count(), 9);
    assert.equal(await page.locator("#drawing .gap").count(), 0);
    await type(page, "10\n");
    assert.equal(await page.locator("#drawing g.node").count(), 8);
    assert.equal(await page.locator("#drawing .gap text").textContent(), "… 2 more …");
    checkGeometry(await geometry(page), 10, "ten nodes");
    await done(page);
  });

  test("what the last pass changed is marked", async () => {
    const page = await open(started.browser, started.server.url);
    await type(page, "1 2\n");
    assert.equal(await page.locator("#drawing g.node.added").getAttribute("data-value"), "2");
    await type(page, "-2\n");
    assert.equal(await page.locator("#drawing g.node.added").count(), 0);
    assert.equal(await page.locator("#drawing text.deleted").count(), 1);
    checkGeometry(await geometry(page), 1, "after a deletion");
    // On a list too long to draw whole, the node just added is still marked.
    await type(page, `${Array.from({ length: 11 }, (_, i) => 10 + i).join(" ")}\n`);
    assert.equal(await page.locator("#drawing g.node.added").getAttribute("data-value"), "20");
    await done(page);
  });

  test("a long list is drawn as its ends, with a bounded number of nodes and arrows", async () => {
    const page = await open(started.browser, started.server.url);
    const values = Array.from({ length: 400 }, (_, i) => i + 1);
    await type(page, values.join(" ") + "\n");
    const drawing = await read(page, "drawing");
    const ends = [...values.slice(0, 4), ...values.slice(-4)];
    assert.deepEqual(drawing.forward, ends);
    assert.deepEqual(drawing.backward, [...ends].reverse());
    assert.equal(drawing.length, 400);
    assert.equal(await page.locator("#drawing g.node").count(), 8);
    assert.ok(await page.locator("#drawing line").count() <= 30);
    assert.match(await page.locator("#drawing .gap").textContent(), /392 more/);
    const label = await page.locator("#drawing").getAttribute("aria-label");
    assert.match(label, /400 nodes: 1, 2, 3, 4, and 392 more, then 397/);
    checkGeometry(await geometry(page), 400, "400 nodes");
    await done(page);
  });

  test("text is never drawn smaller than legible: a narrow pane scrolls instead", async () => {
    const page = await open(started.browser, started.server.url);
    await page.setViewportSize({ width: 375, height: 700 });
    await type(page, "1 2 3 4 5 6 7 8 9\n");
    const sizes = await page.evaluate(() => {
      const svg = document.getElementById("drawing");
      const scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
      const pane = document.getElementById("drawing-pane");
      return { text: 14 * scale, scrolls: pane.scrollWidth > pane.clientWidth };
    });
    assert.ok(sizes.text >= 10.49, `text drawn at ${sizes.text} px`);
    assert.equal(sizes.scrolls, true);
    await done(page);
  });
});

// Runs a short session in the page at `url`; checks it against the native
// program, and returns the names of the files the page asked for.
async function shortSession(url) {
  const page = await open(started.browser, url);
  const input = "3 4\n-2\n5\n-1\nx\n";
  await type(page, input);
  assert.equal(await read(page, "output"), native(input).output);
  assert.deepEqual((await read(page, "drawing")).forward, [4, 5]);
  await done(page);
  return page.files;
}

describe("the WebAssembly", () => {
  test("served, dlist.wasm is fetched, and not its base64 copy", async () => {
    const files = await shortSession(started.server.url);
    assert.ok(files.includes("dlist.wasm"), files.join(" "));
    assert.ok(!files.includes("dlist-wasm.js"), files.join(" "));
  });

  test("served as another type than application/wasm, it still runs", async () => {
    const plain = await serve(SITE, { ".wasm": "application/octet-stream" });
    try {
      await shortSession(plain.url);
    } finally {
      plain.close();
    }
  });

  test("opened from disk, it comes from its base64 copy", async () => {
    const files = await shortSession(pathToFileURL(path.join(SITE, "index.html")).href);
    assert.ok(files.includes("dlist-wasm.js"), files.join(" "));
    assert.ok(!files.includes("dlist.wasm"), files.join(" "));
  });
});
