// The page's side of the Write it yourself tab's compiler worker
// (web/toolchain/compiler.js, in the site's write/ folder): starts it the
// first time it is asked for, passes on how far the toolchain has loaded,
// and hands each unit to it, one answer per unit.

// Why the compiler cannot start, said to the learner: the browser refused
// the worker, as it does for a page opened from disk.
export class CompilerUnavailable extends Error {}

export class Compiler {
  /** @param {string} url the worker's script, from the page */
  constructor(url = "write/compiler.js") {
    this.url = url;
    this.worker = null;     // The worker, once started.
    this.ready = null;      // The promise that the toolchain has loaded.
    this.waiting = new Map();  // Each unit's id to its promise's settle functions.
    this.next = 1;          // The id of the next unit.
    this.progress = null;   // Called with (done, total) while the toolchain loads.
  }

  // Starts the worker and loads the toolchain; `progress(done, total)` is
  // told of the bytes as they come.
  start(progress = null) {
    this.progress = progress;
    if (this.ready !== null) {
      return this.ready;
    }
    this.ready = new Promise((resolve, reject) => {
      let worker;
      try {
        worker = new Worker(new URL(this.url, document.baseURI), { type: "module" });
      } catch (error) {
        reject(new CompilerUnavailable(String(error?.message ?? error)));
        return;
      }
      this.worker = worker;
      worker.onerror = (event) => {
        event.preventDefault();
        const error = new CompilerUnavailable(event.message || "the compiler could not be started");
        reject(error);
        this.failAll(error);
      };
      worker.onmessage = ({ data }) => {
        if (data.kind === "progress") {
          this.progress?.(data.done, data.total);
        } else if (data.kind === "loaded") {
          resolve();
        } else if (data.kind === "failed" && data.id === null) {
          reject(new CompilerUnavailable(data.message));
        } else {
          this.answer(data);
        }
      };
      worker.postMessage({ kind: "load" });
    });
    this.ready.catch(() => {
      this.stop();
    });
    return this.ready;
  }

  answer(data) {
    const waiting = this.waiting.get(data.id);
    this.waiting.delete(data.id);
    if (data.kind === "failed") {
      waiting?.reject(new Error(data.message));
    } else {
      waiting?.resolve({ wasm: data.wasm, diagnostics: data.diagnostics, ms: data.ms });
    }
  }

  failAll(error) {
    for (const { reject } of this.waiting.values()) {
      reject(error);
    }
    this.waiting.clear();
  }

  /**
   * Compiles `files` (unit.js); resolves to {wasm (null if it did not
   * compile), diagnostics, ms}.
   * @param {Record<string, string>} files
   * @returns {Promise<{wasm: Uint8Array | null, diagnostics: string, ms: number}>}
   */
  async compile(files) {
    await this.start(this.progress);
    const id = this.next++;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject });
      this.worker.postMessage({ kind: "compile", id, files });
    });
  }

  // Ends the worker; the next start() begins again.
  stop() {
    this.worker?.terminate();
    this.worker = null;
    this.ready = null;
    this.failAll(new Error("the compiler was stopped"));
  }
}
