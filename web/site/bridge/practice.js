// Practice: the learner performs the pointer statements of an operation of
// the list, on a list of its own, in a bench of its own (bench.js), never
// the bench's or the dialogue's.
//
// Level 1, with the code: the real operation runs in step mode, and at each
// stop whose statement makes a move (practice.js's expectedMove()) the
// program waits until the learner has made that move; a wrong move is made
// for real in the trial's instance (trial.js) and told, and the program
// waits on. Level 2, without it: the real operation runs to its end first,
// which gives the goal; the learner then changes the pointers in any order
// that never loses a node, each move checked on the way.
//
// Events: "changed" (), after anything a view shows has changed; "said"
// (text), a move and its result, to be announced; "done" (result).
import { placeOf } from "../shown_sources.js";
import { Bench } from "./bench.js";
import { Events } from "./events.js";
import { Trial } from "./trial.js";
import { readStop } from "../models/stop_reading.js";
import {
  MADE_VALUES, MASTERY_LENGTHS, applyMove, chainsOf, describeMove, expectedMove, heapOf, heldAt, isExpected, judgeOwnOrder,
  lostNodes, mastered, mistakeOf, named, recordPractice, reachedGoal, unreachedNodes,
} from "../models/practice.js";
import { LEAST, MOST, OPERATIONS, isValue } from "../models/bench_model.js";

// Where the page keeps the learner's progress.
const STORAGE_KEY = "dlist.practice";
// The longest list a practice takes.
const MOST_NODES = 1000;
// What a trial makes of the list as it stands.
const NO_MOVE = Object.freeze({});

// The line a stop's statement is on in its source, the line's code, and
// whether it is a loop's test.
function lineOf(record) {
  const { file, line, text } = placeOf(record);
  return { file, line, code: text.trim(), loop: /^\s*while\b/.test(text) };
}

// Whether the heaps `a` and `b` hold the same head, tail and node fields.
function sameHeap(a, b) {
  const ends = ["head", "tail"].every((end) => (a.pointers[end] ?? null) === (b.pointers[end] ?? null));
  const nodes = [...a.nodes.values()].every((node) => {
    const other = b.nodes.get(node.address);
    return other === undefined ? node.freed === true
      : Boolean(node.freed) === Boolean(other.freed) &&
        (node.freed || (node.value === other.value && node.next === other.next && node.prev === other.prev));
  });
  return ends && nodes;
}

export class Practice extends Events {
  // `storage`: where progress is kept (localStorage), or null.
  constructor(storage = null) {
    super();
    this.storage = storage;
    this.bench = new Bench();
    this.trial = new Trial();
    this.bench.use({ attach: (run) => this.attach(run), holds: () => this.waiting !== null });
    this.practice = null;   // The practice under way: see start().
    this.waiting = null;    // The program's wait at a level-1 stop: {resolve}.
    this.collecting = false;  // Whether the practice's call is under way, its stops the practice's.
    this.progress = this.load();
  }

  // --- Starting

  // Starts a practice of `operation` on the list `list` (values) at `level`
  // (1: with the code, 2: without), adding `value` where the operation
  // adds. Resolves once the learner's first move is awaited.
  async start({ operation, list = [], level = 1, value = 7 }) {
    if (!Object.hasOwn(OPERATIONS, operation)) {
      throw new Error(`there is no operation "${operation}" to practise: there are ${Object.keys(OPERATIONS)
        .join(", ")}`);
    }
    if (level !== 1 && level !== 2) {
      throw new Error(`a practice is at level 1 or 2, not ${String(level)}`);
    }
    const values = [...list];
    if (values.length > MOST_NODES || !values.every(isValue)) {
      throw new Error(`a practice takes up to ${MOST_NODES} whole numbers from ${LEAST} to ${MOST}`);
    }
    const practice = {
      operation, level, value: OPERATIONS[operation] ? value : null, list: values,
      stop: null,         // Level 1: the stop awaiting a move, {kind, heap, expected, file, line, code, loop}.
      previous: null,     // The stop before, and the move made there, for the check at the next.
      freed: null,        // The node released in this call, {address, value}.
      mistakes: [],       // The wrong moves: {move, mistake, consequence}.
      moves: [],          // The right moves, in words.
      checks: [],         // At each stop after a move: whether memory is what the move said.
      last: null,         // The consequence of the last wrong move.
      done: false,
      // Level 2: the heap before, the heap now, the goal and whether the node is made.
      start: null, heap: null, goal: null, made: false, stops: [], solution: [],
      madeAddress: null,  // Level 1: the node the call made, once made.
    };
    // The practice before, if any, is dropped where it stands, its run
    // with it (bench.start()).
    this.waiting = null;
    this.practice = practice;
    this.collecting = false;
    await this.bench.start();
    // The list, made fast (addToHead needs no walk), without a stop; a
    // practice started meanwhile takes the bench over.
    for (let i = values.length - 1; i >= 0 && this.practice === practice; --i) {
      await this.bench.call("addToHead", values[i]);
    }
    if (this.practice !== practice) {
      return;
    }
    this.collecting = true;
    this.emit("said", `Practice: ${operation}${practice.value === null ? "()" : `(${practice.value})`} on a list ` +
      `of ${values.length}, level ${level}${level === 1 ? ", with the code" : ", without the code"}.`);
    // Resolves at level 1's first stop; at level 2, once the call has run through.
    await this.bench.call(operation, practice.value);
    if (level === 2) {
      this.beginOwnOrder(practice);
    }
    this.emit("changed");
  }

  // A practice on a list made for the learner, of `length` nodes.
  startMade({ operation, length, level = 1 }) {
    const list = Array.from({ length }, (_, i) => MADE_VALUES[i % MADE_VALUES.length]);
    return this.start({ operation, list, level });
  }

  // --- The program's stops

  attach(run) {
    run.stoppers.push({
      wants: (kind) => this.collecting && kind.operation !== "the listing",
      stop: (record) => this.stop(run, record),
    });
    run.on("called", () => {
      if (this.practice !== null && this.collecting && this.practice.level === 1) {
        this.finish(this.practice);
      }
    });
  }

  // The heap at the stop `record`, as memory holds it.
  heapAt(run, record, practice) {
    const memory = run.module.HEAPU32;
    if (record.place === 1) {
      practice.freed = null;
    }
    const snapshot = readStop(record, { word: (address) => memory[address >>> 2], layout: run.layout },
      { head: null, tail: null, freed: practice.freed });
    return heapOf(snapshot);
  }

  stop(run, record) {
    const practice = this.practice;
    if (practice === null) {
      return Promise.resolve();
    }
    const heap = this.heapAt(run, record, practice);
    const kind = record.kind;
    this.checkLast(practice, heap);
    const expected = expectedMove(kind, heap);
    if (practice.level === 2) {
      // The real call runs through, each stop kept for the goal, and each
      // statement's move checked at the stop after it as at level 1.
      practice.stops.push({ kind, heap, expected });
      practice.previous = expected === null ? null : { heap, move: this.moveOf(expected), kind };
      if (expected?.does === "release" && expected.target !== null) {
        practice.freed = { address: expected.target, value: heap.nodes.get(expected.target)?.value ?? 0 };
      }
      return Promise.resolve();
    }
    const stop = { kind, heap, expected, ...lineOf(record) };
    if (expected === null) {
      practice.previous = null;
      practice.moves.push(kind.before !== "" ? kind.before : kind.says);
      return Promise.resolve();
    }
    practice.stop = stop;
    practice.last = null;
    this.emit("changed");
    return new Promise((resolve) => {
      this.waiting = { resolve };
      this.bench.check();
    });
  }

  // The move the learner makes for `expected`.
  moveOf(expected) {
    switch (expected.does) {
      case "make":
        return { make: true };
      case "test":
        return { test: expected.goesOn };
      case "release":
        return { release: expected.target };
      default:
        return { place: expected.place, target: expected.target };
    }
  }

  // At the stop after a move: memory must be what the move made of the heap
  // before it, node by node.
  checkLast(practice, heap) {
    const previous = practice.previous;
    practice.previous = null;
    if (previous === null) {
      return;
    }
    const made = previous.move.make === true ? heap.nodes.get(heap.pointers[previous.kind.changes] ?? -1) : null;
    if (made !== undefined && made !== null) {
      practice.madeAddress = made.address;
    }
    const predicted = applyMove(previous.heap, previous.move, made ?? null);
    practice.checks.push({ kind: previous.kind.name, same: sameHeap(predicted, heap) });
  }

  // --- The learner's moves

  // Makes the learner's move `move` (practice.js): resolves with {right,
  // sentence, mistake?, consequence?}.
  async move(move) {
    const practice = this.practice;
    if (practice === null || practice.done) {
      throw new Error("no practice awaits a move: start one first");
    }
    return practice.level === 1 ? this.moveAtStop(practice, move) : this.moveOwnOrder(practice, move);
  }

  async moveAtStop(practice, move) {
    const stop = practice.stop;
    if (stop === null || this.waiting === null) {
      throw new Error("the program is not waiting for a move");
    }
    const said = describeMove(stop.heap, move);
    if (isExpected(stop.expected, move)) {
      practice.moves.push(`${stop.code}: ${said}.`);
      practice.previous = { heap: stop.heap, move, kind: stop.kind };
      if (stop.kind.does === "release") {
        practice.freed = { address: move.release, value: stop.heap.nodes.get(move.release)?.value ?? 0 };
      }
      practice.stop = null;
      const sentence = `Right: ${said}.`;
      this.emit("said", sentence);
      const waiting = this.waiting;
      this.waiting = null;
      waiting.resolve();
      await this.bench.settled();
      this.emit("changed");
      return { right: true, sentence };
    }
    const after = applyMove(stop.heap, move, null);
    const lost = lostNodes(after);
    const unreached = unreachedNodes(after, applyMove(stop.heap, this.moveOf(stop.expected), null),
      practice.madeAddress);
    const [trial, sound] = await Promise.all([
      this.trial.make(stop.heap, move),
      this.trial.make(stop.heap, this.moveOf(stop.expected)),
    ]);
    const ctx = { expected: stop.expected, move, heap: stop.heap, after, lost, unreached, trial, loop: stop.loop,
      level: 1,
      released: "release" in move ? move.release === stop.expected.target : null };
    return this.wrong(practice, move, ctx, trial, sound);
  }

  // A wrong move told: its mistake and what it would really do, beside what
  // the right one does. The list under practice is as it was.
  wrong(practice, move, ctx, trial, sound) {
    const mistake = mistakeOf(ctx);
    const consequence = { trial, sound, says: this.consequence(ctx, trial, sound) };
    practice.mistakes.push({ move: describeMove(ctx.heap, move), mistake, consequence });
    practice.last = { mistake, consequence, move: describeMove(ctx.heap, move) };
    // What is said names the mistake; the page shows the rest beside it.
    const sentence = `Not so: ${describeMove(ctx.heap, move)}. ${mistake.name[0].toUpperCase()}` +
      `${mistake.name.slice(1)}: ${mistake.sentence} The move is undone: try again.`;
    this.emit("said", sentence);
    this.emit("changed");
    return { right: false, sentence, mistake, consequence };
  }

  // What the listing really wrote after a wrong move, against the right one.
  consequence(ctx, trial, sound) {
    const parts = [];
    if (trial.ending === "cycle forward" || trial.ending === "cycle backward") {
      parts.push(`The ${trial.ending === "cycle forward" ? "forward" : "backward"} walk would go round for ever: ` +
        "the listing was stopped.");
    } else if (trial.ending === "reads released") {
      parts.push(`The listing would read ${named(ctx.heap, trial.at)}, which is released: it was stopped before ` +
        "the read.");
    }
    const count = (line) => (line === null || line === "" ? 0 : line.split(", ").length);
    if (trial.ending === "listed" && sound.ending === "listed") {
      if (trial.forward === sound.forward && trial.backward === sound.backward) {
        parts.push(ctx.level === 1 && !ctx.lost.length ? "The listing would not differ yet; what goes wrong " +
          "comes at a later line." : "The listing would be the same.");
      } else {
        const lines = [["forward", trial.forward, sound.forward], ["backward", trial.backward, sound.backward]];
        for (const [name, wrong, right] of lines) {
          const lost = count(right) - count(wrong);
          if (lost > 0) {
            parts.push(`The ${name} line would lose ${lost} ${lost === 1 ? "value" : "values"}.`);
          } else if (wrong !== right) {
            parts.push(`The ${name} line would differ.`);
          }
        }
      }
    }
    if (trial.head !== null && ctx.after.nodes.get(trial.head)?.freed) {
      parts.push("head would be left dangling, at freed memory.");
    }
    if (trial.tail !== null && ctx.after.nodes.get(trial.tail)?.freed) {
      parts.push("tail would be left dangling, at freed memory.");
    }
    return parts.join(" ");
  }

  // --- Level 2

  // The goal, from the real call's stops: the heap at its last stop, the
  // nodes it released and the node it made. The learner starts from the
  // heap at its first.
  beginOwnOrder(practice) {
    const stops = practice.stops;
    if (stops.length === 0) {
      return;
    }
    const first = stops[0].heap;
    const last = stops[stops.length - 1].heap;
    const freed = [...last.nodes.values()].filter((node) => node.freed).map((node) => node.address);
    const made = [...last.nodes.keys()].find((address) => !first.nodes.has(address)) ?? null;
    // A released node that no pointer reached at the last stop is not in its
    // heap: it is the one the stop before its release read.
    for (const { kind, expected } of stops) {
      if (kind.does === "release" && expected.target !== null && !freed.includes(expected.target)) {
        freed.push(expected.target);
      }
    }
    const goalNodes = new Map(last.nodes);
    for (const address of freed) {
      goalNodes.set(address, { ...(first.nodes.get(address) ?? { address, value: 0 }), freed: true });
    }
    practice.goal = { heap: { pointers: { head: last.pointers.head ?? null, tail: last.pointers.tail ?? null },
      nodes: goalNodes }, freed, made, value: practice.value };
    practice.start = { pointers: { head: first.pointers.head ?? null, tail: first.pointers.tail ?? null },
      nodes: first.nodes };
    practice.heap = practice.start;
    practice.made = false;
    practice.solution = this.codeOrder(stops, made);
    if (reachedGoal(practice.heap, practice.goal, false)) {
      this.finish(practice);
    }
  }

  // The moves the code makes on the list, in its order: one order that
  // reaches the goal. A make is followed by the links the new node was
  // made with, which a make at level 2 leaves null.
  codeOrder(stops, made) {
    const moves = [];
    stops.forEach(({ kind, expected }, i) => {
      if (expected === null || expected.does === "test" || expected.does === "move" || expected.does === "hop") {
        return;
      }
      if (expected.does === "make") {
        moves.push({ make: true });
        const node = stops[i + 1]?.heap.nodes.get(made);
        for (const field of ["next", "prev"]) {
          if (node !== undefined && node[field] !== null) {
            moves.push({ place: { node: made, field }, target: node[field] });
          }
        }
      } else if (expected.does === "release") {
        moves.push({ release: expected.target });
      } else if (kind.does === "store" && expected.place !== null) {
        moves.push({ place: expected.place, target: expected.target });
      }
    });
    return moves;
  }

  // The move the page expects next: at level 1, the one the statement
  // about to run makes; at level 2, the code's next move not made yet.
  // What the checks compare with, for scripts and tests.
  expected() {
    const p = this.practice;
    if (p === null || p.done) {
      return null;
    }
    if (p.level === 1) {
      return p.stop === null ? null : this.moveOf(p.stop.expected);
    }
    return p.solution.find((move) => (move.make === true ? !p.made : "release" in move
      ? !p.heap.nodes.get(move.release)?.freed : heldAt(p.heap, move.place) !== move.target)) ?? null;
  }

  async moveOwnOrder(practice, move) {
    const judged = judgeOwnOrder(practice.heap, practice.goal, move, practice.made);
    const said = describeMove(practice.heap, move);
    if (judged.right) {
      practice.heap = judged.after;
      practice.made = practice.made || move.make === true;
      practice.moves.push(`${said}.`);
      const sentence = judged.already ? `That is so already: ${said}.` : `Right: ${said}.`;
      this.emit("said", sentence);
      if (reachedGoal(practice.heap, practice.goal, practice.made)) {
        this.finish(practice);
      }
      this.emit("changed");
      return { right: true, sentence };
    }
    // The move made for real, on the heap as it stands: a make adds no link,
    // so the trial lists the heap as it is, as does the right move's side.
    const [trial, sound] = await Promise.all([
      this.trial.make(practice.heap, judged.ctx.move),
      this.trial.make(practice.heap, NO_MOVE),
    ]);
    return this.wrong(practice, move, { ...judged.ctx, after: judged.ctx.after ?? practice.heap }, trial, sound);
  }

  // --- The end

  finish(practice) {
    if (practice.done) {
      return;
    }
    practice.done = true;
    practice.stop = null;
    const clean = practice.mistakes.length === 0;
    const length = practice.list.length;
    if (MASTERY_LENGTHS.includes(length)) {
      this.progress = recordPractice(this.progress, practice.operation, length, practice.level, clean);
      this.save();
    }
    const result = { operation: practice.operation, length, level: practice.level, clean,
      mistakes: practice.mistakes.length, mastered: mastered(this.progress, practice.operation) };
    this.emit("said", `Done: ${practice.operation} ${clean ? "with no wrong move" :
      `with ${practice.mistakes.length} wrong ${practice.mistakes.length === 1 ? "move" : "moves"}`}` +
      `${result.mastered ? `. ${practice.operation} is mastered` : ""}.`);
    this.emit("done", result);
    this.emit("changed");
  }

  // --- Progress

  load() {
    try {
      const kept = JSON.parse(this.storage?.getItem(STORAGE_KEY) ?? "{}");
      return kept !== null && typeof kept === "object" ? kept : {};
    } catch {
      return {};
    }
  }

  save() {
    try {
      this.storage?.setItem(STORAGE_KEY, JSON.stringify(this.progress));
    } catch {
      // A browser that keeps nothing (private mode, storage full) keeps the
      // progress for this visit only.
    }
  }

  // The progress as a teacher collects it: every operation, whether it is
  // mastered, and each length done.
  report() {
    return {
      note: "Self-reported: kept in this browser by the page, and changed as easily as any file.",
      savedAt: new Date().toISOString(),
      operations: Object.fromEntries(Object.keys(OPERATIONS).map((operation) => [operation, {
        mastered: mastered(this.progress, operation), lengths: this.progress[operation] ?? {},
      }])),
    };
  }

  // Forgets the progress.
  forget() {
    this.progress = {};
    this.save();
    this.emit("changed");
  }

  // --- What a view and a script read

  // The practice as it stands, or null: {operation, level, list, value,
  // done, heap (pointers and nodes), stop (level 1: line, code, does,
  // declaring), mistakes, last, checks, moves, goal (level 2)}.
  state() {
    const p = this.practice;
    if (p === null) {
      return null;
    }
    const heap = p.level === 1 ? p.stop?.heap ?? null : p.heap;
    // The nodes in the order they are drawn: along the chains.
    const chains = heap === null ? [] : chainsOf(heap);
    const nodes = chains.flat().map((node) => ({ ...heap.nodes.get(node.address) }));
    const stop = p.stop === null ? null : {
      file: p.stop.file, line: p.stop.line, code: p.stop.code, does: p.stop.kind.does, kind: p.stop.kind.name,
      reads: p.stop.kind.reads,
      // The operation's own pointer the statement gives its first value to.
      declaring: p.stop.expected?.place && "pointer" in p.stop.expected.place &&
        !(p.stop.expected.place.pointer in p.stop.heap.pointers) ? p.stop.expected.place.pointer : null,
    };
    return {
      operation: p.operation, level: p.level, list: [...p.list], value: p.value, done: p.done,
      pointers: heap === null ? {} : { ...heap.pointers }, nodes, chains, stop,
      made: p.level === 2 ? p.made : null,
      newNode: p.level === 2 ? (p.made ? p.goal?.made ?? null : null) : p.madeAddress,
      mistakes: p.mistakes.map(({ move, mistake }) => ({ move, id: mistake.id, name: mistake.name })),
      last: p.last, checks: [...p.checks], moves: [...p.moves],
    };
  }
}
