// The stops of a traced call of the learner's operation, as harness.cpp
// records them (one before each statement the marks number), read into
// heaps, and each told in one sentence: what the statement before did, and
// the line about to run. A statement that is one of the list's own, word
// for word, is told as its kind of mark says (steps.h, as step mode tells
// it); any other by what it changed in memory, found by comparing the two
// stops. No page state.
import { fill, follow } from "../models/narration.js";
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

// A line's statement, as the kinds are found by: trimmed, without a brace
// that opens a block at its end.
const statementText = (line) => line.trim().replace(/\s*\{$/, "");

// The kinds of the list's own statements, by their text (trimmed): from
// the source step mode shows (the build's {lines, marks, kinds}: the kind
// each mark names, and the statement it stops before) and `kinds` as
// steps.h declares them. A statement the list has twice keeps the first
// one's kind. A brace that opens a block at the end is no part of the text.
/**
 * @param {import("../types").ShownSource} source
 * @param {import("../types").Kind[]} kinds
 * @returns {Map<string, import("../types").Kind>}
 */
function statementKinds(source, kinds) {
  const named = new Map(kinds.map((kind) => [kind.name, kind]));
  const textOf = new Map(source.lines.map((line) => [line.number, line.text]));
  const found = new Map();
  for (const [mark, statement] of Object.entries(source.marks)) {
    const kind = named.get(source.kinds[mark] ?? "");
    const text = statementText(textOf.get(statement) ?? "");
    if (kind !== undefined && text !== "" && text !== "}" && kind.says !== "" && !found.has(text)) {
      found.set(text, kind);
    }
  }
  return found;
}

// What the statement run from `before` to `after` did, as its kind says.
/** @param {import("../types").Kind} kind @param {Stop} before @param {Stop} after */
function toldByKind(kind, before, after) {
  const read = follow(kind.reads, before.pointers, before.heap.nodes);
  const freed = [...after.heap.nodes.values()].find((node) => node.freed && !before.heap.nodes.get(node.address)?.freed);
  const template = read === null && kind.saysIfNull !== "" ? kind.saysIfNull : kind.says;
  return fill(template, { pointers: after.pointers, nodes: after.heap.nodes, freed: freed?.address ?? null });
}

// The sentence of stop `index` of `stops`, with `textOf(line)` the
// learner's line and `kinds` the list's own statements' kinds by their
// text (statementKinds()).
/**
 * @param {Stop[]} stops @param {number} index @param {(line: number) => string} textOf
 * @param {Map<string, import("../types").Kind>} [kinds]
 */
function narrationOf(stops, index, textOf, kinds = new Map()) {
  const stop = stops[index];
  const before = index === 0 ? "The call begins." : toldBetween(stops[index - 1], stop, textOf, kinds);
  return `${before} Line ${stop.line} is next: ${textOf(stop.line).trim()}`;
}

// What the statement at `before`'s line did, found at `after`: as its kind
// says, where `kinds` has it (narrationOf()), or by what it changed.
/**
 * @param {Stop} before @param {Stop} after @param {(line: number) => string} textOf
 * @param {Map<string, import("../types").Kind>} [kinds]
 */
function toldBetween(before, after, textOf, kinds = new Map()) {
  const kind = kinds.get(statementText(textOf(before.line)));
  return kind === undefined
    ? `${capital(changes(before, after).join("; ") || "nothing in memory changes")}.`
    : toldByKind(kind, before, after);
}

export { stopOf, changes, narrationOf, toldBetween, statementKinds };
