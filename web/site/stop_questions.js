// Questions asked inside an operation, in step mode with predict mode on:
// at a stop, what the line about to run will do, or what a pointer holds
// now, each checked against the program's memory at that stop. No page
// state: a stop comes as step mode keeps it (see StepView.showStop()).
import { changedBy, hex, nodeName } from "./step_model.js";

// The statements that store an address in a node's field, and the pointer
// whose address they store (null: nullptr).
const STORES = { linkOldHeadBack: "node", linkLastToNew: "node", linkNewToLast: "last", clearSecondsPrev: null,
  clearNextToLastsNext: null };

// The hops of a walk, and the pointer each moves along next.
const HOPS = { walkHop: "last", walkToNextToLastHop: "nextToLast" };

// The stops where tail is asked about, besides those where it dangles.
const TAIL_STOPS = new Set(["setTailToNew", "setTail"]);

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
  const { kind, pointers } = view;
  if (kind in HOPS) {
    const cursor = HOPS[kind];
    const next = nodeAt(view, pointers[cursor])?.next ?? null;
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
  if (kind in STORES) {
    const field = changedBy(kind);
    const [owner, link] = field.split("->");
    const stored = STORES[kind] === null ? null : pointers[STORES[kind]];
    const held = nodeAt(view, pointers[owner])?.[link] ?? null;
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
        return pointers[name] === pointers[owner] && chosen === link;
      },
      explain: () => `${field} is the ${link} field of ${nameOf(view, pointers[owner])}: it holds ${hex(held)} now, ` +
        `and the line stores ${hex(stored)} there.`,
    };
  }
  if (TAIL_STOPS.has(kind) || view.dangling.includes("tail")) {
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
