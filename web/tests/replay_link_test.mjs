// Tests of replay links (site/models/replay_link.js) in Node.js.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { parse as parseWith, make, makeBench, makeWritten, MOST_CODE, MOST_INPUT, PLAIN } from "../site/models/replay_link.js";
import { exerciseIds } from "./generated.mjs";

// A fragment parsed with the exercises the build made.
const parse = (hash) => parseWith(hash, exerciseIds);

// What a fragment asks for: the plain page's, with `asked` over it.
const asking = (asked) => ({ ...PLAIN, ...asked });

describe("a replay link", () => {
  const sessions = ["3 4\n-2\n5", "1\t2\v3\f4\x005\n", "é 字 😀\n", "<script>alert(1)</script>\n", "a&b=c#d%e+f\n", ""];
  for (const input of sessions) {
    test(`carries its input whole: ${JSON.stringify(input)}`, () => {
      const lessons = [{}, { step: true }, { step: true, from: 3, fields: true }, { walks: true, predict: true, present: true },
        { step: true, fields: true, walks: true, predict: true, present: true }];
      for (const options of lessons) {
        const link = make("http://127.0.0.1:8000/index.html", input, options);
        assert.ok(link.startsWith("http://127.0.0.1:8000/index.html#input="));
        assert.deepEqual(parse(link.slice(link.indexOf("#"))), asking({ input, ...options }));
      }
    });
  }

  test("the documented example, and step before or after input", () => {
    assert.deepEqual(parse("#input=3%204%0A-2%0A5%0A"), asking({ input: "3 4\n-2\n5\n" }));
    assert.deepEqual(parse("#input=5&step"), asking({ input: "5", step: true }));
    assert.deepEqual(parse("#step&input=5"), asking({ input: "5", step: true }));
  });

  test("options alone, without input, open a lesson", () => {
    assert.deepEqual(parse("#step"), asking({ step: true }));
    assert.deepEqual(parse("#from=4&fields"), asking({ step: true, from: 4, fields: true }));
    assert.deepEqual(parse("#big&predict&listing"), asking({ present: true, predict: true, walks: true }));
    assert.equal(make("x", "", { step: true, from: 1 }), "x#input=&step");
  });

  test("an & at either end, or doubled, is no part of its own", () => {
    assert.deepEqual(parse("#&input=5&"), asking({ input: "5" }));
    assert.deepEqual(parse("#input=5&&step"), asking({ input: "5", step: true }));
  });

  test("a bench link replays its calls, in an exercise or not, with its options", () => {
    const calls = [{ name: "addToTail", value: 5 }, { name: "addToHead", value: -2147483648 },
      { name: "deleteFromTail", value: null }, { name: "deleteFromHead", value: null }];
    for (const exercise of [null, "walk-end"]) {
      const link = makeBench("x", calls, exercise, { step: true, fields: true });
      assert.deepEqual(parse(link.slice(1)), asking({ bench: calls, exercise, step: true, fields: true }));
    }
    assert.equal(makeBench("x", calls.slice(0, 1), "head-link"), "x#exercise=head-link&bench=addToTail:5");
    assert.deepEqual(parse("#bench"), asking({ bench: [] }));
    assert.deepEqual(parse("#exercise=hand-over"), asking({ exercise: "hand-over" }));
    assert.deepEqual(parse("#exercise=walk%2Dend"), asking({ exercise: "walk-end" }), "a name percent-encoded");
  });

  test("a link to written code opens that operation with that code, byte for byte", () => {
    const code = "void List::reverse() noexcept\n{\n    head = tail; // & # % \u00e9\n}\n";
    const link = makeWritten("x", "reverse", code);
    assert.equal(link, `x#write=reverse&code=${encodeURIComponent(code)}`);
    assert.deepEqual(parse(link.slice(1)), asking({ write: "reverse", code }));
    assert.deepEqual(parse("#write=addToTail"), asking({ write: "addToTail" }));
  });

  test("no fragment asks for nothing", () => {
    assert.deepEqual(parse(""), PLAIN);
    assert.deepEqual(parse("#"), PLAIN);
  });

  const refused = [
    { fragment: "#input=%E0%A4%A", reason: /not percent-encoded UTF-8/ },
    { fragment: "#input=%FF", reason: /not percent-encoded UTF-8/ },
    { fragment: "#inputs=5", reason: /"inputs", which is none of input=\.\.\., from=\.\.\., bench=\.\.\., exercise/ },
    { fragment: "#bench=addToTail", reason: /call 1, addToTail, needs a whole number .* as addToTail:5/ },
    { fragment: "#bench=addToTail:1,push:2", reason: /call 2 is "push", which is none of addToHead, addToTail/ },
    { fragment: "#bench=deleteFromHead:3", reason: /deleteFromHead, is given a value: it takes none/ },
    { fragment: "#bench=addToHead:2147483648", reason: /needs a whole number from -2147483648 to 2147483647/ },
    { fragment: "#bench=addToHead:1:2", reason: /needs a whole number/ },
    { fragment: `#bench=${Array(10001).fill("deleteFromTail").join(",")}`, reason: /10001 calls, more than the 10000/ },
    { fragment: "#exercise=nothing", reason: /exercise is "nothing": the exercises are head-link, / },
    { fragment: "#exercise", reason: /exercise is not named/ },
    { fragment: "#exercise=%E0%A4", reason: /exercise is "%E0%A4"/ },
    { fragment: "#exercise=walk-end&input=5", reason: /gives "input", which is for the program's passes, with "exercise", which opens the bench/ },
    { fragment: "#bench=addToTail:1&from=2", reason: /gives "from", which is for the program's passes, with "bench"/ },
    { fragment: "#step=1", reason: /"step" has a value: step stands alone/ },
    { fragment: "#input=5&fields=yes", reason: /"fields" has a value: fields stands alone, as &fields/ },
    { fragment: "#from", reason: /"from" is not given a pass: from=3 steps from the third pass on/ },
    { fragment: "#from=0", reason: /"from" is "0": from=3/ },
    { fragment: "#from=2.5", reason: /"from" is "2\.5"/ },
    { fragment: "#from=-1", reason: /"from" is "-1"/ },
    { fragment: "#from=1234567890", reason: /"from" is "1234567890"/ },
    { fragment: "#input", reason: /"input" has no "="/ },
    { fragment: "#step&input", reason: /"input" has no "="/ },
    { fragment: "#input=1&input=2", reason: /"input" twice/ },
    { fragment: "#big&present", reason: /"present" twice/ },
    { fragment: "#listing=1", reason: /"listing" has a value: listing stands alone/ },
    { fragment: "#<img src=x onerror=alert(1)>", reason: /"<img src", which is none of/ },
    { fragment: `#${"x".repeat(100)}`, reason: /"x{24}…", which is none of/ },
    { fragment: `#input=${"7".repeat(MOST_INPUT + 1)}`, reason: /65,537 bytes, more than the 64 KiB/ },
    { fragment: "#write=push", reason: /operation to write is "push": the operations are addToTail, .*reverse/ },
    { fragment: "#code=x", reason: /gives "code" without "write"/ },
    { fragment: "#write=reverse&code", reason: /"code" has no "="/ },
    { fragment: "#write=reverse&code=%E0%A4", reason: /its code is not percent-encoded UTF-8/ },
    { fragment: `#write=reverse&code=${"x".repeat(MOST_CODE + 1)}`, reason: /16,385 bytes, more than the 16 KiB/ },
    { fragment: "#write=reverse&practice=addToTail", reason: /gives "write" with "practice"/ },
    { fragment: "#write=reverse&input=5", reason: /gives "write" with "input"/ },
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
