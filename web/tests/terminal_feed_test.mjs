// Tests of what the page holds on its way to the terminal, and of what it
// keeps of the program's output (site/models/terminal_feed.js), in Node.js.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { TerminalFeed, TextRecord } from "../site/models/terminal_feed.js";
import browser from "./browser.js";

const { lastRows } = browser;

const encode = (text) => new TextEncoder().encode(text);
const decode = (bytes) => new TextDecoder().decode(bytes);

// Everything the feed gives, taken in pieces of `limit` bytes, each handed
// back when read.
function drain(feed, limit = 1000) {
  let text = "";
  for (let piece = feed.take(limit); piece !== null; piece = feed.take(limit)) {
    assert.ok(piece.length <= limit);
    text += decode(piece);
    feed.done(piece);
  }
  return text;
}

describe("the terminal feed", () => {
  test("gives what was pushed, in order, in pieces of at most the limit", () => {
    const feed = new TerminalFeed(80, 100);
    feed.push(encode("Begin\n"));
    feed.push(encode(""));
    feed.push(encode("x".repeat(2500)));
    assert.equal(feed.size, 2506);
    assert.equal(drain(feed), `Begin\n${"x".repeat(2500)}`);
    assert.equal(feed.size, 0);
    assert.equal(feed.skipped, 0);
  });

  // Lines of every length around the width, in chunks that split them
  // anywhere, far more than the terminal keeps: what the feed finally
  // gives leaves the terminal with the same rows as everything would.
  const cases = [
    { name: "short lines", line: (i) => `${i}` },
    { name: "lines of one to three rows", line: (i) => "y".repeat(1 + (i * 37) % 230) },
    { name: "lines that fill their rows exactly", line: (i) => "z".repeat(80 * (1 + (i % 3))) },
    { name: "empty lines among them", line: (i) => (i % 4 === 0 ? "" : `v${i}`) },
  ];
  for (const c of cases) {
    test(`drops only what would scroll away unseen: ${c.name}`, () => {
      const columns = 80;
      const keepRows = 300;
      const feed = new TerminalFeed(columns, keepRows);
      let text = "......";
      for (let i = 0; i < 40000; ++i) {
        text += `${c.line(i)}\n`;
      }
      text += "......";
      for (let at = 0; at < text.length; at += 777) {
        feed.push(encode(text.slice(at, at + 777)));
      }
      assert.ok(feed.skipped > 0, "it dropped some");
      assert.ok(feed.size < 4 * keepRows * columns + 128 * 1024, "it holds a bounded amount");
      const given = drain(feed);
      assert.equal(given[0], "\n", "what is left starts a row of its own");
      assert.equal(feed.skipped + given.length, text.length);
      assert.equal(text.slice(feed.skipped), given);
      // The terminal had shown the prompt before; either way it keeps the
      // same rows.
      assert.deepEqual(lastRows(`earlier\n${given}`, columns, keepRows), lastRows(text, columns, keepRows));
    });
  }

  test("a single line longer than what is kept is not cut", () => {
    const feed = new TerminalFeed(80, 10);
    const line = "9".repeat(500000);
    feed.push(encode(line));
    assert.equal(feed.skipped, 0);
    assert.equal(drain(feed, 65536), line);
  });

  test("a piece given out is the terminal's until it is done with it", () => {
    const feed = new TerminalFeed(80, 100);
    feed.push(encode("first piece\n"));
    const piece = feed.take(1000);
    for (let i = 0; i < 2000; ++i) {
      feed.push(encode(`line ${i}\n`));
      feed.done(feed.take(7));
    }
    assert.equal(decode(piece), "first piece\n");
  });

  test("a mark is reached when all before it is taken, with the newlines given out before it", () => {
    const feed = new TerminalFeed(80, 100);
    feed.mark("one");
    assert.deepEqual(feed.reached(), [{ tag: "one", seen: true, line: 0 }], "with nothing held, a mark is reached at once");
    feed.push(encode("pass one\n\n"));
    feed.mark("two");
    feed.push(encode("pass two\n"));
    feed.mark("three");
    feed.push(encode("pass three, cut\n"));
    assert.equal(decode(feed.take(5)), "pass ");
    assert.deepEqual(feed.reached(), []);
    assert.equal(decode(feed.take(20)), "one\n\npass two\npass t", "a piece does not stop at a mark");
    assert.deepEqual(feed.reached(), [{ tag: "two", seen: true, line: 2 }, { tag: "three", seen: true, line: 3 }]);
    assert.equal(feed.lines, 3);
    assert.equal(decode(feed.take(1000)), "hree, cut\n");
    assert.equal(feed.lines, 4);
    feed.mark("at once");
    assert.deepEqual(feed.reached(), [{ tag: "at once", seen: true, line: 4 }]);
    feed.clear();
    assert.equal(feed.lines, 0, "a cleared feed counts afresh");
  });

  test("a mark in what is dropped is reached unseen", () => {
    const feed = new TerminalFeed(80, 10);
    feed.mark("first");
    for (let i = 0; i < 20000; ++i) {
      feed.push(encode(`line ${i}\n`));
      if (i === 100) {
        feed.mark("dropped");
      }
    }
    feed.mark("last");
    assert.ok(feed.skipped > 0);
    drain(feed);
    assert.deepEqual(feed.reached().map(({ tag, seen }) => ({ tag, seen })), [{ tag: "first", seen: false },
      { tag: "dropped", seen: false }, { tag: "last", seen: true }]);
  });

  test("clear drops everything", () => {
    const feed = new TerminalFeed(80, 10);
    feed.push(encode("a\nb\n"));
    feed.clear();
    assert.equal(feed.take(10), null);
  });
});

describe("the record of a stream", () => {
  test("keeps everything up to its limit", () => {
    const record = new TextRecord(10);
    record.push(encode("12345"));
    record.push(encode("67890"));
    assert.equal(record.text(), "1234567890");
    assert.equal(record.leftOut, 0);
  });

  test("keeps the last bytes of a long stream of pieces of every size", () => {
    const limit = 100000;
    const record = new TextRecord(limit);
    let all = "";
    for (let i = 0; i < 3000; ++i) {
      const piece = `${i}:${"x".repeat((i * 37) % 300)}\n`;
      record.push(encode(piece));
      all += piece;
    }
    assert.equal(record.text(), all.slice(-limit));
    assert.equal(record.leftOut, all.length - limit);
  });

  test("beyond it, keeps the last bytes and counts the rest", () => {
    const record = new TextRecord(10);
    for (const piece of ["abc", "defghij", "klmnopqrstu", "vw"]) {
      record.push(encode(piece));
    }
    assert.equal(record.text(), "mnopqrstuvw".slice(-10));
    assert.equal(record.leftOut, 23 - 10);
  });
});
