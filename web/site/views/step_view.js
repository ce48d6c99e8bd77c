// Step mode: the passes stop at the marks of the list's code (steps.h), and
// each stop is read from the program's memory and shown (stop_reading.js, narration.js):
// the drawing, a sentence, and the code with the line about to run. Back
// and Step go through the stops of the pass kept so far; Play steps on a
// timer; Finish lets the pass run to its end.
import { placeOf, sourceOf } from "../shown_sources.js";
import { follow, narrate } from "../models/narration.js";
import { StopHistory } from "../models/stop_history.js";
import { readStop } from "../models/stop_reading.js";
import { format } from "../models/words.js";
import { inTextField } from "./text_fields.js";

// A screen where the lesson stands under the terminal (see dlist.css).
const NARROW = "(max-width: 759px)";
// Where the lesson has a layout of its own that fits the window (dlist.css).
const LESSON = "(min-width: 760px) and (min-height: 440px)";
const LEAST_CODE_LINES = 5;  // The code pane shows at least this many lines,
const BOTTOM_ROOM = 8;       // and ends this far above the window's bottom.
const LESSON_TOP = 4;        // On a phone, the drawing is scrolled to this far under the window's top.

// The step controls' keys, and what each does.
// PageDown and PageUp too, as most presentation clickers send them.
const STEP_KEYS = { ArrowRight: "step", PageDown: "step", ArrowLeft: "back", PageUp: "back", f: "finish", F: "finish",
  " ": "play" };

// What step mode keeps of one run.
class RunSteps {
  constructor(run) {
    this.run = run;
    this.stopped = null;      // The program's wait at a stop: {resolve}.
    this.finishing = false;   // Whether the rest of this pass runs without stopping.
    this.previousKind = null;  // The kind of the stop before, in this call, or null.
    this.previousView = null;  // What that stop showed.
    this.freed = null;        // The node this call freed, {address, value}, or null.
    this.known = { head: null, tail: null };  // The list's ends, as last seen.
    this.operation = null;    // The operation whose call is stopped in.
    this.asking = null;       // The answer awaited at the stop the program waits at, or null: Step and Back wait.
    this.history = new StopHistory();         // This pass's stops, as drawn, for Back.
    this.shown = 0;           // Which of them is shown; history.length: the live list.
  }

  get browsing() {
    return this.shown < this.history.length;
  }
}

export class StepView {
  // `elements`: the page's step controls, narration and code, and the
  // question box; `pane` the drawing pane; `session` the runs (session.js),
  // or the bench's calls (bench.js); `questions` what asks at a stop
  // (PredictView: askAtStop(view), a promise of the answer or null, and
  // skipAtStop()); `layoutClass`, the class the page's root has while step
  // mode is on, or null; `afterStops()` takes the focus where a learner
  // goes on once there is nothing left to step (the terminal, the bench's
  // value), when the step controls had it.
  constructor(elements, pane, session, questions, layoutClass = "stepping", afterStops = () => {}) {
    this.elements = elements;
    this.layoutClass = layoutClass;
    this.afterStops = afterStops;
    this.pane = pane;
    this.session = session;
    this.questions = questions;
    this.on = false;            // Whether the passes stop inside the list's operations.
    this.listing = false;       // Whether they stop in the listing's walks too.
    this.fromPass = 1;          // The first pass they stop in; those before run through.
    this.playing = null;        // The timer of Play, or null.
    this.steps = null;          // What step mode keeps of the current run.
    this.sourceShown = null;    // The file the code pane shows.
    this.focus = null;          // The lines of a file the pane shows alone, {file, first, last}, or null: all.
    this.rangeShown = null;     // The lines of sourceShown shown, {first, last}, or null: all.
    this.stopTime = 0;          // How long the last stop took to read and show, in milliseconds.
  }

  // Wires the controls, and takes the options as the page has them.
  open() {
    const { box, listingBox, fieldsBox, back, step, play, speed, finish } = this.elements;
    box.addEventListener("change", () => this.setStepping(box.checked));
    listingBox.addEventListener("change", () => {
      this.listing = listingBox.checked;
    });
    fieldsBox.addEventListener("change", () => this.setFields(fieldsBox.checked));
    back.addEventListener("click", () => this.back());
    step.addEventListener("click", () => this.step());
    finish.addEventListener("click", () => this.finishPass());
    play.addEventListener("click", () => (this.playing === null ? this.play() : this.pause()));
    speed.addEventListener("change", () => this.schedulePlay());
    // Before the terminal and the controls have the key: see key().
    window.addEventListener("keydown", (event) => this.key(event), true);
    this.on = box.checked;
    this.showLayout();
    this.listing = listingBox.checked;
    this.updateControls();
    this.showSourceLine(this.elements.firstSource ?? "src/core/list.cpp", 0);  // Before any stop marks a line.
    // A pane made larger or smaller (the presentation size, the window)
    // keeps its line in view.
    new ResizeObserver(() => this.keepLinesInView()).observe(this.elements.source);
    // Whatever moves the code pane (the window, the presentation size, a
    // longer narration) fits it again, at the next frame: fitting it
    // changes the page's height.
    let fitting = false;
    const refit = () => {
      if (!fitting) {
        fitting = true;
        requestAnimationFrame(() => {
          fitting = false;
          this.fitSource();
        });
      }
    };
    window.addEventListener("resize", refit);
    new ResizeObserver(refit).observe(document.documentElement);
  }

  // In the lesson's layout the code pane reaches down to the window's
  // bottom and no further, however much stands over it, so that the line
  // about to run, which it keeps in view, is in the window; it shows a few
  // lines at least.
  fitSource() {
    const { source } = this.elements;
    const shown = this.layoutClass === null || this.on;
    const phone = window.matchMedia(NARROW).matches;
    if (!shown || !(phone || window.matchMedia(LESSON).matches) || source.getClientRects().length === 0) {
      source.style.removeProperty("max-height");
      return;
    }
    const line = source.querySelector(".line")?.getBoundingClientRect().height || 20;
    // On a phone, where the page is scrolled to the lesson (see
    // keepLessonInView()), the code pane's top is as far under the window's
    // top as it is under the drawing's.
    const top = phone
      ? source.getBoundingClientRect().top - this.pane.svg.parentElement.getBoundingClientRect().top + LESSON_TOP
      : source.getBoundingClientRect().top + window.scrollY;
    const height = Math.floor(Math.max(LEAST_CODE_LINES * line, window.innerHeight - top - BOTTOM_ROOM));
    if (source.style.maxHeight !== `${height}px`) {
      source.style.maxHeight = `${height}px`;
      this.keepLinesInView();
    }
  }

  attach(run) {
    const steps = new RunSteps(run);
    this.steps = steps;
    const wants = (kind) => this.on && !steps.finishing && run.passes + 1 >= this.fromPass &&
      (kind.operation !== "the listing" || this.listing);
    run.stoppers.push({
      wants,
      // A call's stops are counted wherever step mode stops in it.
      counts: wants,
      stop: (record) => this.stop(steps, record),
    });
    run.on("list", (list) => {
      // A pass has ended: the next stop is the next pass's first, and the
      // live list is shown again.
      steps.known = { head: list.forward[0]?.id ?? null, tail: list.backward[0]?.id ?? null };
      steps.finishing = false;
      steps.previousKind = null;
      steps.previousView = null;
      this.showLive();
      this.updateControls();
    });
    // A run cut short (Ctrl-C) leaves no stop behind.
    run.on("finished", (how) => {
      if (how === "ended") {
        this.updateControls();
      } else {
        this.leave();
      }
    });
    this.updateControls();
  }

  detach() {
    this.leave();
  }

  // Leaves the run's stops: no stop shown, no step to take.
  leave() {
    this.pause();
    const steps = this.steps;
    steps.stopped = null;
    steps.history.clear();
    steps.shown = 0;
    this.showLive();
    this.updateControls();
  }

  holds() {
    return this.steps !== null && this.steps.stopped !== null;
  }

  needsStops() {
    return this.on;
  }

  // The program is at a mark where step mode stops: shows it, and resolves
  // when the learner goes on.
  stop(steps, record) {
    return new Promise((resolve) => {
      this.showStop(steps, record);
      steps.stopped = { resolve };
      this.awaitAnswer(steps, this.questions.askAtStop(steps.previousView));
      this.updateControls();
      this.session.check();
      this.schedulePlay();
    });
  }

  // While a question asked at the stop waits for its answer, Step and Back
  // wait too, and Play pauses.
  awaitAnswer(steps, asked) {
    if (asked === null) {
      return;
    }
    steps.asking = asked;
    this.pause();
    asked.then(() => {
      if (steps.asking === asked) {
        steps.asking = null;
        this.updateControls();
        this.session.check();
      }
    });
  }

  // Reads the stop `record` from the program's memory, keeps what it shows
  // for Back, and shows it.
  showStop(steps, record) {
    const start = performance.now();
    const { run } = steps;
    const memory = run.module.HEAPU32;
    // A call's first stop (the program numbers them) tells nothing of the
    // stops before it.
    if (record.place === 1) {
      steps.previousKind = null;
      steps.previousView = null;
    }
    const previous = steps.previousView;
    const kind = record.kind;
    const listing = kind.operation === "the listing";
    // The node the statement before freed is not read: its memory is the
    // allocator's. What it held is what the stop before showed. It stays a
    // ghost for the rest of the call, drawn while a pointer dangles to it.
    if (steps.previousKind === null) {
      steps.freed = null;
    }
    const freedNow = steps.previousKind?.does === "release" ? previous.read : null;
    if (freedNow !== null) {
      const node = previous.nodes.find((n) => n.address === freedNow);
      steps.freed = { address: freedNow, value: node?.value ?? 0 };
    }
    const snapshot = readStop(record,
      { word: (address) => memory[address >>> 2], layout: run.layout },
      { head: steps.known.head, tail: steps.known.tail, freed: listing ? null : steps.freed });
    if (!listing) {
      steps.known = { head: snapshot.pointers.head, tail: snapshot.pointers.tail };
    }
    if (steps.previousKind === null) {
      steps.history.clear();  // The first stop of a call.
      steps.operation = kind.operation;
    }
    const { file, line, text } = placeOf(record);
    const number = steps.history.length + steps.history.dropped + 1;  // Which stop of the call kept it is.
    const nodes = snapshot.chains.flat().filter((node) => !("freed" in node));
    const view = {
      kind: kind.name,
      stopKind: kind,
      file,
      line,
      // The line the narration tells of: the one about to run at the stop
      // before, in this call.
      ran: previous !== null && previous.file === file ? previous.line : null,
      number,
      operation: steps.operation,
      step: record.place,  // Which stop of the call it is, and of how many (null: not known).
      steps: record.stops === 0 ? null : record.stops,
      code: text.trim(),
      pointers: snapshot.pointers,
      nodes,
      // Where what the statement about to run reads leads now: for a
      // release, the node it frees.
      read: follow(kind.reads, snapshot.pointers, new Map(nodes.map((node) => [node.address, node]))),
      freed: freedNow === null ? null : snapshot.freed,
      dangling: snapshot.dangling,
      changed: steps.previousKind === null || steps.previousKind.changes === "" ? null : steps.previousKind.changes,
      narration: narrate(steps.previousKind, previous?.read ?? null, kind, snapshot),
      chains: snapshot.chains,  // Drawn as many of them as fit (DrawingPane).
    };
    steps.previousKind = record.kind;
    steps.previousView = view;
    steps.shown = steps.history.push(view);
    this.showView(view);
    this.stopTime = performance.now() - start;
  }

  // Shows a stop as it was drawn: the drawing, the narration, the code with
  // the line that just ran and the line about to run.
  showView(view) {
    this.pane.showStop(view, this.elements.fieldsBox.checked);
    this.pane.svg.setAttribute("aria-label", `${view.narration} The line about to run: ${view.code}`);
    this.elements.narration.textContent = `${view.narration}${this.gapNote()}`;
    this.showSourceLine(view.file, view.line, view.ran);
    this.fitSource();
    this.keepLessonInView(view.number === 1);
  }

  // Where the stop shown borders on the stops of a long pass that were not
  // kept, says so: Back and Step go over them.
  gapNote() {
    const { history, shown } = this.steps;
    if (history.dropped === 0) {
      return "";
    }
    const stops = `${format(history.dropped)} stop${history.dropped === 1 ? "" : "s"}`;
    if (shown === history.first - 1) {
      return ` (The ${stops} after this one were not kept: Step goes on past them.)`;
    }
    return shown === history.first ? ` (The ${stops} before this one were not kept: Back goes on past them.)` : "";
  }

  // Shows `file` in the code pane with `line` marked as about to run and
  // `ran` (or none, when null) as the line that just ran, and keeps them in
  // view, scrolling the pane alone.
  showSourceLine(file, line, ran = null) {
    const { source, sourceName } = this.elements;
    // The focus's lines alone, while the line to mark is among them.
    const focus = this.focus;
    const range = focus !== null && focus.file === file && (line === 0 || (line >= focus.first && line <= focus.last))
      ? { first: focus.first, last: focus.last } : null;
    if (this.sourceShown !== file || this.rangeShown?.first !== range?.first) {
      this.sourceShown = file;
      this.rangeShown = range;
      sourceName.textContent = range === null ? file : `${file}, lines ${range.first} to ${range.last}`;
      const code = document.createElement("code");
      const lines = sourceOf(file).lines
        .filter(({ number }) => range === null || (number >= range.first && number <= range.last));
      for (const { number, text } of lines) {
        const row = document.createElement("span");
        row.className = "line";
        row.dataset.line = String(number);
        const numberElement = document.createElement("span");
        numberElement.className = "number";
        numberElement.textContent = String(number);
        numberElement.setAttribute("aria-hidden", "true");
        row.append(numberElement, `${text}\n`);
        code.append(row);
      }
      source.replaceChildren(code);
    }
    this.unmarkLines();
    if (ran !== null && ran !== line) {
      source.querySelector(`.line[data-line="${ran}"]`)?.classList.add("ran");
    }
    source.querySelector(`.line[data-line="${line}"]`)?.classList.add("current");
    this.keepLinesInView();
  }

  // Makes the code pane show the lines `focus` names ({file, first, last})
  // alone, whenever it shows that file and the line to mark is among them;
  // with null, every file whole.
  focusOn(focus) {
    this.focus = focus;
  }

  // On a narrow screen, where the lesson stands under the terminal, scrolls
  // the page to it when the drawing or the code (whose pane keeps the line
  // about to run in view) is out of view; `first`: whether the stop is its
  // call's first.
  keepLessonInView(first = false) {
    if (!window.matchMedia(NARROW).matches) {
      // The lesson's layout fits the window from the page's top: there it
      // is shown at a call's first stop, and at any stop whose drawing the
      // page was scrolled away from (to an option under the code, say).
      const lesson = window.matchMedia(LESSON).matches && (this.layoutClass === null || this.on);
      if (lesson && window.scrollY !== 0 && (first || this.pane.svg.getBoundingClientRect().top < 0)) {
        window.scrollTo(0, 0);
      }
      return;
    }
    const top = this.pane.svg.parentElement.getBoundingClientRect().top - LESSON_TOP;
    if (top < 0 || this.elements.source.getBoundingClientRect().bottom > window.innerHeight) {
      const reduced = window.matchMedia("(prefers-reduced-motion: reduce)").matches;
      window.scrollBy({ top, behavior: reduced ? "auto" : "smooth" });
    }
  }

  // Scrolls the code pane alone to put `line` near its top.
  scrollToLine(line) {
    const { source } = this.elements;
    const row = source.querySelector(`.line[data-line="${line}"]`);
    if (row !== null) {
      source.scrollTop = Math.max(0, row.offsetTop - source.offsetTop - row.offsetHeight);
    }
  }

  // Keeps the line about to run in view, and the line that ran with it
  // where the pane holds both, scrolling the code pane alone.
  keepLinesInView() {
    const { source } = this.elements;
    const row = source.querySelector(".line.current");
    if (row === null) {
      return;
    }
    const ran = source.querySelector(".line.ran");
    const top = row.offsetTop - source.offsetTop;
    const rows = ran === null ? [row] : [row, ran];
    const first = Math.min(...rows.map((r) => r.offsetTop - source.offsetTop));
    const last = Math.max(...rows.map((r) => r.offsetTop - source.offsetTop + r.offsetHeight));
    const height = source.clientHeight;
    if (first >= source.scrollTop && last <= source.scrollTop + height) {
      return;
    }
    if (last - first <= height) {
      // Both, with as much room around them as the pane has.
      source.scrollTop = Math.max(0, first - (height - (last - first)) / 3);
    } else {
      source.scrollTop = Math.max(0, top - height / 3);
    }
  }

  // Shows the live list again, as drawn after the last pass.
  showLive() {
    const steps = this.steps;
    steps.shown = steps.history.length;
    this.elements.narration.textContent = "";
    this.unmarkLines();
    this.pane.leaveStop();
  }

  unmarkLines() {
    const { source } = this.elements;
    source.querySelector(".line.current")?.classList.remove("current");
    source.querySelector(".line.ran")?.classList.remove("ran");
  }

  // Lets the program go on from the stop it waits at, if it waits at one;
  // otherwise, shows the live list again. Resolves once the program is at
  // its next stop, or the pass is over.
  goOn() {
    const steps = this.steps;
    if (steps.stopped !== null) {
      const { resolve } = steps.stopped;
      steps.stopped = null;
      resolve();
    } else if (steps.browsing) {
      this.showLive();
    }
    this.updateControls();
    return this.session.settled();
  }

  // Step: the next stop kept, or, from the newest, the program goes on to
  // its next stop.
  step() {
    const steps = this.steps;
    if (steps.asking !== null) {
      return this.session.settled();
    }
    if (steps.shown + 1 < steps.history.length) {
      steps.shown += 1;
      this.showView(steps.history.at(steps.shown));
      this.updateControls();
      return this.session.settled();
    }
    return this.goOn();
  }

  // Back: the stop before the one shown, as it was drawn then.
  back() {
    const steps = this.steps;
    if (steps.shown > 0 && steps.history.length > 0 && steps.asking === null) {
      steps.shown -= 1;
      this.showView(steps.history.at(steps.shown));
    }
    this.updateControls();
    return this.session.settled();
  }

  // Finish: the rest of the pass runs without stopping.
  finishPass() {
    const steps = this.steps;
    this.questions.skipAtStop();
    steps.asking = null;
    steps.finishing = steps.stopped !== null;
    return this.goOn();
  }

  // Turns step mode on or off; off, a pass that is stopped runs on.
  setStepping(on) {
    this.on = on;
    this.elements.box.checked = on;
    this.session.tellStopping();
    this.showLayout();
    // The lesson's layout fits the window from its top: it is shown there,
    // wherever the page was scrolled to when step mode was turned on.
    if (on && this.layoutClass !== null && window.matchMedia(LESSON).matches) {
      window.scrollTo(0, 0);
    }
    if (!on) {
      this.pause();
      if (this.steps.stopped !== null) {
        this.finishPass();
      } else {
        this.showLive();
      }
    }
    this.updateControls();
  }

  // The page's layout for step mode, while it is on.
  showLayout() {
    if (this.layoutClass !== null) {
      document.documentElement.classList.toggle(this.layoutClass, this.on);
    }
  }

  // Gives Step the focus: the step keys then step.
  focusStep() {
    this.elements.step.focus();
  }

  // Whether the controls are on screen: the keys are theirs only then.
  get shown() {
    return this.elements.step.getClientRects().length > 0;
  }

  setListing(on) {
    this.listing = on;
    this.elements.listingBox.checked = on;
  }

  // Whether the drawing shows each node's fields.
  get fields() {
    return this.elements.fieldsBox.checked;
  }

  setFields(on) {
    this.elements.fieldsBox.checked = on;
    if (this.steps?.browsing) {
      this.showView(this.steps.history.at(this.steps.shown));
    }
  }

  // Play: steps at the chosen speed. Pressed with nothing to step through
  // (at the prompt), it waits for the next pass's stops; once it has played
  // a pass to its end, it pauses there. While it plays, the narration is
  // not read out step by step: a screen reader hears where it paused.
  play() {
    if (this.playing === null) {
      this.playing = { timer: null, played: false };
      this.restartTimer();
      this.elements.narration.setAttribute("aria-live", "off");
      this.updateControls();
      this.session.check();
    }
  }

  restartTimer() {
    clearInterval(this.playing.timer);
    this.playing.timer = setInterval(() => this.tick(), 1000 / Number(this.elements.speed.value));
  }

  tick() {
    const steps = this.steps;
    if (steps.asking !== null) {
      this.pause();
    } else if (steps.stopped !== null || steps.browsing) {
      this.playing.played = true;
      this.step();
    } else if (this.playing.played) {
      this.pause();  // Nothing more to step through until the next pass.
    }
  }

  pause() {
    if (this.playing !== null) {
      clearInterval(this.playing.timer);
      this.playing = null;
      const { narration } = this.elements;
      narration.setAttribute("aria-live", "polite");
      if (narration.textContent !== "") {
        narration.textContent = `${narration.textContent}`;  // Told once, where it paused.
      }
      this.updateControls();
      this.session.check();
    }
  }

  // Play goes on into a pass that stops while it plays, a whole step after
  // the stop is shown, and at the speed chosen now.
  schedulePlay() {
    if (this.playing !== null) {
      this.restartTimer();
    }
  }

  updateControls() {
    const steps = this.steps;
    const { back, step, finish, play } = this.elements;
    const focused = [back, step, finish].find((control) => control === document.activeElement);
    const canStep = steps !== null && (steps.stopped !== null || steps.browsing);
    const asking = steps !== null && steps.asking !== null;
    back.disabled = !this.on || steps === null || steps.shown === 0 || steps.history.length === 0 || asking;
    step.disabled = !this.on || !canStep || asking;
    finish.disabled = !this.on || !canStep;
    play.disabled = !this.on || steps === null || !steps.run.live;
    play.textContent = this.playing === null ? "Play" : "Pause";
    play.setAttribute("aria-pressed", String(this.playing !== null));
    // A control that had the focus and is disabled now would leave it to
    // the page's body: it goes where the learner goes on.
    if (focused?.disabled) {
      if (!step.disabled) {
        step.focus();
      } else {
        this.afterStops();
      }
    }
  }

  // The step controls' keys: → or PageDown Step, ← or PageUp Back, Space
  // Play or Pause, F Finish.
  // While the program is stopped, nothing can be typed, so they step
  // wherever the focus is, the terminal and the checkboxes and buttons
  // included; only a field for text keeps them. Otherwise they are the
  // terminal's while it has the focus, and a control's while there is
  // nothing to step through.
  key(event) {
    const action = STEP_KEYS[event.key];
    if (!this.on || !this.shown || action === undefined || event.defaultPrevented || event.altKey || event.ctrlKey ||
      event.metaKey) {
      return;
    }
    const target = event.target;
    if (this.typing(target) || this.elements.question.contains(target)) {
      return;  // A question's buttons and fields keep their keys.
    }
    if (target.closest?.("button, input, select") && !this.holds() && !this.steps?.browsing) {
      if (target === this.elements.speed && action !== "play" && action !== "finish") {
        event.preventDefault();  // ← and → are the step keys, never the speed's.
      }
      return;
    }
    event.preventDefault();
    event.stopPropagation();
    const actions = {
      step: () => this.step(),
      back: () => this.back(),
      finish: () => this.finishPass(),
      play: () => (this.playing === null ? this.play() : this.pause()),
    };
    actions[action]();
  }

  // Whether a key at `target` is typed text rather than a shortcut: in the
  // terminal while the program takes input (not while it is stopped here),
  // or in a text field.
  typing(target) {
    return this.elements.terminal.contains(target) ? !this.holds() : inTextField(target);
  }

  // Where the program is stopped, for the status line, or null when it is
  // not: {operation, step, steps, shown, playing}, the operation, which of
  // its stops the program waits at and of how many, the stop shown ({operation,
  // step}, or null when it is that one), and whether Play steps.
  whereStopped() {
    const steps = this.steps;
    if (steps === null || steps.stopped === null || steps.previousView === null) {
      return null;
    }
    const { operation, step, steps: count } = steps.previousView;
    const view = steps.browsing ? steps.history.at(steps.shown) : steps.previousView;
    return { operation, step, steps: count,
      shown: view === steps.previousView ? null : { operation: view.operation, step: view.step },
      playing: this.playing !== null, asking: steps.asking !== null };
  }

  // The stop shown, for scripts, or null when the live list is.
  current() {
    const steps = this.steps;
    if (!steps.browsing) {
      return null;
    }
    const view = steps.history.at(steps.shown);
    return {
      line: view.line, code: view.code, file: view.file, kind: view.kind, narration: view.narration,
      ran: view.ran, number: view.number, operation: view.operation, step: view.step, steps: view.steps,
      pointers: { ...view.pointers }, nodes: view.nodes.map((node) => ({ ...node })),
      freed: view.freed, dangling: [...view.dangling], changed: view.changed, meaning: view.stopKind,
    };
  }
}
