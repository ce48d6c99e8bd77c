// Practice: the learner performs each pointer statement of an operation of
// the list. What a stop asks of the learner, whether a move is the one the
// statement makes, what a move does to the heap, and, at level 2, whether a
// move keeps the list whole on its way to the operation's result. Every
// expected move is read from the kind of the stop (steps.h: what its
// statement does, changes and reads) and memory at the stop. No page state.
//
// A heap: {pointers: {head, tail, and the operation's own}, nodes: Map of
// address to {address, value, next, prev, freed?}}, addresses or null.
//
// A move, as the learner makes it:
//   {place, target}  store target (an address, null, or "new": the node just
//                    made) where place is: {pointer: "tail"} or {node, field}
//   {release: address}  release a node (delete)
//   {make: true}     make the new node
//   {test: boolean}  at a test: whether what it reads points at a node
import { follow } from "./narration.js";
import { hex, nodeName } from "./words.js";

// The lengths an operation is practised at to be mastered, with no wrong move.
const MASTERY_LENGTHS = [0, 1, 2, 5];

// The values of a list made for the learner, as many as asked for.
const MADE_VALUES = [3, 14, 15, 92, 65, 35, 89, 79];

// The place a path names ("tail", "last", "last->next"): a pointer by its
// name, or a node's field by the node's address; null where the path leads
// through null.
function placeOf(path, heap) {
  const arrow = path.lastIndexOf("->");
  if (arrow < 0) {
    return { pointer: path };
  }
  const node = follow(path.slice(0, arrow), heap.pointers, heap.nodes);
  return node === null ? null : { node, field: path.slice(arrow + 2) };
}

// Whether two places are the same memory: the same pointer, or the same
// field of the same node.
function samePlace(a, b) {
  if (a === null || b === null || a === undefined || b === undefined) {
    return false;
  }
  return "pointer" in a ? a.pointer === /** @type {any} */ (b).pointer
    : a.node === /** @type {any} */ (b).node && a.field === /** @type {any} */ (b).field;
}

// What a place holds in `heap`.
function heldAt(heap, place) {
  if ("pointer" in place) {
    return heap.pointers[place.pointer] ?? null;
  }
  return heap.nodes.get(place.node)?.[place.field] ?? null;
}

// The heap at a stop, from the stop as stop_reading.js reads it.
function heapOf(snapshot) {
  const nodes = new Map();
  for (const node of snapshot.chains.flat()) {
    nodes.set(node.address, { ...node });
  }
  return { pointers: { ...snapshot.pointers }, nodes };
}

// The move the statement about to run at a stop of `kind` makes on `heap`,
// or null where the statement makes none for the learner to perform (it
// returns, hands over, or writes).
function expectedMove(kind, heap) {
  const leads = (path) => follow(path, heap.pointers, heap.nodes);
  switch (kind.does) {
    case "make":
      return { does: "make", place: { pointer: kind.changes } };
    case "test":
      return { does: "test", reads: kind.reads, goesOn: leads(kind.reads) !== null };
    case "move":
    case "hop":
    case "store":
      return { does: kind.does, path: kind.changes, place: placeOf(kind.changes, heap), target: leads(kind.reads) };
    case "release":
      return { does: "release", target: leads(kind.reads) };
    default:
      return null;
  }
}

// Whether `move` is the move `expected`, address by address.
function isExpected(expected, move) {
  switch (expected.does) {
    case "make":
      return move.make === true;
    case "test":
      return move.test === expected.goesOn;
    case "release":
      return "release" in move && move.release === expected.target;
    default:
      return "place" in move && samePlace(move.place, expected.place) && move.target === expected.target;
  }
}

// Whether a move changes the list itself (head, tail or a link, or a
// release), rather than only the operation's own pointers or nothing.
function changesList(move) {
  if ("release" in move) {
    return true;
  }
  if (!("place" in move)) {
    return false;
  }
  return !("pointer" in move.place) || move.place.pointer === "head" || move.place.pointer === "tail";
}

// The heap after `move`, with `made` the node a make makes ({address,
// value, next, prev}), if any. `heap` is not changed.
function applyMove(heap, move, made = null) {
  const after = { pointers: { ...heap.pointers }, nodes: new Map() };
  for (const [address, node] of heap.nodes) {
    after.nodes.set(address, { ...node });
  }
  if (move.make === true && made !== null) {
    after.nodes.set(made.address, { ...made });
  } else if ("release" in move && move.release !== null) {
    const node = after.nodes.get(move.release);
    if (node !== undefined) {
      node.freed = true;
    }
  } else if ("place" in move) {
    const target = move.target === "new" ? made?.address ?? null : move.target;
    if ("pointer" in move.place) {
      after.pointers[move.place.pointer] = target;
    } else {
      const node = after.nodes.get(move.place.node);
      if (node !== undefined) {
        node[move.place.field] = target;
      }
    }
  }
  return after;
}

// The nodes met walking `heap` from head along next, not released.
function forwardFromHead(heap) {
  const met = new Set();
  for (let at = heap.pointers.head ?? null; at !== null && !met.has(at);) {
    const node = heap.nodes.get(at);
    if (node === undefined || node.freed) {
      break;
    }
    met.add(at);
    at = node.next;
  }
  return met;
}

// The nodes a walk from head reaches after the right move but not after
// `after`, the node the operation adds aside (`added`): the rest of the
// list cut off.
function unreachedNodes(after, soundAfter, added = null) {
  const reached = forwardFromHead(after);
  return [...forwardFromHead(soundAfter)].filter((address) => !reached.has(address) && address !== added);
}

// The nodes of `heap` not released that no pointer reaches, following next
// and prev from each: lost, never to be reached or freed again. `also`
// names more addresses held (the node just made).
function lostNodes(heap, also = []) {
  const reached = new Set();
  const queue = [...Object.values(heap.pointers), ...also].filter((address) => address !== null);
  while (queue.length > 0) {
    const address = queue.pop();
    const node = heap.nodes.get(address);
    if (reached.has(address) || node === undefined || node.freed) {
      continue;
    }
    reached.add(address);
    queue.push(...[node.next, node.prev].filter((link) => link !== null));
  }
  return [...heap.nodes.values()].filter((node) => !node.freed && !reached.has(node.address))
    .map((node) => node.address);
}

// The chains of `heap` as a stop's drawing takes them (stop_reading.js):
// the nodes met following next from head, then from each pointer not on a
// chain yet, tail last, then from each node no pointer reaches (a node made
// and not linked yet); a freed node ends its chain.
function chainsOf(heap) {
  const { head = null, tail = null, ...own } = heap.pointers;
  const roots = [head, ...Object.values(own), tail, ...heap.nodes.keys()];
  const seen = new Set();
  const chains = [];
  for (const root of roots) {
    const chain = [];
    for (let at = root; at !== null && !seen.has(at) && heap.nodes.has(at);) {
      seen.add(at);
      const node = heap.nodes.get(at);
      chain.push(node.freed ? { address: at, value: node.value, freed: true }
        : { address: at, value: node.value, next: node.next, prev: node.prev });
      at = node.freed ? null : node.next;
    }
    if (chain.length > 0) {
      chains.push(chain);
    }
  }
  return chains;
}

// --- The trial: a move run for real, in an instance of its own

// What an owner of a store is called in a trial's spec: head, tail.
const AT_HEAD = -2;
const AT_TAIL = -3;

// The spec a trial is made from (practice_web.cpp): the heap's nodes by
// index, head and tail, and `move` as the trial makes it; with `addresses`,
// the address of each index. A move of the operation's own pointers is
// made as no move: the list is as it was.
function trialSpec(heap, move, made = null) {
  const nodes = [...heap.nodes.values()];
  if (made !== null && !heap.nodes.has(made.address)) {
    nodes.push({ ...made });
  }
  const index = new Map(nodes.map((node, i) => [node.address, i]));
  const at = (address) => (address === null ? -1 : index.get(address) ?? -1);
  const spec = [nodes.length, at(heap.pointers.head ?? null), at(heap.pointers.tail ?? null)];
  for (const node of nodes) {
    spec.push(node.value | 0, at(node.next), at(node.prev), node.freed ? 1 : 0);
  }
  if ("release" in move && move.release !== null) {
    spec.push(2, 0, 0, at(move.release));
  } else if ("place" in move && changesList(move)) {
    const target = move.target === "new" ? made?.address ?? null : move.target;
    const owner = "pointer" in move.place ? (move.place.pointer === "head" ? AT_HEAD : AT_TAIL) : at(move.place.node);
    spec.push(1, owner, "pointer" in move.place || move.place.field === "next" ? 0 : 1, at(target));
  } else {
    spec.push(0, 0, 0, 0);
  }
  return { spec: Int32Array.from(spec), addresses: nodes.map((node) => node.address) };
}

// --- Saying what a move is and what it did

// How a node of `heap` is named: by value and address.
function named(heap, address) {
  if (address === null || address === undefined) {
    return "nullptr";
  }
  if (address === "new") {
    return "the new node";
  }
  const node = heap.nodes.get(address);
  return node?.freed ? `the freed node (${hex(address)})` : nodeName(node, address);
}

// How a place is named in the code's words where it can be: the path the
// kind names, or "the next field of 5 (0x10a0)".
function placeName(heap, place) {
  if (place === null) {
    return "nothing";
  }
  return "pointer" in place ? place.pointer : `the ${place.field} field of ${named(heap, place.node)}`;
}

// A move told in words.
function describeMove(heap, move) {
  if (move.make === true) {
    return "make the new node";
  }
  if ("test" in move) {
    return move.test ? "it points at a node: go on" : "it is null";
  }
  if ("release" in move) {
    return `delete ${named(heap, move.release)}`;
  }
  return `point ${placeName(heap, move.place)} at ${named(heap, move.target)}`;
}

// --- The common mistakes, each with the sentence that names it
//
// A row: its id, what it is called, whether a move at a stop is it (ctx:
// {expected, move, heap, after, lost, unreached, trial, loop, level,
// released, goalValue}), and the sentence
// that says what is wrong. The first row that matches names the mistake.
const MISTAKES = [
  {
    id: "walk-too-far", name: "a walk one node too far",
    matches: (c) => c.expected?.does === "test" && c.loop && !c.expected.goesOn && c.move.test === true,
    says: (c) => `${c.expected.reads} is null: this node is where the walk must stop. One more hop would leave ` +
      "the pointer at null, and the line after the loop would read through it.",
  },
  {
    id: "walk-stops-short", name: "a walk that stops short",
    matches: (c) => c.expected?.does === "test" && c.loop && c.expected.goesOn && c.move.test === false,
    says: (c) => `${c.expected.reads} still points at a node, ${named(c.heap, follow(c.expected.reads,
      c.heap.pointers, c.heap.nodes))}: stopping here leaves the walk short of the node it looks for.`,
  },
  {
    id: "null-followed", name: "null taken for a node",
    matches: (c) => c.expected?.does === "test" && !c.expected.goesOn && c.move.test === true,
    says: (c) => `${c.expected.reads} is null: the code must not go on as if it pointed at a node, or it would ` +
      "read through a null pointer.",
  },
  {
    id: "node-taken-for-null", name: "a node taken for null",
    matches: (c) => c.expected?.does === "test" && c.expected.goesOn && c.move.test === false,
    says: (c) => `${c.expected.reads} points at a node, so the test is true: taking it for null takes the path ` +
      "for a list that is not this one.",
  },
  {
    id: "released-still-linked", name: "a node released before it is unlinked",
    matches: (c) => "release" in c.move && c.move.release !== null && c.released === false,
    says: (c) => `${named(c.heap, c.move.release)} is still in the list and stays in it: released, it leaves ` +
      "links to freed memory, which the listing would read.",
  },
  {
    id: "writes-freed", name: "a write to freed memory",
    matches: (c) => "place" in c.move && "node" in c.move.place && c.heap.nodes.get(c.move.place.node)?.freed,
    says: (c) => `${named(c.heap, c.move.place.node)} has been released: its memory is the allocator's again, ` +
      "and writing to it is undefined behaviour.",
  },
  {
    id: "tail-before-link", name: "tail moved before the link",
    matches: (c) => c.expected !== null && c.expected.place && "node" in c.expected.place &&
      c.expected.place.field === "next" && "place" in c.move && c.move.place.pointer === "tail",
    says: () => "tail is moved before the new node is linked in: no next link reaches the new node yet, so a " +
      "walk from head would never find it.",
  },
  {
    id: "prev-never-set", name: "a prev never set",
    matches: (c) => c.expected !== null && c.expected.place && "node" in c.expected.place &&
      c.expected.place.field === "prev" && !samePlace(c.move.place, c.expected.place),
    says: (c) => `${c.expected.path} is never set to ${named(c.heap, c.expected.target)}: the next chain is ` +
      "right, but a walk back along prev stops short of it.",
  },
  {
    id: "cycle", name: "a cycle",
    matches: (c) => c.trial !== null && (c.trial.ending === "cycle forward" || c.trial.ending === "cycle backward"),
    says: () => "The links now go round in a circle: a walk along them would never reach null, and never end.",
  },
  {
    id: "rest-lost", name: "the rest of the list lost",
    matches: (c) => c.lost.length > 0 || (c.unreached ?? []).length > 0,
    says: (c) => {
      const gone = c.lost.length > 0 ? c.lost : c.unreached;
      const names = gone.map((a) => named(c.heap, a)).join(", ");
      return c.lost.length > 0 ? `After this move no pointer and no link leads to ${names}: ` +
        `${gone.length === 1 ? "that node is" : "those nodes are"} lost, never to be reached or freed.`
        : `After this move a walk from head no longer reaches ${names}: the rest of the list is cut off.`;
    },
  },
  {
    id: "wrong-field", name: "the right node, the wrong field",
    matches: (c) => c.expected?.place && "node" in c.expected.place && "place" in c.move && "node" in c.move.place &&
      c.move.place.node === c.expected.place.node && c.move.target === c.expected.target,
    says: (c) => `The line changes ${c.expected.path}, the ${c.expected.place.field} field of ` +
      `${named(c.heap, c.expected.place.node)}, not its ${c.move.place.field}.`,
  },
  {
    id: "wrong-target", name: "the right pointer, the wrong node",
    matches: (c) => c.expected?.place && "place" in c.move && samePlace(c.move.place, c.expected.place),
    says: (c) => `${c.expected.path} is to point at ${named(c.heap, c.expected.target)}, not at ` +
      `${named(c.heap, c.move.target)}.`,
  },
  {
    id: "not-needed", name: "a change the operation does not make",
    matches: (c) => c.level === 2 && "place" in c.move,
    says: (c) => `The operation leaves ${placeName(c.heap, c.move.place)} at ${named(c.heap, c.goalValue)}, ` +
      `not ${named(c.heap, c.move.target)}.`,
  },
  {
    id: "other-statement", name: "another statement's move",
    matches: () => true,
    says: (c) => (c.expected === null ? "This move is not one the operation makes." : `The line about to run does ` +
      `not ${describeMove(c.heap, c.move)}: it ${expectedWords(c.heap, c.expected)}.`),
  },
];

// What the expected move does, in words.
function expectedWords(heap, expected) {
  switch (expected.does) {
    case "make":
      return "makes a new node";
    case "test":
      return `tests ${expected.reads}`;
    case "release":
      return `deletes ${named(heap, expected.target)}`;
    default:
      return `points ${expected.path} at ${named(heap, expected.target)}`;
  }
}

// The mistake `ctx` is (see MISTAKES): {id, name, sentence}.
function mistakeOf(ctx) {
  const row = MISTAKES.find((mistake) => mistake.matches(ctx));
  return { id: row.id, name: row.name, sentence: row.says(ctx) };
}

// --- Level 2: the learner's own order

// The goal of a level-2 practice: the heap the real operation left, the
// nodes it released and the node it made. A location's goal is what it
// holds there; a released node has none.
function goalValue(goal, place) {
  if ("pointer" in place) {
    return goal.heap.pointers[place.pointer] ?? null;
  }
  const node = goal.heap.nodes.get(place.node);
  return node === undefined || node.freed ? undefined : node[place.field];
}

// Whether `heap` is the goal: the same head, tail and links of every node
// the goal keeps, the goal's releases made, and its node made.
function reachedGoal(heap, goal, made) {
  if (goal.made !== null && !made) {
    return false;
  }
  for (const pointer of ["head", "tail"]) {
    if ((heap.pointers[pointer] ?? null) !== (goal.heap.pointers[pointer] ?? null)) {
      return false;
    }
  }
  for (const [address, node] of goal.heap.nodes) {
    const now = heap.nodes.get(address);
    if (node.freed) {
      if (!now?.freed) {
        return false;
      }
    } else if (now === undefined || now.freed || now.next !== node.next || now.prev !== node.prev) {
      return false;
    }
  }
  return goal.freed.every((address) => heap.nodes.get(address)?.freed);
}

// Judges a level-2 move on `heap`: whether it is one the goal needs, and
// keeps every node reachable. Returns {right, already, after, ctx}: ctx for
// mistakeOf() where it is wrong.
function judgeOwnOrder(heap, goal, move, made) {
  const madeNode = goal.made === null ? null : { address: goal.made, value: goal.value, next: null, prev: null };
  const base = { expected: null, move, heap, trial: null, loop: false, level: 2, lost: [], released: null };
  if (move.make === true) {
    const right = goal.made !== null && !made;
    return { right, already: false, after: right ? applyMove(heap, move, madeNode) : heap, ctx: base };
  }
  if ("release" in move) {
    const doomed = goal.freed.includes(move.release) && !heap.nodes.get(move.release)?.freed;
    const after = applyMove(heap, move);
    const lost = lostNodes(after, made ? [goal.made] : []);
    return { right: doomed && lost.length === 0, already: false, after: doomed && lost.length === 0 ? after : heap,
      ctx: { ...base, after, released: doomed, lost } };
  }
  if (!("place" in move) || (move.target === "new" && !made)) {
    return { right: false, already: false, after: heap, ctx: base };
  }
  const target = move.target === "new" ? goal.made : move.target;
  const wanted = goalValue(goal, move.place);
  const after = applyMove(heap, { ...move, target }, madeNode);
  const lost = lostNodes(after, made ? [goal.made] : []);
  const ctx = { ...base, move: { ...move, target }, after, lost, goalValue: wanted ?? null };
  const owner = "node" in move.place ? heap.nodes.get(move.place.node) : null;
  if (owner === undefined || owner?.freed) {
    return { right: false, already: false, after: heap, ctx };
  }
  if (wanted === undefined || wanted !== target || lost.length > 0) {
    return { right: false, already: false, after: heap, ctx };
  }
  return { right: true, already: heldAt(heap, move.place) === target, after, ctx };
}

// --- Mastery

// Progress with a practice recorded: `progress` is {operation: {length:
// {level, clean}}}; a length once done clean stays clean.
function recordPractice(progress, operation, length, level, clean) {
  const lengths = { ...(progress[operation] ?? {}) };
  const before = lengths[length];
  lengths[length] = { level: Math.max(before?.level ?? 0, level), clean: clean || (before?.clean ?? false) };
  return { ...progress, [operation]: lengths };
}

// Whether `operation` is mastered: done at every mastery length with no
// wrong move.
function mastered(progress, operation) {
  return MASTERY_LENGTHS.every((length) => progress[operation]?.[length]?.clean === true);
}

export {
  MASTERY_LENGTHS, MADE_VALUES, placeOf, heldAt, heapOf, expectedMove, isExpected, applyMove, lostNodes,
  forwardFromHead, unreachedNodes, chainsOf, trialSpec, named, describeMove, mistakeOf, reachedGoal, judgeOwnOrder,
  recordPractice, mastered,
};
