// What the page's tests and benchmark share: a static file server on
// 127.0.0.1, how Debian's Chromium is started headless, and the steps the
// tests take with a page: opening it, typing, pasting, waiting for it to
// settle, and checking that its console stayed clean.
"use strict";

const assert = require("node:assert/strict");
const { spawnSync } = require("node:child_process");
const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");
const { after, before } = require("node:test");

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".css": "text/css; charset=utf-8",
  ".png": "image/png", ".wasm": "application/wasm",
};

// Serves the folder `root` on 127.0.0.1, on a port of the system's choice,
// with the content types of TYPES, or of `types` where it names the
// extension; resolves with the server, whose `url` is the site's address.
function serve(folder, types = {}) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const wanted = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    const file = path.join(root, path.normalize(wanted === "/" ? "/index.html" : wanted));
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      const extension = path.extname(file);
      response.writeHead(200, { "Content-Type": types[extension] ?? TYPES[extension] ?? "application/octet-stream" });
      response.end(data);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      server.url = `http://127.0.0.1:${server.address().port}/`;
      resolve(server);
    });
  });
}

// Launch options for Chromium (DLIST_CHROMIUM, or Debian's), headless, with
// nothing reaching for the network; as root it runs only without its
// sandbox.
function launchOptions() {
  return {
    executablePath: process.env.DLIST_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: [
      "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage",
    ],
  };
}

// Starts Chromium and a server of the site (DLIST_SITE) before the tests of
// the file that calls it, and stops them after them. Returns {browser,
// server}, filled in once they have started.
function startBrowser() {
  const { chromium } = require("playwright-core");
  const started = { browser: null, server: null };
  before(async () => {
    started.browser = await chromium.launch(launchOptions());
    started.server = await serve(process.env.DLIST_SITE);
  });
  after(async () => {
    await started.browser?.close();
    started.server?.close();
  });
  return started;
}

// The native program's standard output and error for `input`, as Latin-1
// text (byte for byte, as the page's output() gives the ASCII it writes).
function native(input) {
  const done = spawnSync(process.env.DLIST_NATIVE, [], { input, encoding: "latin1", maxBuffer: 1 << 30 });
  assert.equal(done.status, 0, done.stderr);
  return { output: done.stdout, notices: done.stderr };
}

// How long any one wait of a test may take, in seconds: the one budget of
// every wait, settle()'s and the driver's alike. Generous, since CI runs on
// shared, busy machines; a page that is right never comes near it.
const BUDGET = 180;

// Waits until the page has settled (see window.dlist.settled()); a page that
// does not settle within the budget fails the test, rather than hanging it.
async function settle(page, seconds = BUDGET) {
  let timer;
  const late = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error(`the page did not settle within ${seconds} s`)), seconds * 1000);
  });
  try {
    await Promise.race([page.evaluate(() => window.dlist.settled()), late]);
  } finally {
    clearTimeout(timer);
  }
}

// The terminal widget warns on the console when a piece of work it does in
// idle time (rewrapping its rows after a resize) overran its deadline, as
// it does on a busy machine: a matter of the machine's load, not of the page.
const WIDGET_TIMING = /^task queue exceeded allotted deadline by \d+ms$/;

// Opens the page at `url` in `context` (a browser or a browser context);
// returns it once the program waits for input. Every message the browser's
// console shows is kept in `page.messages`, and the name of every file the
// page asks for in `page.files`.
async function open(context, url, { beforeLoad } = {}) {
  const page = await context.newPage();
  page.setDefaultTimeout(BUDGET * 1000);
  page.messages = [];
  page.files = [];
  page.on("request", (request) => page.files.push(path.basename(new URL(request.url()).pathname)));
  page.on("console", (message) => {
    if ((message.type() === "error" || message.type() === "warning") && !WIDGET_TIMING.test(message.text())) {
      page.messages.push(`${message.type()}: ${message.text()}`);
    }
  });
  page.on("pageerror", (error) => page.messages.push(`page error: ${error.message}`));
  await beforeLoad?.(page);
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

// Pastes `text` into the terminal as the browser does (a paste event on the
// terminal's text area), without waiting.
async function paste(page, text) {
  await page.evaluate((pasted) => {
    const data = new DataTransfer();
    data.setData("text/plain", pasted);
    const target = document.querySelector("#terminal textarea");
    target.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}

// What window.dlist's call `what` returns.
const read = (page, what) => page.evaluate((name) => window.dlist[name](), what);

// Closes `page`, checking first that its console stayed clean.
async function done(page) {
  assert.deepEqual(page.messages, [], "the browser's console");
  await page.close();
}

// The rows a terminal `columns` wide shows last, `rows` of them, after
// `text`: each line wrapped at the width, as the terminal wraps it.
function lastRows(text, columns, rows) {
  const wrapped = [];
  for (const line of text.split("\n")) {
    if (line.length === 0) {
      wrapped.push("");
    }
    for (let at = 0; at < line.length; at += columns) {
      wrapped.push(line.slice(at, at + columns));
    }
  }
  return wrapped.slice(-rows);
}

// The contrast of two colours, as WCAG defines it.
function contrast(a, b) {
  const luminance = (colour) => {
    const [r, g, bl] = colour.match(/\d+(\.\d+)?/g).slice(0, 3).map((c) => {
      const s = Number(c) / 255;
      return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  };
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

module.exports = {
  BUDGET, contrast, serve, launchOptions, startBrowser, native, settle, open, type, paste, read, done, lastRows,
};
