// window.dlist: the page for scripts and tests, as docs/scripting.md
// describes it. It only forwards to the parts that do the work.
import { EXERCISES } from "./exercise_table.js";
import { drawingOf } from "./models/passes.js";

// What `text` is, for a message: "null", "a number", "an object", ...
function kindOf(text) {
  const kind = text === null ? "null" : Array.isArray(text) ? "array" : typeof text;
  return kind === "null" || kind === "undefined" ? kind : `${/^[aeiou]/.test(kind) ? "an" : "a"} ${kind}`;
}

// The facade over the page's parts: the session, the terminal view, the
// drawing pane, the status line, step mode, the history, predict mode, the
// presentation size, link(), the link of the session so far, the bench's
// parts and the view tabs.
export function facade({ session, terminal, pane, status, steps, history, predict, presentation, link, bench, practice,
  write, tabs }) {
  return {
    type(text) {
      if (typeof text !== "string") {
        throw new TypeError(`dlist.type() takes a string, not ${kindOf(text)}`);
      }
      session.run.input("text", text);
    },
    output() { return session.run.output.text(); },
    outputLeftOut() { return session.run.output.leftOut; },
    notices() { return session.run.notices.text(); },
    drawing() { return pane.readBack(); },
    screen() { return terminal.text(); },
    settled() { return session.settled(); },
    ended() { return !session.run.live; },
    state() { return session.run.state; },
    status() { return status.stateOf(session.run); },
    restart() {
      session.start();
      return session.settled();
    },
    drawTime() { return pane.drawTime; },
    module() { return session.run.module; },
    terminal() { return terminal.widget; },
    ...lesson(session, steps, predict),
    link() { return link(); },
    history() {
      return history.items().map((pass) => ({ read: pass.read, change: pass.change, drawing: drawingOf(pass.list) }));
    },
    showPass(number) { history.showPass(number); },
    presenting(on) { presentation.set(Boolean(on)); },
    view(name) { tabs.show(name); },
    bench: benchFacade(bench, tabs),
    practice: practiceFacade(practice),
    write: writeFacade(write),
    exercises() {
      return EXERCISES.map(({ id, operation, title }) => ({ id, operation, title }));
    },
    exercise(id) { return bench.view.openExercise(id); },
    answerLine(line) {
      if (!Number.isInteger(line) || line < 1) {
        const given = typeof line === "number" ? String(line) : kindOf(line);
        return Promise.reject(new TypeError(`dlist.answerLine() takes a line's number, a whole number from 1, ` +
          `not ${given}`));
      }
      try {
        return Promise.resolve(bench.view.answer(line));
      } catch (error) {
        return Promise.reject(error);
      }
    },
  };
}

// Step mode and predict mode, for the dialogue and the bench alike:
// `host` their runs (session.js or bench.js).
function lesson(host, steps, predict) {
  return {
    stepping(on) {
      steps.setStepping(Boolean(on));
      return host.settled();
    },
    steppingListing(on) { steps.setListing(Boolean(on)); },
    step() { return steps.step(); },
    back() { return steps.back(); },
    finish() { return steps.finishPass(); },
    current() { return steps.current(); },
    stopTime() { return steps.stopTime; },
    predicting(on) { predict.setPredicting(Boolean(on)); },
    question() { return predict.current(); },
    answer(value) { return predict.answer(value); },
    skip() { return predict.answer(undefined); },
  };
}

// window.dlist.write: the Write it yourself tab's code set, compiled and
// checked, and what the check found.
function writeFacade({ writing, view }) {
  return {
    open() { return view.start(); },
    set(operation, code) {
      if (typeof operation !== "string" || (code !== undefined && typeof code !== "string")) {
        throw new TypeError(`dlist.write.set() takes an operation's name and its code, not ${kindOf(operation)} ` +
          `and ${kindOf(code)}`);
      }
      writing.choose(operation, code ?? null);
      view.show();
    },
    code() { return writing.code; },
    operation() { return writing.operation.name; },
    check() { return view.check(); },
    last() { return writing.last; },
    available() { return view.available; },
  };
}

// window.dlist.practice: a practice started, its moves made, and what it
// stands at, its mistakes and the mastery read.
function practiceFacade({ practice, view }) {
  return {
    start(options) {
      if (options === null || typeof options !== "object") {
        return Promise.reject(new TypeError(`dlist.practice.start() takes {operation, list or length, level}, ` +
          `not ${kindOf(options)}`));
      }
      const { operation, list, length, level = 1 } = options;
      return length === undefined ? view.start({ operation, list: list ?? [], level })
        : view.startMade(operation, length, level);
    },
    move(move) { return practice.move(move); },
    state() { return practice.state(); },
    expected() { return practice.expected(); },
    mistakes() { return practice.state()?.mistakes ?? []; },
    mastery() { return practice.report(); },
    forget() { practice.forget(); },
    settled() { return practice.bench.settled(); },
    link() { return view.link(); },
    module() { return practice.bench.run?.module ?? null; },
    listing() { return practice.bench.listing; },
  };
}

// window.dlist.bench: the bench's calls, its listing, drawing and costs,
// and its step mode and predict mode, as the dialogue's are scripted.
function benchFacade({ bench, steps, pane, predict, link }, tabs) {
  // The bench starts when first shown or scripted.
  const started = (then) => (...args) => {
    bench.started();
    return then(...args);
  };
  return Object.fromEntries(Object.entries({
    call(name, value) {
      tabs.show("bench");
      return bench.call(name, value ?? null).then(() => undefined);
    },
    listing() { return bench.listing; },
    drawing() { return pane.readBack(); },
    cost() { return bench.costs.map((cost) => ({ ...cost })); },
    calls() { return bench.calls.map((call) => ({ ...call })); },
    clear() {
      bench.exercise = null;
      bench.start();
      return bench.settled();
    },
    settled() { return bench.settled(); },
    module() { return bench.run?.module ?? null; },
    calling() { return bench.run?.calling?.name ?? null; },
    ...lesson(bench, steps, predict),
    link() { return link(); },
  }).map(([name, method]) => [name, started(method)]));
}
