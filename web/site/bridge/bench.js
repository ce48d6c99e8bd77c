// The bench: a list of its own, in an instance of the program of its own
// (src/web/bench_web.cpp), never the dialogue's, whose operations are
// called one at a time. To step mode and predict mode it is what the
// session is to the dialogue (session.js): a run with its stoppers and
// events, features that follow it, settled(); a call is a pass.
//
// Besides every run's events (run_base.js: "running", "output", "list", "mark",
// "finished"), a bench run emits "call" (call) as a call begins and
// "called" (call) once it has ended, with call = {name, value, kinds,
// listing, length, cost, outcome}.
import { LEAST, MOST, OPERATIONS, costOf, isValue } from "../models/bench_model.js";
import { exerciseNamed } from "../exercise_table.js";
import { createProgram } from "./program.js";
import { yieldToPage } from "./run.js";
import { RunBase } from "./run_base.js";
import { RunHost } from "./run_host.js";

// How long a replay of calls runs before the page has a turn, in milliseconds.
const TIME_SLICE = 25;

// What dlist_bench_call() and dlist_bench_begin() return.
const OUTCOMES = ["done", "unknown operation", "out of memory"];
// The calls whose costs are kept, the last ones: the plot draws a mark for
// each after every call, so a long use of the bench without Clear would
// make every call slower and the page's memory grow without end.
const MOST_COSTS = 1000;
const decoder = new TextDecoder();

// One instance of the program on the bench, from its start to a clear.
class BenchRun extends RunBase {
  constructor() {
    super();
    this.calling = null;      // The call under way, or null.
    // What a call costs is counted from the marks it passes.
    this.on("mark", (kind) => this.calling?.kinds.push(kind));
  }

  // What a call writes is its listing.
  wrote(stream, bytes) {
    if (this.calling !== null) {
      this.calling.listing += decoder.decode(bytes, { stream: true });
      this.emit("output", stream, bytes);
    }
  }

  // The list after a call, which read no input: it says what the call was,
  // as a pass of the dialogue says what it read.
  handedOver(list) {
    const call = this.calling;
    list.read = call === null ? null : { kind: "number", value: call.value ?? -2,
      role: OPERATIONS[call.name] ? "append" : "delete" };
    super.handedOver(list);
  }
}

export class Bench extends RunHost {
  constructor() {
    super();
    this.ready = null;      // The promise of the run's instance.
    this.costs = [];        // One entry a call, the last MOST_COSTS: {operation, length, hops, writes}.
    this.listing = "";      // The listing after the last call, as the program wrote it.
    this.exercise = null;   // The exercise open, or null.
    this.calls = [];        // The calls made since the bench started: [{name, value}], as a link replays them.
    this.replaying = false;  // Whether a link's calls are being made (see replay()).
  }

  // Starts the bench afresh, in a fresh instance with an empty list; the
  // run before, if any, is dropped where it stands, a call stopped in it
  // with it. Resolves once the new list is drawn.
  start() {
    const run = new BenchRun();
    this.costs = [];
    this.calls = [];
    this.listing = "";
    this.follow(run);
    this.ready = createProgram(run)
      .then((module) => {
        if (!run.live) {
          return;
        }
        run.module = module;
        // Every mark is passed to the page, which counts what a call costs
        // and stops where step mode asks.
        module._dlist_set_stepping(1);
        // The bench's list: the exercise's copy, or the list's own.
        const begun = module.ccall("dlist_bench_begin", "number", ["string"], [this.exercise?.id ?? ""]);
        if (begun !== 0) {
          run.finish("failed", `it could not begin the bench (${OUTCOMES[begun] ?? "failed"})`);
          return;
        }
        run.state = "running";
        run.emit("running");
        this.check();
      }, (error) => run.finish("failed", `it could not be loaded (${error.message})`));
    return this.ready;
  }

  // The bench started, if it has not been.
  started() {
    return this.ready ?? this.start();
  }

  // Calls the operation `name` on the bench's list, with `value` where it
  // takes one. Resolves once the call has ended, or is stopped (in step
  // mode, at its first stop) or waits for an answer; rejects if another
  // call is under way or the bench has failed.
  async call(name, value = null) {
    if (!Object.hasOwn(OPERATIONS, name)) {
      throw new Error(`the bench has no operation "${name}": it has ${Object.keys(OPERATIONS).join(", ")}`);
    }
    if (OPERATIONS[name] && !isValue(value)) {
      throw new TypeError(`${name} takes a whole number from ${LEAST} to ${MOST}, not ${String(value)}`);
    }
    await this.started();
    const run = this.run;
    if (!run.live) {
      throw new Error(`the bench failed: ${run.failure}`);
    }
    if (run.calling !== null) {
      throw new Error(`${run.calling.name} is still running: step on or finish it first`);
    }
    const call = { name, value: OPERATIONS[name] ? value : null, kinds: [], listing: "",
      length: run.list?.forwardLength ?? 0, cost: null, outcome: null };
    run.calling = call;
    this.calls.push({ name, value: call.value });
    run.emit("call", call);
    Promise.resolve(run.module.ccall("dlist_bench_call", "number", ["string", "number"],
      [name, call.value ?? 0], { async: true }))
      .then((outcome) => {
        if (run !== this.run || !run.live) {
          return;
        }
        call.outcome = OUTCOMES[outcome] ?? "failed";
        call.cost = costOf(name, call.length, call.kinds);
        call.kinds = [];
        run.calling = null;
        this.costs.push(call.cost);
        if (this.costs.length > MOST_COSTS) {
          this.costs.shift();
        }
        // A call refused for want of memory before it began writes no
        // listing: the list, and its listing, are as they were.
        if (call.outcome !== "out of memory" || call.listing !== "") {
          this.listing = call.listing;
        }
        run.emit("called", call);
        this.check();
      }, (error) => run.finish("failed", `it met an error (${error.message})`));
    return this.settled();
  }

  // Makes `calls` ([{name, value}]) in turn, each to its end, as a link
  // replays them: the page has a turn every time slice, so it answers
  // throughout, and the features show what a call did once, at the end
  // (run event "replayed"), not after each call. Resolves true once all are
  // made, or false if the bench was started again meanwhile.
  async replay(calls) {
    const run = this.run;
    this.replaying = true;
    try {
      let sliceStart = performance.now();
      for (const { name, value } of calls) {
        if (this.run !== run || !run.live) {
          return false;
        }
        await this.call(name, value);
        if (performance.now() - sliceStart > TIME_SLICE) {
          await new Promise((resolve) => yieldToPage(resolve));
          sliceStart = performance.now();
        }
      }
    } finally {
      this.replaying = false;
    }
    if (this.run !== run) {
      return false;
    }
    run.emit("replayed");
    this.check();
    return true;
  }

  // While a replay is under way, the features have no quiet moment: the
  // page has settled once each call has, and is shown once all have.
  check() {
    if (!this.replaying) {
      super.check();
    } else if (this.run !== null && this.waits(this.run)) {
      this.settle();
    }
  }

  // Opens the exercise `id` (exercises.js) on a fresh bench, or with null
  // leaves the one open for the list's own operations.
  open(id) {
    const exercise = id === null ? null : exerciseNamed(id);
    if (exercise === undefined) {
      return Promise.reject(new Error(`there is no exercise "${id}"`));
    }
    this.exercise = exercise;
    this.start();
    return this.settled();
  }

  // The bench calls no feature's tellStopping: every mark reaches the page.
  tellStopping() {}

  // The page has settled once no call is under way, or the call waits at a
  // stop or for an answer.
  waits(run) {
    return run.state !== "starting" && (!run.live || run.calling === null || this.held());
  }
}
