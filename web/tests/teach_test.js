// The page's teaching features in headless Chromium: replay links, the
// history of passes, predict mode, export, and the embedded page, each by
// keyboard too.
//
// Environment: as page_test.js.
"use strict";

const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const { describe, test } = require("node:test");
const { contrast, startBrowser, native, settle, open, type, read, done } = require("./browser.js");

const SITE = process.env.DLIST_SITE;
const SCREENSHOTS = process.env.DLIST_SCREENSHOTS;

const started = startBrowser();

// Opens `url` and waits until the input a link carries has been typed.
async function openLink(context, url) {
  const page = await open(context, url);
  // The link's input is typed once the program waits at its first prompt.
  await page.waitForFunction(() => window.dlist.output().split("......").length > 2 ||
    document.getElementById("link-refused").textContent !== "" || window.dlist.current() !== null);
  await settle(page);
  return page;
}

const state = async (page) => ({
  output: await read(page, "output"), notices: await read(page, "notices"), drawing: await read(page, "drawing"),
});

describe("replay links", () => {
  for (const where of ["served", "from disk"]) {
    test(`a session's link opens to the same session, ${where}`, async () => {
      const url = where === "served" ? started.server.url : pathToFileURL(path.join(SITE, "index.html")).href;
      const page = await open(started.browser, url);
      await type(page, "3 4\n-2\nfive\n\t5\x1b[D");
      await type(page, "7");  // Typed, not entered.
      const link = await read(page, "link");
      assert.ok(link.startsWith(`${url}#input=`), link);
      const before = await state(page);
      await done(page);

      const again = await openLink(started.browser, link);
      assert.deepEqual(await state(again), before);
      assert.equal(await again.evaluate(() => window.dlist.screen().split("\n").filter((r) => r.startsWith("......")).pop()),
        "......  5^[[D7", "the line typed but not entered, its tab to the next stop");
      await again.evaluate(() => window.dlist.type("\n-1\nx\n"));
      await settle(again);
      assert.equal(await read(again, "output"), native("3 4\n-2\nfive\n\t5\x1b[D7\n-1\nx\n").output);
      await done(again);
    });
  }

  test("&step starts in step mode, and Copy link copies the link", async () => {
    const context = await started.browser.newContext({ permissions: ["clipboard-read", "clipboard-write"] });
    const page = await openLink(context, `${started.server.url}#input=5%0A&step`);
    assert.equal(await page.isChecked("#step-mode"), true);
    assert.equal((await read(page, "current")).kind, "checkHead");
    await page.click("#copy-link");
    // The copy is asynchronous: its message comes once the clipboard has it.
    await page.waitForFunction(() => document.getElementById("link-message").textContent !== "");
    assert.equal(await page.locator("#link-message").textContent(), "The link is copied.");
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), `${started.server.url}#input=5%0A&step`);
    await done(page);
    await context.close();
  });

  const hostile = [
    { name: "HTML and script in the input", fragment: `#input=${encodeURIComponent('<img src=x onerror="window.hacked=1"><script>window.hacked=2</script>\n')}`,
      typed: true },
    { name: "bad percent-encoding", fragment: "#input=%E0%A4%A", message: /not percent-encoded UTF-8/ },
    { name: "input just over 64 KiB", fragment: `#input=${"1".repeat(64 * 1024 + 1)}`,
      message: /65,537 bytes, more than the 64 KiB/ },
    { name: "an unknown key", fragment: "#inpt=5&step", message: /"inpt", which is none of input=\.\.\., from=\.\.\., bench=\.\.\., exercise=\.\.\., practice=\.\.\., list=\.\.\., level=\.\.\., write=\.\.\., code=\.\.\., step, fields, walks, predict, present/ },
    { name: "markup as a key", fragment: "#<b>x</b>=1", message: /", which is none of input=/ },
  ];
  for (const c of hostile) {
    test(`a fragment with ${c.name}: ${c.typed ? "its text is typed, as text" : "refused in one line, and the page starts plainly"}`,
      async () => {
        const page = await openLink(started.browser, started.server.url + c.fragment);
        assert.equal(await page.evaluate(() => window.hacked), undefined, "no script ran");
        assert.equal(await page.locator("#drawing img, body img, script:not([src])").count(), 0, "no markup was made");
        if (c.typed) {
          const text = decodeURIComponent(c.fragment.slice("#input=".length));
          assert.deepEqual({ output: await read(page, "output"), notices: await read(page, "notices") },
            { output: native(text).output.split("......").slice(0, 2).join("......") + "......",
              notices: native(text).notices });
        } else {
          const message = await page.locator("#link-refused").textContent();
          assert.match(message, c.message);
          assert.match(message, /^This page's link could not be used: .*\.$/);
          // Said at the top of the page, where it opens.
          const box = await page.locator("#link-refused").boundingBox();
          assert.ok(box !== null && box.y + box.height < 200, `said at the top: ${JSON.stringify(box)}`);
          assert.equal(await read(page, "output"), native("").output.split("......")[0] + "......");
        }
        await done(page);
      });
  }
});

describe("replay links, opened and made", () => {
  test("a second link opened in the same tab starts again with its input", async () => {
    const page = await openLink(started.browser, `${started.server.url}#input=3%0A`);
    assert.deepEqual((await read(page, "drawing")).forward, [3]);
    await page.evaluate(() => {
      location.hash = "#input=99%0A";
    });
    await page.waitForFunction(() => window.dlist.history().length === 1 && window.dlist.history()[0].read === "99");
    await settle(page);
    assert.deepEqual((await read(page, "drawing")).forward, [99]);
    assert.equal(await read(page, "output"), native("99\n").output.split("......").slice(0, 2).join("......") + "......");
    await done(page);
  });

  test("a second link's options are its own: none of the first link's carries over", async () => {
    const page = await openLink(started.browser, `${started.server.url}#input=3%0A&fields&walks&present`);
    const options = () => page.evaluate(() => ({ link: window.dlist.link(),
      present: document.documentElement.classList.contains("big") }));
    assert.deepEqual(await options(), { link: `${started.server.url}#input=3%0A&fields&walks&present`, present: true });
    await page.evaluate(() => {
      location.hash = "#input=5%0A";
    });
    await page.waitForFunction(() => window.dlist.history().length === 1 && window.dlist.history()[0].read === "5");
    await settle(page);
    assert.deepEqual(await options(), { link: `${started.server.url}#input=5%0A`, present: false });
    await done(page);
  });

  test("Ctrl-D on an empty line is in the link, which opens a program that has ended as the original did", async () => {
    const page = await open(started.browser, started.server.url);
    await type(page, "3\n");
    await page.focus("#terminal textarea");
    await page.keyboard.press("Control+D");
    await settle(page);
    const before = { ...(await state(page)), ended: await read(page, "state") };
    assert.equal(before.ended, "ended");
    const link = await read(page, "link");
    await done(page);

    const again = await openLink(started.browser, link);
    await again.waitForFunction(() => window.dlist.state() === "ended");
    assert.deepEqual({ ...(await state(again)), ended: await read(again, "state") }, before);
    await done(again);
  });

  test("a clipboard that refuses the link: the link is shown to copy by hand, and the run goes on", async () => {
    const page = await open(started.browser, started.server.url, {
      beforeLoad: (p) => p.addInitScript(() => {
        navigator.clipboard.writeText = () => Promise.reject(new DOMException("Write permission denied.", "NotAllowedError"));
      }),
    });
    await type(page, "4\n");
    await page.click("#copy-link");
    await page.waitForFunction(() => document.getElementById("link-message").textContent !== "");
    assert.equal(await page.locator("#link-message").textContent(), "Copy the link from the field.");
    assert.equal(await page.isVisible("#link-field"), true);
    assert.equal(await page.inputValue("#link-field"), await read(page, "link"));
    assert.equal(await read(page, "state"), "running");
    await type(page, "5\n");
    assert.deepEqual((await read(page, "drawing")).forward, [4, 5]);
    await done(page);
  });
});

describe("the history of passes", () => {
  test("each earlier pass shows its drawing as it was, and its part of the transcript", async () => {
    const page = await open(started.browser, started.server.url);
    const input = "1 2 3\n-2\nx\n4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20\n";
    await type(page, input);
    const history = await read(page, "history");
    assert.deepEqual(history.map((pass) => [pass.read, pass.change]).slice(0, 6), [
      ["1", "appended 1"], ["2", "appended 2"], ["3", "appended 3"], ["-2", "deleted the first node, 1"],
      ["not a number", "nothing"], ["4", "appended 4"]]);
    // The list's rows follow the passes within a moment.
    assert.equal(await page.locator("#history option").count(), history.length, "its rows are in once it settles");
    const live = await read(page, "drawing");
    for (const number of [1, 4, 5]) {
      await page.selectOption("#history", String(number));
      assert.deepEqual(await read(page, "drawing"), history[number - 1].drawing, `pass ${number}`);
      assert.match(await page.locator("#announcement").textContent(), new RegExp(`^Pass ${number}: `));
    }
    // Chosen by a script, a pass is the one the list box has selected.
    await page.evaluate(() => window.dlist.showPass(2));
    assert.equal(await page.locator("#history").inputValue(), "2");
    assert.deepEqual(await read(page, "drawing"), history[1].drawing);
    // A pass's part of the transcript starts at the top of the terminal's
    // view: the first with the greeting, a later one with the rule above
    // its prompt.
    const top = () => page.evaluate(() => {
      const buffer = window.dlist.terminal().buffer.active;
      return buffer.getLine(buffer.viewportY).translateToString(true);
    });
    await page.selectOption("#history", "1");
    assert.equal(await top(), "Begin");
    await page.selectOption("#history", "5");
    assert.equal(await top(), "*".repeat(51));
    // Over the drawing, a chosen pass says it is not the live list, with the
    // way back beside it.
    assert.equal(await page.locator("#pass-shown-text").textContent(),
      "Pass 5 (read not a number: nothing), as drawn after it: not the live list.");
    await page.click("#pass-shown-live");
    assert.deepEqual(await read(page, "drawing"), live);
    assert.equal(await page.isVisible("#pass-shown"), false);
    await page.selectOption("#history", "4");
    await page.click("#history-live");
    assert.deepEqual(await read(page, "drawing"), live);
    assert.equal(await page.isDisabled("#history-live"), true);
    assert.equal(await page.isVisible("#pass-shown"), false);
    await done(page);
  });

  test("a pass's part of the transcript, after its rows wrapped and the terminal narrowed", async () => {
    const context = await started.browser.newContext({ viewport: { width: 1280, height: 900 } });
    const page = await open(context, started.server.url);
    // Listings of 40 values wrap at 80 columns, and again at fewer.
    await type(page, `${Array.from({ length: 40 }, (_, i) => 1000 + i).join(" ")}\n`);
    await page.setViewportSize({ width: 375, height: 800 });
    await page.waitForFunction(() => window.dlist.terminal().cols < 50);
    await page.selectOption("#history", "35");
    // The rule above its prompt, now on two rows, is at the top.
    const view = await page.evaluate(() => {
      const buffer = window.dlist.terminal().buffer.active;
      return [0, 1, 2].map((i) => buffer.getLine(buffer.viewportY + i).translateToString(true));
    });
    assert.deepEqual([view[0] + view[1], view[2]], ["*".repeat(51), "Input value"]);
    await done(page);
    await context.close();
  });

  test("it keeps the last 1,000 passes", async () => {
    const page = await open(started.browser, started.server.url);
    await type(page, `${Array.from({ length: 1100 }, (_, i) => i % 50).join(" ")}\n`);
    const history = await read(page, "history");
    assert.equal(history.length, 1000);
    assert.equal(history[0].read, "0", "pass 101 read the 101st value, 0");
    assert.equal(await page.locator("#history option").count(), 1000, "the list of passes keeps as many");
    assert.equal(await page.locator("#history option").first().getAttribute("value"), "101");
    assert.equal(await page.locator("#history-note").textContent(), "The 100 earliest passes are not kept.");
    // Rows added to a full list push as many out.
    await type(page, "7 8\n");
    assert.equal((await read(page, "history")).length, 1000);
    assert.equal(await page.locator("#history option").count(), 1000);
    assert.equal(await page.locator("#history option").first().getAttribute("value"), "103");
    await done(page);
  });
});

describe("predict, then run", () => {
  const cases = [
    { name: "an append, its listing, right", first: "3 4\n", then: "5\n", answer: "3, 4, 5", right: true,
      says: /^Right: its forward listing was 3, 4, 5\. addToTail puts 5 after the 2 nodes already there: a new node always comes last\.$/ },
    { name: "an append, its listing, wrong", first: "3 4\n", then: "5\n", answer: "5, 4, 3", right: false,
      says: /^Not this time: its forward listing was 3, 4, 5, where you said 5, 4, 3\. addToTail puts 5 after/ },
    { name: "an append, its hops, right", first: "3 4 6\n", then: "5\n", answer: 2, right: true,
      says: /^Right: the walk from head made 2 hops\. The walk visits every node after head: 2 hops for 3 nodes\.$/ },
    { name: "an append to an empty list, no hops", first: "", then: "5\n", answer: 0, right: true,
      says: /^Right: the walk from head made 0 hops\. The list was empty: addToTail handed 5 over to addToHead, with no walk\.$/ },
    { name: "a deletion, head at the second node", first: "3 4\n", then: "-2\n", answer: "second", right: true,
      says: /^Right: head points at 0x[0-9a-f]+, holding 4\. Deleting the first node moves head on to the second node/ },
    { name: "a deletion, wrongly empty", first: "3 4\n", then: "-2\n", answer: null, right: false,
      says: /^Not this time: head points at 0x[0-9a-f]+, holding 4, where you said the list would be empty\./ },
    { name: "a deletion that empties the list", first: "3\n", then: "-2\n", answer: null, right: true,
      says: /^Right: the list became empty\. The list had one node: once it is deleted, head is null, and tail too\.$/ },
  ];
  for (const c of cases) {
    test(c.name, async () => {
      const page = await open(started.browser, started.server.url);
      if (c.first !== "") {
        await type(page, c.first);
      }
      await page.evaluate(() => window.dlist.predicting(true));
      await type(page, c.then);
      const question = await read(page, "question");
      assert.equal(question.operation, c.then === "-2\n" ? "deleteFromHead" : "addToTail");
      if (question.operation === "addToTail") {
        assert.equal(question.value, 5);
      }
      // The program waits for the answer: nothing of the pass is written.
      assert.doesNotMatch((await read(page, "output")).split("......").at(-1), /List/);
      let answer = c.answer;
      if (answer === "second") {
        answer = await page.evaluate(() => Number(document.querySelectorAll("#drawing g.node")[1].dataset.address));
      }
      assert.equal(await page.evaluate((value) => window.dlist.answer(value), answer), c.right);
      assert.match(await page.locator("#predict-result").textContent(), c.says);
      assert.equal(await page.locator("#predict-count").textContent(), `Right answers: ${c.right ? 1 : 0} of 1.`);
      assert.equal(await read(page, "question"), null);
      await done(page);
    });
  }

  test("skipped, the pass runs and is not counted; by the page's own controls, answered", async () => {
    const page = await open(started.browser, started.server.url);
    await type(page, "3 4\n");
    await page.check("#predict-mode");
    await type(page, "5\n");
    await page.click("#answer-skip");
    await settle(page);
    assert.equal(await page.locator("#predict-result").textContent(), "Skipped.");
    assert.equal(await page.locator("#predict-count").textContent(), "");
    await type(page, "-2\n");
    // The node is chosen in the drawing, by the keyboard.
    await page.locator("#drawing g.node").nth(1).focus();
    await page.keyboard.press("Enter");
    await settle(page);
    assert.match(await page.locator("#predict-result").textContent(), /^Right: head points at/);
    await type(page, "6\n");
    await page.fill("#answer-listing", "4 5 6");
    await page.click("#answer-submit");
    await settle(page);
    assert.equal(await page.locator("#predict-count").textContent(), "Right answers: 2 of 2.");
    assert.equal(await read(page, "output"), native("3 4\n5\n-2\n6\n").output.split("......").slice(0, 6).join("......") +
      "......");
    await done(page);
  });

  test("beside the drawing: Enter answers, and typed ahead, the last result stays with the next question", async () => {
    const page = await open(started.browser, started.server.url);
    await type(page, "3 4\n");
    await page.evaluate(() => window.dlist.predicting(true));
    await type(page, "5\n6\n");
    assert.equal(await page.evaluate(() => document.getElementById("question").closest("#drawing-section") !== null), true);
    // The status line says the program waits for the answer, as status() does.
    assert.equal(await page.locator("#status").textContent(), "Stopped as addToTail begins: answer the question, or Skip it.");
    assert.deepEqual(await read(page, "status"), { state: "stopped", operation: "addToTail", step: 1, steps: null });
    assert.equal(await page.evaluate(() => document.activeElement.id), "answer-listing");
    await page.keyboard.type("3 4 5");
    await page.keyboard.press("Enter");
    await settle(page);
    // The question for 6 is open at once, and the answer for 5 is still told.
    assert.equal((await read(page, "question")).value, 6);
    assert.match(await page.locator("#predict-result").textContent(), /^Right: its forward listing was 3, 4, 5\. /);
    await page.fill("#answer-hops", "1");
    await page.press("#answer-hops", "Enter");
    await settle(page);
    assert.match(await page.locator("#predict-result").textContent(),
      /^Not this time: the walk from head made 2 hops, where you said 1 hop\. The walk visits every node after head: 2 hops for 3 nodes\.$/);
    assert.equal(await page.locator("#predict-count").textContent(), "Right answers: 1 of 2.");
    // Answered with Enter, the last question leaves the focus where the
    // next number is typed.
    assert.equal(await page.evaluate(() => document.activeElement.closest("#terminal") !== null), true);
    await done(page);
  });

  test("in step mode, a forward listing foretold is checked once its line is written, before the walks end",
    async () => {
      const page = await open(started.browser, started.server.url);
      await type(page, "3 4\n");
      await page.evaluate(() => window.dlist.predicting(true));
      await page.evaluate(() => window.dlist.stepping(true));
      await page.evaluate(() => window.dlist.steppingListing(true));
      await page.evaluate(() => window.dlist.type("5\n"));
      await page.waitForFunction(() => window.dlist.question() !== null);
      const checked = page.evaluate(() => window.dlist.answer("3 4 6"));
      // On to the backward walk, past any question at a stop.
      for (let steps = 0; ; ++steps) {
        assert.ok(steps < 200, "the backward walk is reached");
        const stop = await read(page, "current");
        if (stop?.kind.startsWith("listingBackward")) {
          break;
        }
        await page.evaluate(() => (window.dlist.question() !== null ? window.dlist.skip() : window.dlist.step()));
      }
      assert.equal(await page.locator("#predict-result").textContent(),
        "Not this time: its forward listing was 3, 4, 5, where you said 3, 4, 6.");
      await page.evaluate(() => window.dlist.finish());
      assert.equal(await checked, false);
      assert.match(await page.locator("#predict-result").textContent(),
        /^Not this time: its forward listing was 3, 4, 5, where you said 3, 4, 6\. \S/);
      await done(page);
    });

  test("in step mode, a question inside the operation, checked against memory at its stop; Step waits for it",
    async () => {
      const page = await open(started.browser, started.server.url);
      await type(page, "3 4\n");
      await page.evaluate(() => window.dlist.predicting(true));
      await page.evaluate(() => window.dlist.stepping(true));
      // Steps on, past the pass's own question, until one is asked at a stop.
      const untilAsked = async () => {
        for (let steps = 0; steps < 100; ++steps) {
          const question = await read(page, "question");
          if (["pointer", "field", "tail"].includes(question?.asks[0])) {
            return question;
          }
          await (question === null ? page.evaluate(() => window.dlist.step()) : page.click("#answer-skip"));
          await settle(page);
        }
        throw new Error("no question was asked at a stop");
      };
      await type(page, "5\n");
      const where = await untilAsked();
      assert.deepEqual(where.asks, ["pointer"]);
      const atHop = await read(page, "current");
      assert.equal(atHop.kind, "walkHop");
      assert.match(await page.locator("#status").textContent(), /answer the question, or Skip it/);
      assert.deepEqual(await read(page, "status"), { state: "stopped", operation: "addToTail", step: 5, steps: 10 });
      // The step keys are the question's buttons' while it is open, and
      // the program does not step on.
      assert.equal(await page.evaluate(() => document.activeElement.closest("#stop-answer") !== null), true);
      await page.keyboard.press("ArrowRight");
      assert.equal(await page.locator("#step-next").isDisabled(), true);
      assert.equal((await read(page, "current")).number, atHop.number);
      // The first choice is last's own node, 3: not where it goes.
      await page.keyboard.press("Enter");
      await settle(page);
      assert.match(await page.locator("#predict-result").textContent(), /^Not this time: last = last->next; copies the next field of 3 \(0x[0-9a-f]+\), which holds 0x[0-9a-f]+: last will point at 4 \(0x[0-9a-f]+\)\.$/);
      await page.evaluate(() => window.dlist.step());
      const next = atHop.nodes.find((node) => node.address === atHop.pointers.last).next;
      assert.equal((await read(page, "current")).pointers.last, next, "the answer was memory's");
      await page.evaluate(() => window.dlist.finish());
      // The next pass asks of another kind: which field changes. tail and
      // last name one node there, so tail->next is last->next.
      await type(page, "6\n");
      assert.deepEqual((await untilAsked()).asks, ["field"]);
      assert.equal((await read(page, "current")).kind, "linkLastToNew");
      assert.equal(await page.evaluate(() => window.dlist.answer("tail->next")), true);
      assert.match(await page.locator("#predict-result").textContent(), /^Right: last->next is the next field of 5 \(0x[0-9a-f]+\): it holds null now, and the line stores 0x[0-9a-f]+ there\.$/);
      await page.evaluate(() => window.dlist.finish());
      assert.equal(await read(page, "output"),
        native("3 4\n5\n6\n").output.split("......").slice(0, 5).join("......") + "......");
      // Deleting the only node: what tail holds once that node is freed.
      await page.evaluate(() => window.dlist.restart());
      await type(page, "8\n");
      assert.deepEqual((await untilAsked()).asks, ["tail"]);
      assert.equal(await page.evaluate(() => window.dlist.answer(null)), true);
      assert.match(await page.locator("#predict-result").textContent(), /^Right: tail holds null: the list was empty\./);
      await page.evaluate(() => window.dlist.finish());
      // Asked again, though it was the last kind asked: the moment that
      // tells why deleteFromHead clears tail.
      await type(page, "-2\n");
      assert.deepEqual((await untilAsked()).asks, ["tail"]);
      const dangling = await read(page, "current");
      assert.ok(dangling.dangling.includes("tail"), dangling.kind);
      assert.equal(await page.evaluate((tail) => window.dlist.answer(tail), dangling.pointers.tail), true);
      assert.match(await page.locator("#predict-result").textContent(), /^Right: tail holds 0x[0-9a-f]+, the address of the node just freed: it dangles/);
      // Finish with a question open skips it; the passes ran as the console's.
      // (Appending 9 asks of tail again, the last kind asked: not asked.
      // After a pass with none, any kind is asked.)
      await page.evaluate(() => window.dlist.finish());
      await type(page, "9\n10\n");
      assert.deepEqual((await untilAsked()).asks, ["field"]);
      await page.evaluate(() => window.dlist.finish());
      assert.equal(await read(page, "question"), null);
      assert.equal(await page.locator("#predict-result").textContent(), "Skipped.");
      await settle(page);
      assert.equal(await read(page, "output"),
        native("8\n-2\n9\n10\n").output.split("......").slice(0, 5).join("......") + "......");
      await done(page);
    });

  test("starting again while a deletion's question is open leaves no node to choose", async () => {
    const page = await open(started.browser, started.server.url);
    await type(page, "3 4\n");
    await page.evaluate(() => window.dlist.predicting(true));
    await type(page, "-2\n");
    assert.equal(await page.locator("#drawing.choosing g.node[tabindex]").count(), 2);
    await page.evaluate(() => window.dlist.restart());
    await type(page, "7\n");
    assert.equal((await read(page, "question")).operation, "addToTail");
    assert.equal(await page.locator("#drawing.choosing, #drawing g.node[tabindex]").count(), 0);
    assert.equal(await page.locator("#question").isVisible(), true);
    await done(page);
  });
});

// The width and height a PNG file says it has.
function pngSize(file) {
  const bytes = fs.readFileSync(file);
  assert.equal(bytes.subarray(1, 4).toString(), "PNG");
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

describe("export", () => {
  const ways = [["served", "light"], ["from disk", "dark"], ["from disk", "light"], ["served", "dark"]];
  for (const [where, scheme] of ways) {
    test(`the drawing as SVG and as PNG, and the transcript as text, ${where}, ${scheme}; the session goes on`,
      async () => {
        const url = where === "served" ? started.server.url : pathToFileURL(path.join(SITE, "index.html")).href;
        const context = await started.browser.newContext({ colorScheme: scheme });
        const page = await open(context, url);
        await type(page, "3 -2147483648 5\n");
        const files = {};
        for (const [button, name] of [["svg", "svg"], ["png", "png"], ["text", "txt"]]) {
          const [download] = await Promise.all([page.waitForEvent("download"), page.click(`#export-${button}`)]);
          files[name] = path.join(SCREENSHOTS, `export-${where.replace(" ", "-")}-${scheme}.${name}`);
          await download.saveAs(files[name]);
        }
        // The SVG stands on its own: it parses, with its styles inside, in
        // the page's colours, and holds the values drawn.
        const svg = fs.readFileSync(files.svg, "utf8");
        const parsed = await page.evaluate((text) => {
          const document = new DOMParser().parseFromString(text, "image/svg+xml");
          return {
            error: document.querySelector("parsererror") !== null,
            values: [...document.querySelectorAll("g.node text")].map((t) => t.textContent),
            styled: document.querySelector("style")?.textContent.includes("stroke") ?? false,
            background: document.querySelector("rect")?.getAttribute("fill"),
            width: Number(document.documentElement.getAttribute("width")),
            height: Number(document.documentElement.getAttribute("height")),
          };
        }, svg);
        const pageColour = await page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue("--page").trim());
        assert.deepEqual({ error: parsed.error, values: parsed.values, styled: parsed.styled, background: parsed.background },
          { error: false, values: ["3", "-2147483648", "5"], styled: true, background: pageColour });
        assert.doesNotMatch(svg, /var\(--/, "its colours are resolved");
        const box = await page.evaluate(() => {
          const { width, height } = document.getElementById("drawing").viewBox.baseVal;
          return { width, height };
        });
        // For a slide: at twice the drawing's size, with a caption of a line
        // or more under it.
        const png = pngSize(files.png);
        assert.equal(png.width, Math.ceil(box.width * 2));
        assert.ok(png.height >= 2 * (box.height + 20), `${png.height} px high`);
        assert.deepEqual([parsed.width, parsed.height], [box.width, box.height]);
        assert.equal(fs.readFileSync(files.txt, "latin1"), await read(page, "output"));
        // The session's log: the transcript, with the typed line where the
        // program read it.
        const [log] = await Promise.all([page.waitForEvent("download"), page.click("#export-log")]);
        const logFile = path.join(SCREENSHOTS, `session-${where.replace(" ", "-")}-${scheme}.txt`);
        await log.saveAs(logFile);
        const [greeting, ...rest] = (await read(page, "output")).split("......");
        assert.equal(fs.readFileSync(logFile, "latin1"), `${greeting}......3 -2147483648 5\n${rest.join("......")}`);
        assert.equal(await read(page, "state"), "running");
        await type(page, "6\n");
        assert.deepEqual((await read(page, "drawing")).forward, [3, -2147483648, 5, 6]);
        await done(page);
        await context.close();
      });
  }
});

describe("every reader", () => {
  test("keyboard alone: the history, the live list, a question, and the link", async () => {
    const context = await started.browser.newContext({ permissions: ["clipboard-read", "clipboard-write"] });
    const page = await open(context, started.server.url);
    await type(page, "7 8 9\n");
    await page.focus("#history");
    await page.keyboard.press("End");
    await page.keyboard.press("ArrowUp");
    assert.deepEqual((await read(page, "drawing")).forward, [7, 8]);
    await page.keyboard.press("Tab");
    assert.equal(await page.evaluate(() => document.activeElement.id), "history-live");
    await page.keyboard.press("Enter");
    assert.deepEqual((await read(page, "drawing")).forward, [7, 8, 9]);
    await page.focus("#copy-link");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.getElementById("link-message").textContent === "The link is copied.");
    await page.focus("#predict-mode");
    await page.keyboard.press("Space");
    await page.focus("#terminal textarea");
    await page.keyboard.type("10");
    await page.keyboard.press("Enter");
    await settle(page);
    assert.equal(await page.evaluate(() => document.activeElement.id), "answer-listing", "the question has the focus");
    assert.match(await page.locator("#question-text").textContent(), /about to append 10/);
    await page.keyboard.press("Tab");
    await page.keyboard.type("2");  // The walk from head to 9: two hops.
    await page.keyboard.press("Tab");
    await page.keyboard.press("Enter");
    await settle(page);
    assert.equal(await page.locator("#predict-count").textContent(), "Right answers: 1 of 1.");
    await done(page);
    await context.close();
  });

  for (const scheme of ["light", "dark"]) {
    test(`the ${scheme} scheme: the passes, a question and its answer readable`, async () => {
      const context = await started.browser.newContext({ colorScheme: scheme, viewport: { width: 1000, height: 1400 } });
      const page = await open(context, started.server.url);
      await type(page, "3 4\n");
      await page.selectOption("#history", "1");
      await page.evaluate(() => window.dlist.predicting(true));
      await type(page, "5\n");
      // Each element's text (or frame) against the background it is drawn on.
      const check = async (selectors, property = "color", least = 4.5) => {
        const found = await page.evaluate(([list, which]) => list.map((selector) => {
          const element = document.querySelector(selector);
          let back = getComputedStyle(document.documentElement).backgroundColor;
          for (let e = element; e !== null; e = e.parentElement) {
            const colour = getComputedStyle(e).backgroundColor;
            if (colour !== "rgba(0, 0, 0, 0)") {
              back = colour;
              break;
            }
          }
          return [selector, getComputedStyle(element)[which], back];
        }), [selectors, property]);
        for (const [selector, colour, back] of found) {
          assert.ok(contrast(colour, back) >= least, `${selector}: ${colour} on ${back}`);
        }
      };
      await check(["#history", "#passes-section .help", "#history-live", "#question-text", "#answer-listing",
        "#answer-submit", "#answer-skip"]);
      await check(["#question"], "borderTopColor", 3);
      if (scheme === "dark") {
        await page.locator("#drawing-section").screenshot({ path: path.join(SCREENSHOTS, "question-dark.png") });
      }
      await page.evaluate(() => window.dlist.answer("5, 4, 3"));
      await check(["#predict-result", "#predict-count"]);
      await done(page);
      await context.close();
    });
  }

  for (const [width, height] of [[375, 700], [1600, 1200]]) {
    test(`screenshots at ${width} wide: the history, a question, and the embedded page`, async () => {
      const context = await started.browser.newContext({ viewport: { width, height } });
      const page = await open(context, started.server.url);
      await type(page, "4 7 9 -2\n");
      await page.selectOption("#history", "2");
      await page.locator("#passes-section").screenshot({ path: path.join(SCREENSHOTS, `history-${width}.png`) });
      await page.evaluate(() => window.dlist.predicting(true));
      await type(page, "5\n");
      await page.locator("#drawing-section").screenshot({ path: path.join(SCREENSHOTS, `question-${width}.png`) });
      assert.ok(await page.evaluate(() => document.documentElement.scrollWidth) <= width, "no sideways scrolling");
      await done(page);

      const embedded = await openLink(context, `${started.server.url}?embed#input=4%207%209%0A&step`);
      assert.equal(await embedded.locator("header").isVisible(), false);
      assert.equal(await embedded.locator("#passes-section").isVisible(), false);
      assert.equal(await embedded.locator("#predict-section").isVisible(), false);
      for (const visible of ["#terminal", "#drawing", "#step-next", "#step-back", "#step-finish"]) {
        assert.equal(await embedded.locator(visible).isVisible(), true, visible);
      }
      assert.ok(await embedded.evaluate(() => document.documentElement.scrollWidth) <= width, "no sideways scrolling");
      await embedded.screenshot({ path: path.join(SCREENSHOTS, `embed-${width}.png`) });
      await done(embedded);
      await context.close();
    });
  }
});
