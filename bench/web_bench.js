// Times the web edition in headless Chromium: the time from opening the page
// to the first prompt, from pasting a line of 1,000 numbers to the final
// drawing, the drawing of one pass at 10 and at 10,000 nodes, and the site's
// size, raw and gzipped; then pastes of 3,000 and 10,000 numbers, with the
// longest task on the page's thread while they run, and the page's peak
// memory; and, in step mode, the time to show a stop at 10 and at 10,000
// nodes, and a stop of the bench at 10 and at 1,000; and, once the history holds 1,000 passes of a 1,000-node list, the
// time of one more pass and how much the page's memory has grown; and, in a
// practice of addToTail on 1,000 nodes, a right move checked and a wrong
// move run for real; and how much the page's memory has grown after long
// mixed use of the bench; and, where the site has its Write it yourself
// part, the time from opening that tab to the compiler being ready, and the
// time of a compile of one operation, the first and those after it. Each
// time is the median of several runs.
//
// With --against OTHER_SITE it times instead the first prompt, the paste of
// 1,000 numbers, a pass at 1,000 nodes after 2,000 passes and a stop in
// step mode, of both sites, in turns, and gives each figure of the first as
// a multiple of the other's, and the two sites' gzipped sizes.
//
// Usage: node bench/web_bench.js SITE_FOLDER [RUNS] [--against OTHER_SITE]
// (with NODE_PATH naming the npm packages' node_modules, as the web build
// installs them: build-web/web/npm/node_modules)
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const zlib = require("node:zlib");
const { chromium } = require("playwright-core");
const { serve, launchOptions } = require("../web/tests/browser.js");

const TARGETS = {
  practiceMove: 100, compile: 3000,
  firstPrompt: 300, paste: 3000, drawing: 10, gzipped: 400 * 1024, longPaste: 10000, task: 100,
  historyGrowth: 50 * 1024 * 1024, benchGrowth: 20 * 1024 * 1024,
};

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Opens the page in a new tab of `context`'s window, as a learner opens it in
// a browser already running; returns it, and the time to its first prompt.
async function openPage(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  // The page is left alone while it starts: the driver's first call into the
  // page injects its own script, whose parsing would take the page's thread.
  await new Promise((resolve) => setTimeout(resolve, 2000));
  await page.waitForFunction(() => window.dlist !== undefined);
  // Milliseconds from the start of the navigation to the first prompt, as
  // the page marks it.
  const shown = await page.evaluate(async () => {
    await window.dlist.settled();
    return performance.getEntriesByName("dlist: first prompt")[0].startTime;
  });
  return { page, shown };
}

// How long the page takes to draw the live list of `length` nodes after a
// pass, as it reports it: the list is made by a paste, then one value at a
// time is appended, each pass drawn on its own.
async function drawingTime(page, length) {
  return page.evaluate(async (n) => {
    await window.dlist.restart();
    window.dlist.type(`${Array.from({ length: n }, (_, i) => i + 1).join("\n")}\n`);
    await window.dlist.settled();
    const times = [];
    for (let i = 0; i < 30; ++i) {
      window.dlist.type("7\n");
      await window.dlist.settled();
      times.push(window.dlist.drawTime());
    }
    return times;
  }, length).then(median);
}

// The size of the files in `folder`, raw and gzipped; with `deep`, of those
// in its folders too (the site's own files are the top folder's: write/ is
// the Write it yourself tab's part, loaded only when the tab opens).
function siteSize(folder, deep = false) {
  let raw = 0;
  let gzipped = 0;
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    if (entry.isDirectory()) {
      if (deep) {
        const inner = siteSize(path.join(folder, entry.name), true);
        raw += inner.raw;
        gzipped += inner.gzipped;
      }
      continue;
    }
    const data = fs.readFileSync(path.join(folder, entry.name));
    raw += data.length;
    gzipped += zlib.gzipSync(data, { level: 9 }).length;
  }
  return { raw, gzipped };
}

async function main() {
  const [site, runsText, option, other] = process.argv.slice(2);
  const runs = Number(runsText ?? 7);
  const browser = await chromium.launch(launchOptions());
  const server = await serve(site);
  const otherServer = option === "--against" ? await serve(other) : null;
  try {
    // One window for every run, open before the first: a new window's own
    // start-up (the browser builds its toolbar's pages) is not the page's.
    // Each tab is a new renderer, and the server sends nothing that a cache
    // would keep, so every run loads and compiles the site afresh.
    const context = await browser.newContext();
    await context.newPage();
    if (otherServer !== null) {
      await compare(runs, context, server, otherServer, [site, other]);
    } else {
      await measure(site, runs, context, server);
    }
  } finally {
    await browser.close();
    server.close();
    otherServer?.close();
  }
}

// Opens the page and pastes 1,000 numbers: the time to its first prompt,
// and the paste's time to the final drawing.
async function openAndPaste(context, url) {
  const line = Array.from({ length: 1000 }, (_, i) => i + 1).join(" ") + "\n";
  const { page, shown } = await openPage(context, url);
  const elapsed = await page.evaluate(async (typed) => {
    const start = performance.now();
    window.dlist.type(typed);
    await window.dlist.settled();
    return performance.now() - start;
  }, line);
  await page.close();
  return { shown, elapsed };
}

// The page's memory, in bytes, after a full garbage collection: the
// anonymous memory of its renderer, in a browser whose only page it is
// (Linux), which holds its JavaScript heap, its DOM, the terminal's buffers
// and the program's own memory.
async function pageMemory(browser, page) {
  const session = await page.context().newCDPSession(page);
  await session.send("HeapProfiler.collectGarbage");
  await session.detach();
  const rollup = fs.readFileSync(`/proc/${(await busiestRenderer(browser)).id}/smaps_rollup`, "utf8");
  return Number(/^Anonymous:\s+(\d+) kB/m.exec(rollup)[1]) * 1024;
}

// Fills the history: 1,000 numbers pasted, then 1,000 passes that keep the
// list at 1,000 nodes (a deletion, then an append), so that the history
// holds 1,000 passes of a 1,000-node list. Then the time of each of `count`
// more such passes, typed one at a time: their median.
async function passesWithHistory(page, count) {
  return page.evaluate(async (n) => {
    window.dlist.type(Array.from({ length: 1000 }, (_, i) => i + 1).join(" ") + "\n");
    await window.dlist.settled();
    window.dlist.type("-2\n1001\n".repeat(500));
    await window.dlist.settled();
    const times = [];
    for (let i = 0; i < n; ++i) {
      const start = performance.now();
      window.dlist.type(i % 2 === 0 ? "-2\n" : "1001\n");
      await window.dlist.settled();
      times.push(performance.now() - start);
    }
    return times;
  }, count).then(median);
}

// The page's memory after `rounds` rounds of mixed use of the bench, over
// its memory before them, both after a full garbage collection: each round
// a call, every third stepped through to its end, with a Clear every 50
// rounds and an exercise opened every 200 (each a fresh instance of the
// program). In a loop that never lets the page idle, the collector takes
// the garbage of each call late, and the renderer grows by hundreds of
// megabytes; collected, it comes back.
async function benchUseGrowth(browser, page, rounds) {
  await page.evaluate(() => window.dlist.view("bench"));
  const before = await pageMemory(browser, page);
  await page.evaluate(async (n) => {
    const b = window.dlist.bench;
    const operations = ["addToHead", "addToTail", "deleteFromHead", "deleteFromTail"];
    for (let round = 0; round < n; ++round) {
      if (round % 50 === 49) {
        await b.clear();
      }
      b.stepping(round % 3 === 0);
      const name = operations[round % 4];
      await b.call(name, name.startsWith("add") ? round : null);
      for (let i = 0; i < 200 && b.current() !== null; ++i) {
        await b.step();
      }
      await b.settled();
      if (round % 200 === 199) {
        await window.dlist.exercise(["head-link", "tail-link", "walk-end"][round % 3]);
      }
    }
  }, rounds);
  return (await pageMemory(browser, page)) - before;
}

// The first prompt and the paste of 1,000 numbers of two sites, in turns
// (in the reverse order every other turn), with each figure of the first
// as a multiple of the other's: the median of the runs' ratios.
async function compare(runs, context, server, otherServer, folders) {
  const names = {
    shown: "opening the page to the first prompt", elapsed: "pasting 1,000 numbers to the final drawing",
    pass: "a pass at 1,000 nodes, after 2,000 passes", stop: "showing a stop in step mode at 10 nodes",
  };
  const ratios = Object.fromEntries(Object.keys(names).map((name) => [name, []]));
  const figures = Object.fromEntries(Object.keys(names).map((name) => [name, [[], []]]));
  for (let run = 0; run < runs; ++run) {
    const order = run % 2 === 0 ? [0, 1] : [1, 0];
    const results = [];
    for (const which of order) {
      const url = [server, otherServer][which].url;
      results[which] = await openAndPaste(context, url);
      const { page } = await openPage(context, url);
      results[which].pass = await passesWithHistory(page, 100);
      await page.close();
      const { page: stepping } = await openPage(context, url);
      results[which].stop = await stopTime(stepping, 10);
      await stepping.close();
    }
    for (const name of Object.keys(names)) {
      figures[name][0].push(results[0][name]);
      figures[name][1].push(results[1][name]);
      ratios[name].push(results[0][name] / results[1][name]);
    }
  }
  console.log(`Medians of ${runs} runs of each site, in turns:\n`);
  console.log("| figure | this site | the other | this over the other (median of the runs) |");
  console.log("|---|---:|---:|---:|");
  for (const name of Object.keys(names)) {
    const shown = (value) => value.toFixed(value < 10 ? 2 : 0);
    console.log(`| ${names[name]} | ${shown(median(figures[name][0]))} ms | ${shown(median(figures[name][1]))} ms | ` +
      `${median(ratios[name]).toFixed(2)} |`);
  }
  const [mine, theirs] = folders.map((folder) => siteSize(folder).gzipped);
  console.log(`| the site, gzipped | ${(mine / 1024).toFixed(0)} KB | ${(theirs / 1024).toFixed(0)} KB | ` +
    `${(mine / theirs).toFixed(2)} |`);
}

// The time to show a stop in step mode, in a list of `length` nodes: the
// median over the walk's first hops of the stop read from memory, drawn
// with the source's line marked, and laid out.
function stopTime(page, length) {
  return page.evaluate(async (n) => {
    window.dlist.type(Array.from({ length: n }, (_, i) => i + 1).join(" ") + "\n");
    await window.dlist.settled();
    await window.dlist.stepping(true);
    window.dlist.type("0\n");
    await window.dlist.settled();
    const times = [];
    while (times.length < 25 && window.dlist.current() !== null) {
      await window.dlist.step();
      const start = performance.now();
      document.getElementById("drawing").getBBox();
      document.getElementById("source").getBoundingClientRect();
      times.push(window.dlist.stopTime() + performance.now() - start);
    }
    await window.dlist.finish();
    await window.dlist.stepping(false);
    return times;
  }, length).then(median);
}

// The time to show a stop of the bench's step mode, in a bench list of
// `length` nodes: as stopTime(), over addToTail's walk.
function benchStopTime(page, length) {
  return page.evaluate(async (n) => {
    const bench = window.dlist.bench;
    await bench.stepping(false);
    for (let i = n; i > 0; --i) {
      await bench.call("addToHead", i);
    }
    await bench.stepping(true);
    await bench.call("addToTail", 0);
    const times = [];
    while (times.length < 25 && bench.current() !== null) {
      await bench.step();
      const start = performance.now();
      document.getElementById("bench-drawing").getBBox();
      document.getElementById("bench-source").getBoundingClientRect();
      times.push(bench.stopTime() + performance.now() - start);
    }
    await bench.finish();
    return times;
  }, length).then(median);
}

// Pastes a line of `count` numbers into the page and waits until it has
// settled: returns the time it took, in milliseconds, and the longest task
// on the page's thread meanwhile.
function longPaste(page, count) {
  return page.evaluate(async (n) => {
    let longest = 0;
    const observer = new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        longest = Math.max(longest, entry.duration);
      }
    });
    observer.observe({ type: "longtask" });
    const line = Array.from({ length: n }, (_, i) => i + 1).join(" ") + "\n";
    const start = performance.now();
    window.dlist.type(line);
    await window.dlist.settled();
    const elapsed = performance.now() - start;
    if (window.dlist.drawing().length !== n) {
      throw new Error(`the final drawing shows ${window.dlist.drawing().length} nodes, not ${n}`);
    }
    // Long tasks are reported after they end.
    await new Promise((resolve) => setTimeout(resolve, 50));
    observer.disconnect();
    return { elapsed, longest };
  }, count);
}

// The renderer that did the most work: the page's, in a browser whose only
// page it is.
async function busiestRenderer(browser) {
  const session = await browser.newBrowserCDPSession();
  const { processInfo } = await session.send("SystemInfo.getProcessInfo");
  await session.detach();
  return processInfo.filter((p) => p.type === "renderer").sort((a, b) => b.cpuTime - a.cpuTime)[0];
}

// The peak resident memory of the renderer that did the most work, in
// bytes: the page's, in a browser whose only page it is (Linux).
async function rendererPeak(browser) {
  const status = fs.readFileSync(`/proc/${(await busiestRenderer(browser)).id}/status`, "utf8");
  return Number(/VmHWM:\s+(\d+) kB/.exec(status)[1]) * 1024;
}

// In a practice of addToTail(7) on `length` nodes, the time from a move
// to its answer: a right move of the walk, checked and the program stepped
// to its next stop; and a wrong move at the link to the new node, made for
// real on a copy of the list in the trial's instance and listed there,
// beside the right move's listing. Returns [right, wrong], in ms.
function practiceMoveTimes(page, length) {
  return page.evaluate(async (n) => {
    const p = window.dlist.practice;
    await p.start({ operation: "addToTail", list: Array.from({ length: n }, (_, i) => i + 1), level: 1 });
    // A wrong answer at the first test, so that the trial's instance is
    // made before a wrong move is timed, as it is for every wrong move but
    // a practice's first; then the walk's first hops.
    await p.move({ test: !p.expected().test });
    for (let i = 0; i < 6; ++i) {
      await p.move(p.expected());
    }
    let start = performance.now();
    const right = await p.move(p.expected());
    const rightTime = performance.now() - start;
    while (p.state().stop?.kind !== "linkLastToNew") {
      await p.move(p.expected());
    }
    const state = p.state();
    start = performance.now();
    const wrong = await p.move({ place: { node: state.pointers.head, field: "next" }, target: state.pointers.node });
    const wrongTime = performance.now() - start;
    if (!right.right || wrong.right || wrong.consequence.trial.forward !== "1, 7") {
      throw new Error(`the practice did not answer as it should: ${right.sentence} / ${wrong.sentence}`);
    }
    return [rightTime, wrongTime];
  }, length);
}

// The Write it yourself tab opened in a new page: the time from the click
// to the compiler being ready, and the compile times of `compiles` compiles
// of one operation, as the compiler's worker reports them.
async function writeTimes(context, url, compiles) {
  const { page } = await openPage(context, url);
  const start = Date.now();
  await page.locator("#tab-write").click();
  await page.waitForFunction(() => window.dlist.write.available() !== null, null, { timeout: 600000 });
  const ready = Date.now() - start;
  if (!(await page.evaluate(() => window.dlist.write.available()))) {
    throw new Error(`the compiler did not start: ${await page.locator("#write-status").textContent()}`);
  }
  const times = [];
  for (let i = 0; i < compiles; ++i) {
    times.push(await page.evaluate(async (n) => {
      window.dlist.write.set("addToTail", `void List::addToTail(std::int32_t value)\n{\n    // ${n}\n` +
        "    Node* const node = new Node{value, nullptr, tail};\n    if (tail == nullptr) head = node;\n" +
        "    else tail->next = node;\n    tail = node;\n}\n");
      const check = await window.dlist.write.check();
      if (!check.passed) {
        throw new Error("the benchmark's addToTail did not pass");
      }
      return check.ms;
    }, i));
  }
  await page.close();
  return { ready, first: times[0], later: times.slice(1) };
}

async function measure(site, runs, context, server) {
  const firstPrompt = [];
  const paste = [];
  const pasteDraws = [];
  const draw10 = [];
  const draw10000 = [];
  const line = Array.from({ length: 1000 }, (_, i) => i + 1).join(" ") + "\n";
  for (let run = 0; run < runs; ++run) {
    const { page, shown } = await openPage(context, server.url);
    firstPrompt.push(shown);
    const [elapsed, drawn] = await page.evaluate(async (typed) => {
      const start = performance.now();
      window.dlist.type(typed);
      await window.dlist.settled();
      return [performance.now() - start, window.dlist.drawing().length];
    }, line);
    if (drawn !== 1000) {
      throw new Error(`the final drawing shows ${drawn} nodes, not 1,000`);
    }
    paste.push(elapsed);
    pasteDraws.push(await page.evaluate(() => window.dlist.drawTime()));
    draw10.push(await drawingTime(page, 10));
    draw10000.push(await drawingTime(page, 10000));
    await page.close();
  }

  // The long pastes, fewer times: each takes seconds.
  const paste3000 = [];
  const tasks3000 = [];
  const longRuns = Math.max(1, Math.ceil(runs / 3));
  for (let run = 0; run < longRuns; ++run) {
    const { page } = await openPage(context, server.url);
    const { elapsed, longest } = await longPaste(page, 3000);
    paste3000.push(elapsed);
    tasks3000.push(longest);
    await page.close();
  }
  // A stop in step mode, at 10 nodes and at 10,000.
  const stop10 = [];
  const stop10000 = [];
  for (const [length, times] of [[10, stop10], [10000, stop10000]]) {
    for (let run = 0; run < (length === 10 ? runs : 1); ++run) {
      const { page } = await openPage(context, server.url);
      times.push(await stopTime(page, length));
      await page.close();
    }
  }
  // A stop of the bench's step mode, at 10 nodes and at 1,000.
  const benchStop10 = [];
  const benchStop1000 = [];
  for (const [length, times] of [[10, benchStop10], [1000, benchStop1000]]) {
    for (let run = 0; run < runs; ++run) {
      const { page } = await openPage(context, server.url);
      times.push(await benchStopTime(page, length));
      await page.close();
    }
  }
  // A pass with the history full, and what the history and the 2,000
  // passes' transcript have added to the page's memory.
  const historyPass = [];
  const growth = [];
  for (let run = 0; run < longRuns; ++run) {
    const own = await chromium.launch(launchOptions());
    try {
      const { page } = await openPage(await own.newContext(), server.url);
      const before = await pageMemory(own, page);
      historyPass.push(await passesWithHistory(page, 100));
      if ((await page.evaluate(() => window.dlist.history().length)) !== 1000) {
        throw new Error("the history does not hold 1,000 passes");
      }
      growth.push((await pageMemory(own, page) - before) / (1024 * 1024));
    } finally {
      await own.close();
    }
  }
  // The paste of 10,000 numbers, once, in a browser of its own, whose
  // renderer's peak memory is then the page's.
  const own = await chromium.launch(launchOptions());
  let paste10000;
  let tasks10000;
  let peak;
  try {
    const { page } = await openPage(await own.newContext(), server.url);
    ({ elapsed: paste10000, longest: tasks10000 } = await longPaste(page, 10000));
    peak = await rendererPeak(own);
  } finally {
    await own.close();
  }

  // The bench in long use, once, in a browser of its own.
  let benchGrowth;
  const benchBrowser = await chromium.launch(launchOptions());
  try {
    const { page } = await openPage(await benchBrowser.newContext(), server.url);
    benchGrowth = (await benchUseGrowth(benchBrowser, page, 4000)) / (1024 * 1024);
  } finally {
    await benchBrowser.close();
  }
  // A practice's moves at 1,000 nodes.
  const practiceRight = [];
  const practiceWrong = [];
  for (let run = 0; run < runs; ++run) {
    const { page } = await openPage(context, server.url);
    const [right, wrong] = await practiceMoveTimes(page, 1000);
    practiceRight.push(right);
    practiceWrong.push(wrong);
    await page.close();
  }

  const writing = fs.existsSync(path.join(site, "write", "compiler.js"));
  const writeReady = [];
  const firstCompile = [];
  const laterCompiles = [];
  for (let run = 0; writing && run < Math.min(runs, 3); ++run) {
    const times = await writeTimes(context, server.url, 6);
    writeReady.push(times.ready);
    firstCompile.push(times.first);
    laterCompiles.push(...times.later);
  }

  const size = siteSize(site);
  const writeSize = writing ? siteSize(path.join(site, "write"), true) : null;
  const figures = [
    ["opening the page to the first prompt", firstPrompt, "ms", TARGETS.firstPrompt],
    ["pasting 1,000 numbers to the final drawing", paste, "ms", TARGETS.paste],
    ["the last drawing of that paste (1,000 nodes)", pasteDraws, "ms", TARGETS.drawing],
    ["drawing one pass at 10 nodes", draw10, "ms", TARGETS.drawing],
    ["drawing one pass at 10,000 nodes", draw10000, "ms", TARGETS.drawing],
    ["pasting 3,000 numbers until the page settles", paste3000, "ms", TARGETS.longPaste],
    ["the longest task on the page's thread meanwhile", tasks3000, "task ms", TARGETS.task],
    ["pasting 10,000 numbers until the page settles", [paste10000], "ms", null],
    ["the longest task on the page's thread meanwhile", [tasks10000], "task ms", TARGETS.task],
    ["showing a stop in step mode at 10 nodes, the source's line marked", stop10, "ms", TARGETS.drawing],
    ["showing a stop in step mode at 10,000 nodes", stop10000, "ms", TARGETS.drawing],
    ["showing a stop of the bench at 10 nodes", benchStop10, "ms", TARGETS.drawing],
    ["showing a stop of the bench at 1,000 nodes", benchStop1000, "ms", TARGETS.drawing],
    ["the page's memory after 4,000 rounds of mixed bench use, over its memory before them", [benchGrowth], "MB",
      TARGETS.benchGrowth / (1024 * 1024)],
    ["a practice's right move checked, at 1,000 nodes", practiceRight, "ms", TARGETS.practiceMove],
    ["a practice's wrong move run for real and listed, at 1,000 nodes", practiceWrong, "ms", TARGETS.practiceMove],
    ["a pass at 1,000 nodes, with 1,000 such passes in the history", historyPass, "ms", null],
    ["the page's memory after those 2,000 passes, over its memory at the start (its renderer's)", growth, "MB",
      TARGETS.historyGrowth / (1024 * 1024)],
    ...(writing ? [
      ["opening the Write it yourself tab to the compiler ready, served from this machine", writeReady, "ms", null],
      ["its first compile of one operation (in the worker)", firstCompile, "ms", null],
      ["a later compile of one operation", laterCompiles, "ms", TARGETS.compile],
    ] : []),
  ];
  console.log(`Medians of ${runs} runs in headless Chromium, with the fastest and slowest run:\n`);
  console.log("| figure | median | runs | target |");
  console.log("|---|---:|---:|---:|");
  let met = true;
  // The browser reports long tasks only, of 50 ms or more: 0 is none.
  const shown = (value, unit) => (unit === "task ms" && value === 0 ? "under 50" : value.toFixed(value < 10 ? 2 : 0));
  for (const [name, values, unit, target] of figures) {
    const value = median(values);
    const spread = values.length > 1 ? `${shown(Math.min(...values), unit)}–${shown(Math.max(...values), unit)}` : "";
    const ms = unit.replace("task ", "");
    console.log(`| ${name} | ${shown(value, unit)} ${ms} | ${spread} | ${target === null ? "" : `at most ${target} ${ms}`} |`);
    met &&= target === null || value <= target;
  }
  console.log(`| the page's peak memory in that paste (its renderer's) | ${(peak / (1024 * 1024)).toFixed(0)} MB | | |`);
  console.log(`| the site, raw | ${(size.raw / 1024).toFixed(0)} KB | | |`);
  console.log(`| the site, gzipped | ${(size.gzipped / 1024).toFixed(0)} KB | | at most 400 KB |`);
  if (writeSize !== null) {
    console.log(`| the Write it yourself part (write/), raw | ${(writeSize.raw / 1048576).toFixed(1)} MB | | |`);
    console.log(`| the Write it yourself part (write/), gzipped | ${(writeSize.gzipped / 1048576).toFixed(1)} MB | | |`);
  }
  met &&= size.gzipped <= TARGETS.gzipped;
  console.log(`\nTargets: ${met ? "met" : "MISSED"}`);
  process.exitCode = met ? 0 : 1;
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
