// The stops of a traced call of the learner's operation, as harness.cpp
// records them (one before each statement the marks number), read into
// heaps, and each told in one sentence: what the statement before changed
// in memory, found by comparing the two stops, and the line about to run.
// No page state.
import { hex, nodeName } from "../models/words.js";

/**
 * @typedef {import("../bridge/checker.js").Heap} Heap
 * @typedef {{line: number, pointers: Record<string, number | null>, heap: Heap}} Stop
 */

// The stop recorded in `words` (Int32Array) from `at`, with `names` the
// locals the marks number; only the nodes at `places` (the learner's list's)
// are kept.
/** @param {Int32Array} words @param {number} at @param {string[]} names @param {(place: number) => boolean} ours */
function stopOf(words, at, names, ours, nodeAt) {
  const pointer = (word) => (word === 0 ? null : word >>> 0);
  const line = words[at];
  const head = pointer(words[at + 1]);
  const tail = pointer(words[at + 2]);
  const made = words[at + 3];
  /** @type {Record<string, number | null>} */
  const pointers = { head, tail };
  let word = at + 4;
  for (const name of names) {
    if (words[word] !== 0) {
      pointers[name] = pointer(words[word + 1]);
    }
    word += 2;
  }
  const nodes = new Map();
  for (let place = 0; place < made; place += 1, word += 4) {
    if (ours(place)) {
      const address = nodeAt(place);
      nodes.set(address, { address, value: words[word], next: pointer(words[word + 1]),
        prev: pointer(words[word + 2]), freed: words[word + 3] === 2 });
    }
  }
  return { line, pointers, heap: { nodes, pointers: { head, tail } } };
}

// What changed in memory from `before` to `after`, in words.
/** @param {Stop} before @param {Stop} after */
function changes(before, after) {
  const said = [];
  const named = (heap, address) => (address === null ? "null" : nodeName(heap.nodes.get(address), address));
  for (const [address, node] of after.heap.nodes) {
    const was = before.heap.nodes.get(address);
    if (was === undefined) {
      said.push(`a new node, ${node.value} (${hex(address)}), is made`);
    } else if (node.freed && !was.freed) {
      said.push(`node ${was.value} (${hex(address)}) is deleted`);
    } else if (!node.freed) {
      for (const field of ["value", "next", "prev"]) {
        if (node[field] !== was[field]) {
          const now = field === "value" ? String(node.value) : named(after.heap, node[field]);
          said.push(`the ${field} of ${named(after.heap, address)} is now ${now}`);
        }
      }
    }
  }
  for (const [name, address] of Object.entries(after.pointers)) {
    if (!(name in before.pointers)) {
      said.push(`${name} is declared, pointing to ${named(after.heap, address)}`);
    } else if (before.pointers[name] !== address) {
      said.push(`${name} now points to ${named(after.heap, address)}`);
    }
  }
  return said;
}

// A sentence begun with a capital, but for one that begins with a name of
// the code's (last is declared...), which keeps its case.
const capital = (text) => (/^(a|the|node|nothing) /.test(text) ? text.charAt(0).toUpperCase() + text.slice(1) : text);

// The sentence of stop `index` of `stops`, with `textOf(line)` the
// learner's line.
/** @param {Stop[]} stops @param {number} index @param {(line: number) => string} textOf */
function narrationOf(stops, index, textOf) {
  const stop = stops[index];
  const before = index === 0 ? "The call begins."
    : `${capital(changes(stops[index - 1], stop).join("; ") || "nothing in memory changes")}.`;
  return `${before} Line ${stop.line} is next: ${textOf(stop.line).trim()}`;
}

export { stopOf, changes, narrationOf };
