// The page: runs dlist (compiled to WebAssembly) in a terminal, draws the
// list after every pass, and offers window.dlist for scripts and tests.
// This entry only finds the page's elements and wires the parts together:
//
//  - session.js: the runs, one at a time (run.js), each a fresh instance of
//    the program (program.js, the bridge from its C++), and settled();
//  - terminal_view.js: the terminal widget, its keys and pastes, and the
//    feed that gives it the program's output no faster than it draws;
//  - drawing_pane.js: what the drawing shows, the live list, a stop or a
//    chosen pass;
//  - status_view.js, step_view.js, history_view.js, predict_view.js and
//    export_view.js: the features, each following the run (see session.js);
//  - bench.js and bench_view.js: the bench, a list of its own in an
//    instance of the program of its own, with its own drawing pane, step
//    mode and predict mode; view_tabs.js shows it or the program;
//  - facade.js: window.dlist.
//
// Between the keyboard and the program stands a console's line discipline
// (line_discipline.js): typed characters are echoed and edited, and Enter
// hands the line to the program, which reads whole lines and blocks in C++
// until one comes.
import { Bench } from "./bridge/bench.js";
import { BenchView } from "./views/bench_view.js";
import { DrawingPane } from "./views/drawing_pane.js";
import { EXERCISES } from "./exercise_table.js";
import { ExportView } from "./views/export_view.js";
import { facade } from "./facade.js";
import { HistoryView } from "./views/history_view.js";
import { PredictView } from "./views/predict_view.js";
import { Practice } from "./bridge/practice.js";
import { PracticeView } from "./views/practice_view.js";
import { Writing } from "./bridge/writing.js";
import { WriteView } from "./views/write_view.js";
import { Presentation } from "./views/presentation.js";
import { QuickInput } from "./views/quick_input.js";
import { makeParts } from "./views/page_parts.js";
import { make as makeLink, makeBench as makeBenchLink, makeWritten as makeWrittenLink, parse as parseLink,
  MOST_INPUT as MOST_LINK_INPUT }
  from "./models/replay_link.js";
import { Session } from "./bridge/session.js";
import { StatusView } from "./views/status_view.js";
import { StepView } from "./views/step_view.js";
import { TerminalView } from "./views/terminal_view.js";
import { ViewTabs } from "./views/view_tabs.js";

const $ = (id) => document.getElementById(id);
const encoder = new TextEncoder();

// The parts the program's view and the bench's share, made before any is looked for.
makeParts();

// ?embed: the terminal, the drawing, the step controls and the code only,
// compact. An embedded page takes no focus, and so no key, of the page
// around it until it is clicked or tabbed to.
const embedded = new URLSearchParams(location.search).has("embed");
document.documentElement.classList.toggle("embed", embedded);

const terminalElement = $("terminal");
const svg = $("drawing");
let session = null;
const terminal = new TerminalView(terminalElement, () => session.check());
session = new Session(terminal);
const pane = new DrawingPane(svg);
const status = new StatusView({
  status: $("status"), progress: $("progress"), restart: $("restart"), terminal: terminalElement,
  focusTerminal: () => terminal.focus(), stoppedAt: () => steps.whereStopped(), asking: () => predict.current(),
});
const history = new HistoryView(
  { list: $("history"), note: $("history-note"), live: $("history-live"), announcer: $("announcement"),
    shown: $("pass-shown"), shownText: $("pass-shown-text"), shownLive: $("pass-shown-live") },
  pane, terminal);
const predict = new PredictView({
  box: $("predict-mode"), question: $("question"), text: $("question-text"), appendAnswer: $("append-answer"),
  deleteAnswer: $("delete-answer"), listingField: $("answer-listing"), hopsField: $("answer-hops"),
  submit: $("answer-submit"), empty: $("answer-empty"), skip: $("answer-skip"), stopAnswer: $("stop-answer"),
  result: $("predict-result"), count: $("predict-count"),
}, svg, session, () => (steps.holds() ? steps.focusStep() : terminal.focus()));
const steps = new StepView({
  box: $("step-mode"), listingBox: $("step-listing"), fieldsBox: $("step-fields"), back: $("step-back"),
  step: $("step-next"), play: $("step-play"), speed: $("step-speed"), finish: $("step-finish"),
  narration: $("narration"), source: $("source"), sourceName: $("source-name"), terminal: terminalElement,
  question: $("question"),
}, pane, session, predict, "stepping", () => terminal.focus());

// The bench, with step mode and predict mode of its own over its own
// drawing; its layout does not depend on its step mode.
const bench = new Bench();
const benchSvg = $("bench-drawing");
const benchPane = new DrawingPane(benchSvg);
const benchPredict = new PredictView({
  box: $("bench-predict-mode"), question: $("bench-question"), text: $("bench-question-text"),
  appendAnswer: $("bench-append-answer"), deleteAnswer: $("bench-delete-answer"),
  listingField: $("bench-answer-listing"), hopsField: $("bench-answer-hops"), submit: $("bench-answer-submit"),
  empty: $("bench-answer-empty"), skip: $("bench-answer-skip"), stopAnswer: $("bench-stop-answer"),
  result: $("bench-predict-result"), count: $("bench-predict-count"),
}, benchSvg, bench, () => (benchSteps.holds() ? benchSteps.focusStep() : $("bench-value").focus()),
["addToHead", "addToTail", "deleteFromHead", "deleteFromTail"]);
const benchSteps = new StepView({
  box: $("bench-step-mode"), listingBox: $("bench-step-listing"), fieldsBox: $("bench-step-fields"),
  back: $("bench-step-back"), step: $("bench-step-next"), play: $("bench-step-play"), speed: $("bench-step-speed"),
  finish: $("bench-step-finish"), narration: $("bench-narration"), source: $("bench-source"),
  sourceName: $("bench-source-name"), terminal: document.createElement("div"),  // The bench has no terminal.
  question: $("bench-question"),
}, benchPane, bench, benchPredict, null, () => $("bench-value").focus());
const tabs = new ViewTabs({
  program: { tab: $("tab-program"), panel: $("program-view") },
  bench: { tab: $("tab-bench"), panel: $("bench-view") },
  practice: { tab: $("tab-practice"), panel: $("practice-view") },
  write: { tab: $("tab-write"), panel: $("write-view") },
}, (name) => {
  if (name === "bench") {
    bench.started();
  }
  if (name === "write") {
    writeView.ready().catch(() => {});
  }
});
const benchView = new BenchView({
  form: $("bench-form"), value: $("bench-value"), clear: $("bench-clear"), status: $("bench-status"),
  listing: $("bench-listing"), costs: $("bench-costs"), plot: $("bench-plot"), exercises: $("exercises"),
  exercise: $("exercise"), exerciseTitle: $("exercise-title"), exerciseTask: $("exercise-task"),
  exerciseForm: $("exercise-form"), exerciseLine: $("exercise-line"), exerciseResult: $("exercise-result"),
  leave: $("exercise-leave"), source: $("bench-source"), copyLink: $("bench-copy-link"),
  linkField: $("bench-link-field"), exportSvg: $("bench-export-svg"), exportPng: $("bench-export-png"),
  lineVerdict: $("line-verdict"),
  narration: $("bench-narration"), drawing: benchSvg,
}, bench, benchSteps, benchPane, () => tabs.show("bench"), () => benchLink());
bench.use(benchPane, benchPredict, benchSteps, benchView);

// Write it yourself: the editor and the compiler, loaded when the tab first
// opens, and a trial instance for the listings of what the code leaves.
const writing = new Writing();
const writeView = new WriteView({
  form: $("write-form"), operation: $("write-operation"), reset: $("write-reset"), copyLink: $("write-copy-link"),
  linkField: $("write-link-field"), status: $("write-status"), progress: $("write-progress"), task: $("write-task"),
  declarationsCode: $("write-declarations-code"), editor: $("write-editor"), verdict: $("write-verdict"),
  cases: $("write-cases"), failingCase: $("write-failing"), call: $("write-call"), sound: $("write-sound"),
  yours: $("write-yours"), drawingPane: $("write-drawing-pane"), stepper: $("write-stepper"),
  stepping: $("write-stepping"), back: $("write-back"), step: $("write-step"), play: $("write-play"),
  narration: $("write-narration"),
}, writing, new DrawingPane($("write-drawing")), () => tabs.show("write"),
(operation, code) => makeWrittenLink(location.href.split("#")[0], operation, code));

// Practice: a bench of its own, and a trial instance for wrong moves; the
// learner's progress is kept in the browser where it may be.
function practiceStorage() {
  try {
    return window.localStorage;
  } catch {
    return null;  // A page whose storage is refused keeps progress for the visit.
  }
}
const practice = new Practice(practiceStorage());
const practiceView = new PracticeView({
  form: $("practice-form"), operation: $("practice-operation"), list: $("practice-list"),
  length: $("practice-length"), refused: $("practice-refused"), task: $("practice-task"), heap: $("practice-heap"),
  null: $("practice-null"), make: $("practice-make"), release: $("practice-release"), yes: $("practice-yes"),
  no: $("practice-no"), cancel: $("practice-cancel"), said: $("practice-said"),
  consequence: $("practice-consequence"), mistake: $("practice-mistake"), wrong: $("practice-wrong"),
  right: $("practice-right"), code: $("practice-code"), mastery: $("practice-mastery"), save: $("practice-save"),
  copyLink: $("practice-copy-link"), drawingPane: $("practice-drawing-pane"),
}, practice, new DrawingPane($("practice-drawing")), () => tabs.show("practice"));

// The step mode of the view shown.
const shownSteps = () => (tabs.current === "bench" ? benchSteps : steps);
const presentation = new Presentation($("presentation"), (target) => shownSteps().typing(target));

// The page's side of each option a link gives (replay_link.js's OPTIONS):
// what it is now in the program's view and in the bench's, and how a link
// sets it there; `late` ones are set once the program or the bench's calls
// have settled. The input, the bench's calls and its exercise are the
// links' own.
const LINKED = {
  from: { program: [() => steps.fromPass, (from) => { steps.fromPass = from; }] },
  step: { late: true, program: [() => steps.on, (on) => steps.setStepping(on)],
    bench: [() => benchSteps.on, (on) => benchSteps.setStepping(on)] },
  fields: { program: [() => steps.fields, (on) => steps.setFields(on)],
    bench: [() => benchSteps.fields, (on) => benchSteps.setFields(on)] },
  walks: { program: [() => steps.listing, (on) => steps.setListing(on)],
    bench: [() => benchSteps.listing, (on) => benchSteps.setListing(on)] },
  predict: { late: true, program: [() => predict.on, (on) => predict.setPredicting(on)],
    bench: [() => benchPredict.on, (on) => benchPredict.setPredicting(on)] },
  present: { program: [() => presentation.on, (on) => presentation.set(on)],
    bench: [() => presentation.on, (on) => presentation.set(on)] },
};

// The options of the view `view` ("program" or "bench") as they are now.
const optionsOf = (view) => Object.fromEntries(Object.entries(LINKED).filter(([, option]) => option[view])
  .map(([key, option]) => [key, option[view][0]()]));

// Sets the options of `view` as `asked` has them: the late ones, or the others.
function setOptions(view, asked, late) {
  for (const [key, option] of Object.entries(LINKED)) {
    if (option[view] !== undefined && (option.late === true) === late) {
      option[view][1](asked[key]);
    }
  }
}

// The link of everything typed in this run so far, with the options the
// page has now, or null when it is more than a link carries.
function link() {
  const typed = session.run.discipline.record(MOST_LINK_INPUT);
  if (typed === null || encoder.encode(typed).length > MOST_LINK_INPUT) {
    return null;
  }
  return makeLink(location.href.split("#")[0], typed, optionsOf("program"));
}

// The link that opens the bench as it is: its exercise and its calls.
function benchLink() {
  return makeBenchLink(location.href.split("#")[0], bench.calls, bench.exercise?.id ?? null, optionsOf("bench"));
}

const linkMessage = $("link-message");
const exports = new ExportView({
  copy: $("copy-link"), svg: $("export-svg"), png: $("export-png"), text: $("export-text"), log: $("export-log"),
  field: $("link-field"), message: linkMessage, narration: $("narration"),
}, svg, session, link, (message) => status.report(message));

// The order matters where features answer the same event: the pane takes a
// new list first, and predict mode asks its question before step mode stops.
session.use(pane, status, history, predict, steps, exports);

// Says, in the status line, that the page met an error it did not expect,
// and offers to start again.
function unexpected(message) {
  session.run?.finish("failed", `the page met an error it did not expect (${message})`);
}
window.addEventListener("error", (event) => unexpected(event.message));
window.addEventListener("unhandledrejection", (event) => unexpected(String(event.reason?.message ?? event.reason)));

session.start();  // At once, while the widget loads.

// A replay link: its options are set, and the input it carries is typed,
// as type() types it, once the program waits at its first prompt. A
// fragment that cannot be used is said so, at the top of the page, and the
// page goes on as if opened plainly. A link opened in the same tab later
// starts again with it.
const linkRefused = $("link-refused");
function openLink(hash, again) {
  let asked;
  try {
    asked = parseLink(hash, EXERCISES.map((exercise) => exercise.id));
  } catch (error) {
    linkRefused.textContent = `This page's link could not be used: ${error.message}.`;
    linkRefused.hidden = false;
    return;
  }
  linkRefused.hidden = true;
  linkRefused.textContent = "";
  if (asked.write !== null) {
    // The tab says why, if it cannot load.
    writeView.start(asked.write, asked.code).catch(() => {});
    return;
  }
  if (asked.practice !== null) {
    // A practice that cannot start says so in its panel.
    practiceView.start({ operation: asked.practice, list: asked.list ?? [], level: asked.level }).catch(() => {});
    return;
  }
  if (asked.bench !== null || asked.exercise !== null) {
    openBench(asked);
    return;
  }
  tabs.show("program");
  setOptions("program", asked, false);
  const run = again && asked.input !== null ? session.start() : session.run;
  session.settled().then(() => {
    if (session.run === run) {
      setOptions("program", asked, true);
      if (asked.input !== null) {
        run.input("text", asked.input);
      }
    }
  });
}

// A link to the bench: its options set, the exercise opened, and the
// calls made in turn, each to its end; then step mode and predict mode
// take the calls that follow.
function openBench(asked) {
  const opened = bench.open(asked.exercise);
  tabs.show("bench");
  setOptions("bench", asked, false);
  setOptions("bench", { ...asked, step: false, predict: false }, true);
  opened.then(async () => {
    if (await bench.replay(asked.bench ?? [])) {
      // The bench steps, as it does opened by hand.
      setOptions("bench", { ...asked, step: true }, true);
    }
  });
}

// The terminal and window.dlist once the widget has loaded.
document.addEventListener("DOMContentLoaded", () => {
  const screenReaderBox = /** @type {HTMLInputElement} */ ($("screen-reader"));
  terminal.open((kind, data) => session.run.input(kind, data), screenReaderBox.checked);
  screenReaderBox.addEventListener("change", () => {
    terminal.screenReaderMode = screenReaderBox.checked;
  });
  $("restart").addEventListener("click", () => session.start());
  steps.open();
  tabs.open();
  benchPredict.open();
  benchSteps.open();
  benchView.open();
  practiceView.open();
  writeView.open();
  presentation.open();
  new QuickInput({ form: $("quick-input"), value: $("quick-value"), remove: $("quick-delete") },
    (text) => session.run.input("text", text)).open();
  history.open();
  predict.open();
  exports.open();
  session.tellStopping();
  if (!embedded) {
    terminal.focus();
  }
  session.check();

  // For scripts and tests: see docs/scripting.md.
  window.dlist = facade({ session, terminal, pane, status, steps, history, predict, presentation, link,
    bench: { bench, view: benchView, steps: benchSteps, pane: benchPane, predict: benchPredict, link: benchLink },
    practice: { practice, view: practiceView }, write: { writing, view: writeView }, tabs });

  openLink(location.hash, false);
  window.addEventListener("hashchange", () => openLink(location.hash, true));
});
