// The drawing pane, and the one place that decides what it shows: a pass of
// the history the learner chose, else the stop step mode shows, else the
// live list as the program last handed it over. The live list is drawn at
// the next frame, so that a long paste draws it as often as the screen
// changes, not after every pass.
import { render, renderStop, readBack, stopWidth } from "../drawing/drawing.js";
import { columnHeight, columnKept, renderColumn } from "../drawing/column.js";
import { window as windowOf } from "../models/stop_reading.js";

// Room kept around the action when the pane follows it, in pixels.
const FOLLOW_MARGIN = 24;
// The action the pane follows: at a stop, the operation's own pointers,
// what changed and a freed node; in the live list, what the last pass
// added or where it deleted.
const STOP_ACTION = ".changed, .node.freed, .pointer[data-name]";
const LIVE_ACTION = ".node.added, text.deleted";
const reducedMotion = window.matchMedia("(prefers-reduced-motion: reduce)");
// A stop is drawn as a column in a pane narrower than this, in the
// drawing's units: a row of three nodes, with their nulls, is wider.
const COLUMN_BELOW = 440;
// The share of the window's height a column may take: the narration, the
// controls and the code's lines are under it.
const COLUMN_SHARE = 0.52;

export class DrawingPane {
  constructor(svg) {
    this.svg = svg;
    this.live = null;       // The live list, as last handed over.
    this.liveDrawn = true;  // Whether the drawing shows it as it is now.
    this.stop = null;       // The stop shown ({...view, fields}), or null.
    this.pass = null;       // The chosen pass, or null.
    this.scheduled = false;
    this.drawTime = 0;      // How long the last drawing of the live list took, in milliseconds.
    this.passLeft = () => {};  // Called when a chosen pass gives way to a stop or the live list.
    // A pane made wider or narrower (the presentation size, the window)
    // draws as much of the stop as fits it now, at the next frame: what it
    // draws may change the pane's own size.
    this.paneWidth = 0;
    new ResizeObserver(() => {
      requestAnimationFrame(() => {
        const width = this.svg.parentElement.clientWidth;
        if (this.showing === "stop" && width !== this.paneWidth) {
          this.redraw();
        }
      });
    }).observe(svg.parentElement);
  }

  // Follows `run`: each list it hands over is the live list.
  attach(run) {
    run.on("list", (list) => this.setLive(list));
    run.on("finished", () => this.draw());
  }

  // The program waits: the live list is drawn at once, if it is shown.
  quiet() {
    this.draw();
  }

  // What the pane shows: "pass", "stop" or "live".
  get showing() {
    return this.pass !== null ? "pass" : this.stop !== null ? "stop" : "live";
  }

  // A new live list: drawn at the next frame, if nothing else is shown.
  setLive(list) {
    this.live = list;
    this.liveDrawn = false;
    if (!this.scheduled) {
      this.scheduled = true;
      requestAnimationFrame(() => {
        this.scheduled = false;
        this.draw();
      });
    }
  }

  // Shows the stop `view` (with its fields or not), in place of a chosen
  // pass.
  showStop(view, fields) {
    this.stop = { ...view, fields };
    if (this.pass !== null) {
      this.pass = null;
      this.passLeft();
    }
    this.redraw();
  }

  // Shows the pass `pass` as it was drawn then.
  showPass(pass) {
    this.pass = pass;
    this.redraw();
  }

  // Leaves the chosen pass for what it covered: the stop, or the live list.
  leavePass() {
    if (this.pass !== null) {
      this.pass = null;
      this.passLeft();
      this.redraw();
    }
  }

  // Leaves the stop for the live list (or the chosen pass that covers it).
  leaveStop() {
    if (this.stop !== null) {
      this.stop = null;
      this.redraw();
    }
  }

  redraw() {
    this.liveDrawn = false;
    if (this.pass !== null) {
      render(this.svg, this.pass.list);
    } else if (this.stop !== null) {
      this.drawStop(this.stop);
      this.follow();
    } else {
      this.draw();
    }
  }

  // Draws the stop `stop` at the scale a stop is drawn (the style sheet's
  // --stop-scale): in a row, as many of its nodes as fit the pane's width;
  // in a pane too narrow for a row of a few, in a column, as many as fit a
  // share of the window's height, the column kept as tall through the pass
  // as its list and a new node need.
  drawStop(stop) {
    const pane = this.svg.parentElement;
    this.paneWidth = pane.clientWidth;
    const style = getComputedStyle(pane);
    const inside = pane.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const scale = parseFloat(getComputedStyle(this.svg).getPropertyValue("--stop-scale")) || 1;
    // A pane not laid out (the bench's, hidden) draws the nodes as they fit
    // a pane as wide as the window.
    const room = (inside > 0 ? inside : window.innerWidth) / scale;
    if (room >= COLUMN_BELOW) {
      const items = windowOf(stop, (drawn) => stopWidth(drawn, stop.pointers, stop.fields) <= room);
      renderStop(this.svg, { ...stop, items });
      return;
    }
    const tallest = (window.innerHeight * COLUMN_SHARE) / scale;
    const items = windowOf(stop, (drawn) => columnHeight(drawn, stop.pointers, stop.fields) <= tallest);
    renderColumn(this.svg, { ...stop, items }, Math.min(tallest, columnKept(this.live?.forwardLength ?? 0)));
  }

  // Keeps the action of the stop shown in view: the operation's own
  // pointers, what the statement before changed and a freed node, scrolling
  // the pane as little as it must (smoothly, unless motion is reduced). When
  // they do not all fit, what changed comes first.
  follow(behavior = reducedMotion.matches ? "auto" : "smooth", marks = STOP_ACTION) {
    const action = [...this.svg.querySelectorAll(marks)]
      .filter((mark) => !["head", "tail"].includes(mark.dataset.name) || mark.classList.contains("changed"));
    const pane = this.svg.parentElement;
    // Asked only where there is action to follow: measuring lays the
    // drawing out at once.
    if (action.length === 0 || pane.scrollWidth <= pane.clientWidth) {
      return;
    }
    const changed = action.filter((mark) => mark.classList.contains("changed"));
    const span = (marks) => {
      const box = pane.getBoundingClientRect();
      const rects = marks.map((mark) => mark.getBoundingClientRect());
      const from = Math.min(...rects.map((r) => r.left)) - box.left + pane.scrollLeft - FOLLOW_MARGIN;
      return { from, to: Math.max(...rects.map((r) => r.right)) - box.left + pane.scrollLeft + FOLLOW_MARGIN };
    };
    let { from, to } = span(action);
    if (to - from > pane.clientWidth && changed.length > 0) {
      ({ from, to } = span(changed));
    }
    let left = pane.scrollLeft;
    if (from < left || to - from > pane.clientWidth) {
      left = from;
    } else if (to > left + pane.clientWidth) {
      left = to - pane.clientWidth;
    }
    if (Math.abs(left - pane.scrollLeft) >= 1) {
      pane.scrollTo({ left, behavior });
    }
  }

  // Draws the live list now, if it is what the pane shows and it has
  // changed since it was drawn.
  draw() {
    if (this.showing === "live" && !this.liveDrawn && this.live !== null) {
      const start = performance.now();
      render(this.svg, this.live);
      this.drawTime = performance.now() - start;
      this.liveDrawn = true;
      this.follow("auto", LIVE_ACTION);
    }
  }

  // The drawing as it is: see drawing.js.
  readBack() {
    return readBack(this.svg);
  }
}
