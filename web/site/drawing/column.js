// A stop of step mode drawn as a column, for a pane too narrow for a row of
// nodes (a phone's): the nodes from head down, each next link an arrow down
// its box's right side and each prev link one up its left, the pointers'
// names to the left of the node each names, and each node's address to its
// right. As tall as the nodes drawn need: as many are drawn as fit the
// height the pane has (see stop_reading.js's window()).

import {
  BASELINE, FIELD, NAME_GAP, addressOf, arrowLine, definitions, gapWords, make, nameWidth, namesWidth, ownMarkers, pointersByNode,
  stopNodeParts, valueBoxWidth,
} from "./drawing.js";

const LEFT = 8;            // The room left of the names.
const LEAST_NAMES = 40;    // The names' column is at least this wide,
const POINTER_ARROW = 28;  // and its arrows this long, from the names to the box.
const BOX_HEIGHT = 32;
const ROW_GAP = 24;        // Between two boxes: room for the arrows between them.
const CHAIN_BREAK = 40;    // Added between two chains: room for the nulls that end them.
const NULL_ARROW = 14;     // An arrow to null, above the first box or below the last,
const NULL_ROOM = 36;      // and the room it and its "null" take.
const NEXT_AT = 0.68;      // Where across its box a node's next link runs down,
const PREV_AT = 0.32;      // and its prev link up.
const ADDRESS_GAP = 10;    // Between a box and its address.
// The widest address drawn ("0x" and six hex digits, at the presentation
// size's 14 px), and with ": freed" after it.
const ADDRESS_WIDTH = 68;
const FREED_WIDTH = 120;
const NULL_POINTER_ROW = 24;  // A pointer to null: a row of its own under the nodes.

const NAMES_MOST = 110;     // A line of names side by side is at most this wide, but for one long name;
const NAME_LINE = 17;      // the lines of names at one node stand this far apart.


// The names at one node in lines, each at most NAMES_MOST wide (or one
// name), so that the names' column stays narrow.
function nameLines(names) {
  const lines = [];
  for (const name of names) {
    const line = lines.at(-1);
    if (line !== undefined && namesWidth([...line, name]) <= NAMES_MOST) {
      line.push(name);
    } else {
      lines.push([name]);
    }
  }
  return lines;
}

// Where each item goes (its top and, for a node or a gap, its height), the
// box's left edge and width, and the drawing's size.
function columnLayout(items, pointers, fields) {
  const { byNode, nulls } = pointersByNode(pointers);
  const drawn = new Set(items.filter((item) => item.node).map((item) => item.node.address));
  const names = Math.max(LEAST_NAMES, ...[...byNode].filter(([address]) => drawn.has(address))
    .flatMap(([, group]) => nameLines(group).map(namesWidth)), ...nulls.map(nameWidth));
  const boxX = LEFT + names + 8 + POINTER_ARROW;
  const valueWidth = valueBoxWidth(items);
  const boxWidth = fields ? valueWidth + 2 * FIELD : valueWidth;
  const freed = items.some((item) => item.node?.freed);
  const width = boxX + boxWidth + ADDRESS_GAP + (freed ? FREED_WIDTH : ADDRESS_WIDTH) + LEFT;
  const tops = [];
  let y = NULL_ROOM;
  for (const item of items) {
    if (item.chainEnd) {
      tops.push(y);
      y += CHAIN_BREAK;
      continue;
    }
    tops.push(y);
    y += BOX_HEIGHT + ROW_GAP;
  }
  const end = items.length > 0 ? y - ROW_GAP : y;
  const height = end + NULL_ROOM + nulls.length * NULL_POINTER_ROW;
  return { tops, boxX, boxWidth, valueWidth, width, height, byNode, nulls, namesEnd: LEFT + names, end };
}

// How tall the column of `items` is, in the drawing's units.
function columnHeight(items, pointers, fields) {
  return columnLayout(items, pointers, fields).height;
}

// How tall a column is kept through a pass on a list of `length` nodes:
// as its nodes and a new one, standing apart, with two pointers to null.
function columnKept(length) {
  const items = [...Array.from({ length }, (_, i) => ({ node: { address: i + 1, value: 0 } })), { chainEnd: true },
    { node: { address: length + 1, value: 0 } }];
  return columnLayout(items, {}, false).height + 2 * NULL_POINTER_ROW;
}

// An arrow of the given kind straight down (or up) from y1 to y2 at x.
function upright(kind, x, y1, y2, fromValue) {
  return arrowLine(kind, x, y1, x, y2, fromValue);
}

// A pointer named `name`, its name ending at x `nameEnd` on the line y,
// with an arrow from `from` (the end of the names on its line) to `to`; to
// null, "null" after it.
function pointerMark(name, nameEnd, from, y, to, address, changed) {
  const g = make("g", { class: `pointer${changed ? " changed" : ""}`, "data-name": name,
    "data-target": address === null ? "null" : address });
  g.append(make("text", { x: nameEnd, y: y + BASELINE, "text-anchor": "end" }, name),
    make("line", { x1: from + 4, y1: y, x2: to, y2: y, "marker-end": "url(#arrow-pointer)" }));
  if (address === null) {
    g.append(make("text", { class: "null", x: to + 4, y: y + 4 }, "null"));
  }
  return g;
}

// Draws the stop `view` (as renderStop() takes it) into `svg` as a column.
// `least` is the least height to give it, so that a pass keeps one.
function renderColumn(svg, view, least = 0) {
  const { items, pointers, changed, fields } = view;
  const layout = columnLayout(items, pointers, fields);
  const { tops, boxX, boxWidth, valueWidth, byNode, nulls } = layout;
  const height = Math.max(layout.height, least);
  svg.replaceChildren(definitions());
  svg.dataset.length = "";
  svg.toggleAttribute("data-fields", fields);
  svg.toggleAttribute("data-stop", true);
  const [changedPointer, changedField] = (changed ?? "").split("->");
  const changedNode = changedField ? pointers[changedPointer] : undefined;
  const nextX = boxX + boxWidth * NEXT_AT;
  const prevX = boxX + boxWidth * PREV_AT;

  items.forEach((item, i) => {
    const top = tops[i];
    if (item.gap) {
      svg.append(make("g", { class: "gap", "data-hidden": item.gap },
        make("rect", { x: boxX, y: top, width: boxWidth, height: BOX_HEIGHT, rx: 5 }),
        make("text", { x: boxX + boxWidth / 2, y: top + BOX_HEIGHT / 2 + BASELINE, "text-anchor": "middle" },
          gapWords(item.gap))));
      if (items[i + 1]?.node) {
        svg.append(upright("next", nextX, top + BOX_HEIGHT, tops[i + 1]));
      }
      if (items[i - 1]?.node) {
        svg.append(upright("prev", prevX, top, tops[i - 1] + BOX_HEIGHT));
      }
      return;
    }
    if (!item.node) {
      return;
    }
    const node = item.node;
    const g = make("g", { class: `node${node.freed ? " freed" : ""}`, "data-value": node.value,
      "data-address": node.address });
    g.append(...stopNodeParts(node, { x: boxX, width: boxWidth }, top, BOX_HEIGHT, fields, valueWidth),
      make("text", { class: "address", x: boxX + boxWidth + ADDRESS_GAP, y: top + BOX_HEIGHT / 2 + 4 },
        addressOf(node)));
    svg.append(g);
    if (node.freed) {
      return;
    }
    for (const kind of ["next", "prev"]) {
      const forward = kind === "next";
      const x = forward ? nextX : prevX;
      const target = node[kind];
      const besideAt = forward ? i + 1 : i - 1;
      const beside = items[besideAt];
      const from = forward ? top + BOX_HEIGHT : top;
      let line = null;
      if (target === null) {
        if (beside !== undefined && !beside.chainEnd) {
          // Between two boxes: a short arrow, and "null" beside it.
          const end = forward ? from + ROW_GAP / 2 : from - ROW_GAP / 2;
          line = upright(kind, x, from, end, node.value);
          svg.append(make("text", { class: `null ${kind}`, x: x - 4, y: (from + end) / 2 + 4, "text-anchor": "end" }, "null"));
        } else {
          const end = forward ? from + NULL_ARROW : from - NULL_ARROW;
          line = upright(kind, x, from, end, node.value);
          svg.append(make("text", { class: `null ${kind}`, x, y: forward ? end + 14 : end - 4, "text-anchor": "middle" },
            "null"));
        }
      } else if (beside?.node?.address === target || beside?.gap) {
        line = upright(kind, x, from, forward ? tops[besideAt] : tops[besideAt] + BOX_HEIGHT, node.value);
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

  // The pointers: each named one left of the node it points at, side by
  // side where several point at one node; those that are null in rows of
  // their own under the nodes.
  const index = new Map(items.map((item, i) => [item.node?.address, i]).filter(([address]) => address !== undefined));
  for (const [address, names] of byNode) {
    if (!index.has(address)) {
      continue;
    }
    const lines = nameLines(names);
    lines.forEach((line, l) => {
      // The lines centred on the box's middle.
      const y = tops[index.get(address)] + BOX_HEIGHT / 2 + (l - (lines.length - 1) / 2) * NAME_LINE;
      let left = layout.namesEnd - namesWidth(line);
      for (const name of line) {
        left += nameWidth(name);
        svg.append(pointerMark(name, left, layout.namesEnd, y, boxX, address, name === changed));
        left += NAME_GAP;
      }
    });
  }
  nulls.forEach((name, i) => {
    const y = layout.end + NULL_ROOM + i * NULL_POINTER_ROW + NULL_POINTER_ROW / 2 - 6;
    svg.append(pointerMark(name, layout.namesEnd, layout.namesEnd, y, boxX, null, name === changed));
  });
  svg.setAttribute("viewBox", `0 0 ${layout.width} ${height}`);
  svg.style.setProperty("--drawing-width", `${layout.width}px`);
  svg.style.setProperty("--drawing-height", `${height}px`);
  ownMarkers(svg);
}

export { columnHeight, columnKept, renderColumn };
