// Events of a run, the dialogue's (run.js) or the bench's (bench.js): a
// feature listens with on(), the run tells with emit().
export class Events {
  constructor() {
    this.listeners = new Map();
  }

  on(event, listener) {
    if (!this.listeners.has(event)) {
      this.listeners.set(event, []);
    }
    this.listeners.get(event).push(listener);
  }

  emit(event, ...data) {
    for (const listener of this.listeners.get(event) ?? []) {
      listener(...data);
    }
  }
}
