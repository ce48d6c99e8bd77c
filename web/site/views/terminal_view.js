// The terminal: the widget and its fit to the pane, the keys and pastes it
// takes, and the feed (terminal_feed.js) that gives it what a run writes no
// faster than it draws, so that the program waits while it is behind.
/* global Terminal, FitAddon */
import { TerminalFeed } from "../models/terminal_feed.js";

const NOTICE_COLOUR = "\x1b[1;33m";
const PLAIN = "\x1b[0m";
const FULL_RESET = "\x1bc";  // Clears the screen and the scrollback.

const ROWS = 24;
const MOST_COLUMNS = 80;     // As a console opens; fewer where the page is narrow.
const FEWEST_COLUMNS = 20;
const FEWEST_ROWS = 10;      // Where the rows are fitted to the window's height,
const BOTTOM_ROOM = 8;       // ending this far above its bottom.
const SCROLLBACK = 5000;
// How much the terminal is given at a time, and how much it may have been
// given and not drawn yet.
const PIECE = 64 * 1024;
const IN_FLIGHT = 256 * 1024;
// When the feed holds more than FEED_HIGH bytes, the program waits until it
// holds FEED_LOW. (The feed drops lines that would scroll out of the
// scrollback unseen, so only a single pass's output beyond what the terminal
// keeps gets there.)
const FEED_HIGH = 4 * 1024 * 1024;
const FEED_LOW = 1024 * 1024;

const encoder = new TextEncoder();

// Tab is input, as at a console; Escape then Tab, or Shift+Tab, leaves the
// terminal for the page's next or previous control; Ctrl+V pastes.
function keyFilter() {
  let escaped = false;
  return (event) => {
    if (event.type !== "keydown") {
      return true;
    }
    if (event.key === "Tab" && (escaped || event.shiftKey)) {
      escaped = false;
      return false;  // Not the terminal's: the browser moves the focus.
    }
    if (event.key !== "Shift") {
      escaped = event.key === "Escape";
    }
    // Ctrl+V pastes, as everywhere else in the browser, rather than typing
    // the control character a console would read: left to the browser, it
    // brings the text as a paste event.
    return !(event.ctrlKey && !event.altKey && !event.metaKey && event.code === "KeyV");
  };
}

export class TerminalView {
  // `element` holds the widget; `changed` is called whenever the terminal
  // has drawn what it was given.
  constructor(element, changed) {
    this.element = element;
    this.changed = changed;
    this.widget = null;     // The terminal, once the widget has loaded.
    this.fitAddon = null;   // Fits the terminal's columns to its pane.
    this.feed = new TerminalFeed(MOST_COLUMNS, SCROLLBACK + ROWS + 100);
    this.inFlight = 0;      // Bytes given to the terminal and not drawn yet.
    this.linesDrawn = 0;    // The newlines the terminal has drawn, of those the feed counts.
    this.starts = new Map();  // The terminal's line where each pass kept starts, by pass.
    this.resumeWhenFed = null;  // Ends the program's wait for the feed to empty.
    this.run = null;        // The run it follows.
    this.runs = 0;          // How many runs it has followed.
  }

  get columns() {
    return this.widget === null ? MOST_COLUMNS : this.widget.cols;
  }

  // Opens the widget in its element; keys and pastes go to `input(kind,
  // data)`. `screenReader` is whether its screen-reader mode is on.
  open(input, screenReader) {
    const reducedMotion = window.matchMedia("(prefers-reduced-motion: reduce)");
    const terminal = new Terminal({
      convertEol: true, cursorBlink: !reducedMotion.matches, rows: ROWS, cols: MOST_COLUMNS, scrollback: SCROLLBACK,
      fontFamily: "ui-monospace, 'DejaVu Sans Mono', Menlo, Consolas, monospace", fontSize: this.fontSize(),
      theme: { background: "#1d1f21", foreground: "#e0e0e0", cursor: "#e0e0e0" },
      screenReaderMode: screenReader,
    });
    this.widget = terminal;
    this.fitAddon = new FitAddon.FitAddon();
    terminal.loadAddon(this.fitAddon);
    terminal.open(this.element);
    terminal.textarea.setAttribute("aria-describedby", "terminal-help");
    // The widget's scrolling pane is not a place to type: it stays out of
    // the Tab order, which leads to the terminal's own input.
    this.element.querySelector(".xterm-viewport")?.setAttribute("tabindex", "-1");
    // Fitted when the pane is first laid out, before it is first painted,
    // and whenever its size changes.
    new ResizeObserver(() => this.fit()).observe(this.element);
    window.addEventListener("resize", () => this.fitRows());
    // The text's size is the style sheet's (larger in the presentation
    // size), which a class of the page's root changes.
    new MutationObserver(() => {
      const size = this.fontSize();
      if (size !== terminal.options.fontSize) {
        terminal.options.fontSize = size;
      }
      this.fit();
    }).observe(document.documentElement, { attributes: true, attributeFilter: ["class"] });
    reducedMotion.addEventListener("change", () => {
      terminal.options.cursorBlink = !reducedMotion.matches;
    });
    terminal.attachCustomKeyEventHandler(keyFilter());
    terminal.onData((data) => input("keys", data));
    // Pasted text is text, never keys: taken before the widget sees it.
    this.element.addEventListener("paste", (event) => {
      event.preventDefault();
      event.stopPropagation();
      input("text", event.clipboardData?.getData("text/plain") ?? "");
    }, true);
    this.pump();
    this.markFirstPrompt();
  }

  // The size of the terminal's text, in pixels, as the style sheet gives it.
  fontSize() {
    return Number(getComputedStyle(this.element).getPropertyValue("--terminal-font-size")) || 14;
  }

  set screenReaderMode(on) {
    if (this.widget !== null) {
      this.widget.options.screenReaderMode = on;
    }
  }

  // Follows `run`: its echo and output are shown; a run after the first
  // starts on a clean screen.
  attach(run) {
    this.run = run;
    this.resumeWhenFed = null;
    this.starts = new Map();
    if (this.runs > 0) {
      this.feed.clear();
      this.linesDrawn = 0;
      this.showText(FULL_RESET);
    }
    this.runs += 1;
    run.on("echo", (text) => this.showText(text));
    run.on("output", (stream, bytes) => {
      if (stream === "output") {
        this.show(bytes);
      } else {
        this.showText(NOTICE_COLOUR);
        this.show(bytes);
        this.showText(PLAIN);
      }
    });
    run.on("list", () => {
      // Where the next pass's output starts.
      this.feed.mark(run.passes + 1);
      this.pump();
    });
    run.on("waiting", () => this.markFirstPrompt());
  }

  // --- The feed

  // Sends `bytes` to the terminal, after everything sent before.
  show(bytes) {
    if (bytes.length > 0) {
      this.feed.push(bytes);
      this.pump();
    }
  }

  showText(text) {
    this.show(encoder.encode(text));
  }

  // Gives the terminal what it can take now; called again as it draws.
  pump() {
    if (this.widget === null) {
      return;
    }
    this.placeMarks(this.feed.reached());
    while (this.inFlight < IN_FLIGHT) {
      const piece = this.feed.take(PIECE);
      if (piece === null) {
        break;
      }
      this.placeMarks(this.feed.reached());
      const lines = this.feed.lines;
      const runs = this.runs;
      this.inFlight += piece.length;
      this.widget.write(piece, () => {
        this.inFlight -= piece.length;
        if (runs === this.runs) {
          this.linesDrawn = lines;  // Not for a piece of a run before the last restart.
        }
        this.feed.done(piece);
        this.pump();
        this.fed();
      });
    }
  }

  // Notes the terminal's line at which each pass that `marks` name starts,
  // so that the history can bring it into view.
  placeMarks(marks) {
    for (const { tag, seen, line } of marks) {
      if (seen) {
        this.starts.set(tag, line);
      }
    }
  }

  // Forgets where pass `tag` starts.
  forget(tag) {
    this.starts.delete(tag);
  }

  // Whether the terminal has drawn everything it was given.
  idle() {
    return this.widget !== null && this.feed.size === 0 && this.inFlight === 0;
  }

  // Whether the program should wait for the terminal to catch up.
  behind() {
    return this.feed.size > FEED_HIGH;
  }

  whenCaughtUp(resume) {
    this.resumeWhenFed = resume;
  }

  // The terminal's rows and the cursor's row, for the line discipline.
  screen() {
    return this.widget === null ? null : { rows: this.widget.rows, cursorRow: this.widget.buffer.active.cursorY };
  }

  // The terminal has drawn a piece: a program waiting for the feed may go
  // on, and input that waited for the echo to be drawn is taken.
  fed() {
    if (this.resumeWhenFed !== null && this.feed.size <= FEED_LOW) {
      const resume = this.resumeWhenFed;
      this.resumeWhenFed = null;
      resume();
    }
    this.run?.takeInput();
    this.changed();
  }

  // Marks the time the first prompt has been handed to the terminal, once
  // it is open, for the benchmark.
  markFirstPrompt() {
    if (this.widget !== null && this.run?.waiting && performance.getEntriesByName("dlist: first prompt").length === 0) {
      performance.mark("dlist: first prompt");
    }
  }

  // Fits the terminal's columns to its pane, at most MOST_COLUMNS; a
  // terminal not shown (the bench's view is) keeps its columns.
  fit() {
    if (this.element.getClientRects().length === 0) {
      return;
    }
    const proposed = this.fitAddon.proposeDimensions();
    if (proposed === undefined || Number.isNaN(proposed.cols)) {
      return;
    }
    const columns = Math.max(FEWEST_COLUMNS, Math.min(MOST_COLUMNS, proposed.cols));
    if (columns !== this.widget.cols) {
      this.widget.resize(columns, this.widget.rows);
      this.feed.columns = columns;
      this.run?.discipline.resize(columns);
    }
    this.fitRows();
  }

  // Where the style sheet says the terminal ends at the window's bottom (a
  // lesson's layout, which fits the window), as many rows as reach there,
  // up to ROWS and no fewer than FEWEST_ROWS; else ROWS. At the next frame,
  // since the rows change the pane's height, which is watched.
  fitRows() {
    requestAnimationFrame(() => {
      const widget = this.widget;
      const screen = this.element.querySelector(".xterm-screen");
      if (widget === null || screen === null || this.element.getClientRects().length === 0) {
        return;
      }
      let rows = ROWS;
      if (getComputedStyle(this.element).getPropertyValue("--terminal-fills").trim() === "window") {
        const row = screen.getBoundingClientRect().height / widget.rows;
        // Under the rows: the pane's padding, and what its section has
        // under it (the status line).
        const section = this.element.closest("section") ?? this.element;
        const below = section.getBoundingClientRect().bottom - screen.getBoundingClientRect().bottom;
        const room = window.innerHeight - BOTTOM_ROOM - (screen.getBoundingClientRect().top + window.scrollY) - below;
        rows = Math.max(FEWEST_ROWS, Math.min(ROWS, Math.floor(room / row)));
      }
      if (rows !== widget.rows) {
        widget.resize(widget.cols, rows);
      }
    });
  }

  // --- Where a pass is

  // The row of the terminal's buffer where the line after `line` newlines
  // starts, or null if it has scrolled out of the scrollback. Lines are
  // counted back from the cursor's, each row that wraps on from the one
  // above being part of its line, so the answer holds however the rows have
  // been rewrapped to the terminal's width since.
  rowOfLine(line) {
    const buffer = this.widget.buffer.active;
    const wraps = (y) => buffer.getLine(y)?.isWrapped === true;
    let y = buffer.baseY + buffer.cursorY;
    for (let back = this.linesDrawn - line; ; --back) {
      while (y > 0 && wraps(y)) {
        --y;
      }
      if (back === 0) {
        return y;
      }
      if (back < 0 || y === 0) {
        return null;
      }
      --y;
    }
  }

  // Scrolls the terminal to the start of pass `number`'s output, if it
  // still holds it.
  scrollToPass(number) {
    const start = this.starts.get(number);
    let row = start === undefined || this.widget === null ? null : this.rowOfLine(start);
    if (row !== null) {
      // A pass opens with blank lines; its first written line goes on top.
      const buffer = this.widget.buffer.active;
      while (row < buffer.length - 1 && buffer.getLine(row)?.translateToString(true) === "") {
        row += 1;
      }
      this.widget.scrollToLine(row);
    }
  }

  scrollToBottom() {
    this.widget?.scrollToBottom();
  }

  // The rows the terminal shows, as text.
  text() {
    const buffer = this.widget.buffer.active;
    const rows = [];
    for (let y = 0; y < this.widget.rows; ++y) {
      rows.push(buffer.getLine(buffer.baseY + y)?.translateToString(true) ?? "");
    }
    return rows.join("\n");
  }

  focus() {
    this.widget?.focus();
  }
}
