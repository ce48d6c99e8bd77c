// Step mode's logic, with no page state: the sources as step mode shows
// them, a stop read from the program's memory, the window of nodes drawn,
// the one sentence that tells a stop, and the stops kept for Back.
//
// A stop is where the program waits at a mark of steps.h, before the
// statement on the line about to run; the list is shown as that statement
// finds it, that is, as the statement before it left it. So what a stop
// tells, and the link it marks as changed, is what the statement before it
// did: the kind of the previous stop in the same operation.

// --- The sources

// A mark of steps.h, on a line of its own.
const MARK = /^\s*DLIST_(STEP|STOP)(_[A-Z]+)?\(/;
// A line that holds a lint directive and nothing else, and one at a line's end.
const LINT_LINE = /^\s*\/\/\s*NOLINT/;
const LINT_END = /\s*\/\/\s*NOLINT.*$/;

// The lines of a source as step mode shows them: the marks and the lint
// directives, which are for the program and its tools, are left out;
// the rest as written, with the line numbers of the file. `codeAfter`
// gives, for a mark's line, the line it stops before: the next one shown
// that holds code, or, for a mark at the end of a loop's body, the loop's
// head, whose test runs again; `textOf` each shown line's text, by its
// number.
function showSource(text) {
  const all = text.split("\n");
  const lines = [];
  const codeAfter = new Map();
  const textOf = new Map();
  let marks = [];
  let inMark = false;
  all.forEach((line, i) => {
    const number = i + 1;
    if (inMark || MARK.test(line)) {
      marks.push(number);
      inMark = !/\);\s*$/.test(line);  // A mark that runs onto more lines.
      return;
    }
    if (LINT_LINE.test(line)) {
      return;
    }
    const shown = line.replace(LINT_END, "");
    lines.push({ number, text: shown });
    textOf.set(number, shown);
    if (shown.trim() !== "" && !/^\s*\/\//.test(shown)) {
      const stopsAt = shown.trim() === "}" ? loopOf(lines) ?? number : number;
      marks.forEach((mark) => codeAfter.set(mark, stopsAt));
      marks = [];
    }
  });
  return { lines, codeAfter, textOf };
}

// Where `lines` (as shown so far) end with the "}" that closes a loop's
// body: the number of the loop's head; otherwise undefined.
function loopOf(lines) {
  let depth = 0;
  for (let i = lines.length - 2; i >= 0; --i) {
    const code = lines[i].text.replace(/\s*\/\/.*$/, "").trim();
    depth += code.startsWith("}") ? 1 : 0;
    if (code.endsWith("{")) {
      if (depth === 0) {
        return /^(while|for) \(/.test(code) ? lines[i].number : undefined;
      }
      depth -= 1;
    }
  }
  return undefined;
}

// --- Reading a stop

const MOST_NODES = 1 << 22;  // Past this many, a chain is taken for broken.

// The stop `record` (the mark's kind and line, the list's ends, the
// operation's pointers) with the list as it is in `memory` (word(address)
// gives the 32-bit word there; `layout` where a node's fields are).
// `known` is what the page knows besides: the list's ends when the mark
// cannot know them, and the node freed earlier in the operation, which is
// not read, its memory being the allocator's again.
//
// Returns {kind, line, pointers, chains, freed, dangling}: pointers by name
// (head, tail, and the operation's own), addresses or null; chains, the
// nodes met following next from head, then from each pointer that is not
// on it, tail last, each node {address, value, next, prev}, or {address,
// value, freed} for the freed one; dangling, the names of the pointers
// that still hold the freed node's address.
function readStop(record, memory, known) {
  const { layout } = memory;
  const listing = record.kind.startsWith("listing");
  const pointers = {
    head: listing ? known.head : record.head || null,
    tail: listing ? known.tail : record.tail || null,
  };
  for (const { name, address } of record.pointers) {
    pointers[name] = address || null;
  }
  const freed = known.freed;
  const seen = new Set();
  const chains = [];
  // tail last: it is on head's chain but where it dangles.
  const roots = [pointers.head, ...record.pointers.map((p) => p.address || null), pointers.tail];
  for (const root of roots) {
    const chain = [];
    for (let address = root; address && !seen.has(address) && chain.length < MOST_NODES;) {
      seen.add(address);
      if (freed !== null && address === freed.address) {
        chain.push({ address, value: freed.value, freed: true });
        break;
      }
      const node = {
        address,
        value: memory.word(address + layout.value) | 0,
        next: memory.word(address + layout.next) >>> 0 || null,
        prev: memory.word(address + layout.prev) >>> 0 || null,
      };
      chain.push(node);
      address = node.next;
    }
    if (chain.length > 0) {
      chains.push(chain);
    }
  }
  const dangling = freed === null ? []
    : Object.keys(pointers).filter((name) => pointers[name] === freed.address);
  return { kind: record.kind, line: record.line, pointers, chains, freed: freed === null ? null : freed.address,
    dangling };
}

// --- The window of nodes drawn

// Which nodes of the chains are drawn: all of a short chain; of a long
// one, those around each node a pointer names and its ends, with gaps
// between that say how many nodes lie there. A gap stands for two nodes
// or more: a single node is drawn instead. Returns the items, left to
// right: {node} or {gap: count}, and a {chainEnd} after each chain but the
// last, where the next begins.
function window(snapshot, around = 1) {
  const named = new Set(Object.values(snapshot.pointers).filter((address) => address !== null));
  const items = [];
  snapshot.chains.forEach((chain, c) => {
    const wanted = new Array(chain.length).fill(false);
    const want = (i) => {
      for (let j = Math.max(0, i - around); j <= Math.min(chain.length - 1, i + around); ++j) {
        wanted[j] = true;
      }
    };
    want(0);
    want(chain.length - 1);
    chain.forEach((node, i) => {
      if (named.has(node.address)) {
        want(i);
      }
    });
    // A gap of one node is that node.
    for (let i = 1; i + 1 < chain.length; ++i) {
      if (!wanted[i] && wanted[i - 1] && wanted[i + 1]) {
        wanted[i] = true;
      }
    }
    for (let i = 0; i < chain.length;) {
      if (wanted[i]) {
        items.push({ node: chain[i] });
        ++i;
      } else {
        let j = i;
        while (j < chain.length && !wanted[j]) {
          ++j;
        }
        items.push({ gap: j - i });
        i = j;
      }
    }
    if (c + 1 < snapshot.chains.length) {
      items.push({ chainEnd: true });
    }
  });
  return items;
}

// --- What a stop tells

const hex = (address) => (address === null ? "null" : `0x${address.toString(16)}`);

// What the statement at a mark of `kind` changes: a pointer of the
// operation or of the list, or a node's field, named as the code names it.
const CHANGES = {
  makeFirstNode: "node", linkOldHeadBack: "head->prev", setTailToNew: "tail", setHeadToNew: "head",
  makeLastNode: "node", walkStart: "last", walkHop: "last", linkLastToNew: "last->next",
  linkNewToLast: "node->prev", setTail: "tail", takeSecond: "second", clearSecondsPrev: "second->prev",
  moveHead: "head", clearTail: "tail",
  walkToNextToLastStart: "nextToLast", walkToNextToLastHop: "nextToLast", clearNextToLastsNext: "nextToLast->next",
  setTailToNextToLast: "tail", linkNewToOldHead: "node->next", clearNewNodesNext: "node->next",
  listingForwardStart: "node", listingForwardHop: "node", listingBackwardHop: "node",
};

// The kinds of mark in each operation, and in the listing's walks (with
// the kinds only the broken copies of the operations have, last).
const OPERATIONS = {
  addToHead: ["makeFirstNode", "checkOldHead", "linkOldHeadBack", "setTailToNew", "setHeadToNew", "addToHeadReturns",
    "linkNewToOldHead"],
  addToTail: ["checkHead", "handOverToAddToHead", "makeLastNode", "walkStart", "walkTest", "walkHop", "linkLastToNew",
    "linkNewToLast", "setTail", "addToTailReturns", "clearNewNodesNext"],
  deleteFromHead: ["checkHeadToDelete", "nothingToDelete", "takeSecond", "checkSecond", "clearSecondsPrev", "freeFirst",
    "moveHead", "checkEmpty", "clearTail", "deleteFromHeadReturns"],
  deleteFromTail: ["checkHeadToDeleteLast", "nothingToDeleteLast", "checkOnlyNode", "handOverToDeleteFromHead",
    "walkToNextToLastStart", "walkToNextToLastTest", "walkToNextToLastHop", "freeLast", "clearNextToLastsNext",
    "setTailToNextToLast", "deleteFromTailReturns", "walkPastLastTest"],
  "the listing": ["listingForwardStart", "listingForwardTest", "listingForwardWrite", "listingForwardHop",
    "listingForwardEnd", "listingBackwardTest", "listingBackwardWrite", "listingBackwardHop", "listingBackwardEnd"],
};
const OPERATION_OF = new Map(Object.entries(OPERATIONS).flatMap(([name, kinds]) => kinds.map((k) => [k, name])));

// The operation or listing a kind of mark is in, or undefined for a kind
// the page does not know.
const operationOf = (kind) => OPERATION_OF.get(kind);

// How many stops `operation` makes, called on a list of `length` nodes:
// the loops' tests count at every node they meet. (addToTail on an empty
// list stops twice, then addToHead makes its own.)
function stopsIn(operation, length) {
  switch (operation) {
    case "addToHead": return 5;
    case "addToTail": return length === 0 ? 2 : 2 * length + 6;
    case "deleteFromHead": return length === 0 ? 2 : 8;
    case "deleteFromTail": return length < 2 ? [2, 3][length] : 2 * length + 4;
    case "the listing": return length === 0 ? 0 : 6 * length - 1;
    default: return null;
  }
}

// The statements that free a node, and where the node they free is, as
// the stop before them shows it.
const FREES = {
  freeFirst: (view) => view.pointers.head,
  freeLast: (view) => view.nodes.find((node) => node.address === view.pointers.nextToLast)?.next ?? undefined,
};

// The address of the node the statement at a stop of `kind` frees, read
// from `view`, the stop as shown; undefined where it frees none (delete
// of a null pointer frees nothing).
const freedBy = (kind, view) => FREES[kind]?.(view);

// The address of the node that follows `address` along `link` ("next" or
// "prev"), or null.
const following = (nodes, address, link) => nodes.get(address)?.[link] ?? null;

// How a node is named: by its value, then its address; by its address
// alone where it is not known (undefined).
const nodeName = (node, address) => (node === undefined ? hex(address) : `${node.value} (${hex(address)})`);

// Sentences that more than one kind of mark says.
const checkHeadForDeletion = ({ at, pointers }) => (pointers.head === null
  ? "head is null: there is no node to delete." : `head is not null: the first node is ${at(pointers.head)}.`);
const valueWritten = ({ pointers, nodes }) => `node's value, ${nodes.get(pointers.node)?.value}, is written, ` +
  'and ", " after it.';

// What the statement at a mark of each kind did, in one sentence, told at
// the stop after it: `at` names a node by its value, then its address;
// `hex` gives an address alone.
const SENTENCES = {
  makeFirstNode: ({ at, pointers, nodes }) => `A new node, ${at(pointers.node)}, is made: its next is the old ` +
    `head, ${hex(nodes.get(pointers.node)?.next ?? null)}, and its prev is null.`,
  checkOldHead: ({ at, pointers }) => (pointers.head === null ? "head is null: the list was empty."
    : `head is not null: the old first node, ${at(pointers.head)}, gets a prev.`),
  linkOldHeadBack: ({ pointers }) => `The old first node's prev now points at the new node, ${hex(pointers.node)}.`,
  setTailToNew: ({ pointers }) => `tail now points at the new node, ${hex(pointers.node)}: it is the last node too.`,
  setHeadToNew: ({ at, pointers }) => `head now points at the new node, ${at(pointers.node)}.`,
  checkHead: ({ at, pointers }) => (pointers.head === null ? "head is null: the list is empty."
    : `head is not null: it points at ${at(pointers.head)}.`),
  handOverToAddToHead: () => "The list is empty: addToTail hands the value over to addToHead.",
  makeLastNode: ({ at, pointers }) => `A new node, ${at(pointers.node)}, is made, with next and prev null.`,
  walkStart: ({ at, pointers }) => `The walk starts at head: last points at ${at(pointers.last)}.`,
  walkTest: ({ at, pointers, nodes }) => {
    const next = following(nodes, pointers.last, "next");
    return next === null ? `last->next is null: last is at the last node, ${at(pointers.last)}, and the walk ends.`
      : `last->next is not null: ${at(next)} follows, so last hops on.`;
  },
  walkHop: ({ at, pointers }) => `last moves to the next node: ${at(pointers.last)}.`,
  linkLastToNew: ({ pointers }) => `The last node's next now points at the new node, ${hex(pointers.node)}.`,
  linkNewToLast: ({ pointers }) => `The new node's prev now points back at the last node, ${hex(pointers.last)}.`,
  setTail: ({ pointers }) => `tail now points at the new node, ${hex(pointers.node)}.`,
  checkHeadToDelete: checkHeadForDeletion,
  takeSecond: ({ at, pointers }) => (pointers.second === null
    ? "second is the first node's next: null, there is no second node."
    : `second is the first node's next: ${at(pointers.second)}.`),
  checkSecond: ({ pointers }) => (pointers.second === null ? "There is no second node, so no prev to clear."
    : "There is a second node: its prev is cleared next."),
  clearSecondsPrev: () => "The second node's prev is now null: it is to be the first node.",
  freeFirst: ({ snapshot }) => `The first node, ${hex(snapshot.freed)}, is freed: its memory is the allocator's again.`,
  moveHead: ({ at, pointers }) => (pointers.head === null ? "head moves to second: null. The list is empty."
    : `head moves to the second node, ${at(pointers.head)}.`),
  checkEmpty: ({ pointers }) => (pointers.head === null ? "head is null: the list is empty, and tail must go too."
    : "head is not null: tail stays where it is."),
  clearTail: () => "tail is set to null as well.",
  checkHeadToDeleteLast: checkHeadForDeletion,
  checkOnlyNode: ({ pointers, nodes }) => (following(nodes, pointers.head, "next") === null
    ? "head->next is null: the first node is the only one."
    : "head->next is not null: there are two nodes or more, so the walk looks for the next-to-last one."),
  handOverToDeleteFromHead: () => "The list has one node: deleteFromTail hands over to deleteFromHead.",
  walkToNextToLastStart: ({ at, pointers }) => `The walk starts at head: nextToLast points at ${at(pointers.nextToLast)}.`,
  walkToNextToLastTest: ({ at, pointers, nodes }) => {
    const next = following(nodes, pointers.nextToLast, "next");
    return following(nodes, next, "next") === null
      ? `nextToLast->next->next is null: the node after ${at(pointers.nextToLast)} is the last, and the walk ends.`
      : `nextToLast->next->next is not null: ${at(next)} is not the last node, so nextToLast hops on.`;
  },
  walkToNextToLastHop: ({ at, pointers }) => `nextToLast moves to the next node: ${at(pointers.nextToLast)}.`,
  freeLast: ({ snapshot }) => (snapshot.freed === null ? "nextToLast->next was null: delete frees nothing."
    : `The last node, ${hex(snapshot.freed)}, is freed: its memory is the allocator's again.`),
  linkNewToOldHead: ({ at, pointers }) => `The new node's next now points at head, ${at(pointers.head)}.`,
  clearNewNodesNext: () => "The new node's next is now null.",
  walkPastLastTest: ({ at, pointers, nodes }) => {
    const next = following(nodes, pointers.nextToLast, "next");
    return next === null
      ? `nextToLast->next is null: nextToLast is at ${at(pointers.nextToLast)}, and the walk ends.`
      : `nextToLast->next is not null: ${at(next)} follows, so nextToLast hops on.`;
  },
  clearNextToLastsNext: () => "The next-to-last node's next is now null: it is the last node.",
  setTailToNextToLast: ({ at, pointers }) => `tail now points at ${at(pointers.nextToLast)}, the new last node.`,
  listingForwardStart: ({ at, pointers }) => `The forward walk starts at head: node is ${at(pointers.node)}.`,
  listingForwardTest: ({ at, pointers, nodes }) => {
    const next = following(nodes, pointers.node, "next");
    return next === null ? `node->next is null: ${at(pointers.node)} is the last node, and the forward walk ends.`
      : `node->next is not null: ${at(next)} follows.`;
  },
  listingForwardWrite: valueWritten,
  listingForwardHop: ({ at, pointers }) => `node moves to the next node: ${at(pointers.node)}.`,
  listingForwardEnd: ({ at, pointers }) => "The last value and the line's end are written: the forward line is " +
    `done. The backward walk starts where it ended, at the last node, ${at(pointers.node)}.`,
  listingBackwardTest: ({ at, pointers, nodes }) => {
    const prev = following(nodes, pointers.node, "prev");
    return prev === null ? `node->prev is null: no node is linked before ${at(pointers.node)}, and the backward walk ends.`
      : `node->prev is not null: ${at(prev)} comes before it.`;
  },
  listingBackwardWrite: valueWritten,
  listingBackwardHop: ({ at, pointers }) => `node moves to the previous node: ${at(pointers.node)}.`,
};

// What the listing's first stop says.
const LISTING_BEGINS = "The listing begins: it walks forwards from head along the next links, then back from " +
  "the last node along the prev links.";

// Where the statement about to run at a mark of each kind ends a walk, or
// the operation: said at that stop.
const ENDS = {
  listingForwardEnd: " Its value ends the forward line.",
  listingBackwardEnd: " Its value ends the backward line, and the listing.",
  addToHeadReturns: " addToHead returns.",
  addToTailReturns: " addToTail returns.",
  deleteFromHeadReturns: " deleteFromHead returns.",
  nothingToDelete: " deleteFromHead returns.",
  deleteFromTailReturns: " deleteFromTail returns.",
  nothingToDeleteLast: " deleteFromTail returns.",
};

// Whether the page has words for a mark of `kind`: what its statement did,
// or where it ends.
const tells = (kind) => kind in SENTENCES || kind in ENDS;

// One plain sentence for the stop `snapshot`, which follows a stop of
// `previous` kind (null for an operation's first).
function narrate(previous, snapshot) {
  const { kind, pointers } = snapshot;
  const nodes = new Map(snapshot.chains.flat().map((node) => [node.address, node]));
  const at = (address) => nodeName(nodes.get(address), address);
  const said = (sayer) => SENTENCES[sayer]?.({ at, pointers, nodes, snapshot }) ?? "";
  let sentence;
  if (kind === "listingForwardStart") {
    sentence = LISTING_BEGINS;
  } else if (previous === null) {
    sentence = `${operationOf(kind)} begins.`;
  } else {
    sentence = said(previous);
  }
  // A pointer still holding a freed node's address, once the statement that
  // freed it has been told of.
  const dangling = previous in FREES ? [] : snapshot.dangling ?? [];
  const dangles = dangling.length === 0 ? ""
    : ` ${dangling.join(" and ")} still ${dangling.length === 1 ? "holds" : "hold"} the freed node's address: ` +
      `${dangling.length === 1 ? "it dangles" : "they dangle"}.`;
  return (sentence + dangles + (ENDS[kind] ?? "")).trim();
}

// What the statement before a stop of `previous` kind changed, as the
// code names it, or null.
const changedBy = (previous) => CHANGES[previous] ?? null;

// --- The stops kept for Back

// The stops of one pass, as drawn: all of a short pass; of a long one the
// first `first` and the last `last`, the ones between let go.
class StopHistory {
  constructor(first = 50, last = 450) {
    this.first = first;
    this.last = last;
    this.stops = [];
    this.dropped = 0;  // Stops let go, between the first and the last kept.
  }

  push(stop) {
    this.stops.push(stop);
    if (this.stops.length > this.first + this.last) {
      this.stops.splice(this.first, 1);
      this.dropped += 1;
    }
    return this.stops.length - 1;
  }

  clear() {
    this.stops = [];
    this.dropped = 0;
  }

  get length() {
    return this.stops.length;
  }

  at(index) {
    return this.stops[index];
  }
}

export { showSource, readStop, window, narrate, changedBy, operationOf, stopsIn, freedBy, tells, hex, nodeName, StopHistory };
