// The bench's panel: the operations' buttons and their value, what a call
// did (its status, the listing the program wrote, its cost in a table and
// a plot of hops against the list's length), and the exercises: their
// list, and the one open, whose faulty line is named by its number or by
// choosing it in the code.
import { sources } from "dlist-sources";
import { LEAST, MOST, OPERATIONS, valueOf } from "../models/bench_model.js";
import { EXERCISES } from "../exercise_table.js";
import { judge } from "../models/exercises.js";
import { captionOf, exportPng, exportSvg } from "./drawing_export.js";
import { format } from "../models/words.js";

const SVG = "http://www.w3.org/2000/svg";
// The calls the table lists, newest first.
const ROWS = 8;
// The plot: its size, its margins for the axes' labels, and each
// operation's mark, a shape as well as a colour.
const PLOT = { width: 360, height: 200, left: 44, right: 12, top: 48, bottom: 34 };
const LEGEND_ROW = 19;  // Room for a row of the legend at the presentation size's 16 px.
const MARKS = {
  addToHead: { shape: "circle", colour: "var(--next)" },
  addToTail: { shape: "square", colour: "var(--added)" },
  deleteFromHead: { shape: "triangle", colour: "var(--prev)" },
  deleteFromTail: { shape: "diamond", colour: "var(--deleted)" },
};

function make(name, attributes = {}, text = null) {
  const element = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) {
    element.setAttribute(key, String(value));
  }
  if (text !== null) {
    element.textContent = text;
  }
  return element;
}

// A mark of `shape` centred at x, y.
function markAt(shape, x, y, colour) {
  const r = 4.5;
  const paths = {
    square: `M ${x - r} ${y - r} h ${2 * r} v ${2 * r} h ${-2 * r} z`,
    triangle: `M ${x} ${y - r - 1} L ${x + r + 1} ${y + r} L ${x - r - 1} ${y + r} z`,
    diamond: `M ${x} ${y - r - 1} L ${x + r + 1} ${y} L ${x} ${y + r + 1} L ${x - r - 1} ${y} z`,
  };
  return shape === "circle" ? make("circle", { cx: x, cy: y, r, fill: colour })
    : make("path", { d: paths[shape], fill: colour });
}

// How a call is written: addToTail(5), deleteFromHead().
const callText = ({ name, value }) => `${name}(${OPERATIONS[name] ? value : ""})`;

export class BenchView {
  // `elements`: the panel's; `bench` the bench (bench.js); `steps` its step
  // mode (StepView), `pane` its drawing pane; `show()` shows the bench's
  // view of the page; `link()` gives the link to the bench as it is.
  constructor(elements, bench, steps, pane, show, link) {
    this.elements = elements;
    this.link = link;
    this.bench = bench;
    this.steps = steps;
    this.pane = pane;
    this.show = show;
    this.said = "";  // What the status says of the last call.
  }

  open() {
    const { form, value, clear, exerciseForm, exerciseLine, leave, source } = this.elements;
    form.addEventListener("submit", (event) => {
      event.preventDefault();
      this.call(event.submitter?.dataset.operation ?? "addToTail");
    });
    for (const button of form.querySelectorAll("button[type=button][data-operation]")) {
      button.addEventListener("click", () => this.call(button.dataset.operation));
    }
    value.addEventListener("keydown", (event) => {
      if (event.key === "Enter" && !event.isComposing) {
        event.preventDefault();
        this.call("addToTail");
      }
    });
    clear.addEventListener("click", () => this.bench.start());
    this.elements.copyLink.addEventListener("click", () => this.copyLink());
    // The bench's drawing for slides, as the program's is.
    const { drawing, narration, exportSvg: svgButton, exportPng: pngButton } = this.elements;
    const failed = (error) => this.say(`Downloading the drawing failed: ${error.message}`);
    svgButton.addEventListener("click", () => {
      try {
        exportSvg(drawing, "dlist-bench-drawing.svg");
      } catch (error) {
        failed(error);
      }
    });
    pngButton.addEventListener("click", () => {
      exportPng(drawing, captionOf(drawing, narration), "dlist-bench-drawing.png").catch(failed);
    });
    exerciseForm.addEventListener("submit", (event) => {
      event.preventDefault();
      const line = exerciseLine.value.trim();
      if (!/^[0-9]{1,6}$/.test(line)) {
        this.elements.exerciseResult.textContent = "Give the line's number, as the code pane shows it.";
        return;
      }
      this.answer(Number(line));
    });
    leave.addEventListener("click", () => this.bench.open(null));
    // In an exercise, a line of the copy's code is chosen by a click.
    source.addEventListener("click", (event) => {
      const line = event.target.closest?.(".line");
      if (this.bench.exercise !== null && line && this.steps.sourceShown === this.bench.exercise.file) {
        this.elements.exerciseLine.value = line.dataset.line;
        this.answer(Number(line.dataset.line));
        // Said under the code too, where the learner looks, when the
        // exercise's own verdict is out of view (on a phone, far above).
        const { exerciseResult, lineVerdict } = this.elements;
        const box = exerciseResult.getBoundingClientRect();
        lineVerdict.hidden = box.top >= 0 && box.bottom <= window.innerHeight;
        lineVerdict.textContent = exerciseResult.textContent;
      }
    });
    this.listExercises();
  }

  attach(run) {
    this.said = "";
    this.showExercise();
    this.showListing();
    this.showCosts();
    this.setBusy(true);
    run.on("running", () => {
      this.setBusy(false);
      this.say(this.bench.exercise === null ? "The bench's list is empty: call an operation."
        : `The exercise is open, on an empty list: call ${this.bench.exercise.operation}.`);
    });
    run.on("call", (call) => {
      this.setBusy(true);
      this.say(`${callText(call)} is running.`);
    });
    run.on("called", (call) => {
      this.setBusy(false);
      const { hops, writes } = call.cost;
      this.say(call.outcome === "done"
        ? `${callText(call)} on a list of ${format(call.length)}: ${format(hops)} hop${hops === 1 ? "" : "s"}, ` +
          `${format(writes)} pointer write${writes === 1 ? "" : "s"}.`
        : `${callText(call)} could not be made: ${call.outcome}. The list is as it was.`);
      // A link's calls are shown once all are made.
      if (!this.bench.replaying) {
        this.showListing();
        this.showCosts();
      }
    });
    run.on("replayed", () => {
      this.showListing();
      this.showCosts();
    });
    run.on("finished", () => this.say(`The bench failed: ${run.failure}. Clear starts it again.`));
  }

  // The program waits at a stop, or for an answer: the status says where.
  quiet(run) {
    const where = this.steps.whereStopped();
    if (run.calling !== null && where !== null) {
      const asking = where.asking ? " Answer the question, or skip it." : "";
      this.elements.status.textContent = `${callText(run.calling)} is stopped inside ${where.operation}, at step ` +
        `${format(where.step)}${where.steps === null ? "" : ` of ${format(where.steps)}`}.${asking}`;
    } else {
      this.elements.status.textContent = this.said;
    }
  }

  say(text) {
    this.said = text;
    this.elements.status.textContent = text;
  }

  setBusy(busy) {
    for (const button of this.elements.form.querySelectorAll("button[data-operation]")) {
      button.disabled = busy;
    }
  }

  // Calls `name` with the value in the field, if it is a whole number.
  call(name) {
    let value = null;
    if (OPERATIONS[name]) {
      const text = this.elements.value.value.trim();
      value = valueOf(text);
      if (value === null) {
        this.say(`${name} takes a whole number from ${format(LEAST)} to ${format(MOST)}; the value is "${text}".`);
        this.elements.value.focus();
        return Promise.resolve();
      }
    }
    // A call made from the form that stops hands the focus to Step: the
    // step keys are then the learner's, not the value field's.
    return this.bench.call(name, value).then(() => {
      if (this.steps.holds() && this.elements.form.contains(document.activeElement)) {
        this.steps.focusStep();
      }
    }, (error) => this.say(`${callText({ name, value })}: ${error.message}.`));
  }

  // Copies the link to the bench's exercise and calls; where the clipboard
  // is not there or refuses, the link is shown in a field, selected, to
  // copy by hand.
  copyLink() {
    const { linkField } = this.elements;
    const link = this.link();
    linkField.value = link;
    const byHand = () => {
      linkField.hidden = false;
      linkField.select();
      this.say("The link is in the field below the buttons, selected: copy it from there.");
    };
    if (navigator.clipboard === undefined) {
      byHand();
      return Promise.resolve();
    }
    return navigator.clipboard.writeText(link).then(() => {
      linkField.hidden = true;
      this.say(`Copied the link to ${this.bench.calls.length} call${this.bench.calls.length === 1 ? "" : "s"}` +
        `${this.bench.exercise === null ? "" : ` in the exercise ${this.bench.exercise.id}`}.`);
    }, byHand);
  }

  showListing() {
    const { listing } = this.elements;
    const text = this.bench.listing;
    listing.textContent = text === "" ? "(Nothing: the listing of an empty list writes nothing.)" : text;
  }

  // The cost table, newest first, and the plot of every call.
  showCosts() {
    const { costs: table, plot } = this.elements;
    const costs = this.bench.costs;
    const body = table.tBodies[0];
    body.replaceChildren(...costs.slice(-ROWS).reverse().map((cost) => {
      const row = document.createElement("tr");
      for (const text of [cost.operation, format(cost.length), format(cost.hops), format(cost.writes)]) {
        const cell = document.createElement("td");
        cell.textContent = text;
        row.append(cell);
      }
      return row;
    }));
    table.hidden = costs.length === 0;
    this.plot(plot, costs);
  }

  // Hops against the list's length, a mark a call, each operation its own.
  plot(svg, costs) {
    const { width, height, left, right, top, bottom } = PLOT;
    svg.setAttribute("viewBox", `0 0 ${width} ${height}`);
    svg.setAttribute("width", String(width));
    svg.setAttribute("height", String(height));
    const most = (key) => Math.max(4, ...costs.map((cost) => cost[key]));
    const lengths = most("length");
    const hops = most("hops");
    const x = (length) => left + (length / lengths) * (width - left - right);
    const y = (hop) => height - bottom - (hop / hops) * (height - top - bottom);
    const children = [
      make("line", { class: "axis", x1: left, y1: height - bottom, x2: width - right, y2: height - bottom }),
      make("line", { class: "axis", x1: left, y1: top, x2: left, y2: height - bottom }),
      make("text", { x: left, y: height - bottom + 14, "text-anchor": "middle" }, "0"),
      make("text", { x: width - right, y: height - bottom + 14, "text-anchor": "end" }, format(lengths)),
      make("text", { x: (left + width - right) / 2, y: height - 4, "text-anchor": "middle" }, "the list's length"),
      make("text", { x: left - 6, y: height - bottom, "text-anchor": "end" }, "0"),
      make("text", { x: left - 6, y: top + 4, "text-anchor": "end" }, format(hops)),
      make("text", { x: 12, y: (top + height - bottom) / 2, "text-anchor": "middle",
        transform: `rotate(-90 12 ${(top + height - bottom) / 2})` }, "hops"),
    ];
    for (const cost of costs) {
      const { shape, colour } = MARKS[cost.operation];
      const mark = markAt(shape, x(cost.length), y(cost.hops), colour);
      mark.classList.add("call", cost.operation);
      children.push(mark);
    }
    // The legend, two operations a row, over the plot.
    Object.entries(MARKS).forEach(([name, { shape, colour }], i) => {
      const at = { x: left + 8 + (i % 2) * 150, y: 10 + Math.floor(i / 2) * LEGEND_ROW };
      children.push(markAt(shape, at.x, at.y, colour), make("text", { x: at.x + 9, y: at.y + 4 }, name));
    });
    svg.replaceChildren(...children);
    svg.setAttribute("aria-label", costs.length === 0 ? "No call yet: a plot of each call's hops against the list's length."
      : `Hops against the list's length, a mark a call: ${this.summary(costs)}.`);
  }

  // What the plot shows, in words: each operation's hops, from the least
  // to the most, and the lengths they were called at.
  summary(costs) {
    return Object.keys(MARKS).flatMap((name) => {
      const own = costs.filter((cost) => cost.operation === name);
      if (own.length === 0) {
        return [];
      }
      const hops = own.map((cost) => cost.hops);
      const lengths = own.map((cost) => cost.length);
      return [`${name}, ${own.length} call${own.length === 1 ? "" : "s"}, ${Math.min(...hops)} to ` +
        `${Math.max(...hops)} hops at lengths ${Math.min(...lengths)} to ${Math.max(...lengths)}`];
    }).join("; ");
  }

  // The exercises, each a link that opens it: a teacher can copy it.
  listExercises() {
    this.elements.exercises.replaceChildren(...EXERCISES.map((exercise) => {
      const item = document.createElement("li");
      const link = document.createElement("a");
      link.href = `#exercise=${exercise.id}`;
      link.textContent = exercise.title;
      // Opened from the list, the exercise keeps the bench's options (the
      // link opened afresh sets its own): the address shows it, and the
      // page does not follow the change as a new link.
      link.addEventListener("click", (event) => {
        event.preventDefault();
        history.replaceState(null, "", link.href);
        this.openExercise(exercise.id);
      });
      item.append(link);
      return item;
    }));
  }

  openExercise(id) {
    this.show();
    return this.bench.open(id);
  }

  // The open exercise's panel, and its copy's code in view.
  showExercise() {
    const { exercise: panel, exerciseTitle, exerciseTask, exerciseResult, exerciseLine } = this.elements;
    const exercise = this.bench.exercise;
    panel.hidden = exercise === null;
    document.documentElement.classList.toggle("exercising", exercise !== null);
    exerciseResult.textContent = "";
    this.elements.lineVerdict.hidden = true;
    if (exercise === null) {
      this.steps.focusOn(null);
      this.steps.showSourceLine("src/core/list.cpp", 0);
      return;
    }
    const { first, last, operation } = exercise;
    exerciseTitle.textContent = `Exercise: ${exercise.title}`;
    exerciseTask.textContent = `On this bench, List::${operation}, lines ${first} to ${last} in the code, has one ` +
      "faulty line; the other operations are the list's own. Call it on lists of your choice, watch the listing " +
      "and the drawing, then choose the line in the code, or give its number.";
    exerciseLine.value = "";
    // The code pane shows the operation under test alone.
    this.steps.focusOn({ file: exercise.file, first, last });
    this.steps.showSourceLine(exercise.file, 0);
    this.steps.scrollToLine(first);
  }

  // Checks `line` as the open exercise's answer: {right, explanation}.
  answer(line) {
    const exercise = this.bench.exercise;
    if (exercise === null) {
      throw new Error("no exercise is open");
    }
    const judged = judge(exercise, sources[exercise.file], line);
    this.elements.exerciseResult.textContent = `${judged.right ? "Right" : "Not this one"}: ${judged.explanation}`;
    this.elements.lineVerdict.hidden = true;
    return judged;
  }
}
