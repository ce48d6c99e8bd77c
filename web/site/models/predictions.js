// Predict mode's questions, checked against what the program wrote and
// did. No page state.
import { format, hex } from "./words.js";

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

// What the learner said, in words, to say beside what the program did
// after a wrong answer.
function whatWasSaid(asked, answer) {
  if (asked === "listing") {
    const values = numbersIn(answer);
    return values.length === 0 ? "it would list nothing" : values.join(", ");
  }
  if (asked === "hops") {
    return `${answer} ${Number(answer) === 1 ? "hop" : "hops"}`;
  }
  return answer === null ? "the list would be empty" : `head would point at ${hex(answer)}`;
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

export { numbersIn, forwardLine, isRight, whatItDid, whatWasSaid, whyItDid };
