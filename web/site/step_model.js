// Step mode's logic, with no page state: a stop read from the program's
// memory, the window of nodes drawn, the one sentence that tells a stop,
// and the stops kept for Back.
//
// A stop is where the program waits at a mark of steps.h, before the
// statement on the line about to run; the list is shown as that statement
// finds it, that is, as the statement before it left it. So what a stop
// tells, and the link it marks as changed, is what the statement before it
// did: the kind of the previous stop in the same call. A kind comes with
// the stop, as steps.h declares it: {name, operation, does, changes, reads,
// says, saysIfNull, before, opens}.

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
  const listing = record.kind.operation === "the listing";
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
  return { kind: record.kind.name, line: record.line, pointers, chains, freed: freed === null ? null : freed.address,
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

// How a node is named: by its value, then its address; by its address
// alone where it is not known (undefined).
const nodeName = (node, address) => (node === undefined ? hex(address) : `${node.value} (${hex(address)})`);

// Where the path `path` of a kind ("head", "last->next") leads, with the
// pointers `pointers` (by name) and the nodes `nodes` (by address): an
// address, or null. A link of a node not drawn, or freed, leads nowhere.
function follow(path, pointers, nodes) {
  if (path === "") {
    return null;
  }
  const [base, ...links] = path.split("->");
  let address = pointers[base] ?? null;
  for (const link of links) {
    address = address === null ? null : nodes.get(address)?.[link] ?? null;
  }
  return address;
}

// The sentence `template` of a kind filled in: "{path}" names the node the
// path leads to, "{#path}" gives its address, "{=path}" its value and
// "{#freed}" the address of the node freed.
function fill(template, { pointers, nodes, freed }) {
  return template.replace(/\{([#=]?)([A-Za-z]+(?:->(?:next|prev))*)\}/g, (_, how, path) => {
    const address = path === "freed" ? freed : follow(path, pointers, nodes);
    if (how === "#") {
      return hex(address);
    }
    if (how === "=") {
      return String(nodes.get(address)?.value);
    }
    return address === null ? "null" : nodeName(nodes.get(address), address);
  });
}

// One plain sentence for the stop `snapshot` of the kind `kind`, which
// follows a stop of the kind `previous` (null for a call's first), where
// what `previous` reads led to `previousRead` (an address or null): what
// the statement before did, as its kind says it, with memory as it is now;
// a pointer left dangling; and what the kind about to run says of itself.
function narrate(previous, previousRead, kind, snapshot) {
  const nodes = new Map(snapshot.chains.flat().map((node) => [node.address, node]));
  const memory = { pointers: snapshot.pointers, nodes, freed: snapshot.freed };
  let sentence;
  if (previous === null) {
    sentence = kind.opens && kind.before !== "" ? "" : `${kind.operation} begins.`;
  } else {
    sentence = fill(previousRead === null && previous.saysIfNull !== "" ? previous.saysIfNull : previous.says, memory);
  }
  // A pointer still holding a freed node's address, once the statement that
  // freed it has been told of.
  const dangling = previous?.does === "release" ? [] : snapshot.dangling ?? [];
  const dangles = dangling.length === 0 ? ""
    : `${dangling.join(" and ")} still ${dangling.length === 1 ? "holds" : "hold"} the freed node's address: ` +
      `${dangling.length === 1 ? "it dangles" : "they dangle"}.`;
  return [sentence, dangles, kind.before].filter((part) => part !== "").join(" ");
}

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

export { readStop, window, follow, fill, narrate, hex, nodeName, StopHistory };
