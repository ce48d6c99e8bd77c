// The page: runs dlist (compiled to WebAssembly) in a terminal, draws the
// list after every pass, and offers window.dlist for scripts and tests.
//
// The terminal keeps a line, as a console does: typed characters are echoed,
// Backspace takes one back, Enter hands the line to the program; Ctrl-D on an
// empty line ends the input. The program reads whole lines, and blocks in
// C++ until one comes.
"use strict";

(() => {
  const terminalElement = document.getElementById("terminal");
  const drawingElement = document.getElementById("drawing");
  const statusElement = document.getElementById("status");
  const restartButton = document.getElementById("restart");

  const NOTICE_COLOUR = "\x1b[1;33m";
  const PLAIN = "\x1b[0m";

  let run = null;         // The current run of the program.
  let lastDrawTime = 0;   // How long the last drawing took, in milliseconds.

  // One run of the program, from its first prompt to the closing character.
  function newRun() {
    return {
      module: null,
      output: "",             // Everything written to standard output.
      notices: "",            // Everything written to standard error.
      decoders: [new TextDecoder(), new TextDecoder()],
      typing: "",             // The line being typed, not yet handed over.
      pending: [],            // Typed lines handed over but not yet read.
      endOfInput: false,      // Whether Ctrl-D on an empty line ended the input.
      reader: null,           // Resolves the program's wait for input.
      waiting: false,         // Whether the program waits for input.
      ended: false,           // Whether the program has ended.
      settlers: [],           // Resolve the promises settled() gave.
      lastCarriageReturn: false,
    };
  }

  // Resolves the promises of settled() if the program now waits for input
  // with nothing left to read, or has ended.
  function checkSettled() {
    if (terminal === null) {
      return;  // Nothing is on screen yet.
    }
    if (run.waiting && performance.getEntriesByName("dlist: first prompt").length === 0) {
      performance.mark("dlist: first prompt");
    }
    if (run.ended || (run.waiting && run.pending.length === 0)) {
      const settlers = run.settlers;
      run.settlers = [];
      settlers.forEach((settle) => settle());
    }
  }

  // Hands the program what it waits for, if there is anything: at most
  // `room` bytes of the typed lines, or the end of the input.
  function deliver() {
    if (!run.reader || (run.pending.length === 0 && !run.endOfInput)) {
      return;
    }
    const { resolve, room } = run.reader;
    run.reader = null;
    run.waiting = false;
    if (run.pending.length === 0) {
      resolve(new Uint8Array(0));
      return;
    }
    let bytes = run.pending.shift();
    if (bytes.length > room) {
      run.pending.unshift(bytes.subarray(room));
      bytes = bytes.subarray(0, room);
    }
    resolve(bytes);
  }

  const encoder = new TextEncoder();

  // Takes typed or pasted characters as a console's line discipline does.
  function feed(text) {
    if (run.ended || run.endOfInput) {
      return;
    }
    let echo = "";
    for (const c of text) {
      if (c === "\n" && run.lastCarriageReturn) {
        run.lastCarriageReturn = false;
        continue;
      }
      run.lastCarriageReturn = c === "\r";
      if (c === "\r" || c === "\n") {
        run.pending.push(encoder.encode(run.typing + "\n"));
        run.typing = "";
        echo += "\r\n";
      } else if (c === "\x7f" || c === "\b") {
        if (run.typing.length > 0) {
          run.typing = [...run.typing].slice(0, -1).join("");
          echo += "\b \b";
        }
      } else if (c === "\x04") {
        if (run.typing.length > 0) {
          run.pending.push(encoder.encode(run.typing));
          run.typing = "";
        } else {
          run.endOfInput = true;
          break;
        }
      } else if (c >= " ") {
        run.typing += c;
        echo += c;
      }
    }
    show(echo);
    deliver();
  }

  // What the program calls on the page.
  const page = {
    // Resolves with at most `room` bytes of typed text once there is a whole
    // line to read, or with none once the input has ended.
    nextText(room) {
      return new Promise((resolve) => {
        run.reader = { resolve, room };
        run.waiting = true;
        deliver();
        checkSettled();
      });
    },

    // Shows what the program wrote: stream 0 its output, 1 its notices.
    write(stream, bytes) {
      const text = run.decoders[stream].decode(bytes, { stream: true });
      if (stream === 0) {
        run.output += text;
        show(text);
      } else {
        run.notices += text;
        show(NOTICE_COLOUR + text + PLAIN);
      }
    },

    // Draws the list as the program found it in memory.
    draw(list) {
      const start = performance.now();
      DlistDrawing.render(drawingElement, list);
      lastDrawTime = performance.now() - start;
    },
  };

  // The terminal, built once the widget's script has run. That script comes
  // after this one, so that the program starts while it loads; what the
  // program writes before the terminal is there waits in `unshown`.
  let terminal = null;
  let unshown = "";

  // Writes `text` to the terminal, or keeps it until the terminal is there.
  function show(text) {
    if (terminal === null) {
      unshown += text;
    } else {
      terminal.write(text);
    }
  }

  // A fresh instance of the program, from the module that start.js began
  // compiling as the page started to load.
  function createModule() {
    return createDlist({
      page,
      print: () => {},
      printErr: (text) => console.warn(text),
      instantiateWasm(imports, receive) {
        window.dlistCompiled
          .then((compiled) => WebAssembly.instantiate(compiled, imports))
          .then((instance) => receive(instance))
          .catch((error) => failed(error));
        return {};
      },
    });
  }

  // Says that the program could not be loaded, and why, in the page.
  function failed(error) {
    statusElement.textContent = `The program could not be loaded: ${error.message}`;
  }

  // Starts a fresh run of the program in a fresh instance of it.
  async function start() {
    const thisRun = newRun();
    run = thisRun;
    terminal?.reset();
    statusElement.textContent = "Running: type numbers and press Enter.";
    restartButton.hidden = true;
    const module = await createModule();
    if (run !== thisRun) {
      return;  // Started again meanwhile.
    }
    thisRun.module = module;
    terminal?.focus();
    await module.ccall("dlist_run", null, [], [], { async: true });
    if (run !== thisRun) {
      return;
    }
    thisRun.ended = true;
    statusElement.textContent = "The program has ended.";
    restartButton.hidden = false;
    restartButton.focus();
    checkSettled();
  }

  start();  // At once, while the widget loads.

  // The terminal and window.dlist once the widget has loaded.
  document.addEventListener("DOMContentLoaded", () => {
    terminal = new Terminal({
      convertEol: true, cursorBlink: true, rows: 24, cols: 80, scrollback: 5000,
      fontFamily: "ui-monospace, 'DejaVu Sans Mono', Menlo, Consolas, monospace", fontSize: 14,
      theme: { background: "#1d1f21", foreground: "#e0e0e0" },
    });
    terminal.open(terminalElement);
    terminal.write(unshown);
    unshown = "";
    terminal.focus();
    terminal.onData((data) => feed(data));
    restartButton.addEventListener("click", () => start());
    checkSettled();

    // For scripts and tests: see the README.
    window.dlist = {
      type(text) { feed(text); },
      output() { return run.output; },
      notices() { return run.notices; },
      drawing() { return DlistDrawing.readBack(drawingElement); },
      settled() {
        return new Promise((resolve) => {
          run.settlers.push(resolve);
          checkSettled();
        });
      },
      ended() { return run.ended; },
      restart() { start(); return window.dlist.settled(); },
      drawTime() { return lastDrawTime; },
      module() { return run.module; },
    };
  });
})();
