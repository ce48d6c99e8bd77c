// A stop of step mode read from the program's memory, and the window of
// its nodes drawn. No page state.
//
// A stop is where the program waits at a mark of steps.h, before the
// statement on the line about to run; the list is shown as that statement
// finds it, that is, as the statement before it left it. A kind comes with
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
/**
 * @param {import("../types").StopRecord} record
 * @param {{word: (address: number) => number, layout: import("../types").NodeLayout}} memory
 * @param {{head: number | null, tail: number | null, freed: {address: number, value: number} | null}} known
 */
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

// How many nodes on either side of each named node and chain end are drawn,
// tried in this order until the drawing fits: every node, then fewer.
const AROUND = [Infinity, 2, 1, 0];
const MOST_WHOLE = 100;  // The most nodes a stop's chains may have to be tried whole.

// Which nodes of the chains are drawn: all of them, if the drawing of that
// `fits` (a function of the items); else those around each node a pointer
// names and each chain's ends, as many on either side as fit, with gaps
// between that say how many nodes lie there. A named node and a chain's
// end (where its null is) are always drawn, fitting or not. A gap stands
// for two nodes or more: a single node is drawn instead. Returns the items,
// left to right: {node} or {gap: count}, and a {chainEnd} after each chain
// but the last, where the next begins.
/**
 * @param {{chains: Array<Array<{address: number}>>, pointers: Object<string, number | null>}} snapshot
 * @param {(items: Array<object>) => boolean} fits
 */
function window(snapshot, fits = () => true) {
  let items = [];
  // No pane holds a long chain whole: not tried, it would cost a stop of a
  // walk of 10,000 nodes an item for each.
  const whole = snapshot.chains.reduce((sum, chain) => sum + chain.length, 0) <= MOST_WHOLE;
  for (const around of AROUND.filter((tried) => whole || tried !== Infinity)) {
    items = windowAround(snapshot, around);
    if (fits(items)) {
      break;
    }
  }
  return items;
}

// The items drawn with `around` nodes on either side of each named node
// and chain end.
function windowAround(snapshot, around) {
  const named = new Set(Object.values(snapshot.pointers).filter((address) => address !== null));
  const items = [];
  snapshot.chains.forEach((chain, c) => {
    const wanted = new Array(chain.length).fill(false);
    const want = (i) => {
      const last = Math.min(chain.length - 1, i + around);
      for (let j = Math.max(0, i - around); j <= last; ++j) {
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

export { readStop, window };
