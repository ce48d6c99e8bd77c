// The status line: what the program is doing, a progress bar while it reads
// a long input, and Start again once it is over.
import { format } from "../models/words.js";

const RUNNING = "Running: type numbers and press Enter.";

export class StatusView {
  // `elements`: the status text, the progress bar, Start again, and the
  // terminal, whose focus Start again takes over when the run ends;
  // `stoppedAt()` says where step mode holds the program, or null (see
  // StepView.whereStopped()); `asking()` predict mode's open question, or
  // null.
  constructor(elements) {
    this.elements = elements;
    this.runs = 0;
  }

  attach(run) {
    const { status, progress, restart } = this.elements;
    const first = this.runs === 0;
    this.runs += 1;
    status.textContent = "Starting…";
    progress.hidden = true;
    restart.hidden = true;
    run.on("running", () => {
      status.textContent = RUNNING;
      if (!first) {
        this.elements.focusTerminal();
      }
    });
    run.on("progress", () => this.showProgress(run));
    run.on("finished", (how) => this.finished(run, how));
  }

  // The program waits, for input or at a stop: no progress to show, and
  // what it waits for.
  quiet(run) {
    if (run.state === "running") {
      this.elements.progress.hidden = true;
      this.elements.status.textContent = this.waitingFor(run);
    }
  }

  // What the program is doing, for scripts: {state, operation, step,
  // steps}, state one of "typing", "stopped" (inside an operation, at its
  // stop `step` of `steps`, or at the question predict mode asks before
  // it), "waiting for a character" (after the input is over) or "ended".
  stateOf(run) {
    const at = (state, operation = null, step = null, steps = null) => ({ state, operation, step, steps });
    if (!run.live) {
      return at("ended");
    }
    const stopped = this.elements.stoppedAt();
    if (stopped !== null) {
      return at("stopped", stopped.operation, stopped.step, stopped.steps);
    }
    const asked = this.elements.asking();
    if (asked !== null) {
      return at("stopped", asked.operation, 1);
    }
    return this.inputOver(run) ? at("waiting for a character") : at("typing");
  }

  // Whether the input is over: the program waits for one more character.
  inputOver(run) {
    const read = run.list?.read;
    return read?.role === "stop" || read?.kind === "endOfInput";
  }

  waitingFor(run) {
    const stopped = this.elements.stoppedAt();
    if (stopped !== null) {
      const { operation, step, steps, shown, playing, asking } = stopped;
      if (playing) {
        // Said once, not at every step: the status line is a live region.
        return `Playing the steps of ${operation}: Space or Pause stops.`;
      }
      const of = steps === null ? "" : ` of ${format(steps)}`;
      const looking = shown === null ? ""
        : ` (showing ${shown.operation === operation ? "its" : `${shown.operation}'s`} step ${format(shown.step)})`;
      return `Stopped inside ${operation}, at step ${format(step)}${of}${looking}: ` +
        (asking ? "answer the question, or Skip it; F Finish." : "→ Step, ← Back, Space Play, F Finish.");
    }
    const { state, operation } = this.stateOf(run);
    if (state === "stopped") {
      return `Stopped as ${operation} begins: answer the question, or Skip it.`;
    }
    if (state === "waiting for a character") {
      return "The input is over: the program waits for one more character, then ends.";
    }
    return RUNNING;
  }

  // A sign of progress while the program works through a long input.
  showProgress(run) {
    const left = run.inputLeft;
    if (left === 0) {
      return;
    }
    const total = run.inputRead + left;
    const { status, progress } = this.elements;
    progress.hidden = false;
    progress.value = run.inputRead / total;
    status.textContent = `Running: ${Math.floor((100 * run.inputRead) / total)}% of the input read (${format(total)} bytes).`;
  }

  finished(run, how) {
    const { status, progress, restart, terminal } = this.elements;
    progress.hidden = true;
    status.textContent = {
      ended: "The program has ended.",
      interrupted: "The program was interrupted (Ctrl-C): it ended without its closing listing.",
      failed: `The program stopped: ${run.failure}.`,
    }[how];
    restart.hidden = false;
    if (terminal.contains(document.activeElement) || how === "ended") {
      restart.focus();
    }
  }

  // Says that an optional part of the page failed; the run goes on.
  report(message) {
    this.elements.status.textContent = message;
  }
}
