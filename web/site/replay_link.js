// Replay links: the page's address can carry the input to type, as
// #input=3%204%0A-2%0A5, and options that open a lesson: &step to start in
// step mode, &from=3 to step only from the third pass on (the passes before
// run through), &fields to show each node's fields, &walks to step
// through the listing's walks too, &predict for predict mode, and &present
// for the presentation size (&listing and &big, their first names, are
// still understood). A link may open the bench instead: #bench=addToTail:5,
// deleteFromHead replays those calls on it (bench_model.js), and
// #exercise=head-link opens that exercise (exercises.js), the bench's
// calls, if any, made in it. No page state: the page gives the address's
// fragment, or what was typed and its options, and its own address.

import { callsText, parseCalls } from "./bench_model.js";

// The most input a link carries, in bytes of UTF-8.
const MOST_INPUT = 64 * 1024;

// The options that stand alone, as &step does.
const FLAGS = ["step", "fields", "walks", "predict", "present"];
// Names the options had at first, which older links carry.
const FORMER = new Map([["listing", "walks"], ["big", "present"]]);
// Every key a fragment may give, as a refusal lists them.
const KEYS = `input=..., from=..., bench=..., exercise=..., ${FLAGS.join(", ")}`;

// What a fragment with none of the options asks for.
const PLAIN = Object.freeze({ input: null, step: false, from: 1, fields: false, walks: false, predict: false,
  present: false, bench: null, exercise: null });

// What the fragment `hash` (location.hash, "#" and all, or "") asks for:
// {input, step, from, fields, walks, predict, present, bench, exercise},
// with `exercises` the ids an exercise may have; input null when it names
// none, bench the calls to replay ([] for
// "bench" alone, null when not given), exercise an exercise's id or null, from the first pass to step in (1 unless given; from=n turns
// step on). Throws an Error whose message says, in one line, which part of
// the fragment cannot be used and why: an unknown key, a key given twice,
// a value where none belongs or none where one does, bad
// percent-encoding, or too much input.
function parse(hash, exercises) {
  const text = hash.startsWith("#") ? hash.slice(1) : hash;
  const asked = { ...PLAIN };
  if (text === "") {
    return asked;
  }
  const seen = new Set();
  // An "&" at either end, or doubled, parts nothing.
  for (const part of text.split("&").filter((p) => p !== "")) {
    const equals = part.indexOf("=");
    const named = equals < 0 ? part : part.slice(0, equals);
    const key = FORMER.get(named) ?? named;
    const value = equals < 0 ? null : part.slice(equals + 1);
    if (seen.has(key)) {
      throw new Error(`it gives "${short(named)}" twice`);
    }
    seen.add(key);
    if (key === "input") {
      asked.input = inputOf(value);
    } else if (key === "bench") {
      asked.bench = parseCalls(value ?? "");
    } else if (key === "exercise") {
      if (value === null || !exercises.includes(value)) {
        throw new Error(`its exercise is ${value === null ? "not named" : `"${short(value)}"`}: the exercises ` +
          `are ${exercises.join(", ")}`);
      }
      asked.exercise = value;
    } else if (key === "from") {
      asked.from = passOf(value);
      asked.step = true;
    } else if (FLAGS.includes(key)) {
      if (value !== null) {
        throw new Error(`its "${named}" has a value: ${named} stands alone, as &${named}`);
      }
      asked[key] = true;
    } else {
      throw new Error(`it has "${short(named)}", which is none of ${KEYS}`);
    }
  }
  return asked;
}

// The input an `input=` part gives, from its `value`.
function inputOf(value) {
  if (value === null) {
    throw new Error('its "input" has no "=": input=... gives the input to type');
  }
  let input;
  try {
    input = decodeURIComponent(value);
  } catch {
    throw new Error("its input is not percent-encoded UTF-8");
  }
  const bytes = new TextEncoder().encode(input).length;
  if (bytes > MOST_INPUT) {
    throw new Error(`its input is ${bytes.toLocaleString("en-US")} bytes, more than the ${MOST_INPUT / 1024} KiB a link may carry`);
  }
  return input;
}

// The pass a `from=` part gives, from its `value`: a whole number from 1.
function passOf(value) {
  if (value === null || !/^[1-9][0-9]{0,8}$/.test(value)) {
    throw new Error(`its "from" is ${value === null ? "not given a pass" : `"${short(value)}"`}: ` +
      "from=3 steps from the third pass on");
  }
  return Number(value);
}

// A key as a message may quote it: printable, and short.
function short(key) {
  const printable = [...key].map((c) => (/^[\x20-\x7e]$/.test(c) ? c : "?")).join("");
  return printable.length > 24 ? `${printable.slice(0, 24)}…` : printable;
}

// The address of the page at `base` (its address without a fragment)
// that types `input` with `options` (as parse() gives them; those left out
// are off).
function make(base, input, options = {}) {
  const asked = { ...PLAIN, ...options };
  const parts = [`input=${encodeURIComponent(input)}`];
  if (asked.from > 1) {
    parts.push(`from=${asked.from}`);
  } else if (asked.step) {
    parts.push("step");
  }
  parts.push(...FLAGS.filter((flag) => flag !== "step" && asked[flag]));
  return `${base}#${parts.join("&")}`;
}

// The address of the page at `base` that opens the bench, with the
// exercise `exercise` (an id, or null) open, and replays `calls` there
// ([{name, value}]), with `options` as make() takes them.
function makeBench(base, calls, exercise, options = {}) {
  const asked = { ...PLAIN, ...options };
  const parts = exercise === null ? [] : [`exercise=${exercise}`];
  parts.push(`bench=${callsText(calls)}`);
  parts.push(...FLAGS.filter((flag) => asked[flag]));
  return `${base}#${parts.join("&")}`;
}

export { parse, make, makeBench, MOST_INPUT, PLAIN };
