// Practice's trial (src/web/practice_web.cpp): a move made for real on a
// copy of the list under practice, in an instance of the program of its own,
// and the program's own two-way listing of the result, stopped where a walk
// goes round a cycle or would read a released node.
import { createProgram } from "./program.js";
import { RunBase } from "./run_base.js";
import { trialSpec } from "../models/practice.js";

// How a trial's listing ended, by the number practice_web.cpp gives it.
const ENDINGS = ["listed", "cycle forward", "cycle backward", "reads released", "bad trial", "out of memory"];
const decoder = new TextDecoder();

export class Trial {
  constructor() {
    this.run = null;    // The instance's run, once begun.
    this.ready = null;  // The promise of its module.
  }

  // The instance, made at the first trial and kept for the next.
  module() {
    if (this.ready === null) {
      const run = new RunBase();
      run.state = "running";
      this.run = run;
      this.ready = createProgram(run);
    }
    return this.ready;
  }

  // Makes `move` on a copy of `heap` (practice.js), with `made` the node
  // just made, if any, and lists it: {ending, at, head, tail, forward,
  // backward, text}, addresses as the heap has them; forward and backward
  // are the listing's lines of values as far as they were written, or null
  // where the line was not begun.
  async make(heap, move, made = null) {
    const module = await this.module();
    const { spec, addresses } = trialSpec(heap, move, made);
    const bytes = spec.length * 4;
    const at = module._malloc(bytes);
    if (at === 0) {
      throw new Error("the trial has no memory for the list");
    }
    try {
      module.HEAP32.set(spec, at >>> 2);
      const result = module._dlist_practice_trial(at, spec.length) >>> 2;
      const words = module.HEAP32;
      const address = (index) => (index < 0 ? null : addresses[index] ?? null);
      const textAt = words[result + 4] >>> 0;
      const text = decoder.decode(module.HEAPU8.slice(textAt, textAt + words[result + 5]));
      const lines = text.split("\n");
      const lineAfter = (heading) => {
        const i = lines.indexOf(heading.replace(/\n$/, ""));
        return i < 0 ? null : lines[i + 1] ?? "";
      };
      return {
        ending: ENDINGS[words[result]] ?? "bad trial",
        at: address(words[result + 1]),
        head: address(words[result + 2]),
        tail: address(words[result + 3]),
        forward: lineAfter(this.run.headings?.forwardHeading ?? ""),
        backward: lineAfter(this.run.headings?.backwardHeading ?? ""),
        text,
      };
    } finally {
      module._free(at);
    }
  }

  // Every kind of mark, as steps.h declares it, read from the instance.
  async kinds() {
    const module = await this.module();
    module._dlist_read_kinds();
    return [...module.kinds.values()];
  }

  // Lets the instance go.
  close() {
    this.run?.replace();
    this.run = null;
    this.ready = null;
  }
}
