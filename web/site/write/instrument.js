// Marks the statements of an operation the learner wrote, so that, checked,
// it says which line it is at (checked.h: at()): a mark before each
// statement, and one in each loop's condition, so that a loop with nothing
// else in it is still counted and stopped when it never ends. A statement
// that is the body of an if, else, while, for or do without braces is put
// in braces with its mark, so the mark stays inside the body. Nothing is
// added on a line of its own, so lines keep their numbers; what is added
// before a column on its line is kept, so that a compiler's column can be
// taken back to the learner's (columnOf).
//
// Each local Node* it sees declared is shown at the stops while it is in
// scope: a Seen (checked.h) is declared right after it, numbered as
// `locals` lists them.
//
// It reads the C++ only as far as statements go: tokens, brackets, and the
// keywords that begin a compound statement. Code it cannot read (brackets
// that do not match) is left as it is, unmarked, for the compiler to say
// what is wrong with it.

// The function the marks call (harness.cpp's mine namespace has it).
const MARK = "dlist_at";
// What shows a local at the stops while it is in scope (checked.h).
const seen = (index, name) => ` ::dlist_checked::Seen dlist_seen_${index}(${index}, &${name});`;

/**
 * @typedef {{text: string, start: number, end: number, line: number}} Token
 * @typedef {{at: number, text: string, order: number}} Insertion
 * @typedef {{name: string, line: number}} Local
 * @typedef {{text: string, marked: boolean, lines: number[], locals: Local[],
 *   insertions: Insertion[]}} Marked
 */

// The tokens of `source`: identifiers, numbers, literals and single
// punctuation characters, each with its line (from 1); comments, spaces and
// preprocessor lines are left out.
/** @param {string} source @returns {Token[]} */
function tokensOf(source) {
  /** @type {Token[]} */
  const tokens = [];
  let line = 1;
  let i = 0;
  let lineStart = true;
  while (i < source.length) {
    const c = source[i];
    if (c === "\n") {
      line += 1;
      i += 1;
      lineStart = true;
      continue;
    }
    if (c === " " || c === "\t" || c === "\r" || c === "\f" || c === "\v") {
      i += 1;
      continue;
    }
    if (lineStart && c === "#") {
      while (i < source.length && source[i] !== "\n") {
        i += source[i] === "\\" && source[i + 1] === "\n" ? 2 : 1;
      }
      continue;
    }
    lineStart = false;
    if (c === "/" && source[i + 1] === "/") {
      while (i < source.length && source[i] !== "\n") {
        i += 1;
      }
      continue;
    }
    if (c === "/" && source[i + 1] === "*") {
      const end = source.indexOf("*/", i + 2);
      const stop = end < 0 ? source.length : end + 2;
      for (let j = i; j < stop; j += 1) {
        line += source[j] === "\n" ? 1 : 0;
      }
      i = stop;
      continue;
    }
    const start = i;
    const startLine = line;
    if (c === '"' || c === "'") {
      i += 1;
      while (i < source.length && source[i] !== c && source[i] !== "\n") {
        i += source[i] === "\\" ? 2 : 1;
      }
      i = Math.min(i + 1, source.length);
    } else if (/[A-Za-z_0-9]/.test(c)) {
      while (i < source.length && /[A-Za-z_0-9.']/.test(source[i])) {
        i += 1;
      }
    } else {
      i += 1;
    }
    tokens.push({ text: source.slice(start, i), start, end: i, line: startLine });
  }
  return tokens;
}

const OPENING = { "(": ")", "[": "]", "{": "}" };

// The index of the token that closes the bracket at `open`, or -1.
/** @param {Token[]} tokens @param {number} open */
function closing(tokens, open) {
  const stack = [];
  for (let i = open; i < tokens.length; i += 1) {
    const text = tokens[i].text;
    if (text in OPENING) {
      stack.push(OPENING[text]);
    } else if (text === ")" || text === "]" || text === "}") {
      if (stack.pop() !== text) {
        return -1;
      }
      if (stack.length === 0) {
        return i;
      }
    }
  }
  return -1;
}

// Thrown where the brackets do not match.
class Unreadable extends Error {}

/**
 * Marks the statements of `source`, the definition of one function.
 * @param {string} source
 * @returns {Marked}
 */
function instrument(source) {
  const tokens = tokensOf(source);
  /** @type {Insertion[]} */
  const insertions = [];
  /** @type {Set<number>} */
  const lines = new Set();
  /** @type {Local[]} */
  const locals = [];
  const insert = (at, text) => insertions.push({ at, text, order: insertions.length });
  const mark = (token) => {
    lines.add(token.line);
    insert(token.start, `${MARK}(${token.line}); `);
  };
  const close = (open) => {
    const end = closing(tokens, open);
    if (end < 0) {
      throw new Unreadable();
    }
    return end;
  };
  const at = (i) => tokens[i]?.text;

  // The statements of the block that opens at `open`; the index after it.
  const block = (open) => {
    const end = close(open);
    let i = open + 1;
    while (i < end) {
      i = statement(i, end);
    }
    return end + 1;
  };

  // The local pointer declared at `i` ("Node* name" or "Node* const name"),
  // numbered and kept in `locals`; null if none is.
  const declared = (i) => {
    if (at(i) !== "Node" || at(i + 1) !== "*") {
      return null;
    }
    const name = at(i + 2) === "const" ? at(i + 3) : at(i + 2);
    if (name === undefined || !/^[A-Za-z_]\w*$/.test(name)) {
      return null;
    }
    locals.push({ name, line: tokens[i].line });
    return seen(locals.length - 1, name);
  };

  // The body of a compound statement at `i`: a block, or a statement put
  // in braces with its mark; `first`, if given, goes first in it.
  const body = (i, limit, first = "") => {
    if (i >= limit) {
      throw new Unreadable();
    }
    if (at(i) === "{") {
      if (first !== "") {
        insert(tokens[i].end, first);
      }
      return block(i);
    }
    if (at(i) === ";" && first === "") {
      return i + 1;
    }
    insert(tokens[i].start, `{${first} `);
    if (at(i) === ";") {
      insert(tokens[i].end, " }");
      return i + 1;
    }
    const next = statement(i, limit);
    insert(tokens[next - 1].end, " }");
    return next;
  };

  // A loop's condition, between the brackets at `open` and `end`: counted
  // at the loop's line each time it is tested.
  const counted = (first, end, line) => {
    lines.add(line);
    if (first === end) {
      insert(tokens[end].start, `${MARK}(${line})`);
    } else {
      insert(tokens[first].start, `${MARK}(${line}) && (`);
      insert(tokens[end].start, ")");
    }
  };

  // The statement at `i`, before `limit`; the index after it.
  const statement = (i, limit) => {
    const token = tokens[i];
    switch (token.text) {
      case "{":
        return block(i);
      case ";":
        return i + 1;
      case "if":
      case "switch": {
        mark(token);
        if (at(i + 1) !== "(") {
          throw new Unreadable();
        }
        let next = body(close(i + 1) + 1, limit);
        if (token.text === "if" && at(next) === "else") {
          next = body(next + 1, limit);
        }
        return next;
      }
      case "while": {
        if (at(i + 1) !== "(") {
          throw new Unreadable();
        }
        const end = close(i + 1);
        counted(i + 2, end, token.line);
        return body(end + 1, limit);
      }
      case "for": {
        if (at(i + 1) !== "(") {
          throw new Unreadable();
        }
        mark(token);
        const end = close(i + 1);
        // The condition lies between the header's two semicolons.
        let first = -1;
        let second = -1;
        for (let j = i + 2, depth = 0; j < end; j += 1) {
          const text = at(j);
          depth += text in OPENING ? 1 : text === ")" || text === "]" || text === "}" ? -1 : 0;
          if (depth === 0 && text === ";") {
            if (first < 0) {
              first = j;
            } else {
              second = j;
              break;
            }
          }
        }
        if (second > 0) {
          counted(first + 1, second, token.line);
        }
        return body(end + 1, limit, declared(i + 2) ?? "");
      }
      case "do": {
        mark(token);
        const next = body(i + 1, limit);
        if (at(next) !== "while" || at(next + 1) !== "(") {
          throw new Unreadable();
        }
        const end = close(next + 1);
        counted(next + 2, end, tokens[next].line);
        return at(end + 1) === ";" ? end + 2 : end + 1;
      }
      default: {
        mark(token);
        const shown = declared(i);
        // To the semicolon that ends it, past any brackets.
        let j = i;
        while (j < limit && at(j) !== ";") {
          j = at(j) in OPENING ? close(j) + 1 : j + 1;
        }
        if (j >= limit) {
          throw new Unreadable();
        }
        if (shown !== null) {
          insert(tokens[j].end, shown);
        }
        return j + 1;
      }
    }
  };

  // The body of the function: the first brace after the parameters.
  const parameters = tokens.findIndex((token) => token.text === "(");
  const open = parameters < 0 ? -1 : tokens.findIndex((token, i) => i > parameters && token.text === "{");
  /** @type {Marked} */
  const unmarked = { text: source, marked: false, lines: [], locals: [], insertions: [] };
  if (open < 0) {
    return unmarked;
  }
  try {
    block(open);
  } catch (error) {
    if (error instanceof Unreadable) {
      return unmarked;
    }
    throw error;
  }
  let text = source;
  for (const { at: where, text: added } of [...insertions].sort((a, b) => b.at - a.at || b.order - a.order)) {
    text = text.slice(0, where) + added + text.slice(where);
  }
  return { text, marked: true, lines: [...lines].sort((a, b) => a - b), locals, insertions };
}

// The column on the learner's line `line` (from 1) of the column the
// compiler gives on the marked one (both from 1).
/** @param {string} source @param {Marked} marked @param {number} line @param {number} column */
function columnOf(source, marked, line, column) {
  let lineStart = 0;
  for (let l = 1; l < line; l += 1) {
    const next = source.indexOf("\n", lineStart);
    if (next < 0) {
      return column;
    }
    lineStart = next + 1;
  }
  const lineEnd = source.indexOf("\n", lineStart) < 0 ? source.length : source.indexOf("\n", lineStart);
  const added = marked.insertions.filter((insertion) => insertion.at >= lineStart && insertion.at <= lineEnd)
    .sort((a, b) => a.at - b.at || a.order - b.order);
  const marked0 = column - 1;  // The column on the marked line, from 0.
  let shift = 0;  // What was inserted before it.
  for (const insertion of added) {
    const from = insertion.at - lineStart + shift;
    if (marked0 < from) {
      break;
    }
    if (marked0 < from + insertion.text.length) {
      // Within what was inserted: the statement it was put before.
      return insertion.at - lineStart + 1;
    }
    shift += insertion.text.length;
  }
  return marked0 - shift + 1;
}

export { instrument, columnOf };
