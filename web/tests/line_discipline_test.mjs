// Tests of the page's line discipline (site/models/line_discipline.js) in Node.js:
// what reaches the program, and what the screen shows, for what is typed.
//
// The echo is played on a small model of the terminal (the few things the
// discipline asks of it: printing with wide characters and wrapping, CR, LF,
// cursor up, down and to a column, erase below), so that each case checks
// the screen itself: after every step it shows the prompt and the line as
// it will be read, and nothing else. The page's tests check the same on the
// real terminal in a browser.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { LineDiscipline, width } from "../site/models/line_discipline.js";

const PROMPT = "......";

// A terminal as the discipline uses it: `rows` by `columns`, with the
// rows scrolled off the top kept above them.
class Screen {
  constructor(columns, rows = 24) {
    this.columns = columns;
    this.rows = rows;
    this.lines = [this.blank()];  // Scrolled-off rows, then the screen's.
    this.x = 0;                    // Up to `columns`: the row is full, the next character wraps.
    this.y = 0;                    // The cursor's row, in `lines`.
  }

  blank() {
    return new Array(this.columns).fill(" ");
  }

  get top() {
    return Math.max(0, this.lines.length - this.rows);
  }

  newline() {
    this.y += 1;
    if (this.y === this.lines.length) {
      this.lines.push(this.blank());
    }
  }

  write(text) {
    for (let i = 0; i < text.length;) {
      if (text[i] === "\x1b") {
        // eslint-disable-next-line no-control-regex -- the terminal's control sequences are what it reads.
        const match = /^\x1b\[(\d*)([A-Za-z])/.exec(text.slice(i));
        assert.ok(match, `an escape sequence the discipline does not write: ${JSON.stringify(text.slice(i, i + 8))}`);
        const n = match[1] === "" ? 1 : Number(match[1]);
        this.control(match[2], n);
        i += match[0].length;
        continue;
      }
      const codePoint = text.codePointAt(i);
      i += codePoint > 0xffff ? 2 : 1;
      assert.ok(codePoint >= 0x20 && !(codePoint >= 0x7f && codePoint <= 0x9f) || codePoint === 0x0d || codePoint === 0x0a,
        `a control reached the terminal: ${codePoint.toString(16)}`);
      if (codePoint === 0x0d) {
        this.x = 0;
      } else if (codePoint === 0x0a) {
        this.newline();
      } else {
        this.print(String.fromCodePoint(codePoint), width(codePoint));
      }
    }
  }

  print(character, cells) {
    if (cells === 0) {
      // Joins the cell before, as the terminal draws it.
      const row = this.lines[this.y];
      const x = Math.max(0, Math.min(this.x, this.columns) - 1);
      row[x] += character;
      return;
    }
    if (this.x + cells > this.columns) {
      this.lines[this.y].fill(" ", this.x);
      this.x = 0;
      this.newline();
    }
    const row = this.lines[this.y];
    row[this.x] = character;
    if (cells === 2) {
      row[this.x + 1] = "";
    }
    this.x += cells;
  }

  control(final, n) {
    const x = Math.min(this.x, this.columns - 1);
    if (final === "A") {
      this.x = x;
      this.y = Math.max(this.top, this.y - n);
    } else if (final === "B") {
      this.x = x;
      this.y = Math.min(this.lines.length - 1, this.y + n);
    } else if (final === "G") {
      this.x = Math.min(n, this.columns) - 1;
    } else if (final === "J") {
      if (this.x < this.columns) {
        this.lines[this.y].fill(" ", this.x);
      }
      for (let y = this.y + 1; y < this.lines.length; ++y) {
        this.lines[y] = this.blank();
      }
    } else {
      assert.fail(`a control sequence the discipline does not write: ${final}`);
    }
  }

  // Everything on the terminal, its rows joined, blanks at row ends dropped.
  text() {
    return this.lines.map((row) => row.join("").trimEnd()).join("\n").trimEnd();
  }

  // What the rows from `y` on show, as one text of cells.
  from(y, x) {
    return this.lines.slice(y).map((row, i) => row.slice(i === 0 ? x : 0).join("")).join("").trimEnd();
  }

  get screen() {
    return { rows: this.rows, cursorRow: this.y - this.top };
  }
}

// A console of `columns`, with the program waiting at a prompt: `type`
// takes keys (or text, if `pasted`), and returns what the program was
// handed, as text.
function console_(columns = 80, rows = 24) {
  const screen = new Screen(columns, rows);
  const discipline = new LineDiscipline(columns);
  const decoder = new TextDecoder();
  const output = (text) => {
    screen.write(text.replaceAll("\n", "\r\n"));
    discipline.output(new TextEncoder().encode(text));
  };
  output(PROMPT);
  const lineStart = { y: screen.y, x: screen.x };
  const read = () => {
    const { bytes, echo } = discipline.read();
    screen.write(echo);
    return bytes;
  };
  read();
  return {
    screen,
    discipline,
    output,
    read,
    lineStart,
    keys(data) {
      screen.write(discipline.typeKeys(data, screen.screen));
    },
    text(data) {
      screen.write(discipline.typeText(data, screen.screen));
    },
    // Types a case's `keys`, then its `text`, each a string or a list.
    typeCase(c) {
      for (const data of [].concat(c.keys ?? [])) {
        this.keys(data);
      }
      for (const data of [].concat(c.text ?? [])) {
        this.text(data);
      }
    },
    // What the program reads next, decoded; null if it would wait.
    next() {
      const bytes = read();
      return bytes === null ? null : decoder.decode(bytes);
    },
    // The line as the screen shows it, from where it starts.
    shownLine() {
      return screen.from(lineStart.y, lineStart.x);
    },
  };
}

describe("what reaches the program", () => {
  const cases = [
    { name: "digits and Enter", keys: ["1", "2", "\r"], read: "12\n" },
    { name: "a tab between numbers", keys: ["1", "\t", "2", "\r"], read: "1\t2\n" },
    { name: "vertical tab, form feed and NUL", text: "1\v2\f3\x004\n", read: "1\v2\f3\x004\n" },
    { name: "CR LF ends one line", text: "5\r\n6\r\n", read: ["5\n", "6\n"] },
    { name: "LF CR ends two", text: "5\n\r", read: ["5\n", "\n"] },
    { name: "CR LF split over two pastes", text: ["7\r", "\n8\n"], read: ["7\n", "8\n"] },
    { name: "Backspace", keys: ["3", "4", "5", "\x7f", "\r"], read: "34\n" },
    { name: "Backspace as ^H", text: "34\b\n", read: "3\n" },
    { name: "Backspace on an empty line", keys: ["\x7f", "\x7f", "9", "\r"], read: "9\n" },
    { name: "Ctrl-U erases the line", keys: ["9", "9", "\x15", "8", "\r"], read: "8\n" },
    { name: "Ctrl-W erases the last word", text: "1 22  333 \x17\x17x\n", read: "1 x\n" },
    { name: "special keys add nothing", keys: ["1", "2", "\x1b[D", "\x1b[3~", "\x1b[H", "\r"], read: "1\n" },
    { name: "Left and typing inserts", keys: ["1", "3", "\x1b[D", "2", "\r"], read: "123\n" },
    { name: "Home, End, Right", keys: ["b", "\x1b[H", "a", "\x1b[F", "c", "\x1b[H", "\x1b[C", "\x1b[C", "-", "\r"], read: "ab-c\n" },
    { name: "Home and End in their other encodings", keys: ["b", "\x1bOH", "a", "\x1b[4~", "c", "\x1b[1~", "0", "\r"], read: "0abc\n" },
    { name: "Delete at the cursor", keys: ["1", "x", "2", "\x1b[D", "\x1b[D", "\x1b[3~", "\r"], read: "12\n" },
    { name: "Ctrl-Left and Ctrl-Right move by words", keys: ["1", "1", " ", "2", "2", "\x1b[1;5D", "-", "\x1b[1;5C", "+", "\r"], read: "11 -22+\n" },
    { name: "Alt-Left, Alt-Right and Alt-Delete are ignored, as every Alt combination is",
      keys: ["1", "1", " ", "2", "2", "\x1b[1;3D", "\x1b[1;3C", "\x1b[3;3~", "\x1b[1;7D", "-", "\r"], read: "11 22-\n" },
    {
      name: "arrows up and down, function keys, Insert, Page Up, Shift-Tab, Alt and Escape are ignored",
      keys: ["1", "\x1b[A", "\x1b[B", "\x1bOP", "\x1b[15~", "\x1b[2~", "\x1b[5~", "\x1b[Z", "\x1bx", "\x1b", "2", "\r"],
      read: "12\n",
    },
    { name: "a key cut short adds nothing", keys: ["5", "\x1b[1;", "\r"], read: "5\n" },
    { name: "ESC and C1 pasted reach the program", text: "1\x1b[2J\u009b31m2\n", read: "1\x1b[2J\u009b31m2\n" },
    { name: "Ctrl-D hands over a line with text, without a newline", text: "1 2\x04", read: "1 2" },
    { name: "Ctrl-D on an empty line ends the input", text: "\x04", read: [""] },
    { name: "UTF-8", keys: ["é", "字", "😀", "\r"], read: "é字😀\n" },
    { name: "a lone surrogate becomes U+FFFD", text: "\ud800\n", read: "\ufffd\n" },
    { name: "Backspace erases a letter with its combining mark", text: "ae\u0301\x7f\n", read: "a\n" },
    { name: "Backspace erases an emoji whole", text: "1😀\x7f\n", read: "1\n" },
  ];

  for (const c of cases) {
    test(c.name, () => {
      const terminal = console_();
      terminal.typeCase(c);
      const read = [];
      for (let line = terminal.next(); line !== null; line = terminal.next()) {
        read.push(line);
        if (line === "") {
          break;
        }
      }
      assert.deepEqual(read, [].concat(c.read));
    });
  }
});

describe("what the screen shows", () => {
  // The line as typed: the screen, from where it starts, holds the line as
  // the program will read it, controls in caret notation and tabs as spaces.
  const cases = [
    { name: "typed text", keys: ["1", "2", " ", "3"], shown: "12 3" },
    { name: "a tab to the next tab stop", keys: ["1", "\t", "2"], shown: "1 2" },  // The prompt and 1 take 7 cells.
    { name: "controls in caret notation", text: "\x00\x01\x1b\u009b\u0085", shown: "^@^A^[M-^[M-^E" },
    { name: "Backspace takes back one cell", keys: ["4", "5", "\x7f"], shown: "4" },
    { name: "Backspace takes back a wide character", keys: ["1", "字", "\x7f"], shown: "1" },
    { name: "Backspace takes back a caret pair", text: "1\x1b\x7f", shown: "1" },
    { name: "Backspace takes back a tab", keys: ["1", "\t", "\x7f", "2"], shown: "12" },
    { name: "Ctrl-U", keys: ["9", "9", "\x15"], shown: "" },
    { name: "editing in the middle", keys: ["1", "2", "3", "\x1b[D", "\x1b[D", "\x7f", "x", "\x1b[3~"], shown: "x3" },
    { name: "a lone combining mark is shown on a dotted circle", text: "\u0301", shown: "\u25cc\u0301" },
  ];
  for (const c of cases) {
    test(c.name, () => {
      const terminal = console_();
      terminal.typeCase(c);
      assert.equal(terminal.shownLine(), c.shown);
    });
  }

  test("nothing typed or pasted reaches the terminal as a control", () => {
    const terminal = console_();
    let all = "";
    for (let codePoint = 0; codePoint < 0x100; ++codePoint) {
      all += String.fromCodePoint(codePoint);
    }
    // Every byte but the discipline's own controls, through both ways in.
    const typed = [...all].filter((c) => !"\r\n\b\x7f\x15\x17\x04\x03".includes(c)).join("");
    terminal.text(typed);
    terminal.keys(typed.replaceAll("\x1b", ""));
    // Screen.write() fails on any control other than CR and LF.
    assert.match(terminal.shownLine(), /^\^@\^A/);
  });

  // A series of edits on a narrow terminal, with the screen checked after
  // every step against the line as the program would read it: wrapped rows,
  // wide characters that do not fit at a row's end, and tabs.
  test("edits across wrapped rows leave exactly the line on screen", () => {
    const columns = 10;
    const terminal = console_(columns);
    const steps = [
      ["keys", "1234567890abc"], ["keys", "\x7f"], ["keys", "\x7f\x7f\x7f\x7f\x7f\x7f\x7f"],
      ["keys", "字字字"], ["keys", "\x7f"], ["keys", "\x1b[H"], ["keys", "\x1b[3~"], ["keys", "ab"],
      ["keys", "\t"], ["keys", "\x1b[F"], ["text", "x\ty"], ["keys", "\x1b[D\x1b[D\x1b[D"], ["keys", "\x7f"],
      ["keys", "字"], ["keys", "\x17"], ["keys", "\x1b[H"], ["keys", "12345678"], ["keys", "\x15"], ["keys", "end"],
    ];
    for (const [kind, data] of steps) {
      terminal[kind](data);
      const { discipline } = terminal;
      // The line as the program would read it, laid out as the terminal
      // wraps it: tabs to their stops, a wide character that does not fit
      // moved to the next row.
      let expected = "";
      let column = PROMPT.length;
      for (const g of discipline.glyphs) {
        let shown = g.shown;
        let cells = g.width;
        if (shown === null) {
          cells = Math.min(8 - (column % 8), columns - column);
          shown = " ".repeat(cells);
        }
        if (column + cells > columns) {
          expected += " ".repeat(columns - column);
          column = 0;
        }
        expected += shown;
        column += cells;
      }
      assert.equal(terminal.shownLine(), expected.trimEnd(), `after ${kind} ${JSON.stringify(data)}`);
      // The cursor is where the next character goes.
      const place = discipline.layout().place(discipline.cursor);
      const screen = terminal.screen;
      assert.deepEqual({ y: screen.y - terminal.lineStart.y, x: Math.min(screen.x, columns) },
        { y: place.row, x: place.column }, `the cursor after ${kind} ${JSON.stringify(data)}`);
    }
    terminal.keys("\r");
    assert.equal(terminal.next(), "end\n");
  });

  test("a line that ends at the last column, then Left and End", () => {
    const terminal = console_(10);
    terminal.keys("1234");  // The prompt and these fill the row.
    terminal.keys("\x1b[D");
    terminal.keys("\x1b[F");
    terminal.keys("5");
    assert.equal(terminal.shownLine(), "12345");
    terminal.keys("\r");
    assert.equal(terminal.next(), "12345\n");
    terminal.output("next");
    assert.equal(terminal.screen.text(), "......1234\n5\nnext");
  });

  test("a line longer than the screen is edited only where it is on screen", () => {
    const rows = 3;
    const columns = 10;
    const terminal = console_(columns, rows);
    terminal.text("x".repeat(4 + 10 * 4));  // Rows 0 to 4 of the line: two are above the screen.
    terminal.keys("\x1b[H");
    assert.equal(terminal.screen.y - terminal.screen.top, 0, "Home stops at the screen's top row");
    terminal.keys("1");
    assert.equal(terminal.discipline.glyphs.length, 45);
    // Backspace stops there too: what it would erase cannot be seen.
    terminal.keys("\x1b[D\x7f\x7f");
    assert.equal(terminal.discipline.glyphs.length, 45);
    // Ctrl-U erases the line; the part that cannot be reached is marked.
    terminal.keys("\x15");
    assert.match(terminal.screen.text(), /x\^U$/);
    terminal.keys("7\r");
    assert.match(terminal.screen.text(), /x\^U\n7$/);
    assert.equal(terminal.next(), "7\n");
  });
});

describe("typing ahead", () => {
  test("lines typed while the program runs are echoed when it reads them", () => {
    const terminal = console_();
    terminal.text("1\n2 3\n4");
    // The first line was typed at the prompt; the rest waits, unechoed.
    assert.equal(terminal.screen.text(), "......1");
    assert.equal(terminal.discipline.pendingBytes(), "1\n2 3\n".length);
    assert.equal(terminal.next(), "1\n");
    assert.equal(terminal.discipline.pendingBytes(), "2 3\n".length);
    terminal.output("\nlisting\n......");
    assert.equal(terminal.next(), "2 3\n");
    assert.equal(terminal.screen.text(), "......1\n\nlisting\n......2 3");
    terminal.output("\n......");
    assert.equal(terminal.next(), null);
    assert.equal(terminal.screen.text(), "......1\n\nlisting\n......2 3\n\n......4");
    terminal.keys("\x7f5\r");
    assert.equal(terminal.next(), "5\n");
  });

  test("edits while the program runs change the line before it is shown", () => {
    const terminal = console_();
    terminal.keys("\r");
    assert.equal(terminal.next(), "\n");
    terminal.keys("12\x7f3\x1b[H0");
    terminal.output("\n......");
    assert.equal(terminal.next(), null);
    assert.equal(terminal.screen.text(), "......\n\n......013");
    assert.equal(terminal.screen.x, "......0".length, "the cursor after the 0");
  });

  test("Ctrl-D after text leaves the next line on the same row", () => {
    const terminal = console_();
    terminal.text("1 2\x04");
    assert.equal(terminal.next(), "1 2");
    assert.equal(terminal.next(), null);
    terminal.keys("3\r");
    assert.equal(terminal.screen.text(), "......1 23");
    assert.equal(terminal.next(), "3\n");
  });

  test("after the end of the input, nothing more is taken", () => {
    const terminal = console_();
    terminal.text("\x04more\n");
    assert.equal(terminal.next(), "");
    assert.equal(terminal.next(), null);
    assert.equal(terminal.discipline.closed, true);
  });

  test("the record of what was typed gives the same input typed again", () => {
    const terminal = console_();
    terminal.keys("12\x7f3\r");
    terminal.text("4 5\x046\n\tx\x1b[D");
    terminal.keys("7");
    assert.equal(terminal.discipline.record(), "13\n4 5\x046\n\tx\x1b[D7");
    assert.equal(terminal.discipline.record(5), null, "longer than asked for");
    terminal.keys("\x03");
    assert.equal(terminal.discipline.record(), "13\n4 5\x046\n\x03");
    const again = console_();
    again.text("13\n4 5\x046\n");
    const read = [];
    for (let line = again.next(); line !== null; line = again.next()) {
      read.push(line);
    }
    assert.deepEqual(read, ["13\n", "4 5", "6\n"]);
  });

  test("Ctrl-C drops what was typed ahead and is echoed at the line's end", () => {
    const terminal = console_();
    terminal.keys("12\x1b[D");
    terminal.keys("\x03");
    assert.equal(terminal.discipline.interrupted, true);
    assert.equal(terminal.screen.text(), "......12^C");
    assert.equal(terminal.next(), null);
    const hidden = console_();
    hidden.text("1\n2\n");
    hidden.keys("\x03");
    assert.equal(hidden.next(), null, "the lines typed ahead are dropped");
  });
});
