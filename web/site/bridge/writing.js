// The Write it yourself tab's work: the learner's code for an operation,
// compiled in the page (compiler.js) with the checked list, and run on the
// operation's cases beside the sound operation (checker.js). It keeps the
// code of each operation for the visit, and what the last check found.
import { Checker } from "./checker.js";
import { Compiler } from "./compiler.js";
import { Trial } from "./trial.js";
import { diagnosticsOf } from "../write/diagnostics.js";
import { OPERATIONS, casesOf, operationNamed } from "../write/operations.js";
import { unitOf } from "../write/unit.js";

/**
 * @typedef {{operation: string, code: string, compiled: boolean, ms: number,
 *   diagnostics: ReturnType<typeof diagnosticsOf>,
 *   results: import("./checker.js").CaseResult[], failing: number, passed: boolean,
 *   wasm: Uint8Array | null, locals: string[]}} Check
 */

export class Writing {
  /** @param {Compiler} [compiler] @param {Trial} [trial] */
  constructor(compiler = new Compiler(), trial = new Trial()) {
    this.compiler = compiler;
    this.checker = new Checker(trial);
    this.operation = OPERATIONS[0];
    this.codes = new Map(OPERATIONS.map((operation) => [operation.name, operation.start]));
    /** @type {Check | null} */
    this.last = null;     // What the last check found.
    this.busy = null;     // The check under way, if any.
    this.listeners = new Set();
  }

  // Calls `listener(event)` with "changed", "checking" and "checked".
  listen(listener) {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  tell(event) {
    for (const listener of this.listeners) {
      listener(event);
    }
  }

  // Loads the compiler; `progress(done, total)` is told how far.
  load(progress = null) {
    return this.compiler.start(progress);
  }

  // The code of the operation chosen, as the learner left it.
  get code() {
    return this.codes.get(this.operation.name);
  }

  // Chooses the operation `name`, with `code` if given.
  choose(name, code = null) {
    const operation = operationNamed(name);
    if (operation === undefined) {
      throw new TypeError(`there is no operation ${name} to write: the operations are ` +
        `${OPERATIONS.map((known) => known.name).join(", ")}`);
    }
    this.operation = operation;
    if (code !== null) {
      this.codes.set(name, code);
    }
    this.last = null;
    this.tell("changed");
  }

  // Keeps what the learner typed.
  edited(code) {
    this.codes.set(this.operation.name, code);
  }

  // Puts the operation's starting code back.
  reset() {
    this.codes.set(this.operation.name, this.operation.start);
    this.last = null;
    this.tell("changed");
  }

  // Compiles the code and, if it compiles, runs every case; one check at a
  // time. Resolves to what it found.
  check() {
    if (this.busy === null) {
      this.busy = this.run().finally(() => {
        this.busy = null;
      });
    }
    return this.busy;
  }

  // Every kind of mark, as steps.h declares it (trial.js).
  kinds() {
    return this.checker.trial.kinds();
  }

  // The stops of case `index` of the last check, each statement of the
  // learner's a stop: {stops, fault, end} (checker.js).
  trace(index) {
    const last = this.last;
    if (last === null || last.wasm === null || last.results[index] === undefined) {
      return Promise.reject(new Error("there is no checked case to step through: compile and check first"));
    }
    return this.checker.trace(last.wasm, operationNamed(last.operation), last.results[index].given, last.locals);
  }

  /** @returns {Promise<Check>} */
  async run() {
    const operation = this.operation;
    const code = this.code;
    this.tell("checking");
    const { files, marked } = unitOf(operation, code);
    const compiled = await this.compiler.compile(files);
    const diagnostics = diagnosticsOf(compiled.diagnostics, code, marked);
    let results = [];
    if (compiled.wasm !== null) {
      results = await this.checker.check(compiled.wasm, operation, casesOf(operation));
    }
    const failing = results.findIndex((result) => result.differs.length > 0);
    this.last = { operation: operation.name, code, compiled: compiled.wasm !== null, ms: compiled.ms, diagnostics,
      results, failing, passed: compiled.wasm !== null && failing < 0, wasm: compiled.wasm,
      locals: marked.locals.map((local) => local.name) };
    this.tell("checked");
    return this.last;
  }
}
