// Questions asked inside an operation, in step mode with predict mode on:
// at a stop, what the line about to run will do, or what a pointer holds
// now, each checked against the program's memory at that stop. No page
// state: a stop comes as step mode keeps it (see StepView.showStop()).
import { follow } from "./narration.js";
import { hex, nodeName } from "./words.js";

// What a question is asked about, by what the kind of the stop says its
// statement does (steps.h): a hop of an operation's walk (where will its
// pointer point?), a store in a node's link (which field changes?), or a
// store of the new node in tail (what does tail hold now?), besides a
// stop where tail dangles.
const isHop = (kind) => kind.does === "hop" && kind.operation !== "the listing";
const isFieldStore = (kind) => kind.does === "store" && kind.changes.includes("->");
const isTailToNew = (kind) => kind.does === "store" && kind.changes === "tail" && kind.reads === "node";

// The node drawn at `view` at `address`, or undefined (a freed node's).
const nodeAt = (view, address) => view.nodes.find((node) => node.address === address);

// How a node is named: by value, then address; the freed one as such.
function nameOf(view, address) {
  if (address === null) {
    return "null";
  }
  const node = nodeAt(view, address);
  return node === undefined ? `the freed node (${hex(address)})` : nodeName(node, address);
}

// The nodes drawn at `view`, and any other address a pointer holds (a freed
// node's), then null: the places a pointer may be said to point.
function places(view) {
  const addresses = view.nodes.map((node) => node.address);
  for (const address of Object.values(view.pointers)) {
    if (address !== null && !addresses.includes(address)) {
      addresses.push(address);
    }
  }
  return [...addresses, null].map((address) => ({ label: nameOf(view, address), value: address }));
}

// The question to ask at the stop `view`, or null: {kind, text, choices,
// answer, explain()}, and for a field matches(value). `kind` is "pointer" (where will last point
// after this line?), "field" (which field changes next?) or "tail" (what
// does tail hold now?); a choice is {label, value}, the value a node's
// address or null, or for a field, the code's name of it ("last->next").
function questionAt(view) {
  const { stopKind: kind, pointers } = view;
  const nodes = new Map(view.nodes.map((node) => [node.address, node]));
  if (isHop(kind)) {
    const cursor = kind.changes;
    const next = follow(kind.reads, pointers, nodes);
    return {
      kind: "pointer",
      text: `The line about to run is “${view.code}”. Where will ${cursor} point after it? Choose a node in ` +
        "the drawing, or null.",
      choices: places(view),
      answer: next,
      explain: () => `${view.code} copies the next field of ${nameOf(view, pointers[cursor])}, which holds ` +
        `${hex(next)}: ${cursor} will point at ${nameOf(view, next)}.`,
    };
  }
  if (isFieldStore(kind)) {
    const field = kind.changes;
    const owner = field.slice(0, field.lastIndexOf("->"));
    const link = field.slice(field.lastIndexOf("->") + 2);
    const ownerAddress = follow(owner, pointers, nodes);
    const stored = follow(kind.reads, pointers, nodes);
    const held = follow(field, pointers, nodes);
    const choices = [];
    for (const name of Object.keys(pointers).filter((p) => pointers[p] !== null)) {
      choices.push({ label: `${name}->next`, value: `${name}->next` }, { label: `${name}->prev`, value: `${name}->prev` });
    }
    return {
      kind: "field",
      text: "Which field will the line about to run change?",
      choices,
      answer: field,
      // Right where the field chosen is the one in memory that changes: two
      // names of one node's field are the same field.
      matches: (value) => {
        const [name, chosen] = String(value).split("->");
        return pointers[name] === ownerAddress && chosen === link;
      },
      explain: () => `${field} is the ${link} field of ${nameOf(view, ownerAddress)}: it holds ${hex(held)} now, ` +
        `and the line stores ${hex(stored)} there.`,
    };
  }
  if (isTailToNew(kind) || view.dangling.includes("tail")) {
    const tail = pointers.tail;
    let why;
    if (view.dangling.includes("tail")) {
      why = `${hex(tail)}, the address of the node just freed: it dangles, which is why ${view.operation} ` +
        `${view.operation === "deleteFromTail" ? "moves it to the new last node" : "sets it to null"} before it returns.`;
    } else if (tail === null) {
      why = "null: the list was empty. The line about to run points it at the new node.";
    } else {
      why = `${hex(tail)}, still the old last node, ${nameOf(view, tail)}. The line about to run moves it to the ` +
        "new node.";
    }
    return {
      kind: "tail",
      text: "What does tail hold now? Choose a node in the drawing, or null.",
      choices: places(view),
      answer: tail,
      explain: () => `tail holds ${why}`,
    };
  }
  return null;
}

// Whether `value` answers `question` rightly.
function isRightAtStop(question, value) {
  return question.matches?.(value) ?? value === question.answer;
}

export { questionAt, isRightAtStop };
