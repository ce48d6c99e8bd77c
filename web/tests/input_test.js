// The web edition in headless Chromium, as people use it: typed into with
// the real keyboard, pasted into, left and reached by keyboard alone, read
// by a screen reader, on a phone's narrow screen and touch keyboard, and in
// the dark scheme. page_test.js has the program's sessions and the drawing.
//
// Environment: as page_test.js.
"use strict";

const assert = require("node:assert/strict");
const path = require("node:path");
const { describe, test } = require("node:test");
const { contrast, startBrowser, native, settle, open, type, paste, read, done, lastRows } = require("./browser.js");

const SCREENSHOTS = process.env.DLIST_SCREENSHOTS;

const started = startBrowser();

// Presses each of `keys` (Playwright's names; text is typed) in the
// terminal, waiting for the page to take each.
async function keys(page, ...presses) {
  for (const press of presses) {
    if (press.length > 1 && /^[A-Z]/.test(press)) {
      await page.keyboard.press(press);
    } else {
      await page.keyboard.type(press);
    }
  }
  await settle(page);
}

// Presses Enter on Start again, which has the focus: a new run starts, and
// waits for input with nothing of the last one in its output.
async function startAgain(page) {
  await page.keyboard.press("Enter");
  await settle(page);
  assert.equal(await read(page, "state"), "running");
  const output = await read(page, "output");
  assert.ok(output.endsWith("......"), "at its first prompt");
  assert.equal(output, native("").output.slice(0, output.length));
}

// Waits until the terminal's rows on screen show `text`: the widget draws
// them at its next frame, after the page has settled.
async function rowsShow(page, text) {
  await page.waitForFunction((shown) => [...document.querySelectorAll(".xterm-rows span")]
    .some((span) => span.textContent.includes(shown)), text);
}

// The terminal's row that holds the last prompt, as shown.
async function promptRow(page) {
  const rows = (await read(page, "screen")).split("\n");
  return rows.filter((row) => row.startsWith("......")).pop();
}

describe("the keyboard in the terminal", () => {
  const cases = [
    { name: "Backspace", presses: ["3 45", "Backspace", "Enter"], input: "3 4\n" },
    { name: "Tab types a tab between numbers", presses: ["1", "Tab", "2", "Enter"], input: "1\t2\n", row: "......1 2" },
    { name: "Left, Delete and Home edit the line", presses: ["12", "ArrowLeft", "Delete", "Home", "9", "Enter"], input: "91\n" },
    { name: "End and Right", presses: ["2", "Home", "1", "End", "3", "Home", "ArrowRight", " ", "Enter"], input: "1 23\n" },
    { name: "Ctrl-U erases the line", presses: ["99", "Control+U", "8", "Enter"], input: "8\n" },
    { name: "Ctrl-W erases the last word", presses: ["1 22", "Control+W", "3", "Enter"], input: "1 3\n" },
    {
      name: "arrows up and down, function keys, Insert, Page Up and Alt add nothing",
      presses: ["1", "ArrowUp", "ArrowDown", "F1", "F5", "Insert", "PageUp", "Alt+x", "2", "Enter"],
      input: "12\n",
    },
    { name: "Backspace takes back an emoji whole", presses: ["1😀", "Backspace", "Enter"], input: "1\n" },
    { name: "Backspace takes back a wide character", presses: ["2字", "Backspace", "Enter"], input: "2\n" },
    { name: "Ctrl+V pastes, not a control", clipboard: "4 5", presses: ["3 ", "Control+V", "Enter"], input: "3 4 5\n" },
  ];
  for (const c of cases) {
    test(c.name, async () => {
      const page = await open(started.browser, started.server.url);
      if (c.clipboard !== undefined) {
        const { origin } = new URL(started.server.url);
        await page.context().grantPermissions(["clipboard-read", "clipboard-write"], { origin });
        await page.evaluate((text) => navigator.clipboard.writeText(text), c.clipboard);
      }
      await page.click("#terminal");
      await keys(page, ...c.presses.slice(0, -1));
      const row = await promptRow(page);
      await keys(page, c.presses.at(-1));
      assert.equal(row, c.row ?? `......${c.input.trimEnd()}`, "the line as shown before Enter");
      // The passes for that line, as the console program writes them, and
      // the program waiting at the next prompt.
      const output = await read(page, "output");
      assert.ok(output.endsWith("......"));
      assert.equal(output, native(c.input).output.slice(0, output.length));
      await done(page);
    });
  }

  test("Backspace across a wrapped line leaves exactly what will be read", async () => {
    const page = await open(started.browser, started.server.url);
    await page.click("#terminal");
    await keys(page, "1".repeat(100));
    for (let i = 0; i < 30; ++i) {
      await page.keyboard.press("Backspace");
    }
    await settle(page);
    const rows = (await read(page, "screen")).split("\n");
    const at = rows.findIndex((row) => row.startsWith("......1"));
    assert.equal(rows[at], `......${"1".repeat(70)}`);
    assert.equal(rows[at + 1], "", "the wrapped part is gone");
    await keys(page, "Enter");
    const output = await read(page, "output");
    assert.equal(output, native(`${"1".repeat(70)}\n`).output.slice(0, output.length));
    await done(page);
  });

  test("Ctrl-C ends the run as an interrupted console program ends, and it can start again", async () => {
    const page = await open(started.browser, started.server.url);
    await page.click("#terminal");
    await keys(page, "5", "Enter", "12", "Control+C");
    assert.equal(await read(page, "state"), "interrupted");
    assert.match(await promptRow(page), /^\.\.\.\.\.\.12\^C$/);
    assert.doesNotMatch(await read(page, "output"), /And now the list contents/);
    assert.match(await page.locator("#status").textContent(), /interrupted \(Ctrl-C\)/);
    assert.equal(await page.evaluate(() => document.activeElement.id), "restart");
    await startAgain(page);
    await done(page);
  });

  test("the notices are shown in a colour of their own, the program's output in the terminal's", async () => {
    const page = await open(started.browser, started.server.url);
    await type(page, "five\n");
    await rowsShow(page, "not a number");
    const colours = await page.evaluate(() => {
      const spans = [...document.querySelectorAll(".xterm-rows span")];
      const colour = (text) => getComputedStyle(spans.find((span) => span.textContent.includes(text))).color;
      return { notice: colour("not a number"), output: colour("Input value") };
    });
    assert.notEqual(colours.notice, colours.output);
    await done(page);
  });
});

describe("pasting", () => {
  test("escape sequences and C1 controls are shown, never acted on; a later paste works as before", async () => {
    const page = await open(started.browser, started.server.url);
    await type(page, "1\n");
    const modes = () => page.evaluate(() => JSON.stringify(window.dlist.terminal().modes));
    const before = await modes();
    const hostile = "\x1b[2J\x1b[H\x1b[31mRED\u009b2J\x1b[?2004h\x1b]0;title\x07\u009d0;x\u009c\n";
    await paste(page, hostile);
    await settle(page);
    const screen = await read(page, "screen");
    assert.match(screen, /---List looking from the head-------\n1\n/, "the screen was not cleared");
    assert.ok(screen.includes("......^[[2J^[[H^[[31mREDM-^[2J^[[?2004h^[]0;title^GM-^]0;xM-^\\"), "shown in caret notation");
    assert.equal(await modes(), before, "the terminal's modes");
    await rowsShow(page, "REDM-^[2J");  // Drawn, so that its colour can be seen.
    const red = await page.evaluate(() => [...document.querySelectorAll(".xterm-rows span")]
      .some((span) => /xterm-fg-1\b/.test(span.className)));
    assert.equal(red, false, "nothing turned red");
    await paste(page, "5\n");
    await settle(page);
    assert.deepEqual((await read(page, "drawing")).forward, [1, 5]);
    const input = `1\n${hostile}5\n-1\nx\n`;
    const expected = native(input);
    const output = await read(page, "output");
    assert.equal(output, expected.output.slice(0, output.length));
    assert.equal(await read(page, "notices"), expected.notices);
    await done(page);
  });

  test("a pasted line of 5,000 numbers completes, with progress shown, and the terminal ends as the console does", async () => {
    const page = await open(started.browser, started.server.url);
    const line = Array.from({ length: 5000 }, (_, i) => (i * 7919) % 100003 - 50000).join(" ");
    await paste(page, `${line}\n`);
    await page.waitForFunction(() => !document.getElementById("progress").hidden);
    await settle(page);
    // The whole output, as the native program writes it up to the prompt
    // the page now waits at; the page keeps the last 16 MiB of it.
    const whole = native(`${line}\n`).output;
    const kept = await read(page, "output");
    const leftOut = await read(page, "outputLeftOut");
    assert.ok(leftOut > 0 && kept.length === 16 * 1024 * 1024, `kept ${kept.length}, left out ${leftOut}`);
    assert.equal(kept, whole.slice(leftOut, leftOut + kept.length));
    const shown = whole.slice(0, leftOut + kept.length);
    const columns = await page.evaluate(() => window.dlist.terminal().cols);
    const rows = await page.evaluate(() => window.dlist.terminal().rows);
    assert.deepEqual((await read(page, "screen")).split("\n"), lastRows(shown, columns, rows));
    assert.equal((await read(page, "drawing")).length, 5000);
    assert.equal(await page.locator("#progress").isHidden(), true);
    await done(page);
  });
});

// Presses Tab (or Shift+Tab) and returns what has the focus then: its id,
// or the terminal's, and whether a focus outline is drawn around it.
async function tab(page, press = "Tab") {
  await page.keyboard.press(press);
  return page.evaluate(() => {
    const element = document.activeElement;
    const inTerminal = element.closest("#terminal") !== null;
    const outlined = inTerminal ? document.getElementById("terminal") : element;
    const style = getComputedStyle(outlined);
    return {
      id: inTerminal ? "terminal" : element.id || element.tagName.toLowerCase(),
      outline: style.outlineStyle !== "none" && parseFloat(style.outlineWidth) >= 2,
    };
  });
}

describe("every reader", () => {
  test("keyboard alone: out of the terminal and through every control, each with a focus outline", async () => {
    const page = await open(started.browser, started.server.url);
    assert.equal(await page.evaluate(() => document.activeElement.closest("#terminal") !== null), true,
      "the terminal has the focus at the start");
    await page.keyboard.press("Escape");
    assert.deepEqual(await tab(page), { id: "drawing-pane", outline: true });
    assert.deepEqual(await tab(page, "Shift+Tab"), { id: "terminal", outline: true });
    assert.deepEqual(await tab(page, "Shift+Tab"), { id: "screen-reader", outline: true });
    assert.deepEqual(await tab(page), { id: "terminal", outline: true });
    // In the terminal, Tab is input.
    await keys(page, "7", "Tab", "8", "Enter");
    assert.deepEqual((await read(page, "drawing")).forward, [7, 8]);
    // Once the program has ended, Start again comes after the terminal.
    await type(page, "-1\nx\n");
    await page.focus("#terminal textarea");
    await page.keyboard.press("Escape");
    assert.deepEqual(await tab(page), { id: "restart", outline: true });
    await startAgain(page);
    await done(page);
  });

  test("with scrollback, Tab still leads to where typing goes: the terminal's scrolling pane is no stop", async () => {
    const page = await open(started.browser, started.server.url);
    await type(page, `${Array.from({ length: 30 }, (_, i) => i).join(" ")}\n`);
    assert.ok(await page.evaluate(() => window.dlist.terminal().buffer.active.baseY > 0), "there is scrollback");
    await page.focus("#screen-reader");
    await page.keyboard.press("Tab");
    assert.equal(await page.evaluate(() => document.activeElement === document.querySelector("#terminal textarea")), true);
    await keys(page, "7", "7", "Enter");
    assert.equal((await read(page, "drawing")).forward.at(-1), 77);
    await done(page);
  });

  test("a screen reader is told each pass in one sentence, and can read the terminal's rows", async () => {
    const page = await open(started.browser, started.server.url);
    await type(page, "3 4\n");
    assert.equal(await page.locator("#announcement").textContent(),
      "2 passes ran; the last: Read 4: appended at the tail. The list holds 2 nodes: 3, 4.");
    await type(page, "-2\n");
    assert.equal(await page.locator("#announcement").textContent(),
      "Read -2: the first node, holding 3, was deleted. The list holds 1 node: 4.");
    await type(page, "x\n");
    assert.equal(await page.locator("#announcement").textContent(),
      "That was not a number: the rest of its line was skipped, and the list is as it was. The list holds 1 node: 4.");
    assert.match(await page.locator("body").ariaSnapshot(), /That was not a number/);
    await page.check("#screen-reader");
    const tree = await page.locator("#terminal").ariaSnapshot();
    assert.match(tree, /List looking from the head/);
    assert.match(tree, /Input value/);
    await done(page);
  });

  test("a phone: no sideways scrolling at 375 px, a terminal that fits, and the touch keyboard types into it", async () => {
    const context = await started.browser.newContext({ viewport: { width: 375, height: 700 }, hasTouch: true, isMobile: true });
    const page = await open(context, started.server.url);
    await page.tap("#terminal");
    assert.equal(await page.evaluate(() => document.activeElement.closest("#terminal") !== null), true);
    await page.keyboard.insertText("12");
    await page.keyboard.press("Enter");
    await settle(page);
    assert.deepEqual((await read(page, "drawing")).forward, [12]);
    const widths = await page.evaluate(() => ({
      page: document.documentElement.scrollWidth,
      terminal: document.querySelector("#terminal .xterm-screen").getBoundingClientRect().right,
      columns: window.dlist.terminal().cols,
    }));
    assert.ok(widths.page <= 375, `the page is ${widths.page} px wide`);
    assert.ok(widths.terminal <= 375 && widths.columns < 80, JSON.stringify(widths));
    await type(page, "1 2 3 4 5 6 7 8 9 10 11\n");
    await page.screenshot({ path: path.join(SCREENSHOTS, "narrow.png") });
    await done(page);
    await context.close();
  });

  test("a phone at 390 × 844: a number field and buttons type as the keyboard would, and the drawing follows the end", async () => {
    const context = await started.browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
    const page = await open(context, started.server.url);
    const typed = ["1 2 3 4 5 6 7", "-8", "", "x", "-2"];
    for (const value of typed) {
      if (value === "-2") {
        await page.tap("#quick-delete");
      } else {
        await page.fill("#quick-value", value);
        await page.tap("#quick-input button[type=submit]");
      }
      await settle(page);
      assert.equal(await page.inputValue("#quick-value"), "");
    }
    // An empty field types nothing.
    const session = "1 2 3 4 5 6 7\n-8\nx\n-2\n";
    assert.equal(await read(page, "output"), native(session).output.split("......").slice(0, 11).join("......") + "......");
    assert.equal(await read(page, "notices"), native(session).notices);
    await page.fill("#quick-value", "99");
    await page.press("#quick-value", "Enter");
    await settle(page);
    assert.deepEqual((await read(page, "drawing")).forward, [2, 3, 4, 5, 6, 7, -8, 99]);
    // The node just added is in the drawing's pane, scrolled to it.
    await page.waitForFunction(() => {
      const pane = document.getElementById("drawing-pane").getBoundingClientRect();
      const added = document.querySelector("#drawing .node.added").getBoundingClientRect();
      return added.left >= pane.left && added.right <= pane.right;
    });
    await page.locator("#drawing-section").scrollIntoViewIfNeeded();
    await page.screenshot({ path: path.join(SCREENSHOTS, "phone-390.png") });
    await done(page);
    await context.close();
  });

  for (const scheme of ["light", "dark"]) {
    test(`the ${scheme} scheme: text and drawing readable against the page`, async () => {
      const context = await started.browser.newContext({ colorScheme: scheme, viewport: { width: 1000, height: 1000 } });
      const page = await open(context, started.server.url);
      await type(page, "3 4\n-2\n5\n");
      const colours = await page.evaluate(() => {
        const style = (selector, property) => getComputedStyle(document.querySelector(selector))[property];
        return {
          page: style("body", "backgroundColor") === "rgba(0, 0, 0, 0)" ? style("html", "backgroundColor") : style("body", "backgroundColor"),
          text: style("body", "color"),
          muted: style("#status", "color"),
          value: style("#drawing g.node text", "fill"),
          node: style("#drawing g.node rect", "fill"),
          next: style("#drawing line.link.next", "stroke"),
          prev: style("#drawing line.link.prev", "stroke"),
        };
      });
      const dark = contrast(colours.page, "rgb(0, 0, 0)") < contrast(colours.page, "rgb(255, 255, 255)");
      assert.equal(dark, scheme === "dark", `the page is ${colours.page}`);
      assert.ok(contrast(colours.text, colours.page) >= 7, "body text");
      assert.ok(contrast(colours.muted, colours.page) >= 4.5, "muted text");
      assert.ok(contrast(colours.value, colours.node) >= 7, "values in their boxes");
      assert.ok(contrast(colours.next, colours.page) >= 4.5 && contrast(colours.prev, colours.page) >= 4.5, "arrows");
      if (scheme === "dark") {
        await page.screenshot({ path: path.join(SCREENSHOTS, "dark.png") });
      }
      await done(page);
      await context.close();
    });
  }

  test("reduced motion: the cursor does not blink", async () => {
    for (const reducedMotion of ["reduce", "no-preference"]) {
      const context = await started.browser.newContext({ reducedMotion });
      const page = await open(context, started.server.url);
      const blinks = await page.evaluate(() => window.dlist.terminal().options.cursorBlink);
      assert.equal(blinks, reducedMotion !== "reduce");
      await done(page);
      await context.close();
    }
  });

  test("a screenshot after a short session, typed key by key", async () => {
    const page = await open(started.browser, started.server.url);
    await page.setViewportSize({ width: 1000, height: 1000 });
    for (const line of ["3 4", "-2", "5"]) {
      await page.keyboard.type(line);
      await page.keyboard.press("Enter");
      await settle(page);
    }
    await page.screenshot({ path: path.join(SCREENSHOTS, "screenshot.png") });
    // What it shows: the session's last listing, and 4 and 5 drawn.
    assert.match(await read(page, "screen"), /---List looking from the head-------\n4, 5\n---List looking from the tail-------\n5, 4\n/);
    assert.deepEqual(await read(page, "drawing"), { forward: [4, 5], backward: [5, 4], head: 4, tail: 5, length: 2 });
    await done(page);
  });
});
