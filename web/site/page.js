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

  const encoder = new TextEncoder();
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
      previousHead: null,       // The value at the head before the last pass.
      passes: 0,                // Passes since the last announcement.
      lastPass: null,           // The last of them: {read, change, list, deletedValue}.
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
    while (inFlight < IN_FLIGHT) {
      const piece = feed.take(PIECE);
      if (piece === null) {
        break;
      }
      inFlight += piece.length;
      terminal.write(piece, () => {
        inFlight -= piece.length;
        feed.done(piece);
        pump();
        fed();
      });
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
          thisRun.lastPass = { ...list, deletedValue: head };
        }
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
        return run === thisRun && !over(thisRun) && stepMode && !thisRun.finishing &&
          (!kind.startsWith("listing") || listingSteps);
      },

      // The program is at a mark (see step_model.js): reads the list from
      // its memory, shows the stop, and resolves when the learner goes on.
      stop(record) {
        return new Promise((resolve) => {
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
      thisRun.stopped === null) {
      const start = performance.now();
      DlistDrawing.render(drawingElement, thisRun.drawing);
      lastDrawTime = performance.now() - start;
      thisRun.drawn = true;
    }
  }

  // A number with its thousands grouped (1,234). Not toLocaleString(): its
  // first call loads the locale's number formats, some 50 ms.
  const format = (n) => String(n).replace(/\B(?=(\d{3})+(?!\d))/g, ",");

  // The list in words: its length and values, or its ends when it is long.
  function describeList(list) {
    const length = list.forwardLength;
    if (length === 0) {
      return "The list is empty.";
    }
    const values = list.forward.map((node) => node.value);
    const listed = length > values.length
      ? `${values.slice(0, values.length / 2).join(", ")}, and ${format(length - values.length)} more, ` +
        `then ${values.slice(values.length / 2).join(", ")}`
      : values.join(", ");
    return `The list holds ${format(length)} ${length === 1 ? "node" : "nodes"}: ${listed}.`;
  }

  // One sentence on what a pass did.
  function describePass(pass) {
    const { read, change } = pass;
    if (read.kind === "notANumber") {
      return "That was not a number: the rest of its line was skipped, and the list is as it was.";
    }
    if (read.kind === "endOfInput") {
      return "The input has ended.";
    }
    if (read.value === -1) {
      return "Read -1: the input is over.";
    }
    if (read.value === -2) {
      return change === 2 ? `Read -2: the first node, holding ${pass.deletedValue}, was deleted.`
        : "Read -2: the list was empty, so nothing was deleted.";
    }
    return change === 1 ? `Read ${read.value}: appended at the tail.`
      : `Read ${read.value}: not added, for lack of memory.`;
  }

  // Says what the passes since the last time did, once the program waits.
  function announce(thisRun) {
    if (thisRun.passes === 0 || thisRun.lastPass === null) {
      return;
    }
    const passes = thisRun.passes === 1 ? "" : `${format(thisRun.passes)} passes ran; the last: `;
    announcer.textContent = `${passes}${describePass(thisRun.lastPass)} ${describeList(thisRun.lastPass)}`;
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
      thisRun.stopped !== null;
    if (!waits && !over(thisRun)) {
      return;
    }
    drawNow();
    announce(thisRun);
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
    const line = sourceOf(file).codeAfter.get(record.line) ?? record.line;
    const view = {
      kind: record.kind,
      file,
      line,
      code: (DlistSources[file].split("\n")[line - 1] ?? "").replace(/\s*\/\/\s*NOLINT.*$/, "").trim(),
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

  // Turns step mode on or off; off, a pass that is stopped runs on.
  function setStepping(on) {
    stepMode = on;
    stepBox.checked = on;
    run.module?._dlist_set_stepping(on ? 1 : 0);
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
      showText(FULL_RESET);
    }
    statusElement.textContent = "Starting…";
    progressElement.hidden = true;
    restartButton.hidden = true;
    announcer.textContent = "";
    createModule(thisRun)
      .then((module) => {
        if (run !== thisRun || over(thisRun)) {
          return undefined;
        }
        thisRun.module = module;
        module._dlist_set_stepping(stepMode ? 1 : 0);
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
  // the terminal for the page's next or previous control.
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
      return true;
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
    stepMode = stepBox.checked;
    listingSteps = listingStepBox.checked;
    updateStepControls();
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
    };
  });
})();
