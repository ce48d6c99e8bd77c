// Replay links: the page's address can carry the input to type, as
// #input=3%204%0A-2%0A5, and options that open a lesson: &step to start in
// step mode, &from=3 to step only from the third pass on (the passes before
// run through), &fields to show each node's fields, &walks to step
// through the listing's walks too, &predict for predict mode, and &present
// for the presentation size (&listing and &big, their first names, are
// still understood). A link may open the bench instead: #bench=addToTail:5,
// deleteFromHead replays those calls on it (bench_model.js), and
// #exercise=head-link opens that exercise (exercises.js), the bench's
// calls, if any, made in it; #practice=deleteFromTail&list=1,2,3&level=2
// opens a practice of that operation on that list (practice.js), at level
// 1 unless it says 2; #write=reverse&code=... opens the Write it yourself
// tab on that operation with that code in the editor (write/operations.js).
// No page state: the page gives the address's
// fragment, or what was typed and its options, and its own address.

import { LEAST, MOST, OPERATIONS, callsText, parseCalls, valueOf } from "./bench_model.js";
import { OPERATIONS as WRITTEN } from "../write/operations.js";

// The most input a link carries, in bytes of UTF-8.
const MOST_INPUT = 64 * 1024;
// The most values a practice's list takes.
const MOST_PRACTISED = 1000;
// The most code a link carries, in bytes of UTF-8.
const MOST_CODE = 16 * 1024;

// The options a link may give, each once, here, in the order a refusal
// lists them and a link gives them (but the bench's, which lead: `leads`
// says where): its key; whether it takes a value ("value": key=..., "optional":
// key or key=..., none: it stands alone, as &step does); what it is when a
// link does not give it; how its value is read from a link (given the ids
// of the exercises) and written into one; the names it had at first, which
// older links carry; and the option a link that gives this one leaves out,
// as implied (from=3 steps, so a link with it gives no &step).
/**
 * @typedef {object} LinkOption
 * @property {string} key
 * @property {"value" | "optional"} [takes]
 * @property {*} plain
 * @property {(value: string | null, exercises: string[]) => *} [read]
 * @property {(value: *) => string} [write]
 * @property {string[]} [former]
 * @property {string} [implies]
 * @property {number} [leads]
 */
const OPTIONS = Object.freeze(/** @type {LinkOption[]} */ ([
  { key: "input", takes: "value", plain: null, read: inputOf, write: encodeURIComponent },
  { key: "from", takes: "value", plain: 1, read: passOf, write: String, implies: "step" },
  { key: "bench", takes: "optional", plain: null, read: (value) => parseCalls(value ?? ""), write: callsText, leads: 2 },
  { key: "exercise", takes: "value", plain: null, read: exerciseOf, write: (id) => id, leads: 1 },
  { key: "practice", takes: "value", plain: null, read: practiceOf, write: (name) => name, leads: 0 },
  { key: "list", takes: "value", plain: null, read: listOf, write: (values) => values.join(","), leads: 0.5 },
  { key: "level", takes: "value", plain: 1, read: levelOf, write: String, leads: 0.6 },
  { key: "write", takes: "value", plain: null, read: writtenOf, write: (name) => name, leads: 0 },
  { key: "code", takes: "value", plain: null, read: codeOf, write: encodeURIComponent, leads: 0.5 },
  { key: "step", plain: false },
  { key: "fields", plain: false },
  { key: "walks", plain: false, former: ["listing"] },
  { key: "predict", plain: false },
  { key: "present", plain: false, former: ["big"] },
]).map((option) => Object.freeze(option)));

const OPTION_NAMED = new Map(OPTIONS.flatMap((option) =>
  [option.key, ...(option.former ?? [])].map((name) => [name, option])));
// Every key a fragment may give, as a refusal lists them.
const KEYS = OPTIONS.map(({ key, takes }) => (takes === undefined ? key : `${key}=...`)).join(", ");

// What a fragment with none of the options asks for.
const PLAIN = Object.freeze(Object.fromEntries(OPTIONS.map(({ key, plain }) => [key, plain])));

// What the fragment `hash` (location.hash, "#" and all, or "") asks for:
// each option's value by its key (see OPTIONS; PLAIN's where it gives
// none), with `exercises` the ids an exercise may have: input the text to
// type, or null; bench the calls to replay ([] for "bench" alone, null when
// not given); exercise an exercise's id, or null; from the first pass to
// step in (from=n turns step on). Throws an Error whose message says, in
// one line, which part of the fragment cannot be used and why: an unknown
// key, a key given twice, a value where none belongs or none where one
// does, bad percent-encoding, or too much input.
function parse(hash, exercises) {
  const text = hash.startsWith("#") ? hash.slice(1) : hash;
  const asked = { ...PLAIN };
  const seen = new Set();
  // An "&" at either end, or doubled, parts nothing.
  for (const part of text.split("&").filter((p) => p !== "")) {
    const equals = part.indexOf("=");
    const named = equals < 0 ? part : part.slice(0, equals);
    const value = equals < 0 ? null : part.slice(equals + 1);
    const option = OPTION_NAMED.get(named);
    if (option === undefined) {
      throw new Error(`it has "${short(named)}", which is none of ${KEYS}`);
    }
    if (seen.has(option.key)) {
      throw new Error(`it gives "${short(named)}" twice`);
    }
    seen.add(option.key);
    if (option.takes === undefined) {
      if (value !== null) {
        throw new Error(`its "${named}" has a value: ${named} stands alone, as &${named}`);
      }
      asked[option.key] = true;
    } else {
      asked[option.key] = option.read(value, exercises);
      if (option.implies !== undefined) {
        asked[option.implies] = true;
      }
    }
  }
  // A link opens the program's view or the bench, not both.
  const benchPart = ["bench", "exercise"].find((key) => seen.has(key));
  const programPart = ["input", "from"].find((key) => seen.has(key));
  if (benchPart !== undefined && programPart !== undefined) {
    throw new Error(`it gives "${programPart}", which is for the program's passes, with "${benchPart}", which ` +
      "opens the bench: a link opens one or the other");
  }
  const practicePart = ["practice", "list", "level"].find((key) => seen.has(key));
  if (practicePart !== undefined && !seen.has("practice")) {
    throw new Error(`it gives "${practicePart}" without "practice": ${practicePart}=... is for a practice, as ` +
      "practice=addToTail&list=1,2,3");
  }
  const otherPart = [benchPart, programPart].find((key) => key !== undefined);
  if (practicePart !== undefined && otherPart !== undefined) {
    throw new Error(`it gives "practice" with "${otherPart}": a link opens a practice, the bench or the program`);
  }
  const writePart = ["write", "code"].find((key) => seen.has(key));
  if (writePart !== undefined && !seen.has("write")) {
    throw new Error('it gives "code" without "write": code=... is the code of an operation to write, as ' +
      "write=reverse&code=...");
  }
  const openerPart = [practicePart, otherPart].find((key) => key !== undefined);
  if (writePart !== undefined && openerPart !== undefined) {
    throw new Error(`it gives "write" with "${openerPart}": a link opens code to write, a practice, the bench ` +
      "or the program");
  }
  return asked;
}

// The operation a `practice=` part names, from its `value`.
function practiceOf(value) {
  if (value === null || !Object.hasOwn(OPERATIONS, value)) {
    throw new Error(`its practice is ${value === null ? "not named" : `"${short(value)}"`}: the operations are ` +
      `${Object.keys(OPERATIONS).join(", ")}`);
  }
  return value;
}

// The values a `list=` part gives, from its `value`: whole numbers of 32
// bits, parted by commas (encoded or not), up to MOST_PRACTISED.
function listOf(value) {
  const text = (value ?? "").replace(/%2C/gi, ",");
  const values = text === "" ? [] : text.split(",");
  const bad = values.find((v) => valueOf(v) === null);
  if (bad !== undefined) {
    throw new Error(`its list has "${short(bad)}": list=1,2,3 gives whole numbers from ${LEAST} to ${MOST}`);
  }
  if (values.length > MOST_PRACTISED) {
    throw new Error(`its list has ${values.length} values, more than the ${MOST_PRACTISED} a practice takes`);
  }
  return values.map(Number);
}

// The operation a `write=` part names, from its `value`.
function writtenOf(value) {
  const names = WRITTEN.map(({ name }) => name);
  if (value === null || !names.includes(value)) {
    throw new Error(`its operation to write is ${value === null ? "not named" : `"${short(value)}"`}: the ` +
      `operations are ${names.join(", ")}`);
  }
  return value;
}

// The code a `code=` part gives, from its `value`.
function codeOf(value) {
  return decodedOf(value, "code", 'code=... gives the code to put in the editor', MOST_CODE);
}

// The level a `level=` part gives: 1 or 2.
function levelOf(value) {
  if (value !== "1" && value !== "2") {
    throw new Error(`its level is ${value === null ? "not given" : `"${short(value)}"`}: level=1 shows the code, ` +
      "level=2 does not");
  }
  return Number(value);
}

// The exercise an `exercise=` part names, from its `value`, one of `exercises`.
function exerciseOf(given, exercises) {
  let value = given;
  try {
    value = given === null ? null : decodeURIComponent(given);
  } catch {
    // Not percent-encoded: the name as given, which names no exercise.
  }
  if (value === null || !exercises.includes(value)) {
    throw new Error(`its exercise is ${value === null ? "not named" : `"${short(value)}"`}: the exercises ` +
      `are ${exercises.join(", ")}`);
  }
  return value;
}

// The input an `input=` part gives, from its `value`.
function inputOf(value) {
  return decodedOf(value, "input", "input=... gives the input to type", MOST_INPUT);
}

// The text a part `key`=... gives, percent-decoded, at most `most` bytes
// of UTF-8; `gives` says what the part is for.
function decodedOf(value, key, gives, most) {
  if (value === null) {
    throw new Error(`its "${key}" has no "=": ${gives}`);
  }
  let text;
  try {
    text = decodeURIComponent(value);
  } catch {
    throw new Error(`its ${key} is not percent-encoded UTF-8`);
  }
  const bytes = new TextEncoder().encode(text).length;
  if (bytes > most) {
    throw new Error(`its ${key} is ${bytes.toLocaleString("en-US")} bytes, more than the ${most / 1024} KiB a link ` +
      "may carry");
  }
  return text;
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

// The fragment that asks for `asked` (as parse() gives it; what it leaves
// out is PLAIN's): each option that is not as PLAIN has it, in OPTIONS'
// order, but those another given option implies; `always` names options
// given whatever their value.
function fragment(asked, always = []) {
  const given = OPTIONS.filter(({ key, plain }) => always.includes(key) || (asked[key] ?? plain) !== plain);
  const implied = new Set(given.map((option) => option.implies).filter((key) => key !== undefined));
  return given.filter(({ key }) => !implied.has(key)).sort((a, b) => (a.leads ?? 3) - (b.leads ?? 3))
    .map(({ key, takes, write }) => (takes === undefined ? key : `${key}=${write(asked[key] ?? "")}`)).join("&");
}

// The address of the page at `base` (its address without a fragment)
// that types `input` with `options` (as parse() gives them; those left out
// are as PLAIN has them).
function make(base, input, options = {}) {
  return `${base}#${fragment({ ...options, input, bench: null, exercise: null }, ["input"])}`;
}

// The address of the page at `base` that opens the bench, with the
// exercise `exercise` (an id, or null) open, and replays `calls` there
// ([{name, value}]), with `options` as make() takes them.
function makeBench(base, calls, exercise, options = {}) {
  return `${base}#${fragment({ ...options, input: null, from: 1, bench: calls, exercise }, ["bench"])}`;
}

// The address of the page at `base` that opens a practice of `operation`
// on the list `values` at `level`.
function makePractice(base, operation, values, level) {
  return `${base}#${fragment({ practice: operation, list: values, level }, ["practice", "list"])}`;
}

// The address of the page at `base` that opens the Write it yourself tab on
// `operation` with `code` in the editor.
function makeWritten(base, operation, code) {
  return `${base}#${fragment({ write: operation, code }, ["write", "code"])}`;
}

export { OPTIONS, parse, make, makeBench, makePractice, makeWritten, MOST_INPUT, MOST_PRACTISED, MOST_CODE, PLAIN };
