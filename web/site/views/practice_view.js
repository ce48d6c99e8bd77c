// Practice's panel: the form that starts a practice, the heap drawn as
// pointers and nodes that the keyboard, a pointer or a screen reader
// operates, the moves, what a wrong move really did beside the right one,
// the code with the line to perform lit (level 1), and the mastery.
//
// In the heap, each pointer and each node's value, next and prev is a
// button. → and ← follow next and prev, ↑ and ↓ go between a node's
// fields, H and T go to head's and tail's node, Page Down and Page Up to the
// next and previous node drawn, Home to the pointers, Enter chooses a pointer or
// field to change and then the node it is to point at; N chooses nullptr,
// M makes the new node (or, with a field chosen, points it at the new node),
// Delete deletes the node focused, Y and N answer a test, Escape cancels.
import { sourceOf } from "../shown_sources.js";
import { hex } from "../models/words.js";
import { window as windowOf } from "../models/stop_reading.js";
import { MASTERY_LENGTHS, forwardFromHead, named } from "../models/practice.js";
import { LEAST, MOST, OPERATIONS, valueOf } from "../models/bench_model.js";
import { makePractice } from "../models/replay_link.js";

// The heap of each state drawn, by its nodes' addresses, for naming them.
const heaps = new WeakMap();

// Past this many nodes, only those near a pointer, an end or the focus are drawn.
const MOST_DRAWN = 16;

// What a move is called in the task, by what the statement does.
const TASKS = {
  make: "Make the new node: press M, or the new Node button.",
  test: "Answer the test: Y if {reads} points at a node, N if it is null.",
  release: "Choose the node this line deletes, and press Delete.",
  move: "Choose the pointer it sets, with Enter, then the node it is to point at.",
  hop: "Choose the pointer that moves, with Enter, then the node it moves to.",
  store: "Choose the pointer or field it changes, with Enter, then its new target: a node, or N for nullptr.",
};

// The lines of the function of `file` that holds `line`: from its head to
// its closing brace.
function functionLines(file, line) {
  const lines = sourceOf(file).lines;
  const at = lines.findIndex((each) => each.number === line);
  let first = at;
  while (first > 0 && !/^\S.*\(.*\)/.test(lines[first].text)) {
    --first;
  }
  let last = at;
  while (last >= 0 && last < lines.length - 1 && lines[last].text !== "}") {
    ++last;
  }
  return at < 0 ? [] : lines.slice(first, last + 1);
}

// The pointers drawn: head, tail, the operation's own, and the one the
// statement about to run declares.
function pointerNames(state) {
  const names = Object.keys(state.pointers);
  if (state.stop?.declaring && !names.includes(state.stop.declaring)) {
    names.push(state.stop.declaring);
  }
  return names;
}

export class PracticeView {
  // `elements`: the panel's; `practice` the practice (practice.js); `pane`
  // its drawing pane, where the heap is drawn as a stop is, with its links'
  // arrows; `show()` shows the practice's view of the page.
  constructor(elements, practice, pane, show) {
    this.elements = elements;
    this.practice = practice;
    this.pane = pane;
    this.show = show;
    this.chosen = null;     // The place chosen to change: {pointer} or {node, field}.
    this.focus = null;      // What has the focus in the heap: {pointer} or {node, part}.
    this.releasing = false;  // Whether the next node chosen is to be deleted.
  }

  open() {
    const { form, heap, save, copyLink } = this.elements;
    form.addEventListener("submit", (event) => {
      event.preventDefault();
      this.startFromForm();
    });
    this.elements.length.addEventListener("change", () => {
      if (this.elements.length.value !== "") {
        this.elements.list.value = "";
      }
    });
    heap.addEventListener("keydown", (event) => this.key(event));
    heap.addEventListener("click", (event) => {
      const button = /** @type {HTMLElement} */ (event.target).closest?.("button");
      if (button !== null && button !== undefined) {
        this.choose(this.itemOf(button));
      }
    });
    heap.addEventListener("focusin", (event) => {
      const button = /** @type {HTMLElement} */ (event.target).closest?.("button");
      if (button) {
        this.focus = this.itemOf(button);
      }
    });
    const actions = {
      null: () => this.target(null),
      make: () => this.makeKey(),
      release: () => this.startRelease(),
      yes: () => this.answerTest(true),
      no: () => this.answerTest(false),
      cancel: () => this.cancel(),
    };
    for (const [name, act] of Object.entries(actions)) {
      this.elements[name].addEventListener("click", act);
    }
    save.addEventListener("click", () => this.saveFile());
    copyLink.addEventListener("click", () => this.copyLink());
    this.practice.on("changed", () => this.render());
    this.practice.on("said", (text) => {
      this.elements.said.textContent = text;
    });
    this.render();
  }

  // --- Starting

  // Starts the practice the form asks for; a list that cannot be used is
  // said so.
  startFromForm() {
    const { operation, list, length, refused } = this.elements;
    const level = Number(/** @type {HTMLInputElement | null} */ (this.elements.form
      .querySelector("input[name=practice-level]:checked"))?.value ?? 1);
    if (length.value !== "") {
      return this.startMade(operation.value, Number(length.value), level).catch(() => {});
    }
    const text = list.value.trim();
    const values = text === "" ? [] : text.split(/[\s,]+/).filter((v) => v !== "");
    const bad = values.find((v) => valueOf(v) === null);
    if (bad !== undefined) {
      refused.textContent = `The list has "${bad.slice(0, 24)}": give whole numbers from ${LEAST} to ${MOST}, ` +
        "parted by commas.";
      refused.hidden = false;
      return Promise.resolve();
    }
    refused.hidden = true;
    return this.start({ operation: operation.value, list: values.map(Number), level }).catch(() => {});
  }

  start(options) {
    this.show();
    this.reset();
    this.elements.refused.hidden = true;
    return this.started(this.practice.start(options));
  }

  startMade(operation, length, level) {
    this.show();
    this.reset();
    this.elements.refused.hidden = true;
    return this.started(this.practice.startMade({ operation, length, level }));
  }

  // A practice begun: the heap takes the focus; one that cannot begin is
  // said so, and its promise rejects.
  started(starting) {
    return starting.then(() => this.focusHeap(), (error) => {
      this.elements.refused.textContent = `That practice cannot start: ${error.message}.`;
      this.elements.refused.hidden = false;
      throw error;
    });
  }

  reset() {
    this.chosen = null;
    this.focus = null;
    this.releasing = false;
  }

  // --- Moves

  // A click, or Enter, on an item of the heap.
  choose(item) {
    const state = this.practice.state();
    if (item === null || state === null || state.done) {
      return;
    }
    const placeLike = "pointer" in item || item.part !== "node";
    if (this.releasing && "node" in item) {
      this.releasing = false;
      this.send({ release: item.node });
    } else if (this.chosen !== null && "node" in item && item.part === "node") {
      this.target(item.node);
    } else if (placeLike) {
      this.chosen = "pointer" in item ? { pointer: item.pointer } : { node: item.node, field: item.part };
      this.say(`Changing ${this.placeText(state, this.chosen)}: now choose the node it is to point at, or N for ` +
        "nullptr.");
      this.render();
    } else {
      this.say(this.describeNode(state, item.node));
    }
  }

  target(address) {
    if (this.chosen === null) {
      this.say("Choose first what changes: a pointer, or a node's next or prev.");
      return;
    }
    const place = this.chosen;
    this.chosen = null;
    this.send({ place, target: address });
  }

  makeKey() {
    const state = this.practice.state();
    if (state === null) {
      return;
    }
    if (this.chosen !== null) {
      this.target(state.level === 1 ? state.newNode : "new");
      return;
    }
    this.send({ make: true });
  }

  startRelease() {
    const item = this.focus;
    if (item !== null && "node" in item) {
      this.send({ release: item.node });
      return;
    }
    this.releasing = true;
    this.say("Choose the node to delete.");
  }

  answerTest(goesOn) {
    this.send({ test: goesOn });
  }

  cancel() {
    this.chosen = null;
    this.releasing = false;
    this.say("Cancelled.");
    this.render();
  }

  send(move) {
    const state = this.practice.state();
    if (state === null || state.done) {
      return;
    }
    this.practice.move(move).then(() => this.focusHeap(), (error) => this.say(`That move cannot be made: ` +
      `${error.message}.`));
  }

  // --- Keys

  key(event) {
    const button = /** @type {HTMLElement} */ (event.target).closest?.("button");
    const item = button ? this.itemOf(button) : null;
    const state = this.practice.state();
    if (state === null || event.ctrlKey || event.metaKey || event.altKey) {
      return;
    }
    const testing = state.stop?.does === "test";
    const handlers = {
      ArrowRight: () => this.follow(state, item, "next", 1),
      ArrowLeft: () => this.follow(state, item, "prev", -1),
      ArrowDown: () => this.within(state, item, 1),
      ArrowUp: () => this.within(state, item, -1),
      PageDown: () => this.nextCard(state, item, 1),
      PageUp: () => this.nextCard(state, item, -1),
      Home: () => this.focusItem({ pointer: Object.keys(state.pointers)[0] ?? "head" }),
      h: () => this.goTo(state, state.pointers.head ?? null, "head"),
      t: () => this.goTo(state, state.pointers.tail ?? null, "tail"),
      Enter: () => this.choose(item),
      " ": () => this.choose(item),
      n: () => (testing ? this.answerTest(false) : this.target(null)),
      y: () => testing && this.answerTest(true),
      m: () => this.makeKey(),
      Delete: () => (item !== null && "node" in item ? this.send({ release: item.node }) : this.startRelease()),
      Backspace: () => (item !== null && "node" in item ? this.send({ release: item.node }) : this.startRelease()),
      Escape: () => this.cancel(),
    };
    const handler = handlers[event.key.length === 1 ? event.key.toLowerCase() : event.key];
    if (handler !== undefined) {
      event.preventDefault();
      handler();
    }
  }

  // → or ←: from a node, along its link; from a pointer, to the next pointer.
  follow(state, item, link, step) {
    if (item === null || "pointer" in item) {
      const names = pointerNames(state);
      const at = item === null ? -1 : names.indexOf(item.pointer);
      const next = names[(at + step + names.length) % names.length];
      this.focusItem({ pointer: next });
      return;
    }
    const node = state.nodes.find((each) => each.address === item.node);
    const to = node?.[link] ?? null;
    if (to === null || node.freed) {
      this.say(node?.freed ? "This node is freed: its links are not read." : `${link} is nullptr: no node follows.`);
      return;
    }
    this.goTo(state, to, `${link}`);
  }

  // Page Down or Page Up: the next or the previous node drawn, whatever
  // links it, such as a node made and not linked yet.
  nextCard(state, item, step) {
    const drawn = this.drawn(state).filter((each) => "node" in each).map((each) => each.node.address);
    if (drawn.length === 0) {
      return;
    }
    const at = item !== null && "node" in item ? drawn.indexOf(item.node) : -1;
    const next = at < 0 ? (step > 0 ? 0 : drawn.length - 1) : (at + step + drawn.length) % drawn.length;
    this.focusItem({ node: drawn[next], part: "node" });
  }

  // ↓ or ↑: a node's value, next and prev in turn; from a pointer, its node.
  within(state, item, step) {
    if (item === null) {
      return;
    }
    if ("pointer" in item) {
      this.goTo(state, state.pointers[item.pointer] ?? null, item.pointer);
      return;
    }
    const parts = ["node", "next", "prev"];
    this.focusItem({ node: item.node, part: parts[(parts.indexOf(item.part) + step + 3) % 3] });
  }

  goTo(state, address, from) {
    if (address === null) {
      this.say(`${from} is nullptr.`);
      return;
    }
    if (!state.nodes.some((node) => node.address === address)) {
      this.say(`${from} points at ${hex(address)}, a node not in the heap.`);
      return;
    }
    this.focusItem({ node: address, part: "node" });
  }

  focusItem(item) {
    this.focus = item;
    this.render();
    this.buttonOf(item)?.focus();
  }

  focusHeap() {
    const state = this.practice.state();
    const head = state?.pointers.head ?? null;
    const first = this.focus ?? (head !== null ? { node: head, part: "node" }
      : { pointer: "head" });
    this.render();
    const button = this.buttonOf(first) ?? this.elements.heap.querySelector("button");
    if (button && document.activeElement !== button) {
      /** @type {HTMLElement} */ (button).focus();
    }
  }

  itemOf(button) {
    if (button.dataset.pointer !== undefined) {
      return { pointer: button.dataset.pointer };
    }
    if (button.dataset.node !== undefined) {
      return { node: Number(button.dataset.node), part: button.dataset.part };
    }
    return null;
  }

  buttonOf(item) {
    const selector = "pointer" in item ? `button[data-pointer="${item.pointer}"]`
      : `button[data-node="${item.node}"][data-part="${item.part}"]`;
    return /** @type {HTMLElement | null} */ (this.elements.heap.querySelector(selector));
  }

  say(text) {
    this.elements.said.textContent = text;
  }

  // --- Words

  // How a node is named in the heap of `state`, as the practice's sentences
  // name it: "14 (0x117b20)", "nullptr", "the freed node (0x117b30)".
  nodeText(state, address) {
    if (!heaps.has(state)) {
      heaps.set(state, { nodes: new Map(state.nodes.map((node) => [node.address, node])) });
    }
    return named(heaps.get(state), address);
  }

  placeText(state, place) {
    return "pointer" in place ? place.pointer : `the ${place.field} of ${this.nodeText(state, place.node)}`;
  }

  describeNode(state, address) {
    const node = state.nodes.find((each) => each.address === address);
    if (node === undefined) {
      return "";
    }
    if (node.freed) {
      return `The node at ${hex(address)} is freed.`;
    }
    return `Node ${node.value} at ${hex(address)}: next ${this.nodeText(state, node.next)}, prev ` +
      `${this.nodeText(state, node.prev)}.`;
  }

  // --- Drawing

  render() {
    const state = this.practice.state();
    this.renderTask(state);
    this.renderForm(state);
    this.renderDrawing(state);
    this.renderHeap(state);
    this.renderActions(state);
    this.renderConsequence(state);
    this.renderCode(state);
    this.renderMastery();
  }

  // The form says what the practice under way is.
  renderForm(state) {
    if (state === null || this.shownPractice === this.practice.practice) {
      return;
    }
    this.shownPractice = this.practice.practice;
    const { operation, list, length, form } = this.elements;
    operation.value = state.operation;
    list.value = state.list.join(",");
    length.value = "";
    const level = form.querySelector(`input[name=practice-level][value="${state.level}"]`);
    if (level !== null) {
      /** @type {HTMLInputElement} */ (level).checked = true;
    }
  }

  // The heap drawn with its arrows, for the eye: the buttons below are what
  // the keyboard and a screen reader use.
  renderDrawing(state) {
    const pane = this.elements.drawingPane;
    pane.hidden = state === null;
    if (state !== null) {
      this.pane.showStop({ pointers: state.pointers, chains: state.chains, changed: null, freed: null,
        dangling: [] }, false);
    }
  }

  renderTask(state) {
    const { task } = this.elements;
    if (state === null) {
      task.textContent = "Choose an operation and a list, and start.";
      return;
    }
    const call = `${state.operation}(${state.value ?? ""})`;
    if (state.done) {
      task.textContent = `${call} is done: ${state.mistakes.length === 0 ? "no wrong move" :
        `${state.mistakes.length} wrong ${state.mistakes.length === 1 ? "move" : "moves"}`}. Start another.`;
    } else if (state.level === 2) {
      const goal = this.practice.practice.goal;
      const values = goal === null ? []
        : [...forwardFromHead(goal.heap)].map((address) => goal.heap.nodes.get(address).value);
      task.textContent = `Level 2: perform ${call} in your own order, one pointer at a time, never losing a ` +
        `node. The list must end as ${values.length === 0 ? "empty" : values.join(", ")}.` +
        `${OPERATIONS[state.operation] && !state.made ? " Make the new node first (M)." : ""}`;
    } else if (state.stop !== null) {
      const declaring = state.stop.declaring === null ? "" : ` ${state.stop.declaring} is new here.`;
      task.textContent = `Perform line ${state.stop.line}: “${state.stop.code}”${declaring} ` +
        `${(TASKS[state.stop.does] ?? "").replace("{reads}", state.stop.reads)}`;
    } else {
      task.textContent = "The program runs on…";
    }
  }

  // The nodes drawn, as a stop's drawing folds them (stop_reading.js): all
  // of them, up to MOST_DRAWN; else those within two of a pointer's node, a
  // chain's end or the focus, with gaps between.
  drawn(state) {
    const focus = this.focus !== null && "node" in this.focus ? { focus: this.focus.node } : {};
    const whole = (items) => items.some((item) => "gap" in item) ||
      items.filter((item) => "node" in item).length <= MOST_DRAWN;
    const nodes = new Map(state.nodes.map((node) => [node.address, node]));
    return windowOf({ chains: state.chains, pointers: { ...state.pointers, ...focus } }, whole)
      .filter((item) => !("chainEnd" in item))
      .map((item) => ("node" in item ? { node: nodes.get(item.node.address) } : item));
  }

  renderHeap(state) {
    const { heap } = this.elements;
    // A heap drawn afresh keeps the focus where it was.
    const hadFocus = heap.contains(document.activeElement);
    heap.replaceChildren();
    if (state === null) {
      return;
    }
    const chosen = this.chosen;
    const button = (text, label, data, extra = "") => {
      const b = document.createElement("button");
      b.type = "button";
      b.textContent = text;
      b.setAttribute("aria-label", label);
      Object.assign(b.dataset, data);
      b.className = extra;
      b.tabIndex = -1;
      return b;
    };
    const pointers = document.createElement("div");
    pointers.className = "practice-pointers";
    pointers.setAttribute("role", "group");
    pointers.setAttribute("aria-label", "Pointers");
    for (const name of pointerNames(state)) {
      const to = name in state.pointers ? state.pointers[name] : undefined;
      const shown = to === undefined ? "not set yet" : this.nodeText(state, to);
      const isChosen = chosen !== null && "pointer" in chosen && chosen.pointer === name;
      pointers.append(button(`${name} → ${shown}`, `${name}: ${to === undefined ? "not set yet" :
        `points at ${shown}`}${isChosen ? ", chosen to change" : ""}`, { pointer: name },
      `pointer${isChosen ? " chosen" : ""}`));
    }
    const row = document.createElement("div");
    row.className = "practice-nodes";
    row.setAttribute("role", "list");
    row.setAttribute("aria-label", "Nodes");
    for (const item of this.drawn(state)) {
      if ("gap" in item) {
        const gap = document.createElement("div");
        gap.className = "practice-gap";
        gap.setAttribute("role", "listitem");
        gap.textContent = `… ${item.gap} more`;
        row.append(gap);
        continue;
      }
      const node = item.node;
      const card = document.createElement("div");
      card.setAttribute("role", "listitem");
      const isNew = state.newNode === node.address;
      card.className = `practice-node${node.freed ? " freed" : ""}${isNew ? " new" : ""}`;
      const names = Object.entries(state.pointers).filter(([, to]) => to === node.address).map(([name]) => name);
      const heading = `${node.freed ? "freed node" : `node ${node.value}`} at ${hex(node.address)}` +
        `${names.length ? `, pointed at by ${names.join(" and ")}` : ""}`;
      card.setAttribute("aria-label", heading);
      card.append(button(node.freed ? `freed\n${hex(node.address)}` : `${node.value}\n${hex(node.address)}`,
        `${heading}${node.freed ? "" : `: next ${this.nodeText(state, node.next)}, prev ${this.nodeText(state,
          node.prev)}`}`, { node: String(node.address), part: "node" }, "value"));
      for (const field of ["next", "prev"]) {
        const isChosen = chosen !== null && "node" in chosen && chosen.node === node.address && chosen.field === field;
        const to = node.freed ? "not read" : this.nodeText(state, node[field]);
        card.append(button(`${field} → ${node.freed ? "?" : node[field] === null ? "nullptr" : hex(node[field])}`,
          `${field} of node ${node.value}: ${to}${isChosen ? ", chosen to change" : ""}`,
          { node: String(node.address), part: field }, `field${isChosen ? " chosen" : ""}`));
      }
      row.append(card);
    }
    if (state.nodes.length === 0) {
      const empty = document.createElement("p");
      empty.textContent = "No nodes: the list is empty.";
      row.append(empty);
    }
    heap.append(pointers, row);
    // One button of the heap is in the tab order: the focus's, or the first.
    const focused = (this.focus !== null ? this.buttonOf(this.focus) : null) ?? heap.querySelector("button");
    if (focused) {
      /** @type {HTMLElement} */ (focused).tabIndex = 0;
      if (hadFocus) {
        /** @type {HTMLElement} */ (focused).focus();
      }
    }
  }

  renderActions(state) {
    const { yes, no, make, release, cancel } = this.elements;
    const testing = state?.stop?.does === "test";
    yes.hidden = !testing;
    no.hidden = !testing;
    this.elements.null.hidden = testing;
    make.hidden = state === null || !OPERATIONS[state.operation];
    release.hidden = state === null || OPERATIONS[state.operation];
    cancel.hidden = this.chosen === null && !this.releasing;
  }

  renderConsequence(state) {
    const { consequence, mistake, wrong, right } = this.elements;
    const last = state?.last ?? null;
    consequence.hidden = last === null;
    if (last === null) {
      return;
    }
    const name = last.mistake.name;
    mistake.textContent = `What it does, for real: ${last.consequence.says}`;
    mistake.dataset.mistake = name;
    const text = (trial) => {
      const ending = { "cycle forward": "… and round again: stopped, a cycle",
        "cycle backward": "… and round again: stopped, a cycle",
        "reads released": `… then a read of freed memory (${hex(trial.at)}): stopped` }[trial.ending] ?? "";
      return trial.text === "" && ending === "" ? "(nothing: the list is empty)" : `${trial.text}${ending}`;
    };
    wrong.textContent = text(last.consequence.trial);
    right.textContent = text(last.consequence.sound);
  }

  renderCode(state) {
    const { code } = this.elements;
    code.replaceChildren();
    const section = code.closest("section");
    const shown = state !== null && state.level === 1 && state.stop !== null;
    code.hidden = !shown;
    code.classList.toggle("note", !shown);
    if (!shown) {
      if (state?.level === 2) {
        code.hidden = false;
        code.textContent = "Level 2: no code. Choose which pointer to change next.";
      }
      return;
    }
    const block = document.createElement("code");
    for (const line of functionLines(state.stop.file, state.stop.line)) {
      const span = document.createElement("span");
      span.className = `line${line.number === state.stop.line ? " current" : ""}`;
      const number = document.createElement("span");
      number.className = "number";
      number.textContent = String(line.number);
      span.append(number, line.text);
      block.append(span);
    }
    code.append(block);
    section?.querySelector(".current")?.scrollIntoView?.({ block: "nearest" });
  }

  renderMastery() {
    const body = this.elements.mastery.tBodies[0];
    body.replaceChildren();
    const report = this.practice.report();
    for (const [operation, { mastered, lengths }] of Object.entries(report.operations)) {
      const row = document.createElement("tr");
      const head = document.createElement("th");
      head.scope = "row";
      head.textContent = operation;
      row.append(head);
      for (const length of MASTERY_LENGTHS) {
        const cell = document.createElement("td");
        const done = lengths[length];
        cell.textContent = done === undefined ? "–" : done.clean ? "✓" : "tried";
        cell.setAttribute("aria-label", `${operation} at ${length} nodes: ${done === undefined ? "not done" :
          done.clean ? `done with no wrong move, at level ${done.level}` : "done, with wrong moves"}`);
        row.append(cell);
      }
      const cell = document.createElement("td");
      cell.textContent = mastered ? "Mastered" : "";
      row.append(cell);
      body.append(row);
    }
  }

  // --- Saving and sharing

  saveFile() {
    const blob = new Blob([`${JSON.stringify(this.practice.report(), null, 2)}\n`], { type: "application/json" });
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = "dlist-progress.json";
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  }

  // The link to the practice under way, or to the one the form asks for.
  link() {
    const state = this.practice.state();
    const base = location.href.split("#")[0];
    if (state !== null) {
      return makePractice(base, state.operation, state.list, state.level);
    }
    return makePractice(base, this.elements.operation.value, [], 1);
  }

  copyLink() {
    const link = this.link();
    const done = () => this.say("The link to this practice is copied.");
    (navigator.clipboard?.writeText(link) ?? Promise.reject(new Error("no clipboard")))
      .then(done, () => this.say(`Copy this link: ${link}`));
  }
}
