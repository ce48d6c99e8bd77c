// The status line: what the program is doing, a progress bar while it reads
// a long input, and Start again once it is over.
import { format } from "./teach_model.js";

export class StatusView {
  // `elements`: the status text, the progress bar, Start again, and the
  // terminal, whose focus Start again takes over when the run ends.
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
      status.textContent = "Running: type numbers and press Enter.";
      if (!first) {
        this.elements.focusTerminal();
      }
    });
    run.on("progress", () => this.showProgress(run));
    run.on("finished", (how) => this.finished(run, how));
  }

  // The program waits for input: no progress to show.
  quiet(run) {
    if (run.state === "running") {
      this.elements.progress.hidden = true;
      this.elements.status.textContent = "Running: type numbers and press Enter.";
    }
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
