// What a pass did, in words and as a row of the history, and the history
// kept. No page state.
import { format } from "./words.js";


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

export { describeList, describePass, drawingOf, Bounded };
