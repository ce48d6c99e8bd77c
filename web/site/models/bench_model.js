// The bench's arithmetic and its links, apart from the page: what a call
// costs, counted from the marks it passed (steps.h), and the calls a link
// replays, as #bench=addToTail:5,addToHead:3,deleteFromTail.

// The list's operations, as the bench calls them, and whether each takes
// a value.
const OPERATIONS = Object.freeze({ addToHead: true, addToTail: true, deleteFromHead: false, deleteFromTail: false });

// The cost of a call of `operation` on a list of `length` nodes that
// passed the marks of `kinds` in turn (kinds as steps.h declares them):
// {operation, length, hops, writes}, the hops of the operation's walks
// (not the listing's) and its stores in head, tail, or a node's next or
// prev (a new node's links, set as it is made, are not counted).
function costOf(operation, length, kinds) {
  let hops = 0;
  let writes = 0;
  for (const kind of kinds) {
    hops += kind.does === "hop" && kind.operation !== "the listing" ? 1 : 0;
    writes += kind.does === "store" ? 1 : 0;
  }
  return { operation, length, hops, writes };
}

// The most calls a link replays.
const MOST_CALLS = 10000;
// The values a node holds.
const LEAST = -(2 ** 31);
const MOST = 2 ** 31 - 1;

// Whether `value` is one a node holds: a whole number of 32 bits.
const isValue = (value) => Number.isInteger(value) && value >= LEAST && value <= MOST;

// The value `text` writes, if it is a value's text ("-5", "2147483647"), or null.
function valueOf(text) {
  const value = Number(text);
  return /^-?[0-9]{1,10}$/.test(text) && isValue(value) ? value : null;
}

// The calls `text` (what follows bench=) names: [{name, value}], value null
// for the deletions. Throws an Error that says, in one line, which call
// cannot be made and why.
function parseCalls(text) {
  if (text === null || text === "") {
    return [];
  }
  const parts = text.split(",");
  if (parts.length > MOST_CALLS) {
    throw new Error(`its bench names ${parts.length} calls, more than the ${MOST_CALLS} a link may replay`);
  }
  return parts.map((part, i) => {
    const [name, value, ...more] = part.split(":");
    if (!Object.hasOwn(OPERATIONS, name)) {
      throw new Error(`its bench call ${i + 1} is "${name.slice(0, 24)}", which is none of ` +
        `${Object.keys(OPERATIONS).join(", ")}`);
    }
    if (!OPERATIONS[name]) {
      if (value !== undefined) {
        throw new Error(`its bench call ${i + 1}, ${name}, is given a value: it takes none`);
      }
      return { name, value: null };
    }
    const number = value === undefined ? null : valueOf(value);
    if (more.length > 0 || number === null) {
      throw new Error(`its bench call ${i + 1}, ${name}, needs a whole number from ${LEAST} to ${MOST}, ` +
        `as ${name}:5`);
    }
    return { name, value: number };
  });
}

// What follows bench= for `calls`, as parseCalls() reads it.
function callsText(calls) {
  return calls.map(({ name, value }) => (OPERATIONS[name] ? `${name}:${value}` : name)).join(",");
}

export { OPERATIONS, costOf, parseCalls, callsText, MOST_CALLS, LEAST, MOST, isValue, valueOf };
