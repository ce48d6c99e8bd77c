// What every run of the program in the page is, the dialogue's (run.js)
// or the bench's (bench.js): its instance, how it stands, what the program
// told of its memory and its listing, the list it handed over last, its
// stoppers and its events. The bridge to the C++ (program.js) calls the
// same methods of either.
//
// Events every run emits: "running"; "output" (stream, bytes); "list"
// (list, before); "mark" (kind), a mark of the list's code reached, its
// kind as steps.h declares it; "finished" (how). Each kind of run adds its
// own (see run.js and bench.js).
import { Events } from "./events.js";

// A promise that never settles: what a run that is over waits for.
export const never = () => new Promise(() => {});

export class RunBase extends Events {
  constructor() {
    super();
    this.state = "starting";   // Then running, and at last ended, interrupted, failed or replaced.
    this.module = null;        // The program's instance, once it has loaded.
    /** @type {import("../types").NodeLayout | null} */
    this.layout = null;        // Where a node keeps its fields in the module's memory.
    /** @type {{forwardHeading: string, backwardHeading: string} | null} */
    this.headings = null;      // The listing's headings.
    this.failure = "";         // Why the run failed.
    this.moduleMessages = [];  // What the module reported on its error stream.
    /** @type {import("../types").HandedOverList | null} */
    this.list = null;          // The list as the program last handed it over.
    this.passes = 0;           // Passes (the bench's calls) so far.
    /** @type {import("../types").Stopper[]} */
    this.stoppers = [];        // What may stop the program at a mark.
  }

  get live() {
    return this.state === "starting" || this.state === "running";
  }

  // Drops the run where it stands: whatever it still asks of the page is
  // ignored, and its waits are never ended.
  replace() {
    if (this.live) {
      this.state = "replaced";
    }
    this.listeners.clear();
    this.stoppers = [];
  }

  // Ends the run: "ended" (the program returned), "interrupted" (Ctrl-C)
  // or "failed", with `reason`.
  finish(how, reason = "") {
    if (this.live) {
      this.state = how;
      this.failure = reason;
      this.emit("finished", how);
    }
  }

  // --- What the program does, through the bridge (program.js)

  // It hands the list over (after a pass, or with list.read null before
  // the first).
  /** @param {import("../types").HandedOverList} list */
  handedOver(list) {
    const before = this.list;
    this.list = list;
    if (list.read !== null) {
      this.passes += 1;
    }
    this.emit("list", list, before);
  }

  // It waits for at most `room` bytes of typed text: a run with no input
  // never gives it any.
  nextText() {
    return never();
  }

  // Whether it should give the page its thread back now, and the promise
  // that it has had it: a run that never runs for long gives it no turn.
  wantsPause() {
    return false;
  }

  pause() {
    return Promise.resolve();
  }
}
