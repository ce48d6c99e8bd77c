// The operations a learner can write in the Write it yourself tab: the
// list's four and three that courses ask for beyond them. For each, its
// declaration in the class (src/web/write/list.h has them all), the task,
// the code the editor starts with, and what its cases vary: the value an
// operation adds or looks for, and the node insertAfter is given.
//
// The sound form each is compared with is the program's own
// (src/core/list.cpp) or, for the three more, src/web/write/more_operations.cpp.
import { LEAST, MOST } from "../models/bench_model.js";

/**
 * @typedef {{name: string, declaration: string, task: string, start: string,
 *   takes: {value: boolean, node: boolean}}} Operation
 */

/** @type {Operation[]} */
const OPERATIONS = [
  {
    name: "addToTail",
    declaration: "void addToTail(std::int32_t value);",
    task: "Make a new node holding value the last node. An empty list gets it as its only node.",
    start: "void List::addToTail(std::int32_t value)\n{\n    \n}\n",
    takes: { value: true, node: false },
  },
  {
    name: "addToHead",
    declaration: "void addToHead(std::int32_t value);",
    task: "Make a new node holding value the first node.",
    start: "void List::addToHead(std::int32_t value)\n{\n    \n}\n",
    takes: { value: true, node: false },
  },
  {
    name: "deleteFromHead",
    declaration: "void deleteFromHead() noexcept;",
    task: "Unlink and delete the first node. An empty list stays empty.",
    start: "void List::deleteFromHead() noexcept\n{\n    \n}\n",
    takes: { value: false, node: false },
  },
  {
    name: "deleteFromTail",
    declaration: "void deleteFromTail() noexcept;",
    task: "Unlink and delete the last node. An empty list stays empty.",
    start: "void List::deleteFromTail() noexcept\n{\n    \n}\n",
    takes: { value: false, node: false },
  },
  {
    name: "insertAfter",
    declaration: "void insertAfter(Node* node, std::int32_t value);",
    task: "Make a new node holding value the one right after node, which is a node of the list.",
    start: "void List::insertAfter(Node* node, std::int32_t value)\n{\n    \n}\n",
    takes: { value: true, node: true },
  },
  {
    name: "removeValue",
    declaration: "void removeValue(std::int32_t value) noexcept;",
    task: "Unlink and delete the first node holding value, if there is one; otherwise change nothing.",
    start: "void List::removeValue(std::int32_t value) noexcept\n{\n    \n}\n",
    takes: { value: true, node: false },
  },
  {
    name: "reverse",
    declaration: "void reverse() noexcept;",
    task: "Turn the list around: the last node becomes the first, and every next and prev swaps.",
    start: "void List::reverse() noexcept\n{\n    \n}\n",
    takes: { value: false, node: false },
  },
];

/** @param {string} name @returns {Operation | undefined} */
function operationNamed(name) {
  return OPERATIONS.find((operation) => operation.name === name);
}

// The lists each operation is tried on: 0, 1, 2 and 5 nodes, duplicates,
// and the 32-bit extremes.
const LISTS = [[], [7], [7, 8], [1, 2, 3, 4, 5], [4, 9, 4, 4], [LEAST, 0, MOST]];

/**
 * The cases of `operation`: a list, and what the call is given (the value,
 * and the node by its place from the head).
 * @param {Operation} operation
 * @returns {{list: number[], value: number, position: number}[]}
 */
function casesOf(operation) {
  const cases = [];
  for (const list of LISTS) {
    if (operation.takes.node) {
      if (list.length === 0) {
        continue;  // insertAfter is given a node of the list.
      }
      const places = [...new Set([0, Math.floor(list.length / 2), list.length - 1])];
      for (const position of places) {
        cases.push({ list, value: 42, position });
      }
    } else if (operation.name === "removeValue") {
      // The first value, one within, the last, a duplicate, one not there.
      const values = new Set([...list.slice(0, 1), ...list.slice(-1), list[Math.floor(list.length / 2)], 6]);
      for (const value of values) {
        if (value !== undefined) {
          cases.push({ list, value, position: 0 });
        }
      }
    } else if (operation.takes.value) {
      cases.push({ list, value: list.length === 3 ? MOST : 42, position: 0 });
      if (list.length === 3) {
        cases.push({ list, value: LEAST, position: 0 });
      }
    } else {
      cases.push({ list, value: 0, position: 0 });
    }
  }
  return cases;
}

// The call a case makes, as the learner would write it.
/** @param {Operation} operation @param {{list: number[], value: number, position: number}} given */
function callText(operation, given) {
  const args = [];
  if (operation.takes.node) {
    args.push(`node ${given.position + 1} (${given.list[given.position]})`);
  }
  if (operation.takes.value) {
    args.push(String(given.value));
  }
  return `${operation.name}(${args.join(", ")}) on {${given.list.join(", ")}}`;
}

export { OPERATIONS, operationNamed, casesOf, callText, LISTS };
