// Tests of replay links (site/replay_link.js) in Node.js.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { parse, make, MOST_INPUT } from "../site/replay_link.js";

describe("a replay link", () => {
  const sessions = ["3 4\n-2\n5", "1\t2\v3\f4\x005\n", "é 字 😀\n", "<script>alert(1)</script>\n", "a&b=c#d%e+f\n", ""];
  for (const input of sessions) {
    test(`carries its input whole: ${JSON.stringify(input)}`, () => {
      for (const step of [false, true]) {
        const link = make("http://127.0.0.1:8000/index.html", input, step);
        assert.ok(link.startsWith("http://127.0.0.1:8000/index.html#input="));
        assert.deepEqual(parse(link.slice(link.indexOf("#"))), { input, step });
      }
    });
  }

  test("the documented example, and step before or after input", () => {
    assert.deepEqual(parse("#input=3%204%0A-2%0A5"), { input: "3 4\n-2\n5", step: false });
    assert.deepEqual(parse("#input=5&step"), { input: "5", step: true });
    assert.deepEqual(parse("#step&input=5"), { input: "5", step: true });
  });

  test("an & at either end, or doubled, is no part of its own", () => {
    assert.deepEqual(parse("#&input=5&"), { input: "5", step: false });
    assert.deepEqual(parse("#input=5&&step"), { input: "5", step: true });
    assert.deepEqual(parse("#step"), { input: null, step: true });
  });

  test("no fragment asks for nothing", () => {
    assert.deepEqual(parse(""), { input: null, step: false });
    assert.deepEqual(parse("#"), { input: null, step: false });
  });

  const refused = [
    { fragment: "#input=%E0%A4%A", reason: /not percent-encoded UTF-8/ },
    { fragment: "#input=%FF", reason: /not percent-encoded UTF-8/ },
    { fragment: "#inputs=5", reason: /"inputs", which is not input=\.\.\. or step/ },
    { fragment: "#step=1", reason: /"step" has a value: step stands alone/ },
    { fragment: "#input", reason: /"input" has no "="/ },
    { fragment: "#step&input", reason: /"input" has no "="/ },
    { fragment: "#input=1&input=2", reason: /"input" twice/ },
    { fragment: "#<img src=x onerror=alert(1)>", reason: /"<img src", which is not/ },
    { fragment: `#${"x".repeat(100)}`, reason: /"x{24}…", which is not/ },
    { fragment: `#input=${"7".repeat(MOST_INPUT + 1)}`, reason: /65,537 bytes, more than the 64 KiB/ },
  ];
  for (const { fragment, reason } of refused) {
    test(`refuses ${JSON.stringify(fragment.slice(0, 40))}, saying why in one line`, () => {
      assert.throws(() => parse(fragment), (error) => reason.test(error.message) && !error.message.includes("\n"));
    });
  }

  test("at most 64 KiB of input, in bytes of UTF-8", () => {
    assert.equal(parse(`#input=${"7".repeat(MOST_INPUT)}`).input.length, MOST_INPUT);
    assert.throws(() => parse(`#input=${encodeURIComponent("é".repeat(MOST_INPUT / 2 + 1))}`), /more than/);
  });
});
