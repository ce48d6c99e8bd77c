// The page's line discipline: what a console does between the keyboard and a
// program that reads whole lines. It keeps the line being typed, edits it,
// echoes it to the terminal, and hands finished lines to the program as
// UTF-8 bytes.
//
//  - Every character that is not one of the controls below reaches the
//    program as typed: tab, vertical tab, form feed and NUL included. A tab
//    is echoed as the spaces to the next tab stop; every other control (C0,
//    DEL, C1, ESC among them) is echoed in caret notation (^[, ^?, M-^[), so
//    that nothing typed or pasted can ever drive the terminal.
//  - Enter (CR, LF, or CR LF together) ends the line. Backspace erases one
//    character as the screen shows it: a wide character, a letter with its
//    combining marks, a tab's spaces, back across wrapped rows. Ctrl-U erases
//    the whole line, Ctrl-W the word before the cursor. Ctrl-D hands over the
//    line without ending it, or, on an empty line, ends the input. Ctrl-C
//    interrupts the program.
//  - Keys (typeKeys) come as the terminal encodes them: Left, Right, Home,
//    End and Delete edit the line (Ctrl with Left or Right moves by words);
//    every other key (arrows up and down, function keys, Insert, Page Up and
//    Down, Alt combinations, Escape) is ignored. Pasted and scripted text
//    (typeText) has no keys: an ESC in it is a character like any other.
//
// The line is drawn only while the program waits for input: text typed while
// it runs is kept, and echoed when the program comes to read it, so that the
// screen shows each line at the prompt that reads it and the program's
// output never runs through a line being edited. Only what is on screen can
// be edited: on a line longer than the screen, Left, Home and the erasing
// keys stop at the top row, and Ctrl-U, which erases all of it, marks the
// line ^U and starts afresh on the next row, as a console's kill does.
//
// No page state: the page passes in what it knows of the terminal (its
// width, the screen row of its cursor) and writes the echo it is given.

const ESC = "\x1b";
const CR = 0x0d;
const LF = 0x0a;
const TAB = 0x09;
const TAB_STOP = 8;
const CSI_ERASE_BELOW = `${ESC}[J`;
const MOST_RECORDED = 1 << 20;  // Characters of what was typed kept for record().

// The controls the discipline acts on; every other character is input.
const ERASE = new Set([0x08, 0x7f]);  // Backspace, either code.
const KILL = 0x15;                    // Ctrl-U
const WORD_ERASE = 0x17;              // Ctrl-W
const END_OF_FILE = 0x04;             // Ctrl-D
const INTERRUPT = 0x03;               // Ctrl-C
const CONTROLS = new Set([CR, LF, ...ERASE, KILL, WORD_ERASE, END_OF_FILE, INTERRUPT]);  // See control().

// Character widths as the terminal widget gives them (xterm.js's Unicode 6
// tables): 0 for combining marks, 2 for East Asian wide characters, 1 for
// the rest; web/tests/widths_test.js holds them to the widget's at every
// code point. Controls never reach the screen as themselves (see glyph()).
const COMBINING = [
  [0x0300, 0x036f], [0x0483, 0x0486], [0x0488, 0x0489], [0x0591, 0x05bd], [0x05bf, 0x05bf],
  [0x05c1, 0x05c2], [0x05c4, 0x05c5], [0x05c7, 0x05c7], [0x0600, 0x0603], [0x0610, 0x0615],
  [0x064b, 0x065e], [0x0670, 0x0670], [0x06d6, 0x06e4], [0x06e7, 0x06e8], [0x06ea, 0x06ed],
  [0x070f, 0x070f], [0x0711, 0x0711], [0x0730, 0x074a], [0x07a6, 0x07b0], [0x07eb, 0x07f3],
  [0x0901, 0x0902], [0x093c, 0x093c], [0x0941, 0x0948], [0x094d, 0x094d], [0x0951, 0x0954],
  [0x0962, 0x0963], [0x0981, 0x0981], [0x09bc, 0x09bc], [0x09c1, 0x09c4], [0x09cd, 0x09cd],
  [0x09e2, 0x09e3], [0x0a01, 0x0a02], [0x0a3c, 0x0a3c], [0x0a41, 0x0a42], [0x0a47, 0x0a48],
  [0x0a4b, 0x0a4d], [0x0a70, 0x0a71], [0x0a81, 0x0a82], [0x0abc, 0x0abc], [0x0ac1, 0x0ac5],
  [0x0ac7, 0x0ac8], [0x0acd, 0x0acd], [0x0ae2, 0x0ae3], [0x0b01, 0x0b01], [0x0b3c, 0x0b3c],
  [0x0b3f, 0x0b3f], [0x0b41, 0x0b43], [0x0b4d, 0x0b4d], [0x0b56, 0x0b56], [0x0b82, 0x0b82],
  [0x0bc0, 0x0bc0], [0x0bcd, 0x0bcd], [0x0c3e, 0x0c40], [0x0c46, 0x0c48], [0x0c4a, 0x0c4d],
  [0x0c55, 0x0c56], [0x0cbc, 0x0cbc], [0x0cbf, 0x0cbf], [0x0cc6, 0x0cc6], [0x0ccc, 0x0ccd],
  [0x0ce2, 0x0ce3], [0x0d41, 0x0d43], [0x0d4d, 0x0d4d], [0x0dca, 0x0dca], [0x0dd2, 0x0dd4],
  [0x0dd6, 0x0dd6], [0x0e31, 0x0e31], [0x0e34, 0x0e3a], [0x0e47, 0x0e4e], [0x0eb1, 0x0eb1],
  [0x0eb4, 0x0eb9], [0x0ebb, 0x0ebc], [0x0ec8, 0x0ecd], [0x0f18, 0x0f19], [0x0f35, 0x0f35],
  [0x0f37, 0x0f37], [0x0f39, 0x0f39], [0x0f71, 0x0f7e], [0x0f80, 0x0f84], [0x0f86, 0x0f87],
  [0x0f90, 0x0f97], [0x0f99, 0x0fbc], [0x0fc6, 0x0fc6], [0x102d, 0x1030], [0x1032, 0x1032],
  [0x1036, 0x1037], [0x1039, 0x1039], [0x1058, 0x1059], [0x1160, 0x11ff], [0x135f, 0x135f],
  [0x1712, 0x1714], [0x1732, 0x1734], [0x1752, 0x1753], [0x1772, 0x1773], [0x17b4, 0x17b5],
  [0x17b7, 0x17bd], [0x17c6, 0x17c6], [0x17c9, 0x17d3], [0x17dd, 0x17dd], [0x180b, 0x180d],
  [0x18a9, 0x18a9], [0x1920, 0x1922], [0x1927, 0x1928], [0x1932, 0x1932], [0x1939, 0x193b],
  [0x1a17, 0x1a18], [0x1b00, 0x1b03], [0x1b34, 0x1b34], [0x1b36, 0x1b3a], [0x1b3c, 0x1b3c],
  [0x1b42, 0x1b42], [0x1b6b, 0x1b73], [0x1dc0, 0x1dca], [0x1dfe, 0x1dff], [0x200b, 0x200f],
  [0x202a, 0x202e], [0x2060, 0x2063], [0x206a, 0x206f], [0x20d0, 0x20ef], [0x302a, 0x302f],
  [0x3099, 0x309a], [0xa806, 0xa806], [0xa80b, 0xa80b], [0xa825, 0xa826], [0xfb1e, 0xfb1e],
  [0xfe00, 0xfe0f], [0xfe20, 0xfe23], [0xfeff, 0xfeff], [0xfff9, 0xfffb],
  [0x10a01, 0x10a03], [0x10a05, 0x10a06], [0x10a0c, 0x10a0f], [0x10a38, 0x10a3a], [0x10a3f, 0x10a3f],
  [0x1d167, 0x1d169], [0x1d173, 0x1d182], [0x1d185, 0x1d18b], [0x1d1aa, 0x1d1ad], [0x1d242, 0x1d244],
  [0xe0001, 0xe0001], [0xe0020, 0xe007f], [0xe0100, 0xe01ef],
];
const WIDE = [
  [0x1100, 0x115f], [0x2329, 0x232a], [0x2e80, 0x303e], [0x3040, 0xa4cf], [0xac00, 0xd7a3],
  [0xf900, 0xfaff], [0xfe10, 0xfe19], [0xfe30, 0xfe6f], [0xff00, 0xff60], [0xffe0, 0xffe6],
  [0x20000, 0x2fffd], [0x30000, 0x3fffd],
];

function inRanges(codePoint, ranges) {
  let low = 0;
  let high = ranges.length - 1;
  while (low <= high) {
    const middle = (low + high) >> 1;
    if (codePoint > ranges[middle][1]) {
      low = middle + 1;
    } else if (codePoint < ranges[middle][0]) {
      high = middle - 1;
    } else {
      return true;
    }
  }
  return false;
}

// The number of terminal cells a printable code point takes.
function width(codePoint) {
  if (codePoint < 0x7f) {
    return 1;
  }
  if (inRanges(codePoint, COMBINING)) {
    return 0;
  }
  return inRanges(codePoint, WIDE) ? 2 : 1;
}

// Whether the terminal would act on a code point rather than show it.
const isControl = (codePoint) => codePoint < 0x20 || (codePoint >= 0x7f && codePoint <= 0x9f);

// How a control is echoed: ^@ to ^_ for C0, ^? for DEL, and M- before
// the same for C1, as `cat -v` shows them.
function caret(codePoint) {
  if (codePoint >= 0x80) {
    return `M-${caret(codePoint - 0x80)}`;
  }
  return codePoint === 0x7f ? "^?" : `^${String.fromCharCode(codePoint + 0x40)}`;
}

// One character of the line as the screen shows it: `text`, what reaches
// the program; `shown`, what the terminal is given to show it; `width`,
// its cells (null for a tab, whose cells depend on where it is: see
// Layout); `ascii`, its byte if it is one, else -1. Combining marks join
// the character before them, as the terminal draws them (see insert()).
function makeGlyph(codePoint) {
  if (codePoint >= 0xd800 && codePoint <= 0xdfff) {
    codePoint = 0xfffd;  // A lone surrogate: UTF-8 has no bytes for it.
  }
  const text = String.fromCodePoint(codePoint);
  const ascii = codePoint < 0x80 ? codePoint : -1;
  if (codePoint === TAB) {
    return { text, shown: null, width: null, ascii };
  }
  if (isControl(codePoint)) {
    const shown = caret(codePoint);
    return { text, shown, width: shown.length, ascii };
  }
  return { text, shown: text, width: width(codePoint), ascii };
}

// The glyphs of ASCII, made once: a paste is mostly these.
const ASCII_GLYPHS = Array.from({ length: 0x80 }, (_, codePoint) => Object.freeze(makeGlyph(codePoint)));

const glyph = (codePoint) => (codePoint < 0x80 ? ASCII_GLYPHS[codePoint] : makeGlyph(codePoint));

// `g` with the combining mark `mark` (a glyph) joined to it.
const joined = (g, mark) => ({ text: g.text + mark.text, shown: g.shown + mark.shown, width: g.width, ascii: -1 });

const isSpace = (g) => g.ascii === 0x20 || g.ascii === TAB || g.ascii === 0x0b || g.ascii === 0x0c;

// What the terminal is given to draw glyph `g`, `cells` wide.
const drawn = (g, cells) => (g.shown === null ? " ".repeat(cells) : g.shown);

// What the terminal is given to draw `glyphs` [from, to), laid out as `lines`.
function drawnGlyphs(glyphs, lines, from, to) {
  let echo = "";
  for (let i = from; i < to; ++i) {
    echo += drawn(glyphs[i], lines.widths[i]);
  }
  return echo;
}

// What `glyphs` give the program, as text.
const textOf = (glyphs) => glyphs.map((g) => g.text).join("");

// Where each glyph of a line goes on screen, when the line starts at
// `column` of row 0 (`columns` meaning that row is full, and the next
// character wraps): glyph i starts at rows[i], columns[i], and takes
// widths[i] cells, a tab's worked out. A glyph that does not fit on its
// row starts the next one, as the terminal wraps it. `end` is where the
// cursor is after the last glyph.
class Layout {
  constructor(glyphs, column, columns) {
    const count = glyphs.length;
    this.count = count;
    this.rows = new Int32Array(count);
    this.columns = new Int32Array(count);
    this.widths = new Int32Array(count);
    let row = 0;
    for (let i = 0; i < count; ++i) {
      let cells = glyphs[i].width;
      if (cells === null) {
        if (column >= columns) {
          row += 1;
          column = 0;
        }
        cells = Math.min(TAB_STOP - (column % TAB_STOP), columns - column);
      } else if (cells > 0 && column + cells > columns) {
        row += 1;
        column = 0;
      }
      this.rows[i] = row;
      this.columns[i] = column;
      this.widths[i] = cells;
      column += cells;
    }
    this.end = { row, column };
  }

  // Where glyph i starts, or the end for i = count.
  place(i) {
    return i < this.count ? { row: this.rows[i], column: this.columns[i] } : this.end;
  }

  // The cells of all the glyphs.
  cells() {
    let sum = 0;
    for (let i = 0; i < this.count; ++i) {
      sum += this.widths[i];
    }
    return sum;
  }

  // The first glyph on row `row` or below; count if there is none.
  firstOnRow(row) {
    let low = 0;
    let high = this.count;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (this.rows[middle] < row) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    return low;
  }
}

const encoder = new TextEncoder();

// The bytes of a line: its glyphs' text, in UTF-8, and a newline if ended.
function bytesOf(glyphs, newline) {
  let ascii = 0;
  while (ascii < glyphs.length && glyphs[ascii].ascii >= 0) {
    ++ascii;
  }
  let rest = new Uint8Array(0);
  if (ascii < glyphs.length) {
    let text = "";
    for (let i = ascii; i < glyphs.length; ++i) {
      text += glyphs[i].text;
    }
    rest = encoder.encode(text);
  }
  const bytes = new Uint8Array(ascii + rest.length + (newline ? 1 : 0));
  for (let i = 0; i < ascii; ++i) {
    bytes[i] = glyphs[i].ascii;
  }
  bytes.set(rest, ascii);
  if (newline) {
    bytes[bytes.length - 1] = LF;
  }
  return bytes;
}

class LineDiscipline {
  // A discipline for a terminal `columns` wide.
  constructor(columns = 80) {
    this.columns = columns;
    this.glyphs = [];           // The line being typed.
    this.cursor = 0;            // Where in it the next character goes.
    this.shown = false;         // Whether it is drawn: the program waits for it.
    this.place = null;          // While shown: the terminal cursor, {row, column}, from where the line starts.
    this.queue = [];            // Lines handed over: {bytes, glyphs, newline, drawn} or {end: true},
    this.queueRead = 0;         // the first queueRead of them read already,
    this.queueBytes = 0;        // and the bytes of those not read yet.
    this.lineWidth = 0;         // Cells on the terminal's current line before where the line starts.
    this.carriageReturn = false;  // Whether the last text character was CR, so that LF after it is no second line.
    this.ended = false;         // Whether the input has ended (Ctrl-D on an empty line).
    this.interrupted = false;   // Whether Ctrl-C interrupted the program.
    this.screenRows = Infinity;   // While taking input: the screen's rows,
    this.screenTop = -Infinity;   // and the row of the line at its top.
    this.typed = "";            // What was handed over, as typed (see record()).
  }

  // What was typed, as text that typed again gives the program the same
  // input: each line handed over and how (Enter, or Ctrl-D after text),
  // the end of the input and Ctrl-C, and the line being typed. Up to
  // `most` characters; null beyond.
  record(most = Infinity) {
    const text = this.typed + textOf(this.glyphs);
    return text.length > most ? null : text;
  }

  // The terminal is now `columns` wide; it has rewrapped what it shows.
  resize(columns) {
    this.columns = columns;
    if (this.shown) {
      this.place = this.layout().place(this.cursor);
    }
  }

  // Notes text that the program wrote to the terminal, where the next line
  // will start. The program writes ASCII: a byte a cell.
  output(bytes) {
    const newline = bytes.lastIndexOf(LF);
    this.lineWidth = newline < 0 ? this.lineWidth + bytes.length : bytes.length - newline - 1;
  }

  // The bytes handed over and not read yet.
  pendingBytes() {
    return this.queueBytes;
  }

  // Whether nothing more will be read: the input has ended or the program
  // was interrupted.
  get closed() {
    return this.ended || this.interrupted;
  }

  // Keys as the terminal encodes them. `screen`, when given, is what the
  // terminal shows once it has drawn all it was given: {rows, cursorRow},
  // its rows and the row its cursor is on, from the top; without it, the
  // whole line counts as on screen. Returns the echo for the terminal.
  typeKeys(data, screen = null) {
    return this.take(data, true, screen);
  }

  // Text pasted or typed by a script: every character as it is. Returns
  // the echo, as typeKeys() does.
  typeText(text, screen = null) {
    return this.take(text, false, screen);
  }

  // The program waits for input: returns what it reads now, `bytes` (an
  // empty array at the end of the input, null if nothing is ready yet),
  // and `echo`, for the terminal first. With nothing ready, the line being
  // typed is drawn, and is edited on screen from now on.
  read() {
    if (this.interrupted) {
      return { bytes: null, echo: "" };
    }
    if (this.queueRead < this.queue.length) {
      const line = this.queue[this.queueRead];
      this.queue[this.queueRead] = null;
      this.queueRead += 1;
      if (this.queueRead === this.queue.length) {
        this.queue = [];
        this.queueRead = 0;
      }
      if (line.end) {
        return { bytes: new Uint8Array(0), echo: "" };
      }
      this.queueBytes -= line.bytes.length;
      return { bytes: line.bytes, echo: line.drawn ? "" : this.echoWhole(line.glyphs, line.newline) };
    }
    if (this.shown || this.ended) {
      return { bytes: null, echo: "" };
    }
    this.shown = true;
    const lines = this.layout();
    this.place = { row: 0, column: this.startColumn() };
    this.look(null);
    const echo = this.print(0, this.glyphs.length, lines);
    return { bytes: null, echo: echo + this.moveTo(lines.place(this.cursor), lines) };
  }

  // --- Taking input

  take(text, keys, screen) {
    if (this.closed) {
      return "";
    }
    this.look(screen);
    let echo = "";
    let run = [];  // Characters to insert, gathered so that a paste is laid out once.
    const flush = () => {
      if (run.length > 0) {
        echo += this.insert(run);
        run = [];
      }
    };
    for (let i = 0; i < text.length && !this.closed;) {
      const codePoint = text.codePointAt(i);
      if (keys && codePoint === 0x1b) {
        flush();
        const sequence = keySequence(text, i);
        echo += this.key(sequence.final, sequence.parameters);
        i = sequence.next;
        continue;
      }
      i += codePoint > 0xffff ? 2 : 1;
      const afterCarriageReturn = this.carriageReturn;
      this.carriageReturn = !keys && codePoint === CR;
      if (codePoint === LF && afterCarriageReturn) {
        continue;
      }
      if (CONTROLS.has(codePoint)) {
        flush();
        echo += this.control(codePoint);
      } else {
        run.push(codePoint);
      }
    }
    flush();
    return echo;
  }

  control(codePoint) {
    if (codePoint === CR || codePoint === LF) {
      return this.handOver(true);
    }
    if (ERASE.has(codePoint)) {
      return this.erase(this.cursor - 1, this.cursor);
    }
    if (codePoint === KILL) {
      return this.kill();
    }
    if (codePoint === WORD_ERASE) {
      return this.erase(this.wordStart(this.cursor), this.cursor);
    }
    if (codePoint === END_OF_FILE) {
      if (this.glyphs.length > 0) {
        return this.handOver(false);
      }
      this.ended = true;
      this.queue.push({ end: true });
      this.note("\x04");
      return "";
    }
    return this.interrupt();
  }

  // An editing key: `final` and `parameters` of its escape sequence.
  key(final, parameters) {
    const [code, modifier] = parameters.split(";");
    const modifiers = Number(modifier ?? 1) - 1;  // Shift 1, Alt 2, Ctrl 4, Meta 8.
    if ((modifiers & 10) !== 0) {
      return "";  // An Alt or Meta combination: ignored, as every one is.
    }
    const byWord = (modifiers & 4) !== 0;
    if (final === "D") {
      return this.moveCursor(byWord ? this.wordStart(this.cursor) : this.cursor - 1);
    }
    if (final === "C") {
      return this.moveCursor(byWord ? this.wordEnd(this.cursor) : this.cursor + 1);
    }
    if (final === "H" || (final === "~" && (code === "1" || code === "7"))) {
      return this.moveCursor(0);
    }
    if (final === "F" || (final === "~" && (code === "4" || code === "8"))) {
      return this.moveCursor(this.glyphs.length);
    }
    if (final === "~" && code === "3") {
      return this.erase(this.cursor, this.cursor + 1);
    }
    return "";
  }

  wordStart(from) {
    while (from > 0 && isSpace(this.glyphs[from - 1])) {
      --from;
    }
    while (from > 0 && !isSpace(this.glyphs[from - 1])) {
      --from;
    }
    return from;
  }

  wordEnd(from) {
    const length = this.glyphs.length;
    while (from < length && isSpace(this.glyphs[from])) {
      ++from;
    }
    while (from < length && !isSpace(this.glyphs[from])) {
      ++from;
    }
    return from;
  }

  // --- Changing the line

  // Inserts the characters `codePoints` at the cursor.
  insert(codePoints) {
    const before = this.shown ? this.layout() : null;
    let from = this.cursor;
    // At the end of the line, as typing and pasting mostly are, the new
    // glyphs go straight onto it.
    const atEnd = this.cursor === this.glyphs.length;
    const added = atEnd ? this.glyphs : [];
    const first = added.length;
    for (const codePoint of codePoints) {
      const g = glyph(codePoint);
      if (g.width !== 0) {
        added.push(g);
      } else if (added.length > first) {
        added[added.length - 1] = joined(added[added.length - 1], g);
      } else if (this.cursor > 0 && this.glyphs[this.cursor - 1].shown !== null) {
        this.glyphs[this.cursor - 1] = joined(this.glyphs[this.cursor - 1], g);
        from = this.cursor - 1;
      } else {
        // A combining mark with nothing to join is drawn on a dotted
        // circle, so that it can be seen, and erased.
        added.push({ text: g.text, shown: `\u25cc${g.shown}`, width: 1, ascii: -1 });
      }
    }
    if (!atEnd) {
      this.glyphs = this.glyphs.slice(0, this.cursor).concat(added, this.glyphs.slice(this.cursor));
    }
    this.cursor += added.length - first;
    return this.shown ? this.redraw(from, before) : "";
  }

  // Erases the glyphs [start, end), if they are there and on screen.
  erase(start, end) {
    start = Math.max(start, 0);
    end = Math.min(end, this.glyphs.length);
    if (start >= end) {
      return "";
    }
    const before = this.shown ? this.layout() : null;
    if (this.shown && start < this.firstOnScreen(before)) {
      return "";
    }
    this.glyphs.splice(start, end - start);
    this.cursor = start;
    return this.shown ? this.redraw(start, before) : "";
  }

  // Ctrl-U: erases the whole line.
  kill() {
    const before = this.shown ? this.layout() : null;
    const wholeOnScreen = !this.shown || this.firstOnScreen(before) === 0;
    let echo = "";
    if (!wholeOnScreen) {
      // Its start has scrolled away: marked as killed, and left there.
      echo = `${this.moveTo(before.end, before)}^U\r\n`;
      this.lineWidth = 0;
      this.place = { row: 0, column: 0 };
    }
    this.glyphs = [];
    this.cursor = 0;
    return this.shown && wholeOnScreen ? this.redraw(0, before) : echo;
  }

  moveCursor(to) {
    to = Math.max(0, Math.min(to, this.glyphs.length));
    if (!this.shown) {
      this.cursor = to;
      return "";
    }
    const lines = this.layout();
    to = Math.max(to, this.firstOnScreen(lines));
    if (to === this.cursor) {
      return "";
    }
    this.cursor = to;
    return this.moveTo(lines.place(to), lines);
  }

  // Hands the line to the program: with a newline (Enter), or without
  // (Ctrl-D on a line with text).
  handOver(newline) {
    const line = { bytes: bytesOf(this.glyphs, newline), glyphs: this.glyphs, newline, drawn: this.shown };
    this.note(textOf(this.glyphs) + (newline ? "\n" : "\x04"));
    let echo = "";
    if (this.shown) {
      const lines = this.layout();
      echo = this.moveTo(lines.end, lines);
      if (newline) {
        echo += "\r\n";
        this.lineWidth = 0;
      } else {
        this.lineWidth += lines.cells();
      }
      this.shown = false;
      this.place = null;
    }
    this.queue.push(line);
    this.queueBytes += line.bytes.length;
    this.glyphs = [];
    this.cursor = 0;
    return echo;
  }

  // Ctrl-C: nothing more is read, what was typed is dropped, and the ^C
  // is echoed at the end of the line, which it ends.
  interrupt() {
    let echo = "";
    if (this.shown) {
      const lines = this.layout();
      echo = this.moveTo(lines.end, lines);
    }
    this.interrupted = true;
    this.note("\x03");
    this.shown = false;
    this.queue = [];
    this.queueRead = 0;
    this.queueBytes = 0;
    this.glyphs = [];
    this.cursor = 0;
    return `${echo}^C\r\n`;
  }

  // Notes `text` as typed, up to a bound: a record longer than a link can
  // carry is of no use, and is not kept growing.
  note(text) {
    if (this.typed.length <= MOST_RECORDED) {
      this.typed += text;
    }
  }

  // --- Drawing

  // Notes what the terminal shows (see typeKeys()).
  look(screen) {
    this.screenRows = screen === null ? Infinity : screen.rows;
    this.screenTop = screen === null || this.place === null ? -Infinity : this.place.row - screen.cursorRow;
  }

  // The column the line starts at, from the cells before it on the
  // terminal's line: `columns` when they fill their last row.
  startColumn() {
    return this.lineWidth === 0 ? 0 : ((this.lineWidth - 1) % this.columns) + 1;
  }

  layout(glyphs = this.glyphs) {
    return new Layout(glyphs, this.startColumn(), this.columns);
  }

  // The first glyph on screen: the rows above the screen's top cannot be
  // reached to edit.
  firstOnScreen(lines) {
    return this.screenTop <= 0 ? 0 : lines.firstOnRow(this.screenTop);
  }

  // Draws the glyphs [from, to) laid out as `lines`, from where the cursor
  // is (where glyph `from` starts, or the end of the row before if it
  // wraps). A full screen scrolls up under the rows drawn below it.
  print(from, to, lines) {
    const echo = drawnGlyphs(this.glyphs, lines, from, to);
    if (to > from) {
      const last = to - 1;
      this.place = { row: lines.rows[last], column: lines.columns[last] + lines.widths[last] };
      this.screenTop = Math.max(this.screenTop, this.place.row - this.screenRows + 1);
    }
    return echo;
  }

  // The line changed from glyph `from` on; it was laid out as `before`.
  // Redraws from there to the end, clears what is left of the old line,
  // and puts the cursor back.
  redraw(from, before) {
    const lines = this.layout();
    let echo = this.moveTo(before.place(from), before);
    echo += this.print(from, this.glyphs.length, lines);
    if (from < before.count) {
      echo += CSI_ERASE_BELOW;  // What is left of the old line.
    }
    // Drawing may have scrolled the cursor's row away.
    this.cursor = Math.max(this.cursor, this.firstOnScreen(lines));
    return echo + this.moveTo(lines.place(this.cursor), lines);
  }

  // Moves the terminal cursor to `target`, a place in `lines`. A place past
  // the last column (the end of a line that fills its last row) is reached
  // by drawing the last glyph again, which leaves the cursor there as
  // typing it did.
  moveTo(target, lines) {
    const place = this.place;
    if (place.row === target.row && place.column === target.column) {
      return "";
    }
    if (target.column >= this.columns && lines.count > 0) {
      const last = lines.count - 1;
      const echo = this.moveTo(lines.place(last), lines);
      return echo + this.print(last, last + 1, lines);
    }
    let echo = "";
    if (target.row < place.row) {
      echo += `${ESC}[${place.row - target.row}A`;
    } else if (target.row > place.row) {
      echo += `${ESC}[${target.row - place.row}B`;
    }
    echo += `${ESC}[${Math.min(target.column, this.columns - 1) + 1}G`;
    this.place = { row: target.row, column: target.column };
    return echo;
  }

  // The echo of a whole line typed ahead, drawn when the program reads it.
  echoWhole(glyphs, newline) {
    const lines = this.layout(glyphs);
    const echo = drawnGlyphs(glyphs, lines, 0, glyphs.length);
    if (newline) {
      this.lineWidth = 0;
      return `${echo}\r\n`;
    }
    this.lineWidth += lines.cells();
    return echo;
  }
}

// The escape sequence at `text[start]` (an ESC): a control sequence
// (ESC [ parameters final), a single shift (ESC O final), or ESC and one
// character (an Alt combination), which has no final here. A sequence cut
// short ends the text.
function keySequence(text, start) {
  const introducer = text[start + 1];
  if (introducer === "[") {
    let i = start + 2;
    while (i < text.length && text.charCodeAt(i) >= 0x30 && text.charCodeAt(i) <= 0x3f) {
      ++i;
    }
    const parameters = text.slice(start + 2, i);
    while (i < text.length && text.charCodeAt(i) >= 0x20 && text.charCodeAt(i) <= 0x2f) {
      ++i;
    }
    if (i < text.length && text.charCodeAt(i) >= 0x40 && text.charCodeAt(i) <= 0x7e) {
      return { final: text[i], parameters, next: i + 1 };
    }
    return { final: "", parameters: "", next: text.length };
  }
  if (introducer === "O") {
    return start + 2 < text.length
      ? { final: text[start + 2], parameters: "", next: start + 3 }
      : { final: "", parameters: "", next: text.length };
  }
  if (introducer === undefined) {
    return { final: "", parameters: "", next: start + 1 };  // Escape alone.
  }
  const codePoint = text.codePointAt(start + 1);
  return { final: "", parameters: "", next: start + 1 + (codePoint > 0xffff ? 2 : 1) };
}

export { LineDiscipline, width, caret };
