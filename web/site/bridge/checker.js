// Runs an operation the learner wrote, compiled with the checked list
// (src/web/write/harness.cpp), on each case, beside the sound operation on
// the same list in the same module, and compares what each leaves: the
// program's own two-way listing of it (a trial, trial.js), where head and
// tail point, and the nodes the call made and deleted. A call that goes
// wrong is stopped by the checks where it goes wrong: what it was about to
// do and the line it was at are read from the module, and the next case
// runs on lists made afresh.
import { faultOf } from "../write/faults.js";
import { forwardFromHead } from "../models/practice.js";
import { stopOf } from "../write/stops.js";

// The byte offsets of a node's value, next and prev (checked.h).
const VALUE = 0;
const NEXT = 4;
const PREV = 8;
const DELETED = 2;  // A place's state once its node is deleted (harness.cpp).

/**
 * @typedef {{nodes: Map<number, {address: number, value: number, next: number | null,
 *   prev: number | null, freed: boolean}>, pointers: {head: number | null, tail: number | null}}} Heap
 * @typedef {{heap: Heap, made: number, deleted: number, listing: {ending: string, text: string,
 *   forward: string | null, backward: string | null}, head: string, tail: string}} Outcome
 * @typedef {{given: {list: number[], value: number, position: number}, sound: Outcome, yours: Outcome,
 *   fault: {name: string, says: string, line: number} | null, differs: string[]}} CaseResult
 */

// Where `pointer` leads, said so that the two lists' can be compared: to
// the node at a place along the next links from head, to null, or off them.
/** @param {Heap} heap @param {number | null} pointer */
function whereOf(heap, pointer) {
  if (pointer === null) {
    return "nullptr";
  }
  const node = heap.nodes.get(pointer);
  if (node === undefined) {
    return "no node of this list";
  }
  if (node.freed) {
    return "a deleted node";
  }
  const place = [...forwardFromHead(heap)].indexOf(pointer);
  if (place >= 0) {
    return `node ${place + 1} (${node.value})`;
  }
  return `a node off the list (${node.value})`;
}

export class Checker {
  /** @param {import("./trial.js").Trial} trial where listings are made */
  constructor(trial) {
    this.trial = trial;
  }

  // The module's exports, instantiated from `wasm`.
  async instantiate(wasm) {
    const { instance } = await WebAssembly.instantiate(wasm, {});
    return /** @type {any} */ (instance.exports);
  }

  // The heap of the nodes at `places`, with list `which`'s head and tail.
  heapOf(exports, places, which) {
    const words = new Int32Array(exports.memory.buffer);
    const nodes = new Map();
    for (const place of places) {
      const address = exports.dlist_node(place) >>> 0;
      const at = address >>> 2;
      const link = (word) => (word === 0 ? null : word >>> 0);
      nodes.set(address, { address, value: words[at + VALUE / 4], next: link(words[at + NEXT / 4]),
        prev: link(words[at + PREV / 4]), freed: exports.dlist_state(place) === DELETED });
    }
    const pointer = (address) => (address === 0 ? null : address >>> 0);
    return { nodes, pointers: { head: pointer(exports.dlist_head(which)), tail: pointer(exports.dlist_tail(which)) } };
  }

  /**
   * Runs `operation` on each of `cases` in the module compiled from `wasm`.
   * @param {Uint8Array} wasm
   * @param {import("../write/operations.js").Operation} operation
   * @param {{list: number[], value: number, position: number}[]} cases
   * @returns {Promise<CaseResult[]>}
   */
  async check(wasm, operation, cases) {
    const exports = await this.instantiate(wasm);
    const results = [];
    for (const given of cases) {
      const ran = this.runCase(exports, operation, given, null);
      const sound = await this.outcome(exports, ran.soundPlaces, 0, ran.soundMade);
      const yours = await this.outcome(exports, ran.yoursPlaces, 1, ran.yoursMade);
      results.push({ given, sound, yours, fault: ran.fault, differs: differences(sound, yours, ran.fault) });
    }
    return results;
  }

  /**
   * Runs `operation` on the case `given` with each statement of the
   * learner's a stop, `names` the locals the marks number: its stops, how it
   * went wrong, if it did, and what it left.
   * @param {Uint8Array} wasm
   * @param {import("../write/operations.js").Operation} operation
   * @param {{list: number[], value: number, position: number}} given
   * @param {string[]} names
   */
  async trace(wasm, operation, given, names) {
    const exports = await this.instantiate(wasm);
    const ran = this.runCase(exports, operation, given, names);
    const words = new Int32Array(exports.memory.buffer);
    const ours = new Set(ran.yoursPlaces);
    const stops = Array.from({ length: exports.dlist_stops() }, (_, i) => stopOf(words, exports.dlist_stop(i) >>> 2,
      names, (place) => ours.has(place) || place >= ran.yoursFrom, (place) => exports.dlist_node(place) >>> 0));
    const end = await this.outcome(exports, ran.yoursPlaces, 1, ran.yoursMade);
    return { stops, fault: ran.fault, end };
  }

  // Builds both lists for the case `given` and calls the operation on each,
  // the learner's traced with the locals `names` if they are given; where
  // each list's nodes lie, how many each call made, and the learner's fault.
  runCase(exports, operation, given, names) {
    const call = exports[`dlist_${operation.name}`];
    exports.dlist_reset();
    const built = [];
    for (const which of [0, 1]) {
      for (const value of given.list) {
        exports.dlist_append(which, value);
      }
      built.push(exports.dlist_made());
    }
    call(0, given.position, given.value);
    const soundMade = exports.dlist_made();
    exports.dlist_trace(names === null ? 0 : 1, names?.length ?? 0);
    let fault = null;
    try {
      call(1, given.position, given.value);
    } catch (error) {
      if (!(error instanceof WebAssembly.RuntimeError)) {
        throw error;
      }
      const known = faultOf(exports.dlist_fault());
      fault = known === null
        ? { name: "trap", says: `stopped: ${error.message}`, line: exports.dlist_line() }
        : { ...known, line: exports.dlist_fault_line() };
    }
    const yoursMade = exports.dlist_made();
    const range = (from, to) => Array.from({ length: to - from }, (_, i) => from + i);
    return {
      fault, soundMade: soundMade - built[1], yoursMade: yoursMade - soundMade, yoursFrom: soundMade,
      soundPlaces: [...range(0, built[0]), ...range(built[1], soundMade)],
      yoursPlaces: [...range(built[0], built[1]), ...range(soundMade, yoursMade)],
    };
  }

  /** @returns {Promise<Outcome>} */
  async outcome(exports, places, which, made) {
    const heap = this.heapOf(exports, places, which);
    const deleted = [...heap.nodes.values()].filter((node) => node.freed).length;
    const listing = await this.trial.make(heap, {});
    return { heap, made, deleted, listing, head: whereOf(heap, heap.pointers.head),
      tail: whereOf(heap, heap.pointers.tail) };
  }
}

// How `yours` differs from `sound`, in words; none when they agree.
/** @param {Outcome} sound @param {Outcome} yours @param {CaseResult["fault"]} fault */
function differences(sound, yours, fault) {
  if (fault !== null) {
    // What it left after that is what a stopped call leaves: the fault says it.
    return [fault.line > 0 ? `line ${fault.line} ${fault.says}` : `it ${fault.says}`];
  }
  const differs = [];
  if (yours.listing.text !== sound.listing.text || yours.listing.ending !== sound.listing.ending) {
    differs.push("the listing differs");
  }
  for (const pointer of ["head", "tail"]) {
    if (yours[pointer] !== sound[pointer]) {
      differs.push(`${pointer} points to ${yours[pointer]}, not to ${sound[pointer]}`);
    }
  }
  const count = (n) => `${n} ${n === 1 ? "node" : "nodes"}`;
  if (yours.made !== sound.made) {
    differs.push(`it makes ${count(yours.made)} where the sound operation makes ${count(sound.made)}`);
  }
  if (yours.deleted !== sound.deleted) {
    differs.push(`it deletes ${count(yours.deleted)} where the sound operation deletes ${count(sound.deleted)}`);
  }
  return differs;
}

export { whereOf, differences };
