// The Write it yourself tab: an editor holding one operation of the list
// for the learner to write, the compiler's words at their lines, and the
// cases the code was run on, with the first that went wrong shown beside
// the sound operation's: both listings, where head and tail point, and the
// drawing of what the learner's code left. The editor and the compiler
// are loaded the first time the tab opens (write/ in the site); a site
// built without them, or a browser that will not start them for a page
// opened from disk, is said so plainly.
import { chainsOf } from "../models/practice.js";
import { CompilerUnavailable } from "../bridge/compiler.js";
import { OPERATIONS, callText } from "../write/operations.js";
import { sourceOf } from "../shown_sources.js";
import { narrationOf, statementKinds, toldBetween } from "../write/stops.js";

// How long Play shows each stop, in milliseconds.
const PLAY_EVERY = 900;

// The editor's script, which sets window.dlistEditor (web/toolchain/editor.js).
const EDITOR_SCRIPT = "write/editor.js";

// The declarations the learner's code is written against, as the program's
// headers have them: the node, and the list's class without its comments.
function declarations(operation) {
  const block = (file, opening) => {
    const lines = sourceOf(file).lines.map((line) => line.text);
    const from = lines.findIndex((text) => text.startsWith(opening));
    const to = lines.findIndex((text, i) => i > from && text.startsWith("};"));
    return from < 0 || to < 0 ? "" : lines.slice(from, to + 1)
      .filter((text) => !/^\s*\/\//.test(text) && text.trim() !== "").join("\n");
  };
  const node = block("src/core/node.h", "struct Node");
  const list = block("src/core/list.h", "class List");
  const more = OPERATIONS.slice(4).some((known) => known.name === operation.name)
    ? `\n// For this page, List also has:\n//     ${operation.declaration}` : "";
  return `${node}\n\n${list}${more}`;
}

// Loads the script at `src` once; resolves when it has run.
function loadScript(src) {
  return new Promise((resolve, reject) => {
    const script = document.createElement("script");
    script.src = src;
    script.onload = () => resolve(undefined);
    script.onerror = () => reject(new Error(`${src} could not be loaded`));
    document.head.append(script);
  });
}

export class WriteView {
  /**
   * @param {Record<string, HTMLElement>} elements
   * @param {import("../bridge/writing.js").Writing} writing
   * @param {import("./drawing_pane.js").DrawingPane} pane
   * @param {() => void} show shows the tab
   * @param {(operation: string, code: string) => string} link the link to code
   */
  constructor(elements, writing, pane, show, link) {
    this.elements = elements;
    this.writing = writing;
    this.pane = pane;
    this.show = show;
    this.link = link;
    this.editor = null;      // The editor, once loaded.
    this.opening = null;     // The promise that the tab is ready.
    this.available = null;   // Whether the compiler started; null before it is known.
    this.stepped = null;     // The case being stepped: {index, stops, at}, or null.
    this.playing = null;     // Play's timer, while it plays.
    this.kinds = null;       // The list's own statements' kinds, by their text, once asked for.
  }

  open() {
    const { operation, form, reset, copyLink } = this.elements;
    const select = /** @type {HTMLSelectElement} */ (operation);
    for (const known of OPERATIONS) {
      select.add(new Option(known.name, known.name));
    }
    select.addEventListener("change", () => this.writing.choose(select.value));
    form.addEventListener("submit", (event) => {
      event.preventDefault();
      this.check().catch(() => {});
    });
    reset.addEventListener("click", () => this.writing.reset());
    copyLink.addEventListener("click", () => this.copyLink());
    const { back, step, play } = this.elements;
    back.addEventListener("click", () => this.stopPlaying() || this.showStop(this.stepped.at - 1));
    step.addEventListener("click", () => this.stopPlaying() || this.showStop(this.stepped.at + 1));
    play.addEventListener("click", () => this.togglePlay());
    this.writing.listen((event) => this.render(event));
    this.render("changed");
  }

  // Loads the editor and the compiler, once; the tab's first opening calls it.
  ready() {
    if (this.opening === null) {
      this.opening = this.load();
    }
    return this.opening;
  }

  async load() {
    const { status, progress, editor } = this.elements;
    const bar = /** @type {HTMLProgressElement} */ (progress);
    status.textContent = "Loading the editor…";
    try {
      if (!DLIST_WRITE_PART) {
        throw new Error("no write/ part");
      }
      await loadScript(EDITOR_SCRIPT);
    } catch {
      status.textContent = "This copy of the page was built without the Write it yourself part (its editor and " +
        "compiler): build the site with it (DLIST_WEB_WRITE=ON, the default) to write code here.";
      this.available = false;
      return false;
    }
    this.editor = window.dlistEditor.create(editor, this.writing.code, () => this.writing.edited(this.editor.text),
      "The code of the operation you write", () => this.check().catch(() => {}));
    status.textContent = "Loading the compiler (about 100 MB, once)…";
    bar.hidden = false;
    try {
      await this.writing.load((done, total) => {
        bar.max = total;
        bar.value = done;
        status.textContent = `Loading the compiler: ${Math.round((100 * done) / Math.max(total, 1))}%…`;
      });
    } catch (error) {
      bar.hidden = true;
      this.available = false;
      status.textContent = error instanceof CompilerUnavailable && location.protocol === "file:"
        ? "This browser does not let a page opened from disk start the compiler. Serve the site " +
          "(scripts/web.sh) and open the address it gives; the other tabs work from disk."
        : `The compiler could not be started (${error.message}).`;
      return false;
    }
    bar.hidden = true;
    this.available = true;
    status.textContent = "The compiler is ready: write the operation, then Compile and check (Ctrl+Enter).";
    return true;
  }

  // Opens the tab on `operation` with `code` (a link's), or as it was.
  async start(operation = null, code = null) {
    this.show();
    if (operation !== null) {
      this.writing.choose(operation, code);
    }
    return this.ready();
  }

  async check() {
    if (!(await this.ready())) {
      return null;
    }
    this.elements.status.textContent = "Compiling…";
    try {
      return await this.writing.check();
    } catch (error) {
      this.elements.status.textContent = `The check failed: ${error.message}`;
      throw error;
    }
  }

  async copyLink() {
    const address = this.link(this.writing.operation.name, this.writing.code);
    const { linkField } = this.elements;
    const field = /** @type {HTMLInputElement} */ (linkField);
    field.value = address;
    field.hidden = false;
    try {
      await navigator.clipboard.writeText(address);
      this.elements.status.textContent = "The link to this code is copied.";
    } catch {
      field.select();
      this.elements.status.textContent = "The link is in the field below: copy it from there.";
    }
  }

  // Steps through case `index` of the last check: each statement of the
  // learner's a stop, the line lit, the locals drawn as pointers.
  async stepThrough(index) {
    this.stopPlaying();
    const traced = await this.writing.trace(index);
    const textOf = (line) => this.writing.last.code.split("\n")[line - 1] ?? "";
    this.kinds ??= statementKinds(sourceOf("src/core/list.cpp"), await this.writing.kinds());
    const stops = traced.stops.map((stop, i, all) => ({ ...stop, says: narrationOf(all, i, textOf, this.kinds) }));
    // The end: what the call left, or where it was stopped.
    const last = traced.stops[traced.stops.length - 1];
    const left = { line: traced.fault?.line ?? null, heap: traced.end.heap,
      pointers: { ...(last?.pointers ?? {}), ...traced.end.heap.pointers } };
    // What the last statement did, by what it changed: the call left it so.
    const changed = last === undefined ? "" : toldBetween(last, left, textOf);
    stops.push({ ...left, says: traced.fault === null ? `The call returns. ${changed}`
      : `Line ${traced.fault.line} is stopped: it ${traced.fault.says}.` });
    this.stepped = { index, stops, at: 0 };
    // While a case is stepped, the code, the stops and the drawing share the
    // screen: the first failing case's listings give way to them.
    this.elements.failingCase.hidden = true;
    this.elements.stepper.hidden = false;
    this.showStop(0);
    this.elements.editor.scrollIntoView({ block: "start" });
  }

  showStop(at) {
    const stepped = this.stepped;
    if (stepped === null) {
      return;
    }
    stepped.at = Math.max(0, Math.min(at, stepped.stops.length - 1));
    const stop = stepped.stops[stepped.at];
    const { stepping, narration, back, step, drawingPane } = this.elements;
    const given = this.writing.last.results[stepped.index].given;
    stepping.textContent = `Stepping ${callText(this.writing.operation, given)}: stop ${stepped.at + 1} of ` +
      `${stepped.stops.length}${stop.line === null ? "" : `, line ${stop.line}`}.`;
    narration.textContent = stop.says;
    /** @type {HTMLButtonElement} */ (back).disabled = stepped.at === 0;
    /** @type {HTMLButtonElement} */ (step).disabled = stepped.at === stepped.stops.length - 1;
    this.editor?.light(stop.line);
    drawingPane.hidden = false;
    this.pane.showStop({ pointers: stop.pointers, chains: chainsOf({ ...stop.heap, pointers: stop.pointers }),
      changed: null, freed: null, dangling: [] }, false);
  }

  togglePlay() {
    if (this.stopPlaying() || this.stepped === null) {
      return;
    }
    this.elements.play.textContent = "Pause";
    const atEnd = () => this.stepped === null || this.stepped.at >= this.stepped.stops.length - 1;
    this.playing = setInterval(() => {
      if (!atEnd()) {
        this.showStop(this.stepped.at + 1);
      }
      if (atEnd()) {
        this.stopPlaying();
      }
    }, PLAY_EVERY);
  }

  // Stops Play; whether it was playing.
  stopPlaying() {
    if (this.playing === null) {
      return false;
    }
    clearInterval(this.playing);
    this.playing = null;
    this.elements.play.textContent = "Play";
    return true;
  }

  render(event) {
    const { operation, task, declarationsCode, verdict } = this.elements;
    const chosen = this.writing.operation;
    /** @type {HTMLSelectElement} */ (operation).value = chosen.name;
    if (event === "changed") {
      task.textContent = `${chosen.name}: ${chosen.task}`;
      declarationsCode.textContent = declarations(chosen);
      if (this.editor !== null && this.editor.text !== this.writing.code) {
        this.editor.text = this.writing.code;
      }
      this.editor?.mark([]);
      this.editor?.light(null);
      verdict.textContent = "";
      this.renderCases(null);
      this.closeStepper();
    } else if (event === "checking") {
      verdict.textContent = "Compiling…";
    } else if (event === "checked") {
      this.closeStepper();
      this.renderCheck(this.writing.last);
    }
  }

  closeStepper() {
    this.stopPlaying();
    this.stepped = null;
    this.elements.stepper.hidden = true;
    this.elements.drawingPane.hidden = true;
  }

  /** @param {import("../bridge/writing.js").Check} check */
  renderCheck(check) {
    const { verdict, status } = this.elements;
    this.editor?.mark(check.diagnostics);
    status.textContent = `Compiled in ${(check.ms / 1000).toFixed(1)} s.`;
    if (!check.compiled) {
      const errors = check.diagnostics.filter((diagnostic) => diagnostic.severity === "error");
      const first = errors[0];
      verdict.textContent = first === undefined ? "It did not compile."
        : `It does not compile: line ${first.line}: ${first.message}` +
          `${errors.length > 1 ? ` (and ${errors.length - 1} more)` : ""}`;
      this.editor?.light(first?.line ?? null);
      this.renderCases(null);
      return;
    }
    const passed = check.results.filter((result) => result.differs.length === 0).length;
    if (check.passed) {
      verdict.textContent = `Every case passes: ${passed} of ${check.results.length}, through both chains.`;
      this.editor?.light(null);
    } else {
      const failing = check.results[check.failing];
      verdict.textContent = `${callText(this.writing.operation, failing.given)}: ${failing.differs.join("; ")}.`;
      this.editor?.light(failing.fault?.line || null);
    }
    this.renderCases(check);
  }

  renderCases(check) {
    const { cases, failingCase, call, sound, yours } = this.elements;
    cases.replaceChildren();
    failingCase.hidden = check === null || check.passed;
    if (check === null) {
      return;
    }
    const operation = this.writing.operation;
    check.results.forEach((result, i) => {
      const row = document.createElement("li");
      row.textContent = `${result.differs.length === 0 ? "✓" : "✗"} ${callText(operation, result.given)} `;
      row.className = result.differs.length === 0 ? "passed" : "failed";
      const stepIt = document.createElement("button");
      stepIt.type = "button";
      stepIt.className = "write-step-case";
      stepIt.textContent = "Step";
      stepIt.setAttribute("aria-label", `Step through ${callText(operation, result.given)}`);
      stepIt.addEventListener("click", () => {
        this.stepThrough(i).catch((error) => {
          this.elements.status.textContent = `The case could not be stepped: ${error.message}`;
        });
      });
      row.append(stepIt);
      if (i === check.failing) {
        row.setAttribute("aria-current", "true");
      }
      cases.append(row);
    });
    if (check.passed) {
      return;
    }
    const failing = check.results[check.failing];
    call.textContent = `The first case that differs: ${callText(operation, failing.given)}.`;
    const shown = (outcome) => `${outcome.listing.text || "(nothing: an empty list lists nothing)"}\n` +
      `${outcome.listing.ending === "listed" ? "" : `(the listing stopped: ${outcome.listing.ending})\n`}` +
      `head: ${outcome.head}\ntail: ${outcome.tail}\nmade ${outcome.made}, deleted ${outcome.deleted}`;
    sound.textContent = shown(failing.sound);
    yours.textContent = shown(failing.yours);
    const heap = failing.yours.heap;
    this.elements.drawingPane.hidden = false;
    this.pane.showStop({ pointers: heap.pointers, chains: chainsOf(heap), changed: null, freed: null,
      dangling: [] }, false);
  }
}
