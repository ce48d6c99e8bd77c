// Starts compiling dlist's WebAssembly as the page begins to load, so that
// the browser compiles it on its own threads while the terminal widget loads.
// window.dlistCompile() gives the promise of the compiled module, which each
// run of the program instantiates afresh; after a failure it tries again.
//
// Served, the page fetches dlist.wasm and compiles it as it streams in.
// Opened from disk (file://), where browsers fetch nothing, the same bytes
// come in base64 from dlist-wasm.js, a script, which loads from disk.
"use strict";

window.dlistCompile = (() => {
  function fromScript() {
    return new Promise((resolve, reject) => {
      const script = document.createElement("script");
      script.src = "dlist-wasm.js";
      script.onload = () => {
        const bytes = Uint8Array.from(atob(window.dlistWasmBase64), (c) => c.charCodeAt(0));
        resolve(WebAssembly.compile(bytes));
      };
      script.onerror = () => reject(new Error("dlist-wasm.js did not load"));
      document.head.append(script);
    });
  }

  function fetched() {
    const get = () => fetch("dlist.wasm").then((response) =>
      (response.ok ? response : Promise.reject(new Error(`dlist.wasm: ${response.status} ${response.statusText}`))));
    // A server that gives dlist.wasm another type than application/wasm
    // defeats compiling as it streams in: compile it once it is all in, then.
    return WebAssembly.compileStreaming(get()).catch(() =>
      get().then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));
  }

  let compiled = null;
  return () => {
    if (compiled === null) {
      compiled = location.protocol === "file:" ? fromScript() : fetched();
      compiled.catch(() => {
        compiled = null;
      });
    }
    return compiled;
  };
})();

window.dlistCompile();
