// The exercises: each opens a broken copy of one of the list's operations
// on the bench (src/web/variants.cpp), whose one faulty line the learner
// finds by calling it and reading the two-way listing, then names by its
// number. A pure module: it is given the copies' source text.

// id: how a link names it; operation: the operation copied; variant: the
// copy, as the bench calls it; title: what it trains, in one line; fault:
// the faulty line, then the lines after it that count as naming it too
// (each the first line after the one before that reads so, trimmed);
// hint: where to look, for a wrong answer; explanation: what the fault is
// and what it did to each chain, for a right one.
const EXERCISES = Object.freeze([
  {
    id: "head-link",
    operation: "addToHead",
    variant: "addToHeadA",
    title: "addToHead: the links a node put in front of the list needs",
    fault: ["node->next = head;"],
    hint: "Call it on a list of two nodes or more, and compare the backward line with the forward line.",
    explanation: "node->next = head; stores in the new node's next what new Node{value, head, nullptr} already " +
      "put there, and the old first node's prev is never pointed back at the new node (head->prev = node;). " +
      "The next chain is whole, so the forward line lists every value; the prev chain ends at the old first " +
      "node, so the backward line leaves out the value put in front.",
  },
  {
    id: "tail-link",
    operation: "addToTail",
    variant: "addToTailA",
    title: "addToTail: the link back from a new last node",
    fault: ["node->next = nullptr;"],
    hint: "Call it on a list of one node or more, and read the backward line: where does it stop?",
    explanation: "node->next = nullptr; clears a next that new Node{value, nullptr, nullptr} already cleared, " +
      "and the new node's prev is never pointed back at the last node (node->prev = last;). The next chain " +
      "reaches the new node, so the forward line is right; the backward walk starts at the new node, finds " +
      "its prev null and stops, so the backward line holds the new value alone.",
  },
  {
    id: "hand-over",
    operation: "addToTail",
    variant: "addToTailB",
    title: "addToTail on an empty list: where control goes after handing over",
    fault: ["list.addToHead(value);", "}"],
    hint: "Call it on an empty list, and count the values in each line.",
    explanation: "With the list empty, addToTail hands the value over to addToHead, which makes the first " +
      "node, and then, with no return; after list.addToHead(value);, it goes on: it makes a second node and " +
      "appends it after the first. Both chains are sound, and both lines list the value twice.",
  },
  {
    id: "walk-end",
    operation: "deleteFromTail",
    variant: "deleteFromTailA",
    title: "deleteFromTail: where the walk to the next-to-last node must stop",
    fault: ["while (nextToLast->next != nullptr) {"],
    hint: "Call it on a list of two nodes or more, and compare the listing before and after.",
    explanation: "The walk tests nextToLast->next, not nextToLast->next->next, so it goes on to the last " +
      "node itself; delete nextToLast->next; then deletes null, which frees nothing. No link changes: both " +
      "lines still list the value that should have gone.",
  },
]);

// The lines of the copy `variant` in `source`: {first, last}, from its
// signature to its closing brace, or null where it is not there.
function linesOf(source, variant) {
  const lines = source.split("\n");
  const first = lines.findIndex((line) => line.startsWith(`void Variants::${variant}(`));
  if (first < 0) {
    return null;
  }
  const last = lines.findIndex((line, i) => i > first && line === "}");
  return { first: first + 1, last: last + 1 };
}

// The numbers of the lines that name the fault of `exercise` in `source`.
function faultLines(source, exercise) {
  const lines = source.split("\n");
  const found = [];
  let from = linesOf(source, exercise.variant)?.first ?? lines.length;
  for (const text of exercise.fault) {
    const at = lines.findIndex((line, i) => i >= from && line.trim() === text);
    if (at < 0) {
      break;
    }
    found.push(at + 1);
    from = at + 1;
  }
  return found;
}

// Whether line number `line` of `source` names the fault of `exercise`:
// {right, explanation}.
function judge(source, exercise, line) {
  if (faultLines(source, exercise).includes(line)) {
    return { right: true, explanation: `Line ${line} is the fault. ${exercise.explanation}` };
  }
  const { first, last } = linesOf(source, exercise.variant);
  if (line < first || line > last) {
    return { right: false, explanation: `Line ${line} is not in Variants::${exercise.variant}, the ` +
      `${exercise.operation} the bench runs now: its lines are ${first} to ${last}. ${exercise.hint}` };
  }
  const text = source.split("\n")[line - 1].trim();
  if (/^(DLIST_|\/\/|[{}]$)/.test(text)) {
    return { right: false, explanation: `Line ${line} is a brace, a comment or a mark for step mode, not a ` +
      `statement. ${exercise.hint}` };
  }
  return { right: false, explanation: `Line ${line}${text === "" ? "" : `, ${text},`} is not the fault: it does ` +
    `what the list's own ${exercise.operation} does there. ${exercise.hint}` };
}

// The exercise `id` names, or undefined.
const exerciseNamed = (id) => EXERCISES.find((exercise) => exercise.id === id);

export { EXERCISES, linesOf, faultLines, judge, exerciseNamed };
