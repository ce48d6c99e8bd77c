// The runs of the program in this page, one at a time: starting one (and
// dropping the one before), the features that follow it (see run_host.js,
// the terminal first), and settled().
import { Run } from "./run.js";
import { createProgram } from "./program.js";
import { RunHost } from "./run_host.js";

export class Session extends RunHost {
  // `terminal` shows the runs' output (terminal_view.js).
  constructor(terminal) {
    super([terminal]);
    this.terminal = terminal;
  }

  // Starts a fresh run of the program in a fresh instance of it; the run
  // before, if any, is dropped where it stands. Returns the new run.
  start() {
    const run = new Run(this.terminal, this.terminal.columns);
    this.follow(run);
    for (const event of ["waiting", "finished", "running"]) {
      run.on(event, () => this.check());
    }
    createProgram(run)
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

  // The page has settled once the program waits (for input with nothing
  // left to read, at a stop, or for an answer) or is over, and the terminal
  // has drawn all.
  waits(run) {
    return this.terminal.idle() && (!run.live || run.idle || this.held());
  }
}
