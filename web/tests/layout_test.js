// The lesson's layout in headless Chromium, by geometry: at every stop of
// every operation, the program's and the bench's, the listing's walks too,
// for lists of 0 to 8 nodes, on a projector's screen at either size and a
// laptop's, the drawing's nodes, pointers and nulls, the narration, the line
// that ran and the line about to run, and the Step control are all inside
// the window, none over another, with the page unscrolled; the controls stay
// put through an operation; and in the presentation size no text is under
// 16 px.
//
// Environment: as page_test.js.
"use strict";

const assert = require("node:assert/strict");
const path = require("node:path");
const { describe, test } = require("node:test");
const { startBrowser, open, done } = require("./browser.js");

const LONGEST = 8;  // The longest list checked, in nodes.
const SCREENSHOTS = process.env.DLIST_SCREENSHOTS;

const started = startBrowser();

// What is wrong with the layout of the stop shown in `prefix`'s view ("" the
// program's, "bench-" the bench's), as a list of sentences; with `present`,
// any text on screen under 16 px too. Also where its Step control is.
function checkStop([prefix, present]) {
  const wrong = [];
  const box = (element) => element.getBoundingClientRect();
  const inside = (r, area) => r.left >= area.left - 0.5 && r.right <= area.right + 0.5 && r.top >= area.top - 0.5 &&
    r.bottom <= area.bottom + 0.5;
  const screen = { left: 0, top: 0, right: window.innerWidth, bottom: window.innerHeight };
  const named = (element) => element.dataset.name ?? element.dataset.value ?? element.textContent.slice(0, 20);
  const get = (id) => document.getElementById(`${prefix}${id}`);
  // On a phone the lesson stands under the terminal, and the page scrolls
  // to it; elsewhere it fits the window from the page's top.
  const phone = window.innerWidth < 760;
  if ((!phone && window.scrollY !== 0) || window.scrollX !== 0) {
    wrong.push(`the page is scrolled to ${window.scrollX}, ${window.scrollY}`);
  }
  const pane = get("drawing-pane");
  const paneBox = box(pane);
  // Within its pane's border and padding: what the pane shows unscrolled.
  const shown = { left: paneBox.left, right: paneBox.right, top: paneBox.top, bottom: paneBox.bottom };
  for (const part of get("drawing").querySelectorAll("g.node, g.gap, g.pointer, text.null")) {
    const r = box(part);
    if (!inside(r, shown) || !inside(r, screen)) {
      wrong.push(`${part.getAttribute("class")} ${named(part)} at ${Math.round(r.left)}–${Math.round(r.right)} × ` +
        `${Math.round(r.top)}–${Math.round(r.bottom)} is not in view`);
    }
  }
  const source = get("source");
  const parts = {
    drawing: pane, narration: get("narration"), step: get("step-next"), code: source,
    current: source.querySelector(".line.current"), ran: source.querySelector(".line.ran"),
  };
  for (const [name, element] of Object.entries(parts)) {
    if (element === null) {
      if (name !== "ran") {
        wrong.push(`no ${name}`);
      }
      continue;
    }
    const r = box(element);
    // On a phone the code pane may reach past the window: its lines that
    // ran and are about to run are in it.
    if (phone && name === "code") {
      continue;
    }
    const area = name === "current" || name === "ran" ? box(source) : screen;
    // A call handed over to another operation (deleteFromTail's to
    // deleteFromHead) may have the line that ran further from the line
    // about to run than the code pane is tall: the line about to run is
    // the one kept in view.
    const apart = name === "ran" && Math.abs(r.top - box(parts.current).top) + r.height > source.clientHeight;
    if (!apart && (!inside(r, screen) || !inside(r, area))) {
      wrong.push(`the ${name} at ${Math.round(r.top)}–${Math.round(r.bottom)} is not in view`);
    }
  }
  const separate = ["drawing", "narration", "step", "code"];
  for (const [i, a] of separate.entries()) {
    for (const b of separate.slice(i + 1)) {
      const [p, q] = [box(parts[a]), box(parts[b])];
      if (p.left < q.right - 0.5 && q.left < p.right - 0.5 && p.top < q.bottom - 0.5 && q.top < p.bottom - 0.5) {
        wrong.push(`the ${a} and the ${b} overlap`);
      }
    }
  }
  if (present) {
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let text = walker.nextNode(); text !== null; text = walker.nextNode()) {
      const element = text.parentElement;
      if (text.textContent.trim() === "" || element.closest("[hidden], .visually-hidden, .xterm-helpers") !== null) {
        continue;
      }
      const rects = [...element.getClientRects()];
      if (rects.length === 0 || !rects.some((r) => r.bottom > 0 && r.top < innerHeight && r.width > 0)) {
        continue;
      }
      let size = parseFloat(getComputedStyle(element).fontSize);
      const svg = element.closest("svg");
      if (svg !== null && svg.viewBox.baseVal !== null && svg.viewBox.baseVal.width > 0) {
        size *= box(svg).width / svg.viewBox.baseVal.width;
      }
      if (size < 15.95) {
        wrong.push(`"${text.textContent.trim().slice(0, 30)}" is ${size.toFixed(1)} px`);
      }
    }
  }
  const step = box(parts.step);
  return { wrong: [...new Set(wrong)], step: `${Math.round(step.left)},${Math.round(step.top)}` };
}

// Steps through every stop of the pass or call under way in `prefix`'s view,
// checking each; returns what was wrong, each with the stop it was at.
async function checkEveryStop(page, prefix, present, what, shoot = () => null) {
  const facade = prefix === "" ? "window.dlist" : "window.dlist.bench";
  const current = () => page.evaluate(`${facade}.current()`);
  const wrong = [];
  let place = null;
  let operation = null;
  for (let stop = await current(), count = 0; stop !== null; stop = await current(), ++count) {
    assert.ok(count < 1000, "the pass ends");
    const { wrong: here, step } = await page.evaluate(checkStop, [prefix, present && count === 0]);
    if (stop.operation !== operation) {
      operation = stop.operation;
      place = step;
    } else if (step !== place) {
      here.push(`the Step control moved from ${place} to ${step}`);
    }
    wrong.push(...here.map((sentence) => `${what}, stop ${stop.number} (${stop.kind}): ${sentence}`));
    const name = SCREENSHOTS ? shoot(stop) : null;
    if (name !== null) {
      await page.screenshot({ path: path.join(SCREENSHOTS, `${name}.png`) });
    }
    await page.evaluate(`${facade}.step()`);
  }
  return wrong;
}

const screens = [
  { width: 1280, height: 720, present: false }, { width: 1280, height: 720, present: true },
  { width: 1440, height: 900, present: false }, { width: 1440, height: 900, present: true },
  { width: 390, height: 844, present: false },
];

// Presses Tab (or Shift+Tab with `back`) until the focus is on what
// `selector` names, as a person using the keyboard alone would.
async function tabTo(page, selector, back = false) {
  for (let presses = 0; presses < 80; ++presses) {
    if (await page.evaluate((wanted) => document.activeElement?.matches(wanted) === true, selector)) {
      return;
    }
    await page.keyboard.press(back ? "Shift+Tab" : "Tab");
  }
  assert.fail(`Tab never reached ${selector}`);
}

describe("a lesson that fits the window", () => {
  test("in presentation size at 1280 × 720, without step mode, the drawing beside a terminal of 51 columns, " +
    "no text under 16 px", async () => {
    const context = await started.browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await open(context, started.server.url);
    await page.evaluate(() => window.dlist.presenting(true));
    await page.evaluate(() => window.dlist.type("10 20 30\n"));
    await page.evaluate(() => window.dlist.settled());
    const where = await page.evaluate(() => {
      const box = (selector) => document.querySelector(selector).getBoundingClientRect();
      return { terminal: box("#terminal").right, drawing: box("#drawing-pane").left, top: box("#drawing-pane").top,
        bottom: box("#drawing-pane").bottom, columns: window.dlist.terminal().cols,
        size: window.dlist.terminal().options.fontSize };
    });
    assert.ok(where.drawing > where.terminal && where.bottom <= 720, JSON.stringify(where));
    assert.ok(where.columns >= 51 && where.size >= 16, JSON.stringify(where));
    const small = (await page.evaluate(checkStop, ["", true])).wrong.filter((sentence) => / px$/.test(sentence));
    assert.deepEqual(small, []);
    await done(page);
    await context.close();
  });

  test("a lesson at 1280 × 720 in presentation size by keyboard alone, PageDown stepping, nothing scrolled by hand",
    async () => {
      const context = await started.browser.newContext({ viewport: { width: 1280, height: 720 }, reducedMotion: "reduce" });
      const page = await open(context, started.server.url);
      const wrong = [];
      // Every stop of what runs, by PageDown, each checked where it stands.
      const pageDownThrough = async (prefix, what) => {
        const facade = prefix === "" ? "window.dlist" : "window.dlist.bench";
        await page.waitForFunction(`${facade}.current() !== null`);
        for (let presses = 0; await page.evaluate(`${facade}.current() !== null`); ++presses) {
          assert.ok(presses < 200, `${what} ends`);
          const { wrong: here } = await page.evaluate(checkStop, [prefix, presses === 0]);
          wrong.push(...here.map((sentence) => `${what}: ${sentence}`));
          await page.keyboard.press("PageDown");
        }
        await page.evaluate(`${facade}.settled()`);
      };
      // The program's terminal has the keys: three values typed, then out
      // of it to turn on the presentation size and step mode.
      await page.keyboard.type("10 20 30\n");
      await page.evaluate(() => window.dlist.settled());
      await page.keyboard.press("Escape");
      await page.keyboard.press("Tab");
      await page.keyboard.press("p");
      await tabTo(page, "#step-mode");
      await page.keyboard.press("Space");
      assert.equal(await page.evaluate(() => document.documentElement.className.split(" ").sort().join(" ")),
        "big stepping");
      // Appending, then deleting down to the dangling pointer.
      await tabTo(page, "#terminal textarea", true);
      for (const input of ["40", "-2", "-2", "-2", "-2"]) {
        await page.keyboard.type(`${input}\n`);
        await pageDownThrough("", `"${input}"`);
      }
      // The bench's four operations, and an exercise.
      await tabTo(page, "#tab-program", true);
      await page.keyboard.press("ArrowRight");
      await page.keyboard.press("Enter");
      await tabTo(page, "#bench-value");
      await page.keyboard.press("Control+A");
      await page.keyboard.type("5");
      await page.keyboard.press("Enter");
      await pageDownThrough("bench-", "addToTail(5)");
      for (const operation of ["addToHead", "addToTail", "deleteFromTail", "deleteFromHead"]) {
        await tabTo(page, `#bench-form button[data-operation="${operation}"]`);
        await page.keyboard.press("Enter");
        await pageDownThrough("bench-", operation);
      }
      await tabTo(page, '#exercises a[href="#exercise=tail-link"]');
      await page.keyboard.press("Enter");
      await page.evaluate(() => window.dlist.bench.settled());
      for (const value of ["1", "2"]) {
        await tabTo(page, "#bench-value", true);
        await page.keyboard.press("Control+A");
        await page.keyboard.type(value);
        await page.keyboard.press("Enter");
        await pageDownThrough("bench-", `the exercise's addToTail(${value})`);
      }
      await tabTo(page, "#exercise-line");
      await page.keyboard.type("64");
      await page.keyboard.press("Enter");
      assert.match(await page.locator("#exercise-result").textContent(), /^Right: /);
      assert.deepEqual(wrong, []);
      // The field the focus went to, and its verdict, in view.
      for (const selector of ["#exercise-line", "#exercise-result"]) {
        const box = await page.locator(selector).boundingBox();
        assert.ok(box.y >= 0 && box.y + box.height <= 720, `${selector} at ${box.y}`);
      }
      if (SCREENSHOTS) {
        await page.screenshot({ path: path.join(SCREENSHOTS, "layout-1280x720-keyboard-exercise.png") });
      }
      await done(page);
      await context.close();
    });


  for (const { width, height, present } of screens) {
    const size = `${width} × ${height}${present ? " in presentation size" : ""}`;

    test(`at ${size}, every stop of the program's passes, the listing's walks too, for 0 to ${LONGEST} nodes`,
      async () => {
        const context = await started.browser.newContext({ viewport: { width, height }, reducedMotion: "reduce" });
        const page = await open(context, started.server.url);
        await page.evaluate((on) => window.dlist.presenting(on), present);
        await page.evaluate(() => window.dlist.stepping(true));
        await page.evaluate(() => window.dlist.steppingListing(true));
        if (present) {
          // The program's lines unwrapped, at a size read from the back.
          const terminal = await page.evaluate(() => [window.dlist.terminal().cols, window.dlist.terminal().options.fontSize]);
          assert.ok(terminal[0] >= 51 && terminal[1] >= 16, `the terminal's columns and text: ${terminal}`);
        }
        const wrong = [];
        // Appending to 0 to 8 nodes, then deleting from 9 down to 1.
        const inputs = [...Array.from({ length: LONGEST + 1 }, (_, i) => `${10 * (i + 1)}`), ...Array(LONGEST + 1).fill("-2")];
        for (const [i, input] of inputs.entries()) {
          await page.evaluate((typed) => window.dlist.type(`${typed}\n`), input);
          await page.waitForFunction(() => window.dlist.current() !== null);
          const length = i <= LONGEST ? i : 2 * LONGEST + 2 - i;
          // Screenshots: the sixth stop on 5 and 8 nodes, and the first
          // pointer left dangling by deleting the only node.
          let dangled = false;
          const shoot = (stop) => {
            if (!present && width > 760) {
              return null;
            }
            const name = `layout-${width}x${height}-${input === "-2" ? "deleteFromHead" : "addToTail"}-${length}`;
            if (stop.dangling.length > 0 && !dangled && length === 1) {
              dangled = true;
              return `${name}-dangling`;
            }
            return stop.number === Math.min(6, stop.steps ?? 6) && [5, 8].includes(length) ? name : null;
          };
          wrong.push(...await checkEveryStop(page, "", present, `"${input}" on ${length} nodes`, shoot));
          await page.evaluate(() => window.dlist.settled());
        }
        assert.deepEqual(wrong.slice(0, 20), [], `${wrong.length} faults`);
        await done(page);
        await context.close();
      });

    test(`at ${size}, every stop of the bench's four operations, for 0 to ${LONGEST} nodes`, async () => {
      const context = await started.browser.newContext({ viewport: { width, height }, reducedMotion: "reduce" });
      const page = await open(context, started.server.url);
      await page.evaluate((on) => window.dlist.presenting(on), present);
      await page.evaluate(() => window.dlist.view("bench"));
      const wrong = [];
      for (const operation of ["addToHead", "addToTail", "deleteFromHead", "deleteFromTail"]) {
        for (let length = 0; length <= LONGEST; ++length) {
          await page.evaluate(async (values) => {
            const bench = window.dlist.bench;
            await bench.clear();
            bench.stepping(false);
            for (const value of values) {
              await bench.call("addToTail", value);
            }
            bench.stepping(true);
          }, Array.from({ length }, (_, i) => 10 * (i + 1)));
          await page.evaluate((name) => {
            window.dlist.bench.call(name, 99);
          }, operation);
          await page.waitForFunction(() => window.dlist.bench.current() !== null || window.dlist.bench.calling() === null);
          const shoot = (stop) => ((present || width < 760) && stop.number === Math.min(6, stop.steps ?? 6) &&
            [5, 8].includes(length)
            ? `layout-${width}x${height}-bench-${operation}-${length}` : null);
          wrong.push(...await checkEveryStop(page, "bench-", present, `${operation} on ${length} nodes`, shoot));
          await page.evaluate(() => window.dlist.bench.settled());
        }
      }
      assert.deepEqual(wrong.slice(0, 20), [], `${wrong.length} faults`);
      await done(page);
      await context.close();
    });
  }
});
