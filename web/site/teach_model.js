// The teaching features' logic, with no page state: what a pass did, in
// words and as a row of the history; the history kept; and the questions
// of predict mode, checked against what the program wrote and did.
import { hex } from "./step_model.js";

// A number with its thousands grouped (1,234). Not toLocaleString(): its
// first call loads the locale's number formats, some 50 ms.
const format = (n) => String(n).replace(/\B(?=(\d{3})+(?!\d))/g, ",");

// The list, as the program handed it over after a pass, in words: its
// length and values, or its ends when it is long.
function describeList(list) {
  const length = list.forwardLength;
  if (length === 0) {
    return "The list is empty.";
  }
  const values = list.forward.map((node) => node.value);
  const listed = length > values.length
    ? `${values.slice(0, values.length / 2).join(", ")}, and ${format(length - values.length)} more, ` +
      `then ${values.slice(values.length / 2).join(", ")}`
    : values.join(", ");
  return `The list holds ${format(length)} ${length === 1 ? "node" : "nodes"}: ${listed}.`;
}

// What a pass read and changed: `list` as the program handed it over
// after the pass (its read: {kind, value, role}, the role what the dialogue
// did with it: "append", "delete", "stop" or "none"; its change:
// "addedAtTail", "deletedHead" or "none"), `deletedValue` the value at the
// head before it.
// Returns {read, change, sentence}: what was read and what changed, in
// a few words each, and one sentence of both.
function describePass(list, deletedValue) {
  const { read, change } = list;
  if (read.kind === "notANumber") {
    return { read: "not a number", change: "nothing",
      sentence: "That was not a number: the rest of its line was skipped, and the list is as it was." };
  }
  if (read.kind === "endOfInput") {
    return { read: "the end of the input", change: "nothing", sentence: "The input has ended." };
  }
  const value = String(read.value);
  if (read.role === "stop") {
    return { read: value, change: "nothing: the input is over", sentence: `Read ${value}: the input is over.` };
  }
  if (read.role === "delete") {
    return change === "deletedHead"
      ? { read: value, change: `deleted the first node, ${deletedValue}`,
        sentence: `Read ${value}: the first node, holding ${deletedValue}, was deleted.` }
      : { read: value, change: "nothing: the list was empty",
        sentence: `Read ${value}: the list was empty, so nothing was deleted.` };
  }
  return change === "addedAtTail"
    ? { read: value, change: `appended ${value}`, sentence: `Read ${value}: appended at the tail.` }
    : { read: value, change: "nothing: out of memory", sentence: `Read ${value}: not added, for lack of memory.` };
}

// The list as drawing() gives it, from the program's chains.
function drawingOf(list) {
  const values = (chain) => chain.map((node) => node.value);
  return {
    forward: values(list.forward), backward: values(list.backward),
    head: list.forward[0]?.value ?? null, tail: list.backward[0]?.value ?? null, length: list.forwardLength,
  };
}

// The last `limit` of what is pushed.
class Bounded {
  constructor(limit) {
    this.limit = limit;
    this.items = [];
    this.dropped = 0;  // How many went, the oldest first.
  }

  push(item) {
    this.items.push(item);
    if (this.items.length > this.limit) {
      this.items.shift();
      this.dropped += 1;
    }
  }
}

// --- Predict mode

// The numbers in a text, in order: "3, 4,5" gives [3, 4, 5].
const numbersIn = (text) => (String(text).match(/-?\d+/g) ?? []).map(Number);

// The forward line of the listing in `output`, the text the program wrote
// in one pass: the line after `heading`, the listing's forward heading, as
// numbers; null if it wrote no listing (an empty list).
function forwardLine(output, heading) {
  const at = output.indexOf(heading);
  if (at < 0) {
    return null;
  }
  const start = at + heading.length;
  const end = output.indexOf("\n", start);
  return end < 0 ? null : numbersIn(output.slice(start, end));
}

// Whether `answer` was right, for the question `asked` ("listing",
// "hops" or "head"), given what the program did in the pass: `done` has
// the output it wrote after the question, its listing's forward heading,
// the walk's hops it made, and the list it handed over after the pass.
function isRight(asked, answer, done) {
  if (asked === "listing") {
    const line = forwardLine(done.output, done.heading);
    return line !== null && JSON.stringify(numbersIn(answer)) === JSON.stringify(line);
  }
  if (asked === "hops") {
    return Number(answer) === done.hops;
  }
  // Which node head points at after the pass: an address, or null.
  const head = done.list.forwardLength === 0 ? null : done.list.forward[0].id;
  return answer === head;
}

// What the program did, in words, to say after an answer: the forward
// line, the hops, or where head ended.
function whatItDid(asked, done) {
  if (asked === "listing") {
    const line = forwardLine(done.output, done.heading);
    return line === null ? "it listed nothing" : `its forward listing was ${line.join(", ")}`;
  }
  if (asked === "hops") {
    return `the walk from head made ${done.hops} ${done.hops === 1 ? "hop" : "hops"}`;
  }
  return done.list.forwardLength === 0 ? "the list became empty"
    : `head points at ${hex(done.list.forward[0].id)}, holding ${done.list.forward[0].value}`;
}

// Why the program did what it did, in a sentence, to say after an answer,
// right or wrong: from the list as it was handed over after the pass (its
// length then, and what changed), or "" where there is nothing to explain.
function whyItDid(asked, done) {
  const { list } = done;
  const after = list.forwardLength;
  if (asked === "head") {
    if (list.change !== "deletedHead") {
      return "";
    }
    return after === 0 ? "The list had one node: once it is deleted, head is null, and tail too."
      : "Deleting the first node moves head on to the second node, the old first node's next.";
  }
  if (list.change !== "addedAtTail") {
    return "";
  }
  const before = after - 1;
  const value = list.read?.value;
  if (before === 0) {
    return `The list was empty: addToTail handed ${value} over to addToHead, with no walk.`;
  }
  if (asked === "hops") {
    return `The walk visits every node after head: ${format(before - 1)} ${before - 1 === 1 ? "hop" : "hops"} ` +
      `for ${format(before)} ${before === 1 ? "node" : "nodes"}.`;
  }
  return `addToTail puts ${value} after the ${format(before)} ${before === 1 ? "node" : "nodes"} already there: ` +
    "a new node always comes last.";
}

export { format, describeList, describePass, drawingOf, Bounded, numbersIn, forwardLine, isRight, whatItDid, whyItDid };
