// The history of passes: each pass kept, with what it read and what it
// changed, in a list the learner can choose from to see the list as it was
// drawn then, and its part of the transcript; and a sentence for screen
// readers once the program waits, saying what the passes since did.
import { describeList, describePass, Bounded } from "../models/passes.js";
import { format } from "../models/words.js";

// The passes the history keeps: the last so many.
export const PASSES_KEPT = 1000;

export class HistoryView {
  // `elements`: the list, its note, the button back to the live list, the
  // announcer, and over the drawing the note that a chosen pass is shown
  // (`shown`, its text and its own way back); `pane` the drawing pane;
  // `terminal` the terminal view.
  constructor(elements, pane, terminal) {
    this.elements = elements;
    this.pane = pane;
    this.terminal = terminal;
    this.passes = new Bounded(PASSES_KEPT);  // The passes: {number, read, change, sentence, list}.
    this.pending = [];         // Rows not added to the list yet.
    this.untold = 0;           // Passes since the last announcement.
    this.scrolling = false;    // Whether the list is to be scrolled to its end at the next frame.
    pane.passLeft = () => this.passLeft();
  }

  open() {
    const { list, live, shownLive } = this.elements;
    list.addEventListener("change", () => this.showPass(Number(list.value)));
    live.addEventListener("click", () => this.showLive());
    shownLive.addEventListener("click", () => this.showLive());
  }

  attach(run) {
    const { list, note, live, announcer } = this.elements;
    this.passes = new Bounded(PASSES_KEPT);
    this.pending = [];
    this.untold = 0;
    list.replaceChildren();
    note.textContent = "";
    live.disabled = true;
    announcer.textContent = "";
    run.on("list", (handedOver, before) => {
      if (handedOver.read !== null) {
        this.passEnded(run, handedOver, before?.forward[0]?.value ?? null);
      }
    });
  }

  detach() {
    this.pane.leavePass();
  }

  // The program waits: tells what the passes since the last time did, and
  // adds their rows. Adding a row lays out the whole list again, a few
  // milliseconds at 1,000 rows, as much as a third of a pass: so rows are
  // added only once the program waits for input, never while it reads a
  // long paste.
  quiet() {
    this.announce();
    if (this.pending.length > 0) {
      this.addRows();
    }
  }

  // A pass has ended: keeps it for the history.
  passEnded(run, list, deletedValue) {
    const { read, change, sentence } = describePass(list, deletedValue);
    const pass = { number: run.passes, read, change, sentence, list };
    this.passes.push(pass);
    this.untold += 1;
    this.terminal.forget(run.passes - PASSES_KEPT);
    this.pending.push(pass);
    if (this.pending.length > 2 * PASSES_KEPT) {
      // A long paste: only the last passes will be shown.
      this.pending = this.pending.slice(-PASSES_KEPT);
    }
    if (this.pane.pass !== null) {
      this.showLive();
    }
  }

  // Says what the passes since the last time did.
  announce() {
    const last = this.passes.items.at(-1);
    if (this.untold === 0 || last === undefined) {
      return;
    }
    const passes = this.untold === 1 ? "" : `${format(this.untold)} passes ran; the last: `;
    this.elements.announcer.textContent = `${passes}${last.sentence} ${describeList(last.list)}`;
    this.untold = 0;
  }

  // Adds the passes that ended since rows were last added to the list, and
  // drops those it no longer keeps.
  addRows() {
    const { list, note } = this.elements;
    const rows = document.createDocumentFragment();
    for (const pass of this.pending.slice(-PASSES_KEPT)) {
      const option = document.createElement("option");
      option.value = String(pass.number);
      option.textContent = `${format(pass.number)}. read ${pass.read}: ${pass.change}`;
      rows.append(option);
    }
    // The oldest rows go first, so that the list never holds more than it
    // keeps; from the front, one element at a time, since asking the list
    // for its options again after each removal would count them all anew.
    let excess = list.childElementCount + rows.childElementCount - PASSES_KEPT;
    if (excess >= list.childElementCount) {
      list.replaceChildren();
    } else {
      for (; excess > 0; --excess) {
        list.firstElementChild.remove();
      }
    }
    this.pending = [];
    list.append(rows);
    note.textContent = this.passes.dropped === 0 ? "" :
      `The ${format(this.passes.dropped)} earliest passes are not kept.`;
    // At the next frame, when the list is laid out anyway: asking for its
    // height now would lay out all of its rows at once.
    if (!this.scrolling) {
      this.scrolling = true;
      requestAnimationFrame(() => {
        this.scrolling = false;
        list.scrollTop = list.scrollHeight;
      });
    }
  }

  // Shows pass `number` as it was drawn then, and brings its part of the
  // transcript into view.
  showPass(number) {
    const pass = this.passes.items.find((p) => p.number === number);
    if (pass === undefined) {
      return;
    }
    this.pane.showPass(pass);
    this.terminal.scrollToPass(number);
    const { announcer, live, shown, shownText, list } = this.elements;
    // Chosen by a script as by the list box, the pass is the one selected.
    list.value = String(number);
    announcer.textContent = `Pass ${format(number)}: ${pass.sentence} ${describeList(pass.list)}`;
    live.disabled = false;
    shownText.textContent = `Pass ${format(number)} (read ${pass.read}: ${pass.change}), as drawn after it: ` +
      "not the live list.";
    shown.hidden = false;
    shown.parentElement.classList.add("showing-pass");
  }

  // Back to what the chosen pass covered.
  showLive() {
    this.pane.leavePass();
    this.terminal.scrollToBottom();
  }

  // The chosen pass is no longer shown.
  passLeft() {
    const { list, live, shown } = this.elements;
    list.selectedIndex = -1;
    live.disabled = true;
    shown.hidden = true;
    shown.parentElement.classList.remove("showing-pass");
  }

  // The passes kept, for scripts.
  items() {
    return this.passes.items;
  }
}
