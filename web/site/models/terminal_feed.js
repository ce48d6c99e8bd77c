// What is on its way to the terminal, and what the page keeps of what the
// program wrote. No page state: the page pushes bytes and takes them out.
//
// TerminalFeed holds the text the terminal has not been given yet. The
// terminal draws what it is given in its own time, and the page gives it a
// bounded amount at a time; meanwhile the program may write far more than
// the terminal can keep (a pasted line of a thousand numbers lists half a
// million values). When the feed holds more than the terminal keeps (its
// scrollback and its screen), the oldest whole lines go: the terminal would
// scroll them away unseen, and finally shows the same without them.
//
// TextRecord keeps the last `limit` bytes of a stream, for window.dlist's
// output() and notices(), and counts the bytes it left out before them.
//
// Both copy what they are given into a ring of bytes of their own, so that
// the program can hand over its text where it is, in its own memory, and a
// long paste, which writes gigabytes, leaves no garbage behind.

const LF = 0x0a;

// Bytes in a ring: `size` of them from `start` on, wrapping at the end.
class Ring {
  constructor(capacity) {
    this.bytes = new Uint8Array(capacity);
    this.start = 0;
    this.size = 0;
  }

  get capacity() {
    return this.bytes.length;
  }

  // The byte at `offset` from the start.
  at(offset) {
    return this.bytes[(this.start + offset) % this.bytes.length];
  }

  // Copies `bytes` in after what it holds, which must leave room.
  append(bytes) {
    const capacity = this.bytes.length;
    const end = (this.start + this.size) % capacity;
    const first = Math.min(bytes.length, capacity - end);
    this.bytes.set(bytes.subarray(0, first), end);
    this.bytes.set(bytes.subarray(first), 0);
    this.size += bytes.length;
  }

  // Forgets `count` bytes from the start.
  drop(count) {
    this.start = (this.start + count) % this.bytes.length;
    this.size -= count;
  }

  // The bytes from the start in at most two pieces, in order.
  pieces() {
    const capacity = this.bytes.length;
    const first = Math.min(this.size, capacity - this.start);
    return [this.bytes.subarray(this.start, this.start + first), this.bytes.subarray(0, this.size - first)];
  }

  // A ring holding the same bytes with room for `wanted` of them: its
  // capacity doubled until it has, but not past `most`.
  grownFor(wanted, most = Infinity) {
    let capacity = this.bytes.length;
    while (capacity < wanted && capacity < most) {
      capacity = Math.min(2 * capacity, most);
    }
    const ring = new Ring(capacity);
    for (const piece of this.pieces()) {
      ring.append(piece);
    }
    return ring;
  }
}

// The newlines in bytes [from, to) of `bytes`.
function newlines(bytes, from, to) {
  let count = 0;
  for (let i = bytes.indexOf(LF, from); i >= 0 && i < to; i = bytes.indexOf(LF, i + 1)) {
    ++count;
  }
  return count;
}

class TerminalFeed {
  // A feed for a terminal `columns` wide that keeps `keepRows` rows (its
  // scrollback and its screen; more is safer, since a row here is counted
  // by bytes, and escape sequences take bytes but no cells).
  constructor(columns, keepRows) {
    this.columns = columns;
    this.keepRows = keepRows;
    this.ring = new Ring(1 << 20);  // What it holds.
    this.spare = [];                // Buffers for what take() gives out, back from the terminal.
    this.skipped = 0;               // Bytes dropped unseen, since the feed was made or cleared.
    this.start = 0;                 // Where what it holds starts, in all it was given.
    this.lines = 0;                 // Newlines in all it has given out, since made or cleared.
    this.marks = [];                // Places marked in what it holds (see mark()), in order.
  }

  // Marks the place after what it holds now with `tag`: reached() gives
  // the tag once all before it has been taken out, or dropped.
  mark(tag) {
    this.marks.push({ at: this.start + this.ring.size, tag, line: this.lines });
  }

  // The marks reached, and let go: [{tag, seen, line}], seen false where
  // the text before them was dropped unseen; line is how many newlines
  // the feed had given out before the mark, so the terminal's line that
  // starts there is the one after that many.
  reached() {
    let count = 0;
    while (count < this.marks.length && this.marks[count].at <= this.start) {
      ++count;
    }
    return this.marks.splice(0, count).map(({ tag, unseen, line }) => ({ tag, seen: !unseen, line }));
  }

  // How many bytes it holds.
  get size() {
    return this.ring.size;
  }

  // Adds a copy of `bytes` at the end. When the feed then holds well
  // beyond what the terminal keeps, the oldest lines that would scroll
  // away go.
  push(bytes) {
    if (bytes.length === 0) {
      return;
    }
    if (this.ring.size + bytes.length > 2 * this.keepRows * (this.columns + 1) + 64 * 1024) {
      this.trim(bytes);
    }
    if (this.ring.size + bytes.length > this.ring.capacity) {
      this.ring = this.ring.grownFor(this.ring.size + bytes.length);
    }
    this.ring.append(bytes);
  }

  // Takes out up to `limit` bytes from the front, in a buffer that is the
  // terminal's until it hands it back with done(); null when the feed is
  // empty.
  take(limit) {
    if (this.ring.size === 0) {
      return null;
    }
    let buffer = this.spare.pop();
    if (buffer === undefined || buffer.length < limit) {
      buffer = new Uint8Array(limit);
    }
    const count = Math.min(limit, this.ring.size);
    const [first, second] = this.ring.pieces();
    const fromFirst = Math.min(count, first.length);
    buffer.set(first.subarray(0, fromFirst));
    buffer.set(second.subarray(0, count - fromFirst), fromFirst);
    this.ring.drop(count);
    const piece = buffer.subarray(0, count);
    // The newlines before each mark in the piece, then in all of it: the
    // terminal's lines, counted once here rather than asked of it later.
    const end = this.start + count;
    let counted = 0;
    let lines = this.lines;
    for (const mark of this.marks) {
      if (mark.at > end) {
        break;
      }
      if (mark.at >= this.start && !mark.unseen) {
        lines += newlines(piece, counted, mark.at - this.start);
        counted = mark.at - this.start;
        mark.line = lines;
      }
    }
    this.lines = lines + newlines(piece, counted, count);
    this.start = end;
    return piece;
  }

  // The terminal is done with `piece`, which take() gave out.
  done(piece) {
    this.spare.push(new Uint8Array(piece.buffer));
  }

  // Drops what it holds, and its marks; the terminal starts afresh.
  clear() {
    this.start += this.ring.size;
    this.ring.drop(this.ring.size);
    this.skipped = 0;
    this.lines = 0;
    this.marks = [];
  }

  // Drops everything held before the newline after which at least
  // keepRows rows follow, counting `coming`, about to be pushed, as
  // following: all of it, if that newline is in `coming`. The newline
  // stays, so the text after it still starts a row of its own.
  trim(coming) {
    const held = this.ring.size;
    const total = held + coming.length;
    let rows = 0;
    let end = total;  // Where the line being counted ends.
    for (let i = total - 1; i >= 0; --i) {
      if ((i < held ? this.ring.at(i) : coming[i - held]) === LF) {
        rows += Math.max(1, Math.ceil((end - i - 1) / this.columns));
        if (rows >= this.keepRows) {
          const cut = Math.min(i, held);
          this.ring.drop(cut);
          this.skipped += cut;
          this.start += cut;
          for (const mark of this.marks) {
            mark.unseen ||= mark.at < this.start;
          }
          return;
        }
        end = i;
      }
    }
  }
}

class TextRecord {
  // Keeps the last `limit` bytes written.
  constructor(limit) {
    this.limit = limit;
    this.ring = new Ring(Math.min(limit, 64 * 1024));
    this.leftOut = 0;  // Bytes written before the ones kept.
  }

  // Keeps a copy of `bytes`.
  push(bytes) {
    if (bytes.length > this.limit) {
      this.leftOut += this.ring.size + bytes.length - this.limit;
      this.ring.drop(this.ring.size);
      bytes = bytes.subarray(bytes.length - this.limit);
    }
    const wanted = this.ring.size + bytes.length;
    if (wanted > this.ring.capacity && this.ring.capacity < this.limit) {
      this.ring = this.ring.grownFor(wanted, this.limit);
    }
    const over = this.ring.size + bytes.length - this.ring.capacity;
    if (over > 0) {
      this.ring.drop(over);
      this.leftOut += over;
    }
    this.ring.append(bytes);
  }

  // How many bytes have been written, those left out included.
  get written() {
    return this.leftOut + this.ring.size;
  }

  // What is kept, as bytes.
  bytes() {
    const [first, second] = this.ring.pieces();
    const all = new Uint8Array(first.length + second.length);
    all.set(first);
    all.set(second, first.length);
    return all;
  }

  // What is kept, as text.
  text() {
    return new TextDecoder().decode(this.bytes());
  }
}

export { TerminalFeed, TextRecord };
