// Tests of practice's logic (site/models/practice.js) in Node.js: the move
// each kind of stop expects, read from memory; which moves are that move,
// address by address; what a move does to the heap and which nodes it
// loses; the trial's spec; the mistake a wrong move is; level 2's own
// order; mastery; and the practice links (replay_link.js).
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import {
  applyMove, expectedMove, heapOf, isExpected, judgeOwnOrder, lostNodes, mastered, mistakeOf, reachedGoal,
  recordPractice, trialSpec, unreachedNodes,
} from "../site/models/practice.js";
import { parse, makePractice, PLAIN } from "../site/models/replay_link.js";
import { exerciseIds, kinds } from "./generated.mjs";

// Three nodes 1 ⇄ 2 ⇄ 3 at 0x10, 0x20, 0x30, and a new node 7 at 0x40, as
// a stop reads them.
const THREE = [
  { address: 0x10, value: 1, next: 0x20, prev: null },
  { address: 0x20, value: 2, next: 0x30, prev: 0x10 },
  { address: 0x30, value: 3, next: null, prev: 0x20 },
];
const NEW = { address: 0x40, value: 7, next: null, prev: null };
const heapWith = (pointers, nodes = THREE) =>
  heapOf({ pointers: { head: 0x10, tail: 0x30, ...pointers }, chains: [nodes.map((node) => ({ ...node }))] });

describe("the move a stop expects", () => {
  const cases = [
    { kind: "makeLastNode", pointers: {}, expected: { does: "make", place: { pointer: "node" } },
      right: [{ make: true }], wrong: [{ test: true }, { place: { pointer: "node" }, target: null }] },
    { kind: "walkStart", pointers: { node: 0x40 }, nodes: [...THREE, NEW],
      expected: { does: "move", path: "last", place: { pointer: "last" }, target: 0x10 },
      right: [{ place: { pointer: "last" }, target: 0x10 }],
      wrong: [{ place: { pointer: "last" }, target: 0x20 }, { place: { pointer: "head" }, target: 0x10 }] },
    { kind: "walkHop", pointers: { node: 0x40, last: 0x20 }, nodes: [...THREE, NEW],
      expected: { does: "hop", path: "last", place: { pointer: "last" }, target: 0x30 },
      right: [{ place: { pointer: "last" }, target: 0x30 }], wrong: [{ place: { pointer: "last" }, target: null }] },
    { kind: "walkTest", pointers: { node: 0x40, last: 0x30 }, nodes: [...THREE, NEW],
      expected: { does: "test", reads: "last->next", goesOn: false },
      right: [{ test: false }], wrong: [{ test: true }] },
    {
      name: "a field is the field of a node, however it is named",
      kind: "linkLastToNew", pointers: { node: 0x40, last: 0x30 }, nodes: [...THREE, NEW],
      expected: { does: "store", path: "last->next", place: { node: 0x30, field: "next" }, target: 0x40 },
      right: [{ place: { node: 0x30, field: "next" }, target: 0x40 }],
      wrong: [{ place: { node: 0x30, field: "prev" }, target: 0x40 }, { place: { pointer: "tail" }, target: 0x40 },
        { place: { node: 0x20, field: "next" }, target: 0x40 }],
    },
    { kind: "clearSecondsPrev", pointers: { second: 0x20 },
      expected: { does: "store", path: "second->prev", place: { node: 0x20, field: "prev" }, target: null },
      right: [{ place: { node: 0x20, field: "prev" }, target: null }],
      wrong: [{ place: { node: 0x20, field: "prev" }, target: 0x10 }] },
    { kind: "freeLast", pointers: { nextToLast: 0x20 }, expected: { does: "release", target: 0x30 },
      right: [{ release: 0x30 }], wrong: [{ release: 0x20 }, { place: { pointer: "tail" }, target: 0x20 }] },
    { kind: "addToTailReturns", pointers: { node: 0x30, last: 0x20 }, expected: null },
    { kind: "handOverToAddToHead", pointers: {}, expected: null },
  ];
  for (const { name, kind, pointers, nodes, expected, right = [], wrong = [] } of cases) {
    test(name ?? `${kind}: ${expected === null ? "no move" : expected.does}`, () => {
      const heap = heapWith(pointers, nodes);
      const got = expectedMove(kinds[kind], heap);
      assert.deepEqual(got, expected);
      for (const move of right) {
        assert.equal(isExpected(got, move), true, JSON.stringify(move));
      }
      for (const move of wrong) {
        assert.equal(isExpected(got, move), false, JSON.stringify(move));
      }
    });
  }
});

describe("a move on the heap", () => {
  test("a store changes one field, a release marks the node freed, and the heap before is kept", () => {
    const heap = heapWith({});
    const made = applyMove(heap, { make: true }, NEW);
    assert.deepEqual(made.nodes.get(0x40), NEW);
    const linked = applyMove(made, { place: { node: 0x30, field: "next" }, target: "new" }, NEW);
    assert.equal(linked.nodes.get(0x30).next, 0x40);
    const freed = applyMove(heap, { release: 0x10 });
    assert.equal(freed.nodes.get(0x10).freed, true);
    assert.equal(heap.nodes.get(0x10).freed, undefined);
    assert.equal(heap.nodes.get(0x30).next, null);
  });

  test("lost nodes are those no pointer reaches along next or prev", () => {
    const cases = [
      { move: { place: { pointer: "head" }, target: 0x30 }, lost: [] },  // Reached from tail, back along prev.
      { move: { place: { node: 0x10, field: "next" }, target: null }, lost: [] },
      { heap: heapWith({ tail: 0x10 }), move: { place: { node: 0x10, field: "next" }, target: null },
        lost: [0x20, 0x30] },
      { heap: heapWith({ head: 0x20 }), move: { release: 0x20 }, lost: [0x10] },  // Its only way is through 0x20.
    ];
    for (const { heap = heapWith({}), move, lost } of cases) {
      assert.deepEqual(lostNodes(applyMove(heap, move)), lost, JSON.stringify(move));
    }
    const cut = applyMove(heapWith({}), { place: { node: 0x10, field: "next" }, target: 0x30 });
    assert.deepEqual(unreachedNodes(cut, heapWith({})), [0x20], "a walk from head misses the node cut out");
  });

  test("the trial's spec gives nodes by index, and the move as the trial makes it", () => {
    const heap = applyMove(heapWith({ last: 0x30 }), { release: 0x20 });
    const cases = [
      [{ place: { node: 0x30, field: "prev" }, target: 0x10 }, [1, 2, 1, 0]],
      [{ place: { pointer: "head" }, target: null }, [1, -2, 0, -1]],
      [{ place: { pointer: "tail" }, target: 0x20 }, [1, -3, 0, 1]],
      [{ release: 0x10 }, [2, 0, 0, 0]],
      [{ place: { pointer: "last" }, target: 0x10 }, [0, 0, 0, 0]],  // The operation's own: the list as it is.
      [{ test: true }, [0, 0, 0, 0]],
    ];
    for (const [move, tail] of cases) {
      const { spec, addresses } = trialSpec(heap, move);
      assert.deepEqual(addresses, [0x10, 0x20, 0x30]);
      assert.deepEqual([...spec], [3, 0, 2, 1, 1, -1, 0, 2, 2, 0, 1, 3, -1, 1, 0, ...tail], JSON.stringify(move));
    }
  });
});

describe("the mistake a wrong move is", () => {
  const at = (kind, pointers, move, more = {}) => {
    const heap = heapWith(pointers, more.nodes ?? [...THREE, NEW]);
    const expected = expectedMove(kinds[kind], heap);
    const after = applyMove(heap, move);
    const sound = expected?.place ? applyMove(heap, { place: expected.place, target: expected.target }) : heap;
    return { expected, move, heap, after, lost: lostNodes(after), trial: more.trial ?? null, loop: more.loop ?? false,
      level: 1, unreached: unreachedNodes(after, sound, pointers.node ?? null),
      released: "release" in move ? move.release === expected.target : null };
  };
  const listed = { ending: "listed" };
  const cases = [
    ["walk-too-far", at("walkTest", { node: 0x40, last: 0x30 }, { test: true }, { loop: true }),
      /^last->next is null: this node is where the walk must stop/],
    ["walk-stops-short", at("walkTest", { node: 0x40, last: 0x20 }, { test: false }, { loop: true }),
      /still points at a node, 3 \(0x30\)/],
    ["null-followed", at("checkOnlyNode", {}, { test: true }, { nodes: [{ ...THREE[0], next: null }] }),
      /head->next is null/],
    ["node-taken-for-null", at("checkHead", {}, { test: false }), /head points at a node/],
    ["released-still-linked", at("freeLast", { nextToLast: 0x20 }, { release: 0x20 }), /2 \(0x20\) is still in/],
    ["tail-before-link", at("linkLastToNew", { node: 0x40, last: 0x30 }, { place: { pointer: "tail" }, target: 0x40 },
      { trial: listed }), /^tail is moved before the new node is linked in/],
    ["prev-never-set", at("linkNewToLast", { node: 0x40, last: 0x30 },
      { place: { node: 0x30, field: "prev" }, target: 0x40 }, { trial: listed }), /^node->prev is never set to 3/],
    ["cycle", at("linkLastToNew", { node: 0x40, last: 0x30 }, { place: { node: 0x30, field: "next" }, target: 0x10 },
      { trial: { ending: "cycle forward" } }), /go round in a circle/],
    ["rest-lost", at("linkLastToNew", { node: 0x40, last: 0x30 }, { place: { node: 0x10, field: "next" }, target: 0x40 },
      { trial: listed }), /no longer reaches 2 \(0x20\), 3 \(0x30\)/],
    ["wrong-field", at("linkLastToNew", { node: 0x40, last: 0x30 }, { place: { node: 0x30, field: "prev" },
      target: 0x40 }, { trial: listed }), /changes last->next, the next field of 3 \(0x30\), not its prev/],
    ["wrong-target", at("walkHop", { node: 0x40, last: 0x10 }, { place: { pointer: "last" }, target: 0x30 }),
      /^last is to point at 2 \(0x20\), not at 3 \(0x30\)\.$/],
    ["other-statement", at("makeLastNode", {}, { place: { pointer: "tail" }, target: null }, { nodes: THREE }),
      /does not point tail at nullptr: it makes a new node/],
  ];
  for (const [id, ctx, says] of cases) {
    test(id, () => {
      const mistake = mistakeOf(ctx);
      assert.equal(mistake.id, id);
      assert.match(mistake.sentence, says);
    });
  }

  test("a write to a freed node", () => {
    const heap = applyMove(heapWith({ second: 0x20 }), { release: 0x10 });
    const move = { place: { node: 0x10, field: "next" }, target: null };
    const expected = expectedMove(kinds.moveHead, heap);
    const after = applyMove(heap, move);
    const mistake = mistakeOf({ expected, move, heap, after, lost: [], unreached: [], trial: listed, loop: false,
      level: 1, released: null });
    assert.equal(mistake.id, "writes-freed");
    assert.match(mistake.sentence, /has been released/);
  });
});

describe("level 2: the learner's own order", () => {
  // deleteFromTail on 1 ⇄ 2 ⇄ 3: the goal is 1 ⇄ 2, with 3 released.
  const start = heapWith({});
  const goalHeap = applyMove(applyMove(applyMove(start, { release: 0x30 }),
    { place: { node: 0x20, field: "next" }, target: null }), { place: { pointer: "tail" }, target: 0x20 });
  const goal = { heap: goalHeap, freed: [0x30], made: null, value: null };

  const run = (moves) => {
    let heap = start;
    const said = [];
    for (const move of moves) {
      const judged = judgeOwnOrder(heap, goal, move, false);
      said.push(judged.right ? "right" : mistakeOf(judged.ctx).id);
      heap = judged.after;
    }
    return { said, done: reachedGoal(heap, goal, false) };
  };

  test("every order that never loses a node reaches the goal", () => {
    const orders = [
      [{ release: 0x30 }, { place: { node: 0x20, field: "next" }, target: null }, { place: { pointer: "tail" }, target: 0x20 }],
      [{ place: { pointer: "tail" }, target: 0x20 }, { release: 0x30 }, { place: { node: 0x20, field: "next" }, target: null }],
      [{ place: { node: 0x20, field: "next" }, target: null }, { release: 0x30 }, { place: { pointer: "tail" }, target: 0x20 }],
    ];
    for (const order of orders) {
      assert.deepEqual(run(order), { said: ["right", "right", "right"], done: true }, JSON.stringify(order));
    }
  });

  test("a move that loses a node, keeps a node that goes or makes a change the goal has not is wrong", () => {
    const lose = run([{ place: { node: 0x20, field: "next" }, target: null }, { place: { pointer: "tail" }, target: 0x20 }]);
    assert.deepEqual(lose, { said: ["right", "rest-lost"], done: false });
    assert.deepEqual(run([{ release: 0x20 }]).said, ["released-still-linked"]);
    assert.deepEqual(run([{ place: { pointer: "head" }, target: 0x20 }]).said, ["not-needed"]);
    assert.deepEqual(run([{ release: 0x30 }, { place: { node: 0x30, field: "prev" }, target: null }]).said,
      ["right", "writes-freed"]);
  });
});

describe("level 2 in deleteFromHead", () => {
  // On 1 ⇄ 2 ⇄ 3: the goal is 2 ⇄ 3, with 1 released.
  const start = heapWith({});
  const moves = {
    clear: { place: { node: 0x20, field: "prev" }, target: null },
    release: { release: 0x10 },
    head: { place: { pointer: "head" }, target: 0x20 },
  };
  const goalHeap = [moves.release, moves.clear, moves.head].reduce((heap, move) => applyMove(heap, move), start);
  const goal = { heap: goalHeap, freed: [0x10], made: null, value: null };
  const run = (order) => {
    let heap = start;
    return order.map((name) => {
      const judged = judgeOwnOrder(heap, goal, moves[name], false);
      heap = judged.after;
      return judged.right ? "right" : mistakeOf(judged.ctx).id;
    });
  };

  test("the code's order is one, and so is moving head first; head moved once prev is cleared loses the first node",
    () => {
      assert.deepEqual(run(["clear", "release", "head"]), ["right", "right", "right"]);
      assert.deepEqual(run(["head", "release", "clear"]), ["right", "right", "right"]);
      assert.deepEqual(run(["clear", "head"]), ["right", "rest-lost"]);
    });
});

describe("mastery", () => {
  test("an operation is mastered once done at 0, 1, 2 and 5 nodes with no wrong move, in any order", () => {
    let progress = {};
    for (const [length, clean] of [[5, true], [0, true], [1, false], [2, true]]) {
      progress = recordPractice(progress, "addToTail", length, 1, clean);
    }
    assert.equal(mastered(progress, "addToTail"), false, "1 was done with a wrong move");
    progress = recordPractice(progress, "addToTail", 1, 2, true);
    assert.equal(mastered(progress, "addToTail"), true);
    progress = recordPractice(progress, "addToTail", 1, 1, false);
    assert.equal(mastered(progress, "addToTail"), true, "a clean length stays clean");
    assert.equal(progress.addToTail[1].level, 2);
    assert.equal(mastered(progress, "addToHead"), false);
  });
});

describe("a practice link", () => {
  const asked = (hash) => parse(hash, exerciseIds);
  test("opens a practice of an operation on a list, at level 1 unless it says 2", () => {
    assert.deepEqual(asked("#practice=deleteFromTail&list=1,2,3&level=2"),
      { ...PLAIN, practice: "deleteFromTail", list: [1, 2, 3], level: 2 });
    assert.deepEqual(asked("#practice=addToHead"), { ...PLAIN, practice: "addToHead" });
    assert.deepEqual(asked("#practice=addToTail&list="), { ...PLAIN, practice: "addToTail", list: [] });
    assert.deepEqual(asked("#practice=addToTail&list=-2147483648%2C2147483647"),
      { ...PLAIN, practice: "addToTail", list: [-(2 ** 31), 2 ** 31 - 1] });
    const link = makePractice("http://127.0.0.1/index.html", "deleteFromHead", [5, -1], 2);
    assert.equal(link, "http://127.0.0.1/index.html#practice=deleteFromHead&list=5,-1&level=2");
    assert.deepEqual(asked(link.slice(link.indexOf("#"))), { ...PLAIN, practice: "deleteFromHead", list: [5, -1], level: 2 });
  });

  test("is refused where a part cannot be used, in one line that says why", () => {
    const refusals = [
      ["#practice=insertAfter", /its practice is "insertAfter": the operations are addToHead, /],
      ["#practice=addToTail&list=1,x", /its list has "x"/],
      ["#practice=addToTail&list=2147483648", /its list has "2147483648"/],
      [`#practice=addToTail&list=${Array(1001).fill(1).join(",")}`, /1001 values, more than the 1000/],
      ["#practice=addToTail&level=3", /its level is "3"/],
      ["#list=1,2", /gives "list" without "practice"/],
      ["#practice=addToTail&bench=addToTail:1", /gives "practice" with "bench"/],
      ["#practice=addToTail&input=5", /gives "practice" with "input"/],
    ];
    for (const [hash, says] of refusals) {
      assert.throws(() => asked(hash), says, hash);
    }
  });
});
