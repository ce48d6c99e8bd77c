// What the dialogue's session (session.js) and the bench (bench.js) have
// alike: the run of the moment, the features that follow it, and
// settled(), the promise that the page has done all it has to do for now.
//
// A feature is an object with attach(run), called for each new run before
// the program starts, and optionally:
//  - detach(): the run is being replaced; let go of it;
//  - holds(): whether the program waits for it (at a stop, or a question);
//  - quiet(run): the program waits and the page has caught up: the moment
//    to finish its page work (tell, draw, add rows) before settled()
//    resolves;
//  - needsStops(): whether the program should stop at its marks for it.
export class RunHost {
  // `features`: those that follow every run, before any use() adds.
  constructor(features = []) {
    this.run = null;
    this.features = [...features];
    this.settlers = [];  // Resolve the promises settled() gave.
  }

  use(...features) {
    this.features.push(...features);
  }

  // Makes `run` the run of the moment: the run before, if any, is dropped
  // where it stands, and each feature lets go of it, then attaches to `run`.
  follow(run) {
    if (this.run !== null) {
      this.run.replace();
      this.features.forEach((feature) => feature.detach?.());
      this.settle();
    }
    this.run = run;
    this.features.forEach((feature) => feature.attach(run));
  }

  // Whether a feature holds the program (at a stop, or for an answer).
  held() {
    return this.features.some((feature) => feature.holds?.());
  }

  // Resolves once the page has settled, as waits() says, and the features
  // have done their page work.
  settled() {
    return new Promise((resolve) => {
      this.settlers.push(resolve);
      this.check();
    });
  }

  // Whether the page has settled for `run`: each host says.
  /**
   * @param {import("./run_base.js").RunBase} run
   * @returns {boolean}
   */
  // eslint-disable-next-line no-unused-vars
  waits(run) {
    throw new Error("a run host says when the page has settled");
  }

  // Checks whether the page has settled; if so, lets the features have
  // their quiet moment, then resolves settled()'s promises.
  check() {
    if (this.run === null || !this.waits(this.run)) {
      return;
    }
    this.features.forEach((feature) => feature.quiet?.(this.run));
    this.settle();
  }

  settle() {
    const settlers = this.settlers;
    this.settlers = [];
    settlers.forEach((settle) => settle());
  }
}
