// Tests of a run's events (site/bridge/events.js) in Node.js.
import assert from "node:assert/strict";
import { test } from "node:test";
import { Events } from "../site/bridge/events.js";

test("a listener hears each event it listens to until it stops, and one stopping spares the others", () => {
  const events = new Events();
  const heard = [];
  const stop = events.on("list", (list) => heard.push(["a", list]));
  const other = (list) => heard.push(["b", list]);
  events.on("list", other);
  events.on("output", () => heard.push(["output"]));
  events.emit("list", 1);
  stop();
  stop();  // Twice does nothing more.
  events.emit("list", 2);
  events.off("list", other);
  events.emit("list", 3);
  events.emit("nothing", 4);
  assert.deepEqual(heard, [["a", 1], ["b", 1], ["b", 2]]);
});

test("a listener that stops while the event is told does not keep the others from it", () => {
  const events = new Events();
  const heard = [];
  const stop = events.on("list", () => {
    heard.push("first");
    stop();
  });
  events.on("list", () => heard.push("second"));
  events.emit("list");
  events.emit("list");
  assert.deepEqual(heard, ["first", "second", "second"]);
});
