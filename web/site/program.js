// The bridge to the program: a fresh instance of dlist's WebAssembly for a
// run, and what the program calls on the page (src/web/), turned into the
// run's doings and events. A call from a run that is over is ignored here,
// in one place, and a wait it asks for never ends.
/* global createDlist */
import { yieldToPage } from "./run.js";

// How long the program runs before the page takes its thread back, in
// milliseconds: long enough to do much, short enough that the page answers
// keys and draws at once.
const TIME_SLICE = 25;

// A promise that never settles: what a run that is over waits for.
const never = () => new Promise(() => {});

// What the program calls on the page at its marks, for `run` (a run, or
// the bench's): whether it stops at one, and the stop.
export function marksOf(run) {
  return {
    // Whether the program stops at a mark of `kind` now (a kind as
    // steps.h declares it: see step_model.js).
    stopsAt(kind) {
      if (!run.live) {
        return false;
      }
      run.emit("mark", kind);
      return run.stoppers.some((stopper) => stopper.wants(kind));
    },

    // Whether the program would stop at a mark of `kind` now: asked as it
    // counts a call's stops on a copy of its list, where no mark is passed.
    wouldStopAt(kind) {
      return run.live && run.stoppers.some((stopper) => stopper.wants(kind));
    },

    // Whether the stops of the call a mark of `kind` begins are to be
    // counted: the program then counts them, on a copy of its list.
    countsStops(kind) {
      return run.live && run.stoppers.some((stopper) => stopper.counts?.(kind) ?? false);
    },

    // The program is at a mark (see step_model.js), the stop `record`
    // {kind, line, head, tail, pointers, value, file, place, stops}: which
    // stop of its call it is, of how many (0: not known). Each stopper that
    // wants it has it in turn, and the program goes on when all have let
    // it go.
    async stop(record) {
      for (const stopper of [...run.stoppers]) {
        if (!run.live) {
          return never();
        }
        if (stopper.wants(record.kind)) {
          await stopper.stop(record);
        }
      }
      return undefined;
    },
  };
}

// What the program calls on the page for `run`, whose output goes to
// `terminal` (behind(): whether it has fallen behind; whenCaughtUp(resume):
// calls `resume` once it has caught up).
function pageFor(run, terminal) {
  return {
    nextText(room) {
      return run.live ? run.nextText(room) : never();
    },

    // Shows what the program wrote to its stream "output" or "notices".
    write(stream, bytes) {
      if (run.live) {
        run.wrote(stream, bytes);
      }
    },

    // Takes the list as the program found it in memory after a pass.
    draw(list) {
      if (run.live) {
        run.handedOver(list);
      }
    },

    // Tells the page how a node is laid out in memory: its fields' offsets.
    describeNodes(layout) {
      run.layout = layout;
    },

    // Tells the page the headings the listing writes.
    describeListing(headings) {
      run.headings = headings;
    },

    ...marksOf(run),

    // Whether the page wants its thread back (see pause()).
    wantsPause() {
      return !run.live || performance.now() - run.sliceStart > TIME_SLICE || terminal.behind();
    },

    // Gives the page its thread: resolves once it has drawn and taken input,
    // and once the terminal has caught up with the program.
    pause() {
      if (!run.live) {
        return never();
      }
      return new Promise((resolve) => {
        const resume = () => {
          if (run.live) {
            run.sliceStart = performance.now();
            resolve();
          }
        };
        run.emit("progress");
        if (terminal.behind()) {
          terminal.whenCaughtUp(resume);
        } else {
          yieldToPage(resume);
        }
      });
    },
  };
}

// A fresh instance of the program, from the module that start.js began
// compiling as the page started to load: `page` is what its C++ calls on
// the page, `messages` takes what it reports on its error stream, and
// `failed(reason)` is called if it cannot load or aborts.
export function createInstance(page, messages, failed) {
  if (typeof createDlist !== "function") {
    return Promise.reject(new Error("dlist.js did not load"));
  }
  return createDlist({
    page,
    print: () => {},
    printErr: (text) => messages.push(text),
    onAbort: (what) => failed(`it aborted (${what})`),
    instantiateWasm(imports, receive) {
      window.dlistCompile()
        .then((compiled) => WebAssembly.instantiate(compiled, imports))
        .then((instance) => receive(instance))
        .catch((error) => failed(`it could not be loaded (${error.message})`));
      return {};
    },
  });
}

// A fresh instance of the program for `run`.
export function createProgram(run, terminal) {
  return createInstance(pageFor(run, terminal), run.moduleMessages, (reason) => run.finish("failed", reason));
}
