// The Write it yourself tab's compiler: Clang and LLD built for WebAssembly
// (@yowasp/clang), run in this worker so that the page never waits on it.
// It loads the toolchain from the site's own files (write/clang/) on the
// first message, saying how far it has come, and then compiles each unit
// the page sends with the checked list's C++ (cpp.js: src/web/write/ and
// src/core/list.cpp) into a module of its own, freestanding: no C library,
// no system interface, nothing imported.
//
// Messages in: {id, files: {"declaration.h", "yours.cpp"}}.
// Messages out: {kind: "progress", done, total} while loading, then
// {kind: "compiled", id, wasm (bytes or null), diagnostics (text), ms}, or
// {kind: "failed", id, message} when the toolchain itself failed.
import { runClang } from "./clang/bundle.js";
import sources from "./cpp.js";

// How the unit is compiled. -O1 keeps the checks of every member's use;
// null checks are kept even where a dereference came first, since the
// checked node reports the dereference itself.
const FLAGS = [
  "--target=wasm32", "-nostdlib", "-std=c++20", "-O1", "-fno-exceptions", "-fno-rtti",
  "-fno-delete-null-pointer-checks", "-Wall", "-Wextra", "-fno-color-diagnostics", "-fno-caret-diagnostics",
  "-Wl,--no-entry", "-Wl,--stack-first", "-Wl,-z,stack-size=65536",
];
const UNITS = ["harness.cpp", "sound.cpp", "yours.cpp"];
const OUTPUT = "checked.wasm";

let loading = null;
const decoder = new TextDecoder();

function load() {
  if (loading === null) {
    const fetchProgress = ({ totalLength, doneLength }) => {
      postMessage({ kind: "progress", done: doneLength, total: totalLength });
    };
    loading = Promise.resolve(runClang(null, {}, { fetchProgress }));
  }
  return loading;
}

async function compile(id, files) {
  await load();
  let diagnostics = "";
  const collect = (bytes) => {
    if (bytes !== null) {
      diagnostics += decoder.decode(bytes, { stream: true });
    }
  };
  const start = performance.now();
  try {
    const out = await runClang(["clang++", ...FLAGS, ...UNITS, "-o", OUTPUT], { ...sources, ...files },
      { stdout: collect, stderr: collect });
    const wasm = out?.[OUTPUT] ?? null;
    postMessage({ kind: "compiled", id, wasm, diagnostics, ms: performance.now() - start },
      wasm instanceof Uint8Array ? [wasm.buffer] : []);
  } catch (error) {
    if (error && typeof error.code === "number") {
      // The compiler exited with an error: what it said is the answer.
      postMessage({ kind: "compiled", id, wasm: null, diagnostics, ms: performance.now() - start });
    } else {
      postMessage({ kind: "failed", id, message: String(error?.message ?? error) });
    }
  }
}

self.onmessage = ({ data }) => {
  if (data.kind === "load") {
    load().then(() => postMessage({ kind: "loaded" }),
      (error) => postMessage({ kind: "failed", id: null, message: String(error?.message ?? error) }));
  } else {
    compile(data.id, data.files);
  }
};
