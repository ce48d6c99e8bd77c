// The page: runs dlist (compiled to WebAssembly) in a terminal, draws the
// list after every pass, and offers window.dlist for scripts and tests.
//
// Between the keyboard and the program stands a console's line discipline
// (line_discipline.js): typed characters are echoed and edited, and Enter
// hands the line to the program, which reads whole lines and blocks in C++
// until one comes. What the program writes goes to the terminal through a
// feed (terminal_feed.js) that gives the terminal only what it can draw in
// time; the program waits when the page wants its thread back.
//
// Each run of the program has a state of its own (newRun()), and a run that
// has been replaced (Start again) is dropped where it stands: whatever it
// still asks of the page is ignored, and its waits are never ended.
"use strict";

(() => {
  const { LineDiscipline } = DlistLineDiscipline;
  const { TerminalFeed, TextRecord } = DlistTerminalFeed;
  const { showSource, readStop, window: windowOf, narrate, changedBy, StopHistory } = DlistStepModel;

  const terminalElement = document.getElementById("terminal");
  const drawingElement = document.getElementById("drawing");
  const statusElement = document.getElementById("status");
  const progressElement = document.getElementById("progress");
  const restartButton = document.getElementById("restart");
  const announcer = document.getElementById("announcement");
  const screenReaderBox = document.getElementById("screen-reader");
  const stepBox = document.getElementById("step-mode");
  const listingStepBox = document.getElementById("step-listing");
  const fieldsBox = document.getElementById("step-fields");
  const backButton = document.getElementById("step-back");
  const stepButton = document.getElementById("step-next");
  const playButton = document.getElementById("step-play");
  const speedSelect = document.getElementById("step-speed");
  const finishButton = document.getElementById("step-finish");
  const narrationElement = document.getElementById("narration");
  const sourceElement = document.getElementById("source");
  const sourceNameElement = document.getElementById("source-name");
  const historyElement = document.getElementById("history");
  const liveButton = document.getElementById("history-live");
  const historyNote = document.getElementById("history-note");
  const linkButton = document.getElementById("copy-link");
  const linkMessage = document.getElementById("link-message");
  const linkField = document.getElementById("link-field");
  const exportButtons = {
    svg: document.getElementById("export-svg"), png: document.getElementById("export-png"),
    text: document.getElementById("export-text"),
  };
  const predictBox = document.getElementById("predict-mode");
  const questionElement = document.getElementById("question");
  const questionText = document.getElementById("question-text");
  const appendAnswer = document.getElementById("append-answer");
  const deleteAnswer = document.getElementById("delete-answer");
  const listingField = document.getElementById("answer-listing");
  const hopsField = document.getElementById("answer-hops");
  const answerButton = document.getElementById("answer-submit");
  const emptyButton = document.getElementById("answer-empty");
  const skipButton = document.getElementById("answer-skip");
  const predictResult = document.getElementById("predict-result");
  const predictCount = document.getElementById("predict-count");

  // ?embed: the terminal, the drawing and the step controls only, compact.
  const embedded = new URLSearchParams(location.search).has("embed");
  document.documentElement.classList.toggle("embed", embedded);

  const NOTICE_COLOUR = "\x1b[1;33m";
  const PLAIN = "\x1b[0m";
  const FULL_RESET = "\x1bc";  // Clears the screen and the scrollback.

  const ROWS = 24;
  const MOST_COLUMNS = 80;     // As a console opens; fewer where the page is narrow.
  const FEWEST_COLUMNS = 20;
  const SCROLLBACK = 5000;
  // What window.dlist keeps of each stream: the last so many bytes.
  const OUTPUT_KEPT = 16 * 1024 * 1024;
  const NOTICES_KEPT = 1024 * 1024;
  // How long the program runs before the page takes its thread back, in
  // milliseconds: long enough to do much, short enough that the page
  // answers keys and draws at once.
  const TIME_SLICE = 25;
  // Pasted text is taken this many characters at a time, each piece a task
  // of its own, so that a paste of any length leaves the page answering.
  const TEXT_PIECE = 4096;
  // How much the terminal is given at a time, and how much it may have been
  // given and not drawn yet.
  const PIECE = 64 * 1024;
  const IN_FLIGHT = 256 * 1024;
  // When the feed holds more than FEED_HIGH bytes, the program waits until
  // it holds FEED_LOW. (The feed drops lines that would scroll away unseen,
  // so only a single pass's output beyond what the terminal keeps gets there.)
  const FEED_HIGH = 4 * 1024 * 1024;
  const FEED_LOW = 1024 * 1024;
  // The passes the history keeps: the last so many.
  const PASSES_KEPT = 1000;

  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  const feed = new TerminalFeed(MOST_COLUMNS, SCROLLBACK + ROWS + 100);

  let terminal = null;      // The terminal, once the widget has loaded.
  let fitAddon = null;      // Fits the terminal's columns to its pane.
  let inFlight = 0;         // Bytes given to the terminal and not drawn yet.
  let run = null;           // The current run of the program.
  let lastDrawTime = 0;     // How long the last drawing took, in milliseconds.
  let drawScheduled = false;

  // One run of the program, from its greeting to its end.
  function newRun() {
    return {
      state: "starting",        // Then running, and at last ended, interrupted, failed or replaced.
      module: null,
      layout: null,             // Where a node keeps its fields in the module's memory (see describeNodes()).
      output: new TextRecord(OUTPUT_KEPT),
      notices: new TextRecord(NOTICES_KEPT),
      discipline: new LineDiscipline(terminal ? terminal.cols : MOST_COLUMNS),
      deferred: [],             // Input not taken yet: [kind, data] (see input()).
      takingPaused: false,      // Whether taking input waits for the page's turn.
      reader: null,             // The program's wait for input: {resolve, room}.
      rest: null,               // What is left of a line longer than the program's read.
      waiting: false,           // Whether the program waits for typed input.
      resumeWhenFed: null,      // Ends the program's wait for the feed to empty.
      sliceStart: 0,            // When the program last got the thread.
      inputRead: 0,             // Bytes of input the program has read.
      settlers: [],             // Resolve the promises settled() gave.
      drawing: null,            // The list as the program last handed it over.
      drawn: true,              // Whether that is what the drawing shows.
      passes: 0,                // Passes since the last announcement.
      failure: "",              // Why the run failed.
      moduleMessages: [],       // What the module reported on its error stream.
      // Step mode (see stop()):
      stopped: null,            // The program's wait at a stop: {resolve}.
      finishing: false,         // Whether the rest of this pass runs without stopping.
      previousKind: null,       // The kind of the stop before, in this pass.
      previousView: null,       // What that stop showed.
      known: { head: null, tail: null },  // The list's ends, as last seen.
      history: new StopHistory(),         // This pass's stops, as drawn, for Back.
      shown: 0,                 // Which of them is shown; history.length: the live list.
      // The history of passes, and predict mode:
      passHistory: new Bounded(PASSES_KEPT),  // The passes: {number, read, change, sentence, list}.
      passCount: 0,             // Passes so far.
      starts: new Map(),        // The terminal's line where each pass kept starts (see rowOfLine()), by pass.
      viewingPass: null,        // The pass whose drawing is shown, or null for the live list.
      hops: 0,                  // The walk's hops in this pass, since the question.
      asked: false,             // Whether this pass's question has been asked.
      question: null,           // The open question, or the answered one until the pass ends.
    };
  }

  const over = (thisRun) => thisRun.state !== "starting" && thisRun.state !== "running";

  // --- The terminal's feed

  // Sends `bytes` to the terminal, after everything sent before.
  function show(bytes) {
    if (bytes.length > 0) {
      feed.push(bytes);
      pump();
    }
  }

  const showText = (text) => show(encoder.encode(text));

  // Gives the terminal what it can take now; called again as it draws.
  function pump() {
    if (terminal === null) {
      return;
    }
    placeMarks(run, feed.reached());
    while (inFlight < IN_FLIGHT) {
      const piece = feed.take(PIECE);
      if (piece === null) {
        break;
      }
      placeMarks(run, feed.reached());
      const lines = feed.lines;
      const thisRun = run;
      inFlight += piece.length;
      terminal.write(piece, () => {
        inFlight -= piece.length;
        if (thisRun === run) {
          linesDrawn = lines;
        }
        feed.done(piece);
        pump();
        fed();
      });
    }
  }

  // The newlines the terminal has drawn, of those the feed counts: the
  // line the cursor is on is the one after that many.
  let linesDrawn = 0;

  // Notes the terminal's line at which each pass that `marks` name starts,
  // so that the history can bring it into view.
  function placeMarks(thisRun, marks) {
    for (const { tag, seen, line } of marks) {
      if (seen) {
        thisRun.starts.set(tag, line);
      }
    }
  }

  // The row of the terminal's buffer where the line after `line` newlines
  // starts, or null if it has scrolled out of the scrollback. Lines are
  // counted back from the cursor's, each row that wraps on from the one
  // above being part of its line, so the answer holds however the rows
  // have been rewrapped to the terminal's width since.
  function rowOfLine(line) {
    const buffer = terminal.buffer.active;
    const wraps = (y) => buffer.getLine(y)?.isWrapped === true;
    let y = buffer.baseY + buffer.cursorY;
    for (let back = linesDrawn - line; ; --back) {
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

  const terminalIdle = () => terminal !== null && feed.size === 0 && inFlight === 0;

  // The terminal has drawn a piece: a program waiting for the feed may go
  // on, and input that waited for the echo to be drawn is taken.
  function fed() {
    const thisRun = run;
    if (thisRun.resumeWhenFed !== null && feed.size <= FEED_LOW) {
      const resume = thisRun.resumeWhenFed;
      thisRun.resumeWhenFed = null;
      resume();
    }
    takeInput(thisRun);
    checkSettled();
  }

  // --- Input

  // Takes keys from the terminal ("keys") or pasted and scripted text
  // ("text"), in the order they came.
  function input(kind, data) {
    const thisRun = run;
    if (thisRun === null || over(thisRun) || thisRun.discipline.closed) {
      return;
    }
    thisRun.deferred.push([kind, data]);
    takeInput(thisRun);
  }

  // Takes what input it can now. While the line is on screen, its echo
  // depends on where the terminal's cursor is, so input waits until the
  // terminal has drawn everything before it (fed() comes back here). A long
  // text is taken a piece at a time, with the page's turn between pieces.
  function takeInput(thisRun) {
    const { deferred, discipline } = thisRun;
    while (deferred.length > 0 && !thisRun.takingPaused && !over(thisRun) && !discipline.closed) {
      if (discipline.shown && !terminalIdle()) {
        return;
      }
      const item = deferred[0];
      const [kind, data] = item;
      if (kind === "text" && data.length > TEXT_PIECE) {
        // Not between the halves of a surrogate pair.
        const cut = data.charCodeAt(TEXT_PIECE) >= 0xdc00 && data.charCodeAt(TEXT_PIECE) <= 0xdfff
          ? TEXT_PIECE - 1 : TEXT_PIECE;
        item[1] = data.slice(cut);
        take(thisRun, kind, data.slice(0, cut));
        thisRun.takingPaused = true;
        yieldToPage(() => {
          thisRun.takingPaused = false;
          takeInput(thisRun);
          checkSettled();
        });
        return;
      }
      deferred.shift();
      take(thisRun, kind, data);
    }
    if (discipline.closed) {
      deferred.length = 0;
    }
  }

  function take(thisRun, kind, data) {
    const { discipline } = thisRun;
    const screen = terminal === null ? null : { rows: terminal.rows, cursorRow: terminal.buffer.active.cursorY };
    showText(kind === "keys" ? discipline.typeKeys(data, screen) : discipline.typeText(data, screen));
    if (discipline.interrupted) {
      finish(thisRun, "interrupted");
      return;
    }
    thisRun.sliceStart = performance.now();
    serve(thisRun);
  }

  // Hands the program what it waits for, if there is anything: at most the
  // room it has of the next line, or the end of the input.
  function serve(thisRun) {
    const reader = thisRun.reader;
    if (reader === null) {
      return;
    }
    let bytes = thisRun.rest;
    if (bytes === null) {
      const read = thisRun.discipline.read();
      showText(read.echo);
      bytes = read.bytes;
    }
    if (bytes === null) {
      thisRun.waiting = true;
      markFirstPrompt();
      checkSettled();
      return;
    }
    thisRun.reader = null;
    thisRun.waiting = false;
    thisRun.rest = bytes.length > reader.room ? bytes.subarray(reader.room) : null;
    const given = bytes.subarray(0, reader.room);
    thisRun.inputRead += given.length;
    reader.resolve(given);
  }

  // --- What the program calls on the page

  // Whether step mode stops at a mark of `kind`, and whether predict mode
  // asks its question there, in `thisRun`'s pass now.
  const stepsAt = (thisRun, kind) => stepMode && !thisRun.finishing && (!kind.startsWith("listing") || listingSteps);
  const asksAt = (thisRun, kind) => predicting && !thisRun.asked && FIRST_MARKS.has(kind);

  function pageFor(thisRun) {
    return {
      // Resolves with at most `room` bytes of typed text once there is a
      // line to read, or with none once the input has ended.
      nextText(room) {
        return new Promise((resolve) => {
          if (run === thisRun && !over(thisRun)) {
            thisRun.reader = { resolve, room };
            serve(thisRun);
          }
        });
      },

      // Shows what the program wrote: stream 0 its output, 1 its notices.
      // `bytes` are in the program's memory, valid for this call only.
      write(stream, bytes) {
        if (run !== thisRun || over(thisRun)) {
          return;
        }
        thisRun.discipline.output(bytes);
        if (stream === 0) {
          thisRun.output.push(bytes);
          collectForQuestion(thisRun, bytes);
          show(bytes);
        } else {
          thisRun.notices.push(bytes);
          showText(NOTICE_COLOUR);
          show(bytes);
          showText(PLAIN);
        }
      },

      // Takes the list as the program found it in memory after a pass. It
      // is drawn at the next frame, so that a long paste draws the list as
      // often as the screen changes, not after every pass.
      draw(list) {
        if (run !== thisRun || over(thisRun)) {
          return;
        }
        const head = thisRun.drawing?.forward[0]?.value ?? null;
        thisRun.drawing = list;
        thisRun.drawn = false;
        if (list.read !== null) {
          thisRun.passes += 1;
          passEnded(thisRun, list, head);
        }
        // Where the next pass's output starts.
        feed.mark(thisRun.passCount + 1);
        pump();
        // A pass has ended: the next stop is the next pass's first, and the
        // live list is shown again.
        thisRun.known = { head: list.forward[0]?.id ?? null, tail: list.backward[0]?.id ?? null };
        thisRun.finishing = false;
        thisRun.previousKind = null;
        thisRun.previousView = null;
        thisRun.shown = thisRun.history.length;
        updateStepControls();
        scheduleDrawing();
      },

      // Tells the page how a node is laid out in memory: its fields' offsets.
      describeNodes(layout) {
        thisRun.layout = layout;
      },

      // Whether the program stops at a mark of `kind` now.
      stopsAt(kind) {
        if (run !== thisRun || over(thisRun)) {
          return false;
        }
        if (kind === "walkHop") {
          thisRun.hops += 1;
        }
        return stepsAt(thisRun, kind) || asksAt(thisRun, kind);
      },

      // The program is at a mark (see step_model.js): reads the list from
      // its memory, shows the stop, and resolves when the learner goes on.
      async stop(record) {
        if (asksAt(thisRun, record.kind)) {
          await ask(thisRun, record);
        }
        if (!stepsAt(thisRun, record.kind)) {
          return;
        }
        await new Promise((resolve) => {
          if (run !== thisRun || over(thisRun)) {
            return;  // A replaced run waits for ever.
          }
          showStop(thisRun, record);
          thisRun.stopped = { resolve };
          updateStepControls();
          checkSettled();
          schedulePlay();
        });
      },

      // Whether the page wants its thread back (see pause()).
      wantsPause() {
        return run !== thisRun || over(thisRun) || performance.now() - thisRun.sliceStart > TIME_SLICE ||
          feed.size > FEED_HIGH;
      },

      // Gives the page its thread: resolves once it has drawn and taken
      // input, and once the terminal has caught up with the program.
      pause() {
        return new Promise((resolve) => {
          if (run !== thisRun || over(thisRun)) {
            return;  // A replaced run waits for ever.
          }
          const resume = () => {
            if (run === thisRun && !over(thisRun)) {
              thisRun.sliceStart = performance.now();
              resolve();
            }
          };
          showProgress(thisRun);
          if (feed.size > FEED_HIGH) {
            thisRun.resumeWhenFed = resume;
          } else {
            yieldToPage(resume);
          }
        });
      },
    };
  }

  // Calls `then` as a task of its own, once the page has had its turn.
  const channel = new MessageChannel();
  const afterYield = [];
  channel.port1.onmessage = () => afterYield.shift()();
  function yieldToPage(then) {
    afterYield.push(then);
    channel.port2.postMessage(null);
  }

  // --- Drawing and telling

  function scheduleDrawing() {
    if (!drawScheduled) {
      drawScheduled = true;
      requestAnimationFrame(() => {
        drawScheduled = false;
        drawNow();
      });
    }
  }

  function drawNow() {
    const thisRun = run;
    if (thisRun !== null && !thisRun.drawn && thisRun.drawing !== null && thisRun.shown === thisRun.history.length &&
      thisRun.stopped === null && thisRun.viewingPass === null) {
      const start = performance.now();
      DlistDrawing.render(drawingElement, thisRun.drawing);
      lastDrawTime = performance.now() - start;
      thisRun.drawn = true;
    }
  }

  const { format, describeList, describePass, drawingOf, Bounded, isRight, whatItDid } = DlistTeachModel;
  const { parse: parseLink, make: makeLink, MOST_INPUT: MOST_LINK_INPUT } = DlistReplayLink;

  // Says what the passes since the last time did, once the program waits.
  function announce(thisRun) {
    const last = thisRun.passHistory.items.at(-1);
    if (thisRun.passes === 0 || last === undefined) {
      return;
    }
    const passes = thisRun.passes === 1 ? "" : `${format(thisRun.passes)} passes ran; the last: `;
    announcer.textContent = `${passes}${last.sentence} ${describeList(last.list)}`;
    thisRun.passes = 0;
  }

  // A sign of progress while the program works through a long input.
  function showProgress(thisRun) {
    const left = (thisRun.rest?.length ?? 0) + thisRun.discipline.pendingBytes();
    if (left === 0) {
      return;
    }
    const total = thisRun.inputRead + left;
    progressElement.hidden = false;
    progressElement.value = thisRun.inputRead / total;
    statusElement.textContent =
      `Running: ${Math.floor((100 * thisRun.inputRead) / total)}% of the input read (${format(total)} bytes).`;
  }

  // Marks the time the first prompt has been handed to the terminal, once
  // it is open, for the benchmark.
  function markFirstPrompt() {
    if (terminal !== null && run.waiting && performance.getEntriesByName("dlist: first prompt").length === 0) {
      performance.mark("dlist: first prompt");
    }
  }

  // Resolves the promises of settled() once the program waits for input
  // with nothing left to read, or is over, and the terminal has drawn all.
  function checkSettled() {
    const thisRun = run;
    if (thisRun === null || !terminalIdle()) {
      return;
    }
    const waits = (thisRun.waiting && thisRun.rest === null && thisRun.deferred.length === 0 && !thisRun.takingPaused) ||
      thisRun.stopped !== null || thisRun.question?.resume !== undefined;
    if (!waits && !over(thisRun)) {
      return;
    }
    drawNow();
    announce(thisRun);
    scheduleHistoryRows();
    if (thisRun.state === "running") {
      progressElement.hidden = true;
      statusElement.textContent = "Running: type numbers and press Enter.";
    }
    const settlers = thisRun.settlers;
    thisRun.settlers = [];
    settlers.forEach((settle) => settle());
  }

  // --- Step mode

  let stepMode = false;     // Whether the passes stop inside the list's operations.
  let listingSteps = false;  // Whether they stop in the listing's walks too.
  let playing = null;       // The timer of Play, or null.
  const sources = new Map();  // Each source as step mode shows it, by its name.

  const fileOf = (kind) => (kind.startsWith("listing") ? "src/core/listing.cpp" : "src/core/list.cpp");

  function sourceOf(file) {
    if (!sources.has(file)) {
      sources.set(file, showSource(DlistSources[file]));
    }
    return sources.get(file);
  }

  // Reads the stop `record` from the program's memory, keeps what it shows
  // for Back, and shows it.
  function showStop(thisRun, record) {
    const start = performance.now();
    const memory = thisRun.module.HEAPU32;
    const previous = thisRun.previousView;
    // The node the statement before freed is not read: its memory is the
    // allocator's. What it held is what the stop before showed.
    let freed = null;
    if (thisRun.previousKind === "freeFirst" && previous !== null) {
      const address = previous.pointers.head;
      const node = previous.nodes.find((n) => n.address === address);
      freed = { address, value: node?.value ?? 0 };
    }
    const snapshot = readStop(record,
      { word: (address) => memory[address >>> 2], layout: thisRun.layout },
      { head: thisRun.known.head, tail: thisRun.known.tail, freed });
    if (!record.kind.startsWith("listing")) {
      thisRun.known = { head: snapshot.pointers.head, tail: snapshot.pointers.tail };
    }
    if (thisRun.previousKind === null) {
      thisRun.history.clear();  // The first stop of a pass.
    }
    const file = fileOf(record.kind);
    const source = sourceOf(file);
    const line = source.codeAfter.get(record.line) ?? record.line;
    const view = {
      kind: record.kind,
      file,
      line,
      code: (source.textOf.get(line) ?? "").trim(),
      pointers: snapshot.pointers,
      nodes: snapshot.chains.flat().filter((node) => !node.freed),
      freed: snapshot.freed,
      changed: changedBy(thisRun.previousKind),
      narration: narrate(thisRun.previousKind, snapshot),
      items: windowOf(snapshot),
    };
    thisRun.previousKind = record.kind;
    thisRun.previousView = view;
    thisRun.shown = thisRun.history.push(view);
    showView(view);
    lastStopTime = performance.now() - start;
  }

  // Shows a stop as it was drawn: the drawing, the narration, the source
  // with the line about to run.
  function showView(view) {
    DlistDrawing.renderStop(drawingElement, { ...view, fields: fieldsBox.checked });
    drawingElement.setAttribute("aria-label", `${view.narration} The line about to run: ${view.code}`);
    narrationElement.textContent = view.narration;
    showSourceLine(view.file, view.line);
  }

  // How long the last stop took to read from memory and show, in
  // milliseconds, the source highlight included.
  let lastStopTime = 0;
  let sourceShown = null;  // The file the source pane shows.

  // Shows `file` in the source pane with `line` marked as about to run, and
  // keeps that line in view, scrolling the pane alone.
  function showSourceLine(file, line) {
    if (sourceShown !== file) {
      sourceShown = file;
      sourceNameElement.textContent = file;
      const code = document.createElement("code");
      for (const { number, text } of sourceOf(file).lines) {
        const row = document.createElement("span");
        row.className = "line";
        row.dataset.line = String(number);
        const numberElement = document.createElement("span");
        numberElement.className = "number";
        numberElement.textContent = String(number);
        numberElement.setAttribute("aria-hidden", "true");
        row.append(numberElement, `${text}\n`);
        code.append(row);
      }
      sourceElement.replaceChildren(code);
    }
    sourceElement.querySelector(".line.current")?.classList.remove("current");
    const row = sourceElement.querySelector(`.line[data-line="${line}"]`);
    if (row !== null) {
      row.classList.add("current");
      const top = row.offsetTop - sourceElement.offsetTop;
      if (top < sourceElement.scrollTop || top + row.offsetHeight > sourceElement.scrollTop + sourceElement.clientHeight) {
        sourceElement.scrollTop = Math.max(0, top - sourceElement.clientHeight / 3);
      }
    }
  }

  // Shows the live list again, as drawn after the last pass.
  function showLive(thisRun) {
    thisRun.shown = thisRun.history.length;
    thisRun.drawn = false;
    narrationElement.textContent = "";
    sourceElement.querySelector(".line.current")?.classList.remove("current");
    drawNow();
  }

  // Lets the program go on from the stop it waits at, if it waits at one;
  // otherwise, shows the live list again. Resolves once the program is at
  // its next stop, or the pass is over.
  function goOn(thisRun) {
    if (thisRun.stopped !== null) {
      const { resolve } = thisRun.stopped;
      thisRun.stopped = null;
      resolve();
    } else if (thisRun.shown < thisRun.history.length) {
      showLive(thisRun);
    }
    updateStepControls();
    return window.dlist.settled();
  }

  // Step: the next stop kept, or, from the newest, the program goes on to
  // its next stop.
  function step() {
    const thisRun = run;
    if (thisRun.shown + 1 < thisRun.history.length) {
      thisRun.shown += 1;
      showView(thisRun.history.at(thisRun.shown));
      updateStepControls();
      return window.dlist.settled();
    }
    return goOn(thisRun);
  }

  // Back: the stop before the one shown, as it was drawn then.
  function back() {
    const thisRun = run;
    if (thisRun.shown > 0 && thisRun.history.length > 0) {
      thisRun.shown -= 1;
      showView(thisRun.history.at(thisRun.shown));
    }
    updateStepControls();
    return Promise.resolve();
  }

  // Finish: the rest of the pass runs without stopping.
  function finishPass() {
    const thisRun = run;
    thisRun.finishing = thisRun.stopped !== null;
    return goOn(thisRun);
  }

  // Tells the program `module` (if it has started) whether to stop at its
  // marks at all: only step mode and predict mode need them.
  function tellStopping(module) {
    module?._dlist_set_stepping(stepMode || predicting ? 1 : 0);
  }

  // Turns step mode on or off; off, a pass that is stopped runs on.
  function setStepping(on) {
    stepMode = on;
    stepBox.checked = on;
    tellStopping(run.module);
    if (!on) {
      pause();
      if (run.stopped !== null) {
        finishPass();
      }
    }
    updateStepControls();
  }

  function play() {
    if (playing === null) {
      playing = setInterval(() => {
        const thisRun = run;
        if (thisRun.stopped !== null || thisRun.shown < thisRun.history.length) {
          step();
        } else {
          pause();  // Nothing more to step through until the next pass.
        }
      }, 1000 / Number(speedSelect.value));
      updateStepControls();
    }
  }

  function pause() {
    if (playing !== null) {
      clearInterval(playing);
      playing = null;
      updateStepControls();
    }
  }

  // Play goes on into a pass that stops while it plays.
  function schedulePlay() {
    if (playing !== null) {
      pause();
      play();
    }
  }

  function updateStepControls() {
    const thisRun = run;
    const browsing = thisRun !== null && thisRun.shown < thisRun.history.length;
    const canStep = thisRun !== null && (thisRun.stopped !== null || browsing);
    backButton.disabled = !stepMode || thisRun === null || thisRun.shown === 0 || thisRun.history.length === 0;
    stepButton.disabled = !stepMode || !canStep;
    finishButton.disabled = !stepMode || !canStep;
    playButton.disabled = !stepMode;
    playButton.textContent = playing === null ? "Play" : "Pause";
    playButton.setAttribute("aria-pressed", String(playing !== null));
  }

  // The step controls' keys, when the terminal does not have the focus:
  // → Step, ← Back, Space Play or Pause, F Finish.
  function stepKey(event) {
    if (!stepMode || event.defaultPrevented || event.altKey || event.ctrlKey || event.metaKey ||
      terminalElement.contains(event.target)) {
      return;
    }
    const control = event.target.closest?.("button, input, select, textarea, [contenteditable]");
    const keys = { ArrowRight: step, ArrowLeft: back, f: finishPass, F: finishPass };
    if (event.key === " " && control === null) {
      event.preventDefault();
      if (playing === null) {
        play();
      } else {
        pause();
      }
    } else if (keys[event.key] !== undefined && (control === null || control.tagName === "BUTTON")) {
      event.preventDefault();
      keys[event.key]();
    }
  }

  // --- The history of passes

  let historyPending = [];   // Rows not added to the list yet.
  let historyScheduled = false;
  let historyShown = -Infinity;  // When rows were last added.
  // Adding a row lays out the whole list again, a few milliseconds at 1,000
  // rows, as much as a third of a pass: so rows are added once the program
  // waits for input, not while it reads a long paste, and at most this often
  // (in milliseconds), which a person reading the list cannot tell from at
  // once.
  const HISTORY_EVERY = 250;

  // A pass has ended: keeps it for the history, and checks an answer to
  // its question against what the program did.
  function passEnded(thisRun, list, deletedValue) {
    thisRun.passCount += 1;
    const { read, change, sentence } = describePass(list, deletedValue);
    const pass = { number: thisRun.passCount, read, change, sentence, list };
    thisRun.passHistory.push(pass);
    thisRun.starts.delete(thisRun.passCount - PASSES_KEPT);
    historyPending.push(pass);
    if (historyPending.length > 2 * PASSES_KEPT) {
      // A long paste: only the last passes will be shown.
      historyPending = historyPending.slice(-PASSES_KEPT);
    }
    if (thisRun.viewingPass !== null) {
      showLivePass(thisRun);
    }
    checkAnswer(thisRun, list);
  }

  // Has the passes that ended since rows were last added put in the list.
  function scheduleHistoryRows() {
    if (!historyScheduled && historyPending.length > 0) {
      historyScheduled = true;
      const wait = Math.max(0, historyShown + HISTORY_EVERY - performance.now());
      setTimeout(() => requestAnimationFrame(addHistoryRows), wait);
    }
  }

  // Adds the passes that ended since rows were last added to the history's
  // list, and drops those it no longer keeps.
  function addHistoryRows() {
    historyScheduled = false;
    historyShown = performance.now();
    const rows = document.createDocumentFragment();
    for (const pass of historyPending.slice(-PASSES_KEPT)) {
      const option = document.createElement("option");
      option.value = String(pass.number);
      option.textContent = `${format(pass.number)}. read ${pass.read}: ${pass.change}`;
      rows.append(option);
    }
    // The oldest rows go first, so that the list never holds more than it
    // keeps; from the front, one element at a time, since asking the list
    // for its options again after each removal would count them all anew.
    let excess = historyElement.childElementCount + rows.childElementCount - PASSES_KEPT;
    if (excess >= historyElement.childElementCount) {
      historyElement.replaceChildren();
    } else {
      for (; excess > 0; --excess) {
        historyElement.firstElementChild.remove();
      }
    }
    historyPending = [];
    historyElement.append(rows);
    historyNote.textContent = run.passHistory.dropped === 0 ? "" :
      `The ${format(run.passHistory.dropped)} earliest passes are not kept.`;
    historyElement.scrollTop = historyElement.scrollHeight;
  }

  // Shows pass `number` as it was drawn then, and brings its part of the
  // transcript into view.
  function showPass(thisRun, number) {
    const pass = thisRun.passHistory.items.find((p) => p.number === number);
    if (pass === undefined) {
      return;
    }
    thisRun.viewingPass = number;
    DlistDrawing.render(drawingElement, pass.list);
    narrationElement.textContent = "";
    const start = thisRun.starts.get(number);
    let row = start === undefined ? null : rowOfLine(start);
    if (row !== null) {
      // A pass opens with blank lines; its first written line goes on top.
      const buffer = terminal.buffer.active;
      while (row < buffer.length - 1 && buffer.getLine(row)?.translateToString(true) === "") {
        row += 1;
      }
      terminal.scrollToLine(row);
    }
    announcer.textContent = `Pass ${format(number)}: ${pass.sentence} ${describeList(pass.list)}`;
    liveButton.disabled = false;
  }

  // Shows the live list again, after a pass of the history.
  function showLivePass(thisRun) {
    thisRun.viewingPass = null;
    historyElement.selectedIndex = -1;
    liveButton.disabled = true;
    thisRun.drawn = false;
    drawNow();
    terminal?.scrollToBottom();
  }

  // --- Predict, then run

  let predicting = false;
  let answered = 0;          // Questions answered, and of those, right.
  let right = 0;
  // The marks where an operation starts: where its question is asked.
  const FIRST_MARKS = new Set(["checkHead", "checkHeadToDelete"]);

  // Asks the pass's question, and resolves once it is answered or skipped.
  function ask(thisRun, record) {
    thisRun.asked = true;
    const appending = record.kind === "checkHead";
    return new Promise((resume) => {
      thisRun.question = {
        operation: appending ? "addToTail" : "deleteFromHead",
        value: appending ? record.value : null,
        asks: appending ? ["listing", "hops"] : ["head"],
        resume,
        asked: null, answer: undefined, settle: null, output: "",
      };
      showQuestion(thisRun.question);
      checkSettled();
    });
  }

  function showQuestion(question) {
    questionElement.hidden = false;
    appendAnswer.hidden = question.operation !== "addToTail";
    deleteAnswer.hidden = question.operation !== "deleteFromHead";
    listingField.value = "";
    hopsField.value = "";
    predictResult.textContent = "";
    questionText.textContent = question.operation === "addToTail"
      ? `The program is about to append ${question.value}. What will the forward listing be after it, ` +
        "or how many hops will the walk from head make?"
      : "The program is about to delete the first node. Which node will head point at then? Choose it in the " +
        "drawing, or say the list will be empty.";
    if (question.operation === "deleteFromHead") {
      drawingElement.classList.add("choosing");
      for (const node of drawingElement.querySelectorAll("g.node")) {
        node.setAttribute("tabindex", "0");
        node.setAttribute("role", "button");
        node.setAttribute("aria-label", `The node at 0x${Number(node.dataset.address).toString(16)}, holding ${node.dataset.value}`);
      }
    }
    // The question has the focus, so that it can be answered at once.
    (question.operation === "addToTail" ? listingField : emptyButton).focus();
  }

  // Takes the question away, and the drawing's nodes' part in answering it.
  function hideQuestion() {
    questionElement.hidden = true;
    drawingElement.classList.remove("choosing");
    for (const node of drawingElement.querySelectorAll("g.node[tabindex]")) {
      node.removeAttribute("tabindex");
      node.removeAttribute("role");
    }
  }

  // The learner's answer to the open question: a forward listing (text) or
  // hops (a number) for an append; an address, or null for an empty list,
  // for a deletion; undefined skips it. The pass runs on. Resolves, after
  // the pass, with whether the answer was right (undefined for a skip).
  function answer(value) {
    const thisRun = run;
    const question = thisRun.question;
    if (question === null || question.resume === undefined) {
      return Promise.reject(new Error("no question is open"));
    }
    if (value !== undefined) {
      question.asked = question.operation === "deleteFromHead" ? "head" : typeof value === "number" ? "hops" : "listing";
      question.answer = value;
    }
    const resume = question.resume;
    question.resume = undefined;
    hideQuestion();
    thisRun.hops = 0;
    const checked = new Promise((settle) => {
      question.settle = settle;
    });
    resume();
    return checked;
  }

  function collectForQuestion(thisRun, bytes) {
    const question = thisRun.question;
    if (question !== null && question.resume === undefined && question.output.length < (1 << 20)) {
      question.output += decoder.decode(bytes);
    }
  }

  // After the pass of an answered question: right or wrong, against what
  // the program wrote and did.
  function checkAnswer(thisRun, list) {
    const question = thisRun.question;
    const hops = thisRun.hops;
    thisRun.question = null;
    thisRun.asked = false;
    thisRun.hops = 0;
    if (question === null || question.settle === null) {
      return;
    }
    if (question.asked === null) {
      predictResult.textContent = "Skipped.";
      question.settle(undefined);
      return;
    }
    const done = { output: question.output, hops, list };
    const correct = isRight(question.asked, question.answer, done);
    answered += 1;
    right += correct ? 1 : 0;
    predictResult.textContent = `${correct ? "Right" : "Not this time"}: ${whatItDid(question.asked, done)}.`;
    predictCount.textContent = `Right answers: ${right} of ${answered}.`;
    question.settle(correct);
  }

  function setPredicting(on) {
    predicting = on;
    predictBox.checked = on;
    tellStopping(run.module);
    if (!on && run.question?.resume !== undefined) {
      answer(undefined);
    }
  }

  // --- Replay links and export

  // The link of everything typed in this run so far, or null when it is
  // more than a link carries.
  function link() {
    const typed = run.discipline.record(MOST_LINK_INPUT);
    if (typed === null || encoder.encode(typed).length > MOST_LINK_INPUT) {
      return null;
    }
    return makeLink(location.href.split("#")[0], typed, stepMode);
  }

  async function copyLink() {
    const made = link();
    linkField.hidden = true;
    if (made === null) {
      linkMessage.textContent = `What was typed is more than the ${MOST_LINK_INPUT / 1024} KiB a link carries.`;
      return;
    }
    try {
      await navigator.clipboard.writeText(made);
      linkMessage.textContent = "The link is copied.";
    } catch {
      // No clipboard here (a page opened from disk, say): the link to copy by hand.
      linkField.value = made;
      linkField.hidden = false;
      linkField.focus();
      linkField.select();
      linkMessage.textContent = "Copy the link from the field.";
    }
  }

  // The drawing as an SVG file that stands on its own: its styles, with
  // the page's colours, inside it, on the page's background.
  function drawingFile() {
    const copy = drawingElement.cloneNode(true);
    const { width, height } = drawingElement.viewBox.baseVal;
    copy.setAttribute("xmlns", "http://www.w3.org/2000/svg");
    copy.setAttribute("width", String(width));
    copy.setAttribute("height", String(height));
    copy.removeAttribute("style");
    copy.removeAttribute("class");
    const colours = getComputedStyle(document.documentElement);
    const resolve = (text) => text.replace(/var\((--[a-z-]+)\)/g, (_, name) => colours.getPropertyValue(name).trim());
    const rules = [];
    for (const sheet of document.styleSheets) {
      for (const rule of sheet.cssRules) {
        if (rule.selectorText?.startsWith("#drawing")) {
          rules.push(resolve(rule.cssText.replaceAll("#drawing", "svg")));
        }
      }
    }
    const style = document.createElementNS("http://www.w3.org/2000/svg", "style");
    style.textContent = rules.join("\n");
    const background = document.createElementNS("http://www.w3.org/2000/svg", "rect");
    background.setAttribute("width", "100%");
    background.setAttribute("height", "100%");
    background.setAttribute("fill", colours.getPropertyValue("--page").trim());
    copy.prepend(style, background);
    return { text: new XMLSerializer().serializeToString(copy), width, height };
  }

  // Offers `blob` to download as `name`.
  function download(blob, name) {
    const address = URL.createObjectURL(blob);
    const anchor = document.createElement("a");
    anchor.href = address;
    anchor.download = name;
    document.body.append(anchor);
    anchor.click();
    anchor.remove();
    setTimeout(() => URL.revokeObjectURL(address), 10000);
  }

  function exportSvg() {
    download(new Blob([drawingFile().text], { type: "image/svg+xml" }), "dlist-drawing.svg");
  }

  // The drawing as a PNG file of the drawing's size.
  function exportPng() {
    const { text, width, height } = drawingFile();
    const image = new Image();
    image.onload = () => {
      const canvas = document.createElement("canvas");
      canvas.width = Math.ceil(width);
      canvas.height = Math.ceil(height);
      canvas.getContext("2d").drawImage(image, 0, 0, canvas.width, canvas.height);
      canvas.toBlob((blob) => download(blob, "dlist-drawing.png"), "image/png");
    };
    image.src = `data:image/svg+xml;base64,${btoa(String.fromCharCode(...encoder.encode(text)))}`;
  }

  function exportText() {
    download(new Blob([run.output.text()], { type: "text/plain;charset=utf-8" }), "dlist-transcript.txt");
  }

  // --- Runs

  // Ends `thisRun`: "ended" (the program returned), "interrupted" (Ctrl-C)
  // or "failed", with `reason`.
  function finish(thisRun, how, reason = "") {
    if (over(thisRun)) {
      return;
    }
    thisRun.state = how;
    thisRun.failure = reason;
    thisRun.reader = null;
    thisRun.deferred = [];
    progressElement.hidden = true;
    if (run !== thisRun) {
      return;
    }
    statusElement.textContent = {
      ended: "The program has ended.",
      interrupted: "The program was interrupted (Ctrl-C): it ended without its closing listing.",
      failed: `The program stopped: ${reason}.`,
    }[how];
    restartButton.hidden = false;
    if (terminalElement.contains(document.activeElement) || how === "ended") {
      restartButton.focus();
    }
    drawNow();
    checkSettled();
  }

  // A fresh instance of the program, from the module that start.js began
  // compiling as the page started to load.
  function createModule(thisRun) {
    if (typeof createDlist !== "function") {
      return Promise.reject(new Error("dlist.js did not load"));
    }
    return createDlist({
      page: pageFor(thisRun),
      print: () => {},
      printErr: (text) => thisRun.moduleMessages.push(text),
      onAbort: (what) => finish(thisRun, "failed", `it aborted (${what})`),
      instantiateWasm(imports, receive) {
        window.dlistCompile()
          .then((compiled) => WebAssembly.instantiate(compiled, imports))
          .then((instance) => receive(instance))
          .catch((error) => finish(thisRun, "failed", `it could not be loaded (${error.message})`));
        return {};
      },
    });
  }

  // Starts a fresh run of the program in a fresh instance of it. The run
  // before, if any, is dropped where it stands.
  function start() {
    const previous = run;
    const thisRun = newRun();
    run = thisRun;
    if (previous !== null) {
      if (!over(previous)) {
        previous.state = "replaced";
      }
      previous.settlers.forEach((settle) => settle());
      feed.clear();
      linesDrawn = 0;
      showText(FULL_RESET);
    }
    statusElement.textContent = "Starting…";
    progressElement.hidden = true;
    restartButton.hidden = true;
    announcer.textContent = "";
    historyElement.replaceChildren();
    historyPending = [];
    historyNote.textContent = "";
    liveButton.disabled = true;
    hideQuestion();
    createModule(thisRun)
      .then((module) => {
        if (run !== thisRun || over(thisRun)) {
          return undefined;
        }
        thisRun.module = module;
        tellStopping(module);
        thisRun.state = "running";
        thisRun.sliceStart = performance.now();
        statusElement.textContent = "Running: type numbers and press Enter.";
        if (previous !== null) {
          terminal?.focus();
        }
        return module.ccall("dlist_run", null, [], [], { async: true });
      })
      .then(() => {
        if (thisRun.state === "running") {
          finish(thisRun, "ended");
        }
      }, (error) => {
        const detail = thisRun.moduleMessages.length > 0 ? ` ${thisRun.moduleMessages.join(" ")}` : "";
        finish(thisRun, "failed", `it met an error (${error.message}${detail})`);
      });
    return thisRun;
  }

  // Says, in the status line, that the page met an error it did not expect,
  // and offers to start again.
  function unexpected(message) {
    if (run !== null) {
      finish(run, "failed", `the page met an error it did not expect (${message})`);
    }
  }
  window.addEventListener("error", (event) => unexpected(event.message));
  window.addEventListener("unhandledrejection", (event) => unexpected(String(event.reason?.message ?? event.reason)));

  start();  // At once, while the widget loads.

  // --- The terminal

  // Fits the terminal's columns to its pane, at most MOST_COLUMNS.
  function fit() {
    const proposed = fitAddon.proposeDimensions();
    if (proposed === undefined || Number.isNaN(proposed.cols)) {
      return;
    }
    const columns = Math.max(FEWEST_COLUMNS, Math.min(MOST_COLUMNS, proposed.cols));
    if (columns !== terminal.cols) {
      terminal.resize(columns, ROWS);
      feed.columns = columns;
      run.discipline.resize(columns);
    }
  }

  // Tab is input, as at a console; Escape then Tab, or Shift+Tab, leaves
  // the terminal for the page's next or previous control; Ctrl+V pastes.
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

  // The terminal and window.dlist once the widget has loaded.
  document.addEventListener("DOMContentLoaded", () => {
    const reducedMotion = window.matchMedia("(prefers-reduced-motion: reduce)");
    terminal = new Terminal({
      convertEol: true, cursorBlink: !reducedMotion.matches, rows: ROWS, cols: MOST_COLUMNS, scrollback: SCROLLBACK,
      fontFamily: "ui-monospace, 'DejaVu Sans Mono', Menlo, Consolas, monospace", fontSize: 14,
      theme: { background: "#1d1f21", foreground: "#e0e0e0", cursor: "#e0e0e0" },
      screenReaderMode: screenReaderBox.checked,
    });
    fitAddon = new FitAddon.FitAddon();
    terminal.loadAddon(fitAddon);
    terminal.open(terminalElement);
    terminal.textarea.setAttribute("aria-describedby", "terminal-help");
    // Fitted when the pane is first laid out, before it is first painted,
    // and whenever its size changes.
    new ResizeObserver(() => fit()).observe(terminalElement);
    reducedMotion.addEventListener("change", () => {
      terminal.options.cursorBlink = !reducedMotion.matches;
    });
    screenReaderBox.addEventListener("change", () => {
      terminal.options.screenReaderMode = screenReaderBox.checked;
    });
    terminal.attachCustomKeyEventHandler(keyFilter());
    terminal.onData((data) => input("keys", data));
    // Pasted text is text, never keys: taken before the widget sees it.
    terminalElement.addEventListener("paste", (event) => {
      event.preventDefault();
      event.stopPropagation();
      input("text", event.clipboardData?.getData("text/plain") ?? "");
    }, true);
    restartButton.addEventListener("click", () => start());
    stepBox.addEventListener("change", () => setStepping(stepBox.checked));
    listingStepBox.addEventListener("change", () => {
      listingSteps = listingStepBox.checked;
    });
    fieldsBox.addEventListener("change", () => {
      if (run.shown < run.history.length) {
        showView(run.history.at(run.shown));
      }
    });
    backButton.addEventListener("click", () => back());
    stepButton.addEventListener("click", () => step());
    finishButton.addEventListener("click", () => finishPass());
    playButton.addEventListener("click", () => (playing === null ? play() : pause()));
    speedSelect.addEventListener("change", () => schedulePlay());
    document.addEventListener("keydown", stepKey);
    historyElement.addEventListener("change", () => showPass(run, Number(historyElement.value)));
    liveButton.addEventListener("click", () => showLivePass(run));
    linkButton.addEventListener("click", () => copyLink());
    exportButtons.svg.addEventListener("click", () => exportSvg());
    exportButtons.png.addEventListener("click", () => exportPng());
    exportButtons.text.addEventListener("click", () => exportText());
    predictBox.addEventListener("change", () => setPredicting(predictBox.checked));
    answerButton.addEventListener("click", () => {
      const hops = hopsField.value.trim();
      answer(hops !== "" && listingField.value.trim() === "" ? Number(hops) : listingField.value);
    });
    emptyButton.addEventListener("click", () => answer(null));
    skipButton.addEventListener("click", () => answer(undefined));
    // A deletion's question is answered by choosing a node in the drawing.
    const chooseNode = (event) => {
      const node = event.target.closest?.("g.node");
      if (node !== null && node !== undefined && run.question?.operation === "deleteFromHead" &&
        run.question.resume !== undefined) {
        answer(Number(node.dataset.address));
      }
    };
    drawingElement.addEventListener("click", chooseNode);
    drawingElement.addEventListener("keydown", (event) => {
      if (event.key === "Enter" || event.key === " ") {
        event.preventDefault();
        chooseNode(event);
      }
    });
    predicting = predictBox.checked;
    stepMode = stepBox.checked;
    listingSteps = listingStepBox.checked;
    updateStepControls();
    showSourceLine(fileOf("checkHead"), 0);  // The code, before any stop marks a line of it.
    terminal.focus();
    pump();
    markFirstPrompt();
    checkSettled();

    // For scripts and tests: see the README.
    window.dlist = {
      type(text) {
        if (typeof text !== "string") {
          const kind = text === null ? "null" : Array.isArray(text) ? "array" : typeof text;
          const what = kind === "null" || kind === "undefined" ? kind : `${/^[aeiou]/.test(kind) ? "an" : "a"} ${kind}`;
          throw new TypeError(`dlist.type() takes a string, not ${what}`);
        }
        input("text", text);
      },
      output() { return run.output.text(); },
      outputLeftOut() { return run.output.leftOut; },
      notices() { return run.notices.text(); },
      drawing() { return DlistDrawing.readBack(drawingElement); },
      screen() {
        const buffer = terminal.buffer.active;
        const rows = [];
        for (let y = 0; y < terminal.rows; ++y) {
          rows.push(buffer.getLine(buffer.baseY + y)?.translateToString(true) ?? "");
        }
        return rows.join("\n");
      },
      settled() {
        const thisRun = run;
        return new Promise((resolve) => {
          thisRun.settlers.push(resolve);
          checkSettled();
        });
      },
      ended() { return over(run); },
      state() { return run.state; },
      restart() {
        start();
        return window.dlist.settled();
      },
      drawTime() { return lastDrawTime; },
      module() { return run.module; },
      terminal() { return terminal; },
      stepping(on) {
        setStepping(Boolean(on));
        return window.dlist.settled();
      },
      steppingListing(on) {
        listingSteps = Boolean(on);
        listingStepBox.checked = listingSteps;
      },
      step() { return step(); },
      back() { return back(); },
      finish() { return finishPass(); },
      current() {
        const thisRun = run;
        if (thisRun.shown >= thisRun.history.length) {
          return null;
        }
        const view = thisRun.history.at(thisRun.shown);
        return {
          line: view.line, code: view.code, file: view.file, kind: view.kind, narration: view.narration,
          pointers: { ...view.pointers }, nodes: view.nodes.map((node) => ({ ...node })),
          freed: view.freed, changed: view.changed,
        };
      },
      stopTime() { return lastStopTime; },
      link() { return link(); },
      history() {
        return run.passHistory.items.map((pass) => ({ read: pass.read, change: pass.change, drawing: drawingOf(pass.list) }));
      },
      showPass(number) { showPass(run, number); },
      predicting(on) { setPredicting(Boolean(on)); },
      question() {
        const question = run.question;
        return question === null || question.resume === undefined ? null
          : { operation: question.operation, value: question.value, asks: [...question.asks] };
      },
      answer(value) { return answer(value); },
      skip() { return answer(undefined); },
    };

    // A replay link: the input it carries is typed, as type() types it,
    // once the program waits at its first prompt; with &step, in step mode.
    // A fragment that cannot be used is said so, and the page starts as if
    // opened plainly.
    let asked = { input: null, step: false };
    try {
      asked = parseLink(location.hash);
    } catch (error) {
      linkMessage.textContent = `This page's link could not be used: ${error.message}.`;
    }
    if (asked.input !== null) {
      const first = run;
      window.dlist.settled().then(() => {
        if (run === first) {
          if (asked.step) {
            setStepping(true);
          }
          input("text", asked.input);
        }
      });
    }
  });
})();
