// Draws a doubly linked list in SVG from the two chains that dlist walked in
// memory: the next links from head, and the prev links back from tail, both
// as arrows between the nodes (next above prev). A long list is drawn as its
// first and last few nodes with a box that says how many lie between, so a
// pass costs the same at any length. readBack() reads the list from the
// drawing itself.

import { hex } from "../models/words.js";
import { describeList } from "../models/passes.js";
import { format } from "../models/words.js";

const SVG = "http://www.w3.org/2000/svg";
// A box holds the longest value, -2147483648 (11 characters of 14 px
// monospace text, about 93 px), with room on either side.
const BOX = { width: 108, height: 38 };
const SPACE = 40;                 // Between two boxes, for the arrows.
const PITCH = BOX.width + SPACE;  // From one box to the next.
const NULL_ARROW = 26;            // The length of an arrow to null.
const NULL_WIDTH = 34;            // The width of the text "null", and a little.
const MARGIN = NULL_ARROW + NULL_WIDTH + 8;  // Room at each side for a null.
const TOP = 56;                   // The boxes' top edge; the pointers are above it.
const GAP_WIDTH = 124;            // The box that stands for the nodes left out.
const NEXT_Y = TOP + 12;          // The height of the next arrows,
const PREV_Y = TOP + BOX.height - 12;  // and of the prev arrows.
const POINTER_SPREAD = 28;        // head and tail on one node: each this far from its middle.
const NAME_Y = 16;                // The baseline of the names head and tail,
const POINTER_FROM = NAME_Y + 6;  // and where their arrows start, under them.
// A character of a pointer's name (14 px bold monospace) is at most this
// wide, and names side by side stand this far apart.
const NAME_CHARACTER = 8.6;
const NAME_GAP = 10;
const NULL_POINTER = 4;           // How far a pointer to null reaches into the boxes' row,
const NULL_POINTER_Y = TOP + 18;  // and the baseline of its "null".
const NOTE_Y = TOP + BOX.height + 36;  // The baseline of "just added" and "first node deleted".
const NOTE_X = 8;                 // Where "first node deleted" starts: where the first node was.
const HEIGHT = NOTE_Y + 8;
// 14 px text is centred on a line by moving its baseline this far below it.
const BASELINE = 5;
// What the last pass changed, as the program says it.
const ADDED_AT_TAIL = "addedAtTail";
const ADDED_AT_HEAD = "addedAtHead";
const DELETED_HEAD = "deletedHead";
// Makes an SVG element with the given attributes and children.
function make(name, attributes = {}, ...children) {
  const element = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) {
    element.setAttribute(key, String(value));
  }
  element.append(...children);
  return element;
}


// Where each drawn node goes (the left edge of its box), by its id: the
// forward chain's nodes from left to right, with the box for the nodes
// left out after the first half, when some are; then, apart, the nodes
// the backward chain meets that the forward chain does not (a list whose
// next links are broken), in the order it meets them.
function layout(forward, forwardLength, backward) {
  const hidden = forwardLength - forward.length;
  const gapAfter = hidden > 0 ? forward.length / 2 : -1;
  const places = new Map();
  let x = MARGIN;
  let gap = null;
  forward.forEach((node, i) => {
    places.set(node.id, x);
    x += PITCH;
    if (i + 1 === gapAfter) {
      gap = { x, hidden };
      x += GAP_WIDTH + SPACE;
    }
  });
  const apart = [...backward].reverse().filter((node) => !places.has(node.id));
  if (apart.length > 0) {
    x += PITCH;  // Room for the forward chain's null, and a space that says these stand apart.
  }
  for (const node of apart) {
    places.set(node.id, x);
    x += PITCH;
  }
  const width = Math.max(x - SPACE + MARGIN, 2 * MARGIN + 2 * PITCH);
  return { places, gap, width, apart };
}

// An arrow of the given kind from x1 to x2 at height y, with the value of
// the node it leaves, so that the chain can be read back from the arrows.
function arrow(kind, x1, x2, y, fromValue) {
  return arrowLine(kind, x1, y, x2, y, fromValue);
}

// An arrow of the given kind from (x1, y1) to (x2, y2), as arrow().
function arrowLine(kind, x1, y1, x2, y2, fromValue) {
  const attributes = { class: `link ${kind}`, x1, y1, x2, y2, "marker-end": `url(#arrow-${kind})` };
  if (fromValue !== undefined) {
    attributes["data-from-value"] = fromValue;
  }
  return make("line", attributes);
}

// The null a chain ends at: the text, a little way past its arrow's end
// at x (12 px text, so its baseline is 4 px below the arrow); or, where a
// box stands there (a broken chain that ends between two nodes), under the
// arrow's end, in the space between the boxes.
function nullMark(kind, x, y, blocked) {
  const forward = kind === "next";
  const clear = 4;
  if (blocked) {
    return make("text", { class: `null ${kind}`, x, y: TOP + BOX.height + 14, "text-anchor": "middle" }, "null");
  }
  return make("text", { class: `null ${kind}`, x: forward ? x + clear : x - clear, y: y + 4,
    "text-anchor": forward ? "start" : "end" }, "null");
}

// How wide "null" is drawn, at most, with its clearance.
const NULL_TEXT = 34;

// Draws the arrows of one chain: `nodes` in the order the chain was
// walked, each linked to the next one drawn, or to the box of the nodes
// left out, and the last to null.
function chainArrows(svg, nodes, places, gap, kind) {
  const forward = kind === "next";
  const y = forward ? NEXT_Y : PREV_Y;
  const half = nodes.length / 2;
  // Where an arrow leaves a box, and where it enters one, going this way.
  const leave = (x) => (forward ? x + BOX.width : x);
  const enter = (x, width = BOX.width) => (forward ? x : x + width);
  nodes.forEach((node, i) => {
    const from = leave(places.get(node.id));
    if (gap !== null && i + 1 === half) {
      svg.append(arrow(kind, from, enter(gap.x, GAP_WIDTH), y, node.value));
    } else if (i + 1 < nodes.length) {
      svg.append(arrow(kind, from, enter(places.get(nodes[i + 1].id)), y, node.value));
    } else {
      const end = forward ? from + NULL_ARROW : from - NULL_ARROW;
      const reach = forward ? [end, end + NULL_TEXT] : [end - NULL_TEXT, end];
      const blocked = [...places.values()].some((x) => x < reach[1] && x + BOX.width > reach[0]);
      svg.append(arrow(kind, from, end, y, node.value), nullMark(kind, end, y, blocked));
    }
  });
  if (gap !== null && nodes.length > half) {
    // Out of the box of the nodes left out, into the first node after it.
    const from = forward ? gap.x + GAP_WIDTH : gap.x;
    svg.append(make("line", {
      class: `link ${kind} from-gap`, x1: from, y1: y, x2: enter(places.get(nodes[half].id)), y2: y,
      "marker-end": `url(#arrow-${kind})`,
    }));
  }
}

// The box that stands for the `hidden` nodes left out, at x, `width` wide,
// saying so in `words` (by default, "… 12 more …").
function gapBox(x, hidden, width = GAP_WIDTH, words = `… ${format(hidden)} more …`) {
  return make("g", { class: "gap", "data-hidden": hidden },
    make("rect", { x, y: TOP, width, height: BOX.height, rx: 5 }),
    make("text", { x: x + width / 2, y: TOP + BOX.height / 2 + BASELINE, "text-anchor": "middle" }, words));
}

// A pointer named `name`, a group with `attributes`, whose arrow at x
// `at` goes down to a node's box, or to null when `toNull`.
function pointerMark(name, at, toNull, attributes) {
  const g = make("g", attributes);
  g.append(make("text", { x: at, y: NAME_Y, "text-anchor": "middle" }, name));
  const line = { x1: at, y1: POINTER_FROM, x2: at, "marker-end": "url(#arrow-pointer)" };
  if (!toNull) {
    g.append(make("line", { ...line, y2: TOP }));
  } else {
    g.append(make("line", { ...line, y2: TOP + NULL_POINTER }),
      make("text", { class: "null", x: at, y: NULL_POINTER_Y, "text-anchor": "middle" }, "null"));
  }
  return g;
}

// A pointer named `name` (head or tail) down to the box at `x` (its left
// edge), `offset` from its middle, or to null at `x` when there is none.
function pointer(svg, name, node, x, offset) {
  const at = node ? x + BOX.width / 2 + offset : x;
  svg.append(pointerMark(name, at, !node,
    { class: `pointer ${name}`, "data-target-value": node ? node.value : "null" }));
}

function definitions() {
  // Sized in the drawing's units, so that a thicker line (a changed link)
  // keeps the same arrowhead.
  const marker = (id) => make("marker", {
    id, class: id, viewBox: "0 0 10 10", refX: 10, refY: 5, markerWidth: 10, markerHeight: 10, markerUnits: "userSpaceOnUse",
    orient: "auto-start-reverse",
  }, make("path", { d: "M 0 0 L 10 5 L 0 10 z" }));
  return make("defs", {}, marker("arrow-next"), marker("arrow-prev"), marker("arrow-pointer"));
}

// Gives the arrowheads of a drawing other than the page's first (#drawing)
// ids of their own, and its arrows those: ids are the document's, and an
// arrow must not take its head from a drawing that may be hidden.
function ownMarkers(svg) {
  if (svg.id === "drawing" || svg.id === "") {
    return;
  }
  for (const marker of svg.querySelectorAll("marker")) {
    marker.id = `${svg.id}-${marker.getAttribute("class")}`;
  }
  for (const arrow of svg.querySelectorAll("[marker-end]")) {
    arrow.setAttribute("marker-end", arrow.getAttribute("marker-end").replace("url(#", `url(#${svg.id}-`));
  }
}

// What a screen reader is told of the list: its values, and where head
// and tail point.
function describe(list) {
  const { forward, backward } = list;
  if (list.forwardLength === 0) {
    return "The list is empty: head and tail are both null.";
  }
  const said = `${describeList(list)} head points at ${forward[0].value}, tail at ${backward[0]?.value ?? "null"}.`;
  // A sound list's prev chain meets the next chain's nodes, the other way.
  const mirrored = list.backwardLength === list.forwardLength && backward.length === forward.length &&
    backward.every((node, i) => node.id === forward[forward.length - 1 - i].id);
  if (mirrored) {
    return said;
  }
  const met = list.backwardLength;
  return `${said} The prev links do not lead back along the same nodes: from tail they meet ${format(met)} ` +
    `${met === 1 ? "node" : "nodes"}, ${backward.map((node) => node.value).join(", ")}${met > backward.length ? ", ..." : ""}.`;
}

// Sizes `svg` for a drawing `width` wide. How far it is scaled to fit its
// pane is the style sheet's to say (dlist.css: never below legible, larger
// for a projector), from --drawing-width.
function sizeTo(svg, width) {
  svg.setAttribute("viewBox", `0 0 ${width} ${HEIGHT}`);
  svg.style.setProperty("--drawing-width", `${width}px`);
}

// Draws `list` (the chains dlist handed over) into the SVG element `svg`.
function render(svg, list) {
  const { forward, backward, forwardLength, change } = list;
  const { places, gap, width, apart } = layout(forward, forwardLength, backward);
  svg.replaceChildren(definitions());
  svg.removeAttribute("data-fields");
  svg.removeAttribute("data-stop");
  sizeTo(svg, width);
  svg.setAttribute("aria-label", describe(list));
  svg.dataset.length = String(forwardLength);

  if (change === DELETED_HEAD) {
    // Where the deleted first node was.
    svg.append(make("text", { class: "deleted", x: NOTE_X, y: NOTE_Y }, "first node deleted"));
  }
  [...forward, ...apart].forEach((node, i) => {
    const x = places.get(node.id);
    const added = (change === ADDED_AT_TAIL && i === forward.length - 1) || (change === ADDED_AT_HEAD && i === 0);
    svg.append(make("g", { class: `node${added ? " added" : ""}`, "data-value": node.value, "data-address": node.id },
      make("rect", { x, y: TOP, width: BOX.width, height: BOX.height, rx: 5 }),
      make("text", { x: x + BOX.width / 2, y: TOP + BOX.height / 2 + BASELINE, "text-anchor": "middle" },
        String(node.value))));
    if (added) {
      svg.append(make("text", { class: "added", x: x + BOX.width / 2, y: NOTE_Y, "text-anchor": "middle" },
        "just added"));
    }
  });
  if (gap !== null) {
    svg.append(gapBox(gap.x, gap.hidden));
  }
  chainArrows(svg, forward, places, gap, "next");
  chainArrows(svg, backward, places, gap, "prev");
  const head = forward[0];
  const tail = backward[0];
  const shared = head !== undefined && tail !== undefined && head.id === tail.id;
  pointer(svg, "head", head, head ? places.get(head.id) : MARGIN, shared ? -POINTER_SPREAD : 0);
  pointer(svg, "tail", tail, tail ? places.get(tail.id) : MARGIN + PITCH, shared ? POINTER_SPREAD : 0);
  ownMarkers(svg);
}

// The list as drawn now, read from the drawing: the values of the nodes
// that the next arrows and the prev arrows leave, in drawing order, the
// values head and tail point at, and the list's length.
function readBack(svg) {
  const values = (selector) => [...svg.querySelectorAll(selector)].map((e) => Number(e.dataset.fromValue));
  const target = (name) => {
    const value = svg.querySelector(`g.pointer.${name}`)?.dataset.targetValue;
    return value === undefined || value === "null" ? null : Number(value);
  };
  return {
    forward: values("line.link.next[data-from-value]"),
    backward: values("line.link.prev[data-from-value]"),
    head: target("head"),
    tail: target("tail"),
    length: Number(svg.dataset.length ?? 0),
  };
}

// --- A stop in step mode

// A stop is drawn at one scale, whatever it shows (dlist.css), so that the
// drawing keeps its height from stop to stop and what is under it stays
// put; what does not fit its pane at that scale is left out (see
// stop_reading.js's window()). So its boxes are as narrow as the values
// drawn let them be.
// A field's cell: "0x" and six hex digits at 14 px, or null; an address past
// 16 MiB, with a seventh digit, reaches the cell's edges.
const FIELD = 70;
const VALUE_CHARACTER = 8.5;         // The width of a character of a value (14 px monospace).
const VALUE_ROOM = 20;               // Room beside a box's value.
// The narrowest box: room for its address under it ("0x" and six hex
// digits), in the presentation size's larger text.
const LEAST_BOX = 72;
const STOP_SPACE = 36;               // Between two boxes at a stop: room for two arrows' heads.
const STOP_GAP = 72;                 // The box that stands for nodes left out: "12 more".
const CHAIN_BREAK = 60;              // Between two chains, with a space: room for the nulls that end them.
const ADDRESS_Y = TOP + BOX.height + 16;  // The baseline of a node's address.
const STOP_HEIGHT = ADDRESS_Y + 8;   // A stop's drawing is this tall: it has no notes under it.
// How far apart the pointers to null stand, after the drawn items.
const NULL_POINTERS_FROM = 2 * NULL_ARROW + 60;
const NULL_POINTER_ROOM = 60;

// What the box of `count` nodes left out at a stop says.
const gapWords = (count) => `${format(count)} more`;

// The width of a pointer's name, drawn.
const nameWidth = (name) => name.length * NAME_CHARACTER;

// The width of a row of names side by side.
const namesWidth = (names) => names.reduce((sum, name) => sum + nameWidth(name), 0) + NAME_GAP * (names.length - 1);

// The names of the pointers at each address, and those that are null.
function pointersByNode(pointers) {
  const byNode = new Map();
  const nulls = [];
  for (const [name, address] of Object.entries(pointers)) {
    if (address === null) {
      nulls.push(name);
    } else {
      byNode.set(address, [...(byNode.get(address) ?? []), name]);
    }
  }
  return { byNode, nulls };
}

// How wide the box of a value is at a stop of `items`: as the widest value
// drawn needs.
function valueBoxWidth(items) {
  const widest = Math.max(0, ...items.filter((item) => item.node).map((item) => String(item.node.value).length));
  return Math.max(LEAST_BOX, Math.ceil(widest * VALUE_CHARACTER + VALUE_ROOM));
}

// Where each item of a stop goes (its left edge and width), how wide a
// node's box is, and where the pointers to null start: boxes as wide as the
// widest value drawn needs, and as far apart as the names over them need.
function stopLayout(items, pointers, fields) {
  const valueWidth = valueBoxWidth(items);
  const nodeWidth = fields ? valueWidth + 2 * FIELD : valueWidth;
  const { byNode, nulls } = pointersByNode(pointers);
  // How far the names over an item reach past its box, on each side.
  const overhang = (item, width) => (item.node && byNode.has(item.node.address)
    ? Math.max(0, (namesWidth(byNode.get(item.node.address)) - width) / 2 + NAME_GAP / 2) : 0);
  const places = [];
  let x = MARGIN;
  let reach = 0;  // How far the names of the item before reach past its box.
  for (const item of items) {
    if (item.chainEnd) {
      places.push({ x, width: 0 });
      x += CHAIN_BREAK;
      reach = 0;
      continue;
    }
    const width = item.gap ? Math.max(STOP_GAP, Math.ceil(gapWords(item.gap).length * VALUE_CHARACTER + VALUE_ROOM))
      : nodeWidth;
    const over = overhang(item, width);
    if (places.length > 0 && !items[places.length - 1].chainEnd) {
      x += Math.max(0, reach + over - STOP_SPACE);
    }
    places.push({ x, width });
    x += width + STOP_SPACE;
    reach = over;
  }
  const end = places.length > 0 ? places[places.length - 1].x + places[places.length - 1].width : MARGIN;
  // The pointers to null stand in a row after the items, the last one's
  // name the row's end.
  let nullsEnd = end;
  if (nulls.length > 0) {
    const rooms = nulls.slice(0, -1).map((name) => Math.max(NULL_POINTER_ROOM, nameWidth(name) + NAME_GAP + NULL_WIDTH / 2));
    nullsEnd = (places.length > 0 ? end + NULL_POINTERS_FROM : MARGIN) + rooms.reduce((sum, room) => sum + room, 0) +
      Math.max(nameWidth(nulls[nulls.length - 1]), NULL_WIDTH) / 2;
  }
  const width = Math.max(nullsEnd, end) + MARGIN;
  return { places, width, nodeWidth, valueWidth, byNode, nulls };
}

// How wide the drawing of `items` at a stop is, with `pointers` named over
// them and each node's fields or not, in the drawing's units (pixels at its
// scale 1).
function stopWidth(items, pointers, fields) {
  return stopLayout(items, pointers, fields).width;
}

// The box of a node at a stop, at `place` ({x, width}) from `top`, `height`
// tall: its value (and, with `fields`, its prev and next as the addresses
// they hold), greyed and struck through when it is freed.
function stopNodeParts(node, place, top, height, fields, valueWidth) {
  const middle = top + height / 2 + BASELINE;
  const parts = [make("rect", { x: place.x, y: top, width: place.width, height, rx: 5 })];
  if (fields && !node.freed) {
    const valueX = place.x + FIELD;
    parts.push(
      make("line", { class: "field", x1: valueX, y1: top, x2: valueX, y2: top + height }),
      make("line", { class: "field", x1: valueX + valueWidth, y1: top, x2: valueX + valueWidth, y2: top + height }),
      make("text", { class: "field prev", x: place.x + FIELD / 2, y: middle, "text-anchor": "middle" },
        hex(node.prev)),
      make("text", { x: valueX + valueWidth / 2, y: middle, "text-anchor": "middle" }, String(node.value)),
      make("text", { class: "field next", x: valueX + valueWidth + FIELD / 2, y: middle, "text-anchor": "middle" },
        hex(node.next)));
  } else {
    parts.push(make("text", { x: place.x + place.width / 2, y: middle, "text-anchor": "middle" }, String(node.value)));
  }
  return parts;
}

// What is written beside a node at a stop: its address, and whether it is
// freed.
const addressOf = (node) => (node.freed ? `${hex(node.address)}: freed` : hex(node.address));

// A node at a stop: its box, and its own address under it.
function stopNode(node, place, fields, valueWidth) {
  const g = make("g", { class: `node${node.freed ? " freed" : ""}`, "data-value": node.value,
    "data-address": node.address });
  g.append(...stopNodeParts(node, place, TOP, BOX.height, fields, valueWidth),
    make("text", { class: "address", x: place.x + place.width / 2, y: ADDRESS_Y, "text-anchor": "middle" },
      addressOf(node)));
  return g;
}

// Draws a stop of step mode into `svg`: `view` has the items drawn (see
// stop_reading.js's window()), the pointers by name, what the statement
// before changed, and whether to show each node's fields.
function renderStop(svg, view) {
  const { items, pointers, changed, fields } = view;
  const { places, width, valueWidth, byNode, nulls } = stopLayout(items, pointers, fields);
  svg.replaceChildren(definitions());
  svg.dataset.length = "";
  svg.toggleAttribute("data-fields", fields);
  svg.toggleAttribute("data-stop", true);

  // Which drawn item each address is.
  const index = new Map();
  items.forEach((item, i) => {
    if (item.node) {
      index.set(item.node.address, i);
    }
  });
  // The field a change names (last->next) is that field of the node the
  // pointer names.
  const [changedPointer, changedField] = (changed ?? "").split("->");
  const changedNode = changedField ? pointers[changedPointer] : undefined;

  items.forEach((item, i) => {
    const place = places[i];
    if (item.gap) {
      svg.append(gapBox(place.x, item.gap, place.width, gapWords(item.gap)));
      // Out of the gap, into the nodes on either side, as the links run.
      if (items[i + 1]?.node) {
        svg.append(arrow("next", place.x + place.width, places[i + 1].x, NEXT_Y));
      }
      if (items[i - 1]?.node) {
        svg.append(arrow("prev", place.x, places[i - 1].x + places[i - 1].width, PREV_Y));
      }
      return;
    }
    if (!item.node) {
      return;
    }
    const node = item.node;
    svg.append(stopNode(node, place, fields, valueWidth));
    if (node.freed) {
      return;
    }
    // The next link, out of the box's right side; the prev link, out of
    // its left. Each to the box it points at, if that is the one beside
    // it, into the gap beside it, or to null.
    for (const kind of ["next", "prev"]) {
      const forward = kind === "next";
      const target = node[kind];
      const beside = items[forward ? i + 1 : i - 1];
      const besidePlace = places[forward ? i + 1 : i - 1];
      const y = forward ? NEXT_Y : PREV_Y;
      const from = forward ? place.x + place.width : place.x;
      let line = null;
      if (target === null) {
        const end = forward ? from + NULL_ARROW : from - NULL_ARROW;
        line = arrow(kind, from, end, y, node.value);
        const reach = forward ? [end, end + NULL_TEXT] : [end - NULL_TEXT, end];
        svg.append(nullMark(kind, end, y, beside !== undefined && !beside.chainEnd &&
          besidePlace.x < reach[1] && besidePlace.x + besidePlace.width > reach[0]));
      } else if (beside?.node?.address === target) {
        line = arrow(kind, from, forward ? besidePlace.x : besidePlace.x + besidePlace.width, y, node.value);
      } else if (beside?.gap) {
        line = arrow(kind, from, forward ? besidePlace.x : besidePlace.x + besidePlace.width, y, node.value);
      }
      if (line !== null) {
        line.dataset.from = node.address;
        if (node.address === changedNode && changedField === kind) {
          line.classList.add("changed");
        }
        svg.append(line);
      }
    }
  });

  // The pointers: each named one above the node it points at, side by
  // side where several point at one node; those that are null after the
  // drawn items. (A pointer to a node not drawn is not drawn either: the
  // window draws every node a pointer names.)
  for (const [address, names] of byNode) {
    if (!index.has(address)) {
      continue;
    }
    // Side by side, each name as wide as its text, centred on the box.
    const place = places[index.get(address)];
    let left = place.x + place.width / 2 - namesWidth(names) / 2;
    for (const name of names) {
      svg.append(stopPointer(name, address, left + nameWidth(name) / 2, name === changed));
      left += nameWidth(name) + NAME_GAP;
    }
  }
  let x = places.length > 0 ? places[places.length - 1].x + places[places.length - 1].width + NULL_POINTERS_FROM
    : MARGIN;
  for (const name of nulls) {
    svg.append(stopPointer(name, null, x, name === changed));
    x += Math.max(NULL_POINTER_ROOM, nameWidth(name) + NAME_GAP + NULL_WIDTH / 2);
  }
  svg.setAttribute("viewBox", `0 0 ${width} ${STOP_HEIGHT}`);
  svg.style.setProperty("--drawing-width", `${width}px`);
  svg.style.setProperty("--drawing-height", `${STOP_HEIGHT}px`);
  ownMarkers(svg);
}

// A pointer named `name` at x, down to the node at `address` or to null.
function stopPointer(name, address, at, changed) {
  // Known by its data-name: a pointer named "node" must not pass for a node.
  return pointerMark(name, at, address === null, { class: `pointer${changed ? " changed" : ""}`,
    "data-name": name, "data-target": address === null ? "null" : address });
}

export { render, readBack, renderStop, stopWidth };
// For the column drawing of a stop (column.js).
export {
  BASELINE, FIELD, NAME_GAP, addressOf, arrowLine, definitions, gapWords, make, nameWidth, namesWidth, ownMarkers, pointersByNode,
  stopNodeParts, valueBoxWidth,
};
