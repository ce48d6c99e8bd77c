// The stops of a call step mode keeps for Back. No page state.

// The stops of one pass, as drawn: all of a short pass; of a long one the
// first `first` and the last `last`, the ones between let go.
class StopHistory {
  constructor(first = 50, last = 450) {
    this.first = first;
    this.last = last;
    this.stops = [];
    this.dropped = 0;  // Stops let go, between the first and the last kept.
  }

  push(stop) {
    this.stops.push(stop);
    if (this.stops.length > this.first + this.last) {
      this.stops.splice(this.first, 1);
      this.dropped += 1;
    }
    return this.stops.length - 1;
  }

  clear() {
    this.stops = [];
    this.dropped = 0;
  }

  get length() {
    return this.stops.length;
  }

  at(index) {
    return this.stops[index];
  }
}

export { StopHistory };
