// The Write it yourself tab in Chromium, served: a correct solution of each
// operation passes every case; each of a table of typical wrong solutions is
// caught by the case it should be, with its message at its line, and the
// page goes on; a compile error is marked at its line in the editor, typed
// there with real keys; a link carries the code; the program's dialogue and
// the bench are untouched; from disk, the tab says what to do. Screenshots
// of the editor, a failing case and a memory error go into the build folder.
"use strict";

const assert = require("node:assert/strict");
const path = require("node:path");
const { test } = require("node:test");

const { native, open, settle, startBrowser } = require("./browser.js");

const started = startBrowser();
const SHOTS = process.env.DLIST_SCREENSHOTS ?? ".";

// A function of the list, from its head line and its body's lines.
const fn = (head, ...body) => `${head}\n{\n${body.map((line) => `    ${line}`).join("\n")}\n}\n`;

const CORRECT = {
  addToTail: fn("void List::addToTail(std::int32_t value)",
    "Node* const node = new Node{value, nullptr, tail};",
    "if (tail == nullptr) {",
    "    head = node;",
    "} else {",
    "    tail->next = node;",
    "}",
    "tail = node;"),
  addToHead: fn("void List::addToHead(std::int32_t value)",
    "Node* const node = new Node{value, head, nullptr};",
    "if (head != nullptr)",
    "    head->prev = node;",
    "else",
    "    tail = node;",
    "head = node;"),
  deleteFromHead: fn("void List::deleteFromHead() noexcept",
    "if (head == nullptr) return;",
    "Node* const first = head;",
    "head = first->next;",
    "if (head != nullptr) head->prev = nullptr; else tail = nullptr;",
    "delete first;"),
  deleteFromTail: fn("void List::deleteFromTail() noexcept",
    "if (tail == nullptr) return;",
    "Node* const last = tail;",
    "tail = last->prev;",
    "if (tail != nullptr) tail->next = nullptr; else head = nullptr;",
    "delete last;"),
  insertAfter: fn("void List::insertAfter(Node* node, std::int32_t value)",
    "Node* const added = new Node{value, node->next, node};",
    "if (node == tail) tail = added; else node->next->prev = added;",
    "node->next = added;"),
  removeValue: fn("void List::removeValue(std::int32_t value) noexcept",
    "for (Node* node = head; node != nullptr; node = node->next) {",
    "    if (node->value != value) continue;",
    "    (node->prev ? node->prev->next : head) = node->next;",
    "    (node->next ? node->next->prev : tail) = node->prev;",
    "    delete node;",
    "    return;",
    "}"),
  reverse: fn("void List::reverse() noexcept",
    "Node* node = head;",
    "head = tail;",
    "tail = node;",
    "while (node != nullptr) {",
    "    Node* const next = node->next;",
    "    node->next = node->prev;",
    "    node->prev = next;",
    "    node = next;",
    "}"),
};

// Typical wrong solutions: the case that catches each (its list), and what
// the verdict says, at which line where it is a memory error.
const WRONG = [
  { name: "a forgotten prev", operation: "addToTail", list: [7], says: /the listing differs/, line: null,
    code: fn("void List::addToTail(std::int32_t value)",
      "Node* const node = new Node{value, nullptr, nullptr};",
      "if (head == nullptr) { head = tail = node; return; }",
      "tail->next = node;",
      "tail = node;") },
  { name: "tail not moved", operation: "addToTail", list: [7], says: /tail points to node 1 \(7\), not to node 2/,
    line: null,
    code: fn("void List::addToTail(std::int32_t value)",
      "Node* const node = new Node{value, nullptr, tail};",
      "if (head == nullptr) { head = tail = node; return; }",
      "tail->next = node;") },
  { name: "a walk one node too far", operation: "addToTail", list: [7], says: /writes a member through a null pointer/,
    line: 7,
    code: fn("void List::addToTail(std::int32_t value)",
      "Node* const node = new Node{value, nullptr, nullptr};",
      "if (head == nullptr) { head = tail = node; return; }",
      "Node* last = head;",
      "while (last != nullptr) last = last->next;",
      "last->next = node;",
      "node->prev = last;",
      "tail = node;") },
  { name: "delete before unlinking", operation: "deleteFromHead", list: [7],
    says: /reads a member of a node that was already deleted/, line: 5,
    code: fn("void List::deleteFromHead() noexcept",
      "if (head == nullptr) return;",
      "delete head;",
      "head = head->next;",
      "if (head == nullptr) tail = nullptr; else head->prev = nullptr;") },
  { name: "a loop that never ends", operation: "deleteFromTail", list: [7, 8],
    says: /goes on for more steps than the case could need/, line: 6,
    code: fn("void List::deleteFromTail() noexcept",
      "if (head == nullptr) return;",
      "if (head->next == nullptr) { deleteFromHead(); return; }",
      "Node* last = head;",
      "while (last->next != nullptr) {",
      "}",
      "last->prev->next = nullptr;",
      "tail = last->prev;",
      "delete last;") },
  { name: "a null dereference", operation: "deleteFromHead", list: [], says: /reads a member through a null pointer/,
    line: 3,
    code: fn("void List::deleteFromHead() noexcept",
      "Node* const second = head->next;",
      "delete head;",
      "head = second;",
      "if (head != nullptr) head->prev = nullptr; else tail = nullptr;") },
  { name: "a double delete", operation: "removeValue", list: [7], says: /deletes a node that was already deleted/,
    line: 7,
    code: fn("void List::removeValue(std::int32_t value) noexcept",
      "Node* node = head;",
      "while (node != nullptr && node->value != value) node = node->next;",
      "if (node == nullptr) return;",
      "deleteFromHead();",
      "delete node;") },
  { name: "a node off every list", operation: "addToHead", list: [], says: /belongs to no list/, line: 4,
    code: fn("void List::addToHead(std::int32_t value)",
      "Node made{value, head, nullptr};",
      "head = &made;",
      "if (tail == nullptr) tail = head;") },
  { name: "a node unlinked but never deleted", operation: "removeValue", list: [7],
    says: /it deletes 0 nodes where the sound operation deletes 1/, line: null,
    code: fn("void List::removeValue(std::int32_t value) noexcept",
      "if (head != nullptr && head->value == value) {",
      "    head = head->next;",
      "    if (head == nullptr) tail = nullptr; else head->prev = nullptr;",
      "}") },
  { name: "a cycle", operation: "reverse", list: [7], says: /the listing differs/, line: null,
    code: fn("void List::reverse() noexcept",
      "if (head == nullptr) return;",
      "tail->next = head;",
      "head->prev = tail;",
      "Node* const first = head;",
      "head = tail;",
      "tail = first;") },
];

// Opens the tab, served, with the compiler loaded.
async function openWrite(hash = "#write=addToTail") {
  const page = await open(started.browser, started.server.url + hash);
  await page.waitForFunction(() => window.dlist.write.available() !== null);
  assert.equal(await page.evaluate(() => window.dlist.write.available()), true,
    await page.locator("#write-status").textContent());
  return page;
}

// Sets `code` for `operation` and checks it by the button; what it found.
async function check(page, operation, code) {
  await page.evaluate(([name, text]) => window.dlist.write.set(name, text), [operation, code]);
  const checked = page.evaluate(() => new Promise((resolve) => {
    const verdict = document.getElementById("write-verdict");
    const observer = new MutationObserver(() => {
      if (window.dlist.write.last() !== null) {
        observer.disconnect();
        resolve(undefined);
      }
    });
    observer.observe(verdict, { childList: true, characterData: true, subtree: true });
  }));
  await page.locator("#write-check").click();
  await checked;
  return page.evaluate(() => {
    const last = window.dlist.write.last();
    return { compiled: last.compiled, passed: last.passed, failing: last.failing, diagnostics: last.diagnostics,
      results: last.results.map(({ given, differs, fault }) => ({ list: given.list, differs, line: fault?.line ?? null })),
      verdict: document.getElementById("write-verdict").textContent, ms: last.ms };
  });
}

test("a correct solution of each operation passes every case, through both chains", async () => {
  const page = await openWrite();
  for (const [operation, code] of Object.entries(CORRECT)) {
    const found = await check(page, operation, code);
    assert.equal(found.compiled, true, `${operation}: ${JSON.stringify(found.diagnostics)}`);
    assert.deepEqual(found.results.filter(({ differs }) => differs.length > 0), [], operation);
    assert.ok(found.results.length >= 6, operation);
    assert.match(found.verdict, /^Every case passes/, operation);
  }
  assert.deepEqual(page.messages, []);
  await page.close();
});

test("each typical wrong solution is caught by its case, at its line, and the page goes on", async () => {
  const page = await openWrite();
  for (const wrong of WRONG) {
    const found = await check(page, wrong.operation, wrong.code);
    assert.equal(found.compiled, true, `${wrong.name}: ${JSON.stringify(found.diagnostics)}`);
    assert.equal(found.passed, false, wrong.name);
    const failing = found.results[found.failing];
    assert.deepEqual(failing.list, wrong.list, `${wrong.name}: the case that catches it`);
    assert.match(failing.differs.join("; "), wrong.says, wrong.name);
    assert.equal(failing.line, wrong.line, `${wrong.name}: the line`);
    assert.match(found.verdict, wrong.says, wrong.name);
    if (wrong.line !== null) {
      assert.match(found.verdict, new RegExp(`line ${wrong.line} `), wrong.name);
      // The line is lit in the editor.
      const lit = await page.locator("#write-editor .write-lit").textContent();
      assert.equal(lit.trim(), wrong.code.split("\n")[wrong.line - 1].trim(), wrong.name);
    }
    if (wrong.name === "a walk one node too far") {
      for (const [width, height] of [[390, 844], [1280, 720]]) {
        await page.setViewportSize({ width, height });
        await page.locator("#write-failing").scrollIntoViewIfNeeded();
        await page.screenshot({ path: path.join(SHOTS, `write-memory-error-${width}.png`) });
      }
    }
    if (wrong.name === "a forgotten prev") {
      await page.setViewportSize({ width: 390, height: 844 });
      await page.locator("#write-failing").scrollIntoViewIfNeeded();
      await page.screenshot({ path: path.join(SHOTS, "write-failing-390.png") });
      await page.setViewportSize({ width: 1280, height: 720 });
      await page.locator("#write-failing").scrollIntoViewIfNeeded();
      await page.screenshot({ path: path.join(SHOTS, "write-failing-1280.png") });
    }
  }
  // After all of them the right code still passes: nothing was left broken.
  assert.equal((await check(page, "deleteFromTail", CORRECT.deleteFromTail)).passed, true);
  assert.deepEqual(page.messages, []);
  await page.close();
});

test("a case stepped: each statement a stop, its line lit, the locals drawn, Back and Play", async () => {
  const page = await openWrite();
  await page.setViewportSize({ width: 1280, height: 720 });
  const walk = WRONG.find((wrong) => wrong.name === "a walk one node too far");
  await check(page, walk.operation, walk.code);
  // The case of 2 nodes, by its button.
  await page.getByRole("button", { name: "Step through addToTail(42) on {7, 8}" }).click();
  await page.locator("#write-stepper").waitFor();
  const seen = [];
  for (;;) {
    seen.push({
      line: await page.locator("#write-editor .write-lit").textContent().catch(() => null),
      says: await page.locator("#write-narration").textContent(),
      last: await page.locator('#write-drawing .pointer[data-name="last"]').count(),
    });
    if (await page.locator("#write-step").isDisabled()) {
      break;
    }
    await page.keyboard.press("Tab");  // Off and back: the button keeps working from the keyboard.
    await page.locator("#write-step").focus();
    await page.keyboard.press("Enter");
  }
  assert.match(seen[0].says, /^The call begins\. Line 3 is next: Node\* const node = new Node/);
  assert.equal(seen[0].last, 0, "last is not drawn before it is declared");
  // Through the walk: last declared, then moved on to the second node and off the end.
  // The list's own statement, told as its kind says; the learner's own, by what it changed.
  assert.ok(seen.some(({ says }) => /^The walk starts at head: last points at 7 \(0x[0-9a-f]+\)\./.test(says)));
  assert.ok(seen.some(({ says }) => /^last now points to 8 \(0x[0-9a-f]+\)\./.test(says)));
  assert.ok(seen.some(({ says }) => /^last now points to null\./.test(says)));
  assert.ok(seen.some(({ last }) => last === 1), "last drawn as a pointer");
  assert.match(seen.at(-1).says, /^Line 7 is stopped: it writes a member through a null pointer/);
  assert.equal(seen.at(-1).line.trim(), "last->next = node;");
  // Back, then Play to the end.
  await page.locator("#write-back").click();
  assert.doesNotMatch(await page.locator("#write-narration").textContent(), /is stopped/);
  await page.locator("#write-play").click();
  await page.waitForFunction(() => document.getElementById("write-step").disabled);
  assert.match(await page.locator("#write-narration").textContent(), /^Line 7 is stopped/);
  assert.equal(await page.locator("#write-play").textContent(), "Play");
  await page.locator("#write-stepper").scrollIntoViewIfNeeded();
  await page.screenshot({ path: path.join(SHOTS, "write-stepping-1280.png") });
  // A correct solution steps to its return, tail moved last.
  await check(page, "addToTail", CORRECT.addToTail);
  await page.getByRole("button", { name: "Step through addToTail(42) on {7}" }).click();
  await page.locator("#write-play").click();
  await page.waitForFunction(() => document.getElementById("write-step").disabled);
  assert.match(await page.locator("#write-narration").textContent(), /^The call returns\. tail now points to 42/);
  assert.deepEqual(page.messages, []);
  await page.close();
});

test("a compile error, typed with real keys, is marked at its line in the compiler's words", async () => {
  const page = await openWrite("#write=addToHead");
  await page.setViewportSize({ width: 1280, height: 720 });
  const content = page.locator("#write-editor .cm-content");
  await content.click();
  await page.keyboard.press("Control+A");
  await page.keyboard.press("Delete");
  // The editor closes brackets and indents as it goes: each line is typed
  // at the start of a line of its own, with what the editor added cleared.
  const lines = ["void List::addToHead(std::int32_t value)", "{", "Node* node = new Node{value, head, nullptr}",
    "head = node;", "}"];
  for (const [i, line] of lines.entries()) {
    if (i > 0) {
      await page.keyboard.press("Enter");
    }
    await page.keyboard.press("Shift+End");
    await page.keyboard.press("Delete");
    await page.keyboard.type(line);
    await page.keyboard.press("Shift+End");
    await page.keyboard.press("Delete");
  }
  assert.equal((await page.evaluate(() => window.dlist.write.code())).replace(/^\s+/gm, ""), `${lines.join("\n")}`);
  const typed = await page.evaluate(() => window.dlist.write.code());
  await page.keyboard.press("Control+Enter");
  await page.waitForFunction(() => window.dlist.write.last() !== null);
  assert.equal(await page.evaluate(() => window.dlist.write.code()), typed, "Ctrl+Enter checks, and adds no line");
  const last = await page.evaluate(() => window.dlist.write.last());
  assert.equal(last.compiled, false);
  const error = last.diagnostics.find((diagnostic) => diagnostic.severity === "error");
  assert.equal(error.line, 3);
  assert.match(error.message, /expected ';'/);
  assert.match(await page.locator("#write-verdict").textContent(), /^It does not compile: line 3: expected ';'/);
  await page.locator("#write-editor .cm-lintRange-error").first().waitFor();
  await page.screenshot({ path: path.join(SHOTS, "write-editor-1280.png") });
  await page.setViewportSize({ width: 390, height: 844 });
  await page.locator("#write-editor").scrollIntoViewIfNeeded();
  await page.screenshot({ path: path.join(SHOTS, "write-editor-390.png") });
  assert.deepEqual(page.messages, []);
  await page.close();
});

test("a link carries the code, and the dialogue and the bench are untouched by the tab", async () => {
  const code = CORRECT.reverse.replace("Node* node", "Node*  node");
  const page = await openWrite(`#write=reverse&code=${encodeURIComponent(code)}`);
  assert.equal(await page.evaluate(() => window.dlist.write.operation()), "reverse");
  assert.equal(await page.evaluate(() => window.dlist.write.code()), code);
  assert.equal((await page.locator("#write-editor .cm-content").innerText()).replace(/\u00a0/g, " ").trim(), code.trim());
  assert.equal((await check(page, "reverse", code)).passed, true);

  // The program: the same dialogue as the native program's.
  await page.locator("#tab-program").click();
  await page.evaluate(() => window.dlist.type("5\n6\n-2\n"));
  await settle(page);
  const output = await page.evaluate(() => window.dlist.output());
  assert.match(output, /---List looking from the tail-------\n6\n/);
  assert.ok(native("5\n6\n-2\n").output.startsWith(output), "the page's dialogue is the native program's");
  // The bench: its own operation on its own list.
  await page.locator("#tab-bench").click();
  const listing = await page.evaluate(async () => {
    await window.dlist.bench.stepping(false);
    await window.dlist.bench.call("addToTail", 3);
    return window.dlist.bench.listing();
  });
  assert.match(listing, /^---List looking from the head-------\n3\n---List looking from the tail-------\n3\n$/);
  assert.deepEqual(page.messages, []);
  await page.close();
});

test("opened from disk, the tab says what to do if the browser will not start the compiler", async () => {
  const file = `file://${path.join(process.env.DLIST_SITE, "index.html")}#write=addToTail`;
  const page = await open(started.browser, file);
  await page.waitForFunction(() => window.dlist.write.available() !== null);
  const available = await page.evaluate(() => window.dlist.write.available());
  const status = await page.locator("#write-status").textContent();
  if (available) {
    assert.equal((await check(page, "addToTail", CORRECT.addToTail)).passed, true);
  } else {
    assert.match(status, /opened from disk.*Serve the site \(scripts\/web\.sh\)/);
    // The rest of the page works: the program runs from disk.
    await page.locator("#tab-program").click();
    await page.evaluate(() => window.dlist.type("4\n"));
    await settle(page);
    assert.match(await page.evaluate(() => window.dlist.output()), /4/);
  }
  await page.close();
});
