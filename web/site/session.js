// The runs of the program in this page, one at a time: starting one (and
// dropping the one before), the features that follow it, and settled(), the
// promise that the page has done all it has to do for now.
//
// A feature is an object with attach(run), called for each new run before
// the program starts, and optionally:
//  - detach(): the run is being replaced; let go of it;
//  - holds(): whether the program waits for it (at a stop, or a question);
//  - quiet(run): the program waits and the page has caught up: the moment
//    to finish its page work (tell, draw, add rows) before settled()
//    resolves;
//  - needsStops(): whether the program should stop at its marks for it.
import { Run } from "./run.js";
import { createProgram } from "./program.js";

export class Session {
  // `terminal` shows the runs' output (terminal_view.js).
  constructor(terminal) {
    this.terminal = terminal;
    this.run = null;
    this.features = [];
    this.settlers = [];  // Resolve the promises settled() gave.
  }

  use(...features) {
    this.features.push(...features);
  }

  // Starts a fresh run of the program in a fresh instance of it; the run
  // before, if any, is dropped where it stands. Returns the new run.
  start() {
    if (this.run !== null) {
      this.run.replace();
      this.features.forEach((feature) => feature.detach?.());
      this.settle();
    }
    const run = new Run(this.terminal, this.terminal.columns);
    this.run = run;
    for (const feature of [this.terminal, ...this.features]) {
      feature.attach(run);
    }
    for (const event of ["waiting", "finished", "running"]) {
      run.on(event, () => this.check());
    }
    createProgram(run, this.terminal)
      .then((module) => {
        if (!run.live) {
          return undefined;
        }
        run.module = module;
        this.tellStopping();
        run.state = "running";
        run.sliceStart = performance.now();
        run.emit("running");
        return module.ccall("dlist_run", null, [], [], { async: true });
      })
      .then(() => {
        if (run.state === "running") {
          run.finish("ended");
        }
      }, (error) => {
        const detail = run.moduleMessages.length > 0 ? ` ${run.moduleMessages.join(" ")}` : "";
        run.finish("failed", `it met an error (${error.message}${detail})`);
      });
    return run;
  }

  // Tells the program whether to stop at its marks at all: only the
  // features that stop it need them.
  tellStopping() {
    const needed = this.features.some((feature) => feature.needsStops?.());
    this.run?.module?._dlist_set_stepping(needed ? 1 : 0);
  }

  // Resolves once the program waits (for input with nothing left to read,
  // at a stop, or for an answer) or is over, the terminal has drawn all, and
  // the features have done their page work.
  settled() {
    return new Promise((resolve) => {
      this.settlers.push(resolve);
      this.check();
    });
  }

  // Checks whether the page has settled; if so, lets the features have
  // their quiet moment, then resolves settled()'s promises.
  check() {
    const run = this.run;
    if (run === null || !this.terminal.idle()) {
      return;
    }
    if (run.live && !run.idle && !this.features.some((feature) => feature.holds?.())) {
      return;
    }
    this.features.forEach((feature) => feature.quiet?.(run));
    this.settle();
  }

  settle() {
    const settlers = this.settlers;
    this.settlers = [];
    settlers.forEach((settle) => settle());
  }
}
