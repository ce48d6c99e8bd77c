// What went wrong in a call of the learner's operation, in plain words, by
// the number the checked node records it under (src/web/write/checked.h's
// Fault, which a test holds this table to).

/** @type {{name: string, says: string}[]} */
const FAULTS = [
  { name: "noFault", says: "" },
  { name: "nullRead", says: "reads a member through a null pointer: there is no node there" },
  { name: "nullWrite", says: "writes a member through a null pointer: there is no node there" },
  { name: "deletedRead", says: "reads a member of a node that was already deleted" },
  { name: "deletedWrite", says: "writes a member of a node that was already deleted" },
  { name: "strayRead", says: "reads a member through a pointer that leads to no node" },
  { name: "strayWrite", says: "writes a member through a pointer that leads to no node" },
  { name: "strayStore", says: "stores a pointer to a node that belongs to no list: only nodes made by new can be linked" },
  { name: "doubleDelete", says: "deletes a node that was already deleted" },
  { name: "strayDelete", says: "deletes something that is no node made by new" },
  { name: "notANode", says: "makes something other than one Node with new" },
  { name: "tooManyNodes", says: "makes more nodes than the case could need: a loop that makes nodes and never ends" },
  { name: "tooManySteps", says: "goes on for more steps than the case could need: a walk that never ends" },
];

// The fault numbered `number`, or null for none.
/** @param {number} number */
function faultOf(number) {
  return number === 0 ? null : FAULTS[number] ?? { name: "unknown", says: `stopped (fault ${number})` };
}

export { FAULTS, faultOf };
