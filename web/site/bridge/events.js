// Events of a run, the dialogue's (run.js) or the bench's (bench.js): a
// feature listens with on(), which gives back what stops it listening (as
// off() does), and the run tells with emit().
export class Events {
  constructor() {
    /** @type {Map<string, ((...data: any[]) => void)[]>} */
    this.listeners = new Map();
  }

  // Calls `listener` with what each `event` carries from now on; returns
  // the function that stops it.
  /**
   * @param {string} event
   * @param {(...data: any[]) => void} listener
   * @returns {() => void}
   */
  on(event, listener) {
    if (!this.listeners.has(event)) {
      this.listeners.set(event, []);
    }
    this.listeners.get(event).push(listener);
    return () => this.off(event, listener);
  }

  // Stops calling `listener` for `event`.
  /**
   * @param {string} event
   * @param {(...data: any[]) => void} listener
   */
  off(event, listener) {
    const listeners = this.listeners.get(event) ?? [];
    const at = listeners.indexOf(listener);
    if (at >= 0) {
      listeners.splice(at, 1);
    }
  }

  /**
   * @param {string} event
   * @param {...*} data
   */
  emit(event, ...data) {
    for (const listener of [...(this.listeners.get(event) ?? [])]) {
      listener(...data);
    }
  }
}
