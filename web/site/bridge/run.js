// One run of the dialogue, from its greeting to its end: what it has written,
// the input it has not read yet, and how it stands. The page's features
// follow a run through its events, and a run that is replaced (Start again)
// drops its listeners and its waits where it stands: nothing it still asks
// reaches the page, and nothing of the run before it is held.
//
// Events, in what they carry (besides those of every run, run_base.js):
//  - "running": the program has started and waits for nothing but input;
//  - "output" (stream, bytes): it wrote `bytes` to its stream "output" or
//    "notices", valid during the call only;
//  - "echo" (text): the line discipline echoes typed text;
//  - "list" (list, before): it handed the list over after a pass (or, with
//    list.read null, before the first), `before` the list handed over last;
//  - "mark" (kind): it reached a mark of the list's code (steps.h), where
//    a stopper may stop it;
//  - "read" (bytes): it read `bytes` of the typed input, valid during the
//    call only;
//  - "waiting": it waits for typed input and has been given all there is;
//  - "progress": it gave the page its thread in the middle of long input;
//  - "finished" (how): it ended, was interrupted, or failed.
import { LineDiscipline } from "../models/line_discipline.js";
import { RunBase } from "./run_base.js";
import { TextRecord } from "../models/terminal_feed.js";

// What a run keeps of each stream: the last so many bytes.
const OUTPUT_KEPT = 16 * 1024 * 1024;
const NOTICES_KEPT = 1024 * 1024;
// Pasted text is taken this many characters at a time, each piece a task of
// its own, so that a paste of any length leaves the page answering.
const TEXT_PIECE = 4096;

// Calls `then` as a task of its own, once the page has had its turn.
const channel = new MessageChannel();
const afterYield = [];
channel.port1.onmessage = () => afterYield.shift()();
export function yieldToPage(then) {
  afterYield.push(then);
  channel.port2.postMessage(null);
}

// How long the program runs before the page takes its thread back, in
// milliseconds: long enough to do much, short enough that the page answers
// keys and draws at once.
const TIME_SLICE = 25;

export class Run extends RunBase {
  // `terminal` is where the run's echo goes and what it asks of the screen:
  // idle(), whether everything shown so far has been drawn, and screen(),
  // its rows and the cursor's row, or null; behind(), whether it has
  // fallen behind the program's output, and whenCaughtUp(resume); `columns`
  // its width.
  constructor(terminal, columns) {
    super();
    this.terminal = terminal;
    this.output = new TextRecord(OUTPUT_KEPT);
    this.notices = new TextRecord(NOTICES_KEPT);
    this.discipline = new LineDiscipline(columns);
    this.sliceStart = 0;       // When the program last got the thread.
    this.deferred = [];        // Input not taken yet: [kind, data] (see input()).
    this.takingPaused = false;  // Whether taking input waits for the page's turn.
    this.reader = null;        // The program's wait for input: {resolve, room}.
    this.rest = null;          // What is left of a line longer than the program's read.
    this.waiting = false;      // Whether the program waits for typed input.
    this.inputRead = 0;        // Bytes of input the program has read.
  }

  // Whether the program waits for input, with none left to give it.
  get idle() {
    return this.waiting && this.rest === null && this.deferred.length === 0 && !this.takingPaused;
  }

  // How much of the input given so far is still to be read, in bytes.
  get inputLeft() {
    return (this.rest?.length ?? 0) + this.discipline.pendingBytes();
  }

  replace() {
    super.replace();
    this.reader = null;
    this.deferred = [];
  }

  finish(how, reason = "") {
    if (this.live) {
      this.reader = null;
      this.deferred = [];
      super.finish(how, reason);
    }
  }

  // --- What the program does, through the bridge (program.js)

  wrote(stream, bytes) {
    this.discipline.output(bytes);
    (stream === "output" ? this.output : this.notices).push(bytes);
    this.emit("output", stream, bytes);
  }

  // Resolves with at most `room` bytes of typed text once there is a line
  // to read, or with none once the input has ended.
  nextText(room) {
    return new Promise((resolve) => {
      if (this.live) {
        this.reader = { resolve, room };
        this.serve();
      }
    });
  }

  // Whether the page wants its thread back: the program has run its time
  // slice, or the terminal has fallen behind.
  wantsPause() {
    return performance.now() - this.sliceStart > TIME_SLICE || this.terminal.behind();
  }

  // Gives the page its thread: resolves once it has drawn and taken input,
  // and once the terminal has caught up with the program.
  pause() {
    return new Promise((resolve) => {
      const resume = () => {
        if (this.live) {
          this.sliceStart = performance.now();
          resolve();
        }
      };
      this.emit("progress");
      if (this.terminal.behind()) {
        this.terminal.whenCaughtUp(resume);
      } else {
        yieldToPage(resume);
      }
    });
  }

  // --- Input

  // Takes keys from the terminal ("keys") or pasted and scripted text
  // ("text"), in the order they came.
  input(kind, data) {
    if (!this.live || this.discipline.closed) {
      return;
    }
    this.deferred.push([kind, data]);
    this.takeInput();
  }

  // Takes what input it can now. While the line is on screen, its echo
  // depends on where the terminal's cursor is, so input waits until the
  // terminal has drawn everything before it (the terminal calls this again
  // when it has). A long text is taken a piece at a time, with the page's
  // turn between pieces.
  takeInput() {
    const { deferred, discipline } = this;
    while (deferred.length > 0 && !this.takingPaused && this.live && !discipline.closed) {
      if (discipline.shown && !this.terminal.idle()) {
        return;
      }
      const item = deferred[0];
      const [kind, data] = item;
      if (kind === "text" && data.length > TEXT_PIECE) {
        // Not between the halves of a surrogate pair.
        const cut = data.charCodeAt(TEXT_PIECE) >= 0xdc00 && data.charCodeAt(TEXT_PIECE) <= 0xdfff
          ? TEXT_PIECE - 1 : TEXT_PIECE;
        item[1] = data.slice(cut);
        this.take(kind, data.slice(0, cut));
        this.takingPaused = true;
        yieldToPage(() => {
          this.takingPaused = false;
          this.takeInput();
          this.emit("waiting");
        });
        return;
      }
      deferred.shift();
      this.take(kind, data);
    }
    if (discipline.closed) {
      deferred.length = 0;
    }
  }

  take(kind, data) {
    const { discipline } = this;
    const screen = this.terminal.screen();
    this.emit("echo", kind === "keys" ? discipline.typeKeys(data, screen) : discipline.typeText(data, screen));
    if (discipline.interrupted) {
      this.finish("interrupted");
      return;
    }
    this.sliceStart = performance.now();
    this.serve();
  }

  // Hands the program what it waits for, if there is anything: at most the
  // room it has of the next line, or the end of the input.
  serve() {
    const reader = this.reader;
    if (reader === null) {
      return;
    }
    let bytes = this.rest;
    if (bytes === null) {
      const read = this.discipline.read();
      this.emit("echo", read.echo);
      bytes = read.bytes;
    }
    if (bytes === null) {
      this.waiting = true;
      this.emit("waiting");
      return;
    }
    this.reader = null;
    this.waiting = false;
    this.rest = bytes.length > reader.room ? bytes.subarray(reader.room) : null;
    const given = bytes.subarray(0, reader.room);
    this.inputRead += given.length;
    this.emit("read", given);
    reader.resolve(given);
  }
}
