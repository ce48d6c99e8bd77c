// The one sentence that tells a stop of step mode, from the kinds of mark
// as steps.h declares them and memory at the stop: what the statement
// before did, as its kind says it, so that a faulty copy's code is told as
// it runs. No page state.
import { hex, nodeName } from "./words.js";


// Where the path `path` of a kind ("head", "last->next") leads, with the
// pointers `pointers` (by name) and the nodes `nodes` (by address): an
// address, or null. A link of a node not drawn, or freed, leads nowhere.
/**
 * @param {string} path
 * @param {Record<string, number | null>} pointers
 * @param {Map<number, {next?: number | null, prev?: number | null, value: number}>} nodes
 * @returns {number | null}
 */
function follow(path, pointers, nodes) {
  if (path === "") {
    return null;
  }
  const [base, ...links] = path.split("->");
  let address = pointers[base] ?? null;
  for (const link of links) {
    address = address === null ? null : nodes.get(address)?.[link] ?? null;
  }
  return address;
}

// The sentence `template` of a kind filled in: "{path}" names the node the
// path leads to, "{#path}" gives its address, "{=path}" its value and
// "{#freed}" the address of the node freed.
function fill(template, { pointers, nodes, freed }) {
  return template.replace(/\{([#=]?)([A-Za-z]+(?:->(?:next|prev))*)\}/g, (_, how, path) => {
    const address = path === "freed" ? freed : follow(path, pointers, nodes);
    if (how === "#") {
      return hex(address);
    }
    if (how === "=") {
      return String(nodes.get(address)?.value);
    }
    return address === null ? "null" : nodeName(nodes.get(address), address);
  });
}

// One plain sentence for the stop `snapshot` of the kind `kind`, which
// follows a stop of the kind `previous` (null for a call's first), where
// what `previous` reads led to `previousRead` (an address or null): what
// the statement before did, as its kind says it, with memory as it is now;
// a pointer left dangling; and what the kind about to run says of itself.
/**
 * @param {import("../types").Kind | null} previous
 * @param {number | null} previousRead
 * @param {import("../types").Kind} kind
 * @param {{pointers: Record<string, number | null>, chains: {address: number, value: number}[][],
 *   freed: number | null, dangling?: string[]}} snapshot
 * @returns {string}
 */
function narrate(previous, previousRead, kind, snapshot) {
  const nodes = new Map(snapshot.chains.flat().map((node) => [node.address, node]));
  const memory = { pointers: snapshot.pointers, nodes, freed: snapshot.freed };
  let sentence;
  if (previous === null) {
    sentence = kind.opens && kind.before !== "" ? "" : `${kind.operation} begins.`;
  } else {
    sentence = fill(previousRead === null && previous.saysIfNull !== "" ? previous.saysIfNull : previous.says, memory);
  }
  // A pointer still holding a freed node's address, once the statement that
  // freed it has been told of.
  const dangling = previous?.does === "release" ? [] : snapshot.dangling ?? [];
  const dangles = dangling.length === 0 ? ""
    : `${dangling.join(" and ")} still ${dangling.length === 1 ? "holds" : "hold"} the freed node's address: ` +
      `${dangling.length === 1 ? "it dangles" : "they dangle"}.`;
  return [sentence, dangles, kind.before].filter((part) => part !== "").join(" ");
}

export { follow, fill, narrate };
