// The web edition in headless Chromium, used as a learner would use it: the
// page served on 127.0.0.1 and opened from disk, typed into with the real
// keyboard and through window.dlist, against the native dlist on the same
// input.
//
// Environment: DLIST_SITE (the built site), DLIST_NATIVE (the native dlist),
// DLIST_CHROMIUM (Chromium), DLIST_SCREENSHOT (where the screenshot goes).
"use strict";

const assert = require("node:assert/strict");
const { spawnSync } = require("node:child_process");
const { after, before, describe, test } = require("node:test");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const { chromium } = require("playwright-core");
const { serve, launchOptions } = require("./browser.js");

const SITE = process.env.DLIST_SITE;
const NATIVE = process.env.DLIST_NATIVE;
const INT_MAX = 2147483647;
const INT_MIN = -2147483648;

let browser;
let server;

before(async () => {
  browser = await chromium.launch(launchOptions());
  server = await serve(SITE);
});

after(async () => {
  await browser?.close();
  server?.close();
});

// The native program's standard output and error for `input`.
function native(input) {
  const done = spawnSync(NATIVE, [], { input, encoding: "utf8" });
  assert.equal(done.status, 0, done.stderr);
  return { output: done.stdout, notices: done.stderr };
}

// Waits until the page has settled (see window.dlist.settled()); a page that
// does not settle within a minute fails the test, rather than hanging it.
async function settle(page) {
  let timer;
  const late = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error("the page did not settle within a minute")), 60_000);
  });
  try {
    await Promise.race([page.evaluate(() => window.dlist.settled()), late]);
  } finally {
    clearTimeout(timer);
  }
}

// Opens the page at `url`; returns it once the program waits for input.
// Every message the browser's console shows is kept in `page.messages`, and
// the name of every file the page asks for in `page.files`.
async function open(url) {
  const page = await browser.newPage();
  page.messages = [];
  page.files = [];
  page.on("request", (request) => page.files.push(path.basename(new URL(request.url()).pathname)));
  page.on("console", (message) => {
    if (message.type() === "error" || message.type() === "warning") {
      page.messages.push(`${message.type()}: ${message.text()}`);
    }
  });
  page.on("pageerror", (error) => page.messages.push(`page error: ${error.message}`));
  await page.goto(url);
  await page.waitForFunction(() => window.dlist !== undefined);
  await settle(page);
  return page;
}

// Types `text` through window.dlist and waits until the page has settled.
async function type(page, text) {
  await page.evaluate((typed) => window.dlist.type(typed), text);
  await settle(page);
}

const read = (page, what) => page.evaluate((name) => window.dlist[name](), what);

// Closes `page`, checking first that its console stayed clean.
async function done(page) {
  assert.deepEqual(page.messages, [], "the browser's console");
  await page.close();
}

// Sessions as at the console: what is typed in the page, and what the native
// program reads. The end of the input is Ctrl-D on an empty line.
const SESSIONS = [
  { name: "appends, deletes from the head and stops", input: "3\n4\n-2\n5\n-1\nx\n" },
  { name: "a delete on an empty list", input: "-2\n-1\nx\n" },
  { name: "several values on one line", input: "7 8 9\n-1\nx\n" },
  { name: "long numbers clamped and split", input: "11111111111111111111\n-99999999999 -1\nx\n" },
  { name: "bases", input: "0x10 017 -0x1\nx\n" },
  { name: "not a number", input: "5\nfive 6\n7\n-1\nx\n" },
  { name: "lone signs and prefixes", input: "+\n-\n+-\n5\n0x\n-0xg\n-1\nx\n" },
  { name: "the closing wait skips blank lines", input: "-1\n\n \t\nx\n" },
  { name: "a character left on the stop line", input: "-1 x\n" },
  { name: "the end of the input after values", input: "1 2 3", typed: "1 2 3\x04\x04" },
  { name: "the end of the input at once", input: "", typed: "\x04" },
  { name: "the end of the input at the closing wait", input: "4\n-1\n", typed: "4\n-1\n\x04" },
];

describe("served on 127.0.0.1", () => {
  for (const session of SESSIONS) {
    test(`writes what the console program writes: ${session.name}`, async () => {
      const page = await open(server.url);
      await type(page, session.typed ?? session.input);
      assert.deepEqual({ output: await read(page, "output"), notices: await read(page, "notices") },
        native(session.input));
      assert.equal(await read(page, "ended"), true);
      await done(page);
    });
  }

  test("typed key by key, with Backspace, as a person types", async () => {
    const page = await open(server.url);
    await page.click("#terminal");
    await page.keyboard.type("3 45");
    await page.keyboard.press("Backspace");
    await page.keyboard.press("Enter");
    for (const line of ["-2", "-1", "x"]) {
      await settle(page);
      await page.keyboard.type(line);
      await page.keyboard.press("Enter");
    }
    await settle(page);
    assert.equal(await read(page, "output"), native("3 4\n-2\n-1\nx\n").output);
    // The terminal shows the echo on the prompt's line, as a console does.
    const screen = await page.locator(".xterm-rows").innerText();
    assert.match(screen, /\.\.\.\.\.\.-1\s/);
    assert.equal(await read(page, "ended"), true);
    await expectVisible(page, "#restart");
    await done(page);
  });

  test("after every pass the drawing is the list, both ways, with its ends", async () => {
    const page = await open(server.url);
    const model = [];
    const check = async (step) => {
      const drawing = await read(page, "drawing");
      assert.deepEqual(drawing, {
        forward: model, backward: [...model].reverse(),
        head: model.length ? model[0] : null, tail: model.length ? model[model.length - 1] : null,
        length: model.length,
      }, step);
    };
    await check("the empty list at the start");
    const steps = ["5", "-2", "-2", String(INT_MAX), String(INT_MIN), "7", "7", "-2", "0", "-2", "-2", "-2", "-2"];
    for (const step of steps) {
      await type(page, step + "\n");
      const value = Number(step);
      if (value === -2) {
        model.shift();
      } else {
        model.push(value);
      }
      await check(`after ${step}`);
    }
    await done(page);
  });

  test("what the last pass changed is marked", async () => {
    const page = await open(server.url);
    await type(page, "1 2\n");
    assert.equal(await page.locator("#drawing g.node.added").getAttribute("data-value"), "2");
    await type(page, "-2\n");
    assert.equal(await page.locator("#drawing g.node.added").count(), 0);
    assert.equal(await page.locator("#drawing text.deleted").count(), 1);
    await done(page);
  });

  test("a long list is drawn as its ends, with a bounded number of nodes and arrows", async () => {
    const page = await open(server.url);
    const values = Array.from({ length: 400 }, (_, i) => i + 1);
    await type(page, values.join(" ") + "\n");
    const drawing = await read(page, "drawing");
    const ends = [...values.slice(0, 6), ...values.slice(-6)];
    assert.deepEqual(drawing.forward, ends);
    assert.deepEqual(drawing.backward, [...ends].reverse());
    assert.equal(drawing.length, 400);
    assert.equal(await page.locator("#drawing g.node").count(), 12);
    assert.ok(await page.locator("#drawing line").count() <= 40);
    assert.match(await page.locator("#drawing .gap").textContent(), /388 more/);
    const label = await page.locator("#drawing").getAttribute("aria-label");
    assert.match(label, /400 nodes: 1, 2, 3, 4, 5, 6, and 388 more, then 395/);
    await done(page);
  });

  test("a value that cannot be allocated is left out with a notice, and the page goes on", async () => {
    const page = await open(server.url);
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

  test("starting again gives a fresh program", async () => {
    const page = await open(server.url);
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

  test("a screenshot after a short session", async () => {
    const page = await open(server.url);
    await page.setViewportSize({ width: 1000, height: 900 });
    for (const line of ["3 4", "-2", "5"]) {
      await page.keyboard.type(line);
      await page.keyboard.press("Enter");
      await settle(page);
    }
    await page.screenshot({ path: process.env.DLIST_SCREENSHOT, fullPage: true });
    await done(page);
  });
});

// Runs a short session in the page at `url`; checks it against the native
// program, and returns the names of the files the page asked for.
async function shortSession(url) {
  const page = await open(url);
  const input = "3 4\n-2\n5\n-1\nx\n";
  await type(page, input);
  assert.equal(await read(page, "output"), native(input).output);
  assert.deepEqual((await read(page, "drawing")).forward, [4, 5]);
  await done(page);
  return page.files;
}

describe("the WebAssembly", () => {
  test("served, dlist.wasm is fetched, and not its base64 copy", async () => {
    const files = await shortSession(server.url);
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

async function expectVisible(page, selector) {
  assert.equal(await page.locator(selector).isVisible(), true, `${selector} is shown`);
}
