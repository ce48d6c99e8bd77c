// Tests of the stops kept for Back (site/models/stop_history.js) in Node.js.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { StopHistory } from "../site/models/stop_history.js";

describe("the stops kept for Back", () => {
  test("all of a short pass; of a long one, the first and the last", () => {
    const history = new StopHistory(3, 5);
    for (let i = 0; i < 6; ++i) {
      history.push(i);
    }
    assert.deepEqual(history.stops, [0, 1, 2, 3, 4, 5]);
    for (let i = 6; i < 20; ++i) {
      assert.equal(history.push(i), Math.min(i, 7));
    }
    assert.deepEqual(history.stops, [0, 1, 2, 15, 16, 17, 18, 19]);
    assert.equal(history.dropped, 12);
    history.clear();
    assert.equal(history.length, 0);
  });
});
