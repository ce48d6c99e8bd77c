// The bridge to the program: a fresh instance of dlist's WebAssembly for a
// run, the dialogue's or the bench's, and what its C++ calls on the page
// (src/web/), turned into the run's doings and events (run_base.js). A
// call from a run that is over is ignored here, in one place, and a wait it
// asks for never ends.
/* global createDlist */
import { never } from "./run_base.js";

// What the program calls on the page for `run`.
function pageFor(run) {
  return {
    // It waits for at most `room` bytes of typed text.
    nextText(room) {
      return run.live ? run.nextText(room) : never();
    },

    // It wrote `bytes` to its stream "output" or "notices".
    write(stream, bytes) {
      if (run.live) {
        run.wrote(stream, bytes);
      }
    },

    // It hands over the list as it found it in memory after a pass or a call.
    draw(list) {
      if (run.live) {
        run.handedOver(list);
      }
    },

    // It tells how a node is laid out in memory: its fields' offsets.
    describeNodes(layout) {
      run.layout = layout;
    },

    // It tells the headings the listing writes.
    describeListing(headings) {
      run.headings = headings;
    },

    // Whether it stops at a mark of `kind` now (a kind as steps.h declares
    // it: see stop_reading.js).
    stopsAt(kind) {
      if (!run.live) {
        return false;
      }
      run.emit("mark", kind);
      return run.stoppers.some((stopper) => stopper.wants(kind));
    },

    // Whether it would stop at a mark of `kind` now: asked as it counts a
    // call's stops on a copy of its list, where no mark is passed.
    wouldStopAt(kind) {
      return run.live && run.stoppers.some((stopper) => stopper.wants(kind));
    },

    // Whether the stops of the call a mark of `kind` begins are to be
    // counted: the program then counts them, on a copy of its list.
    countsStops(kind) {
      return run.live && run.stoppers.some((stopper) => stopper.counts?.(kind) ?? false);
    },

    // It is at a mark (see stop_reading.js), the stop `record` {kind, line,
    // head, tail, pointers, value, file, place, stops}: which stop of its
    // call it is, of how many (0: not known). Each stopper that wants it
    // has it in turn, and the program goes on when all have let it go.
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

    // Whether the page wants its thread back (see pause()).
    wantsPause() {
      return !run.live || run.wantsPause();
    },

    // Gives the page its thread: resolves once it has had it.
    pause() {
      return run.live ? run.pause() : never();
    },
  };
}

// A fresh instance of the program for `run`, from the module that start.js
// began compiling as the page started to load: what its module reports on
// its error stream goes to the run's moduleMessages, and the run fails if
// the module cannot load or aborts.
export function createProgram(run) {
  if (typeof createDlist !== "function") {
    return Promise.reject(new Error("dlist.js did not load"));
  }
  const failed = (reason) => run.finish("failed", reason);
  return createDlist({
    page: pageFor(run),
    print: () => {},
    printErr: (text) => run.moduleMessages.push(text),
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
