// Draws a doubly linked list in SVG from the two chains that dlist walked in
// memory: the next links from head, above the nodes, and the prev links from
// tail, below them. A long list is drawn as its first and last few nodes with
// a gap that says how many lie between, so a pass costs the same at any length.
// readBack() reads the list from the drawing itself.
"use strict";

window.DlistDrawing = (() => {
  const SVG = "http://www.w3.org/2000/svg";
  const BOX = { width: 76, height: 38 };
  const PITCH = 116;   // From one box to the next.
  const LEFT = 96;     // Room for the null that the first node's prev points at.
  const TOP = 64;      // The boxes' top edge.
  const GAP_WIDTH = 124;
  const SPACE = PITCH - BOX.width;  // Between two boxes, for the arrows.

  // Makes an SVG element with the given attributes and children.
  function make(name, attributes = {}, ...children) {
    const element = document.createElementNS(SVG, name);
    for (const [key, value] of Object.entries(attributes)) {
      element.setAttribute(key, String(value));
    }
    element.append(...children);
    return element;
  }

  const format = (n) => n.toLocaleString("en-US");

  // Where each drawn node goes: the forward chain's nodes from left to
  // right, with the gap after the first half when nodes are left out.
  function layout(forward, forwardLength) {
    const gapAfter = forwardLength > forward.length ? forward.length / 2 : -1;
    const places = new Map();
    let x = LEFT;
    forward.forEach((node, i) => {
      places.set(node.id, x);
      x += PITCH;
      if (i + 1 === gapAfter) {
        x += GAP_WIDTH + SPACE;
      }
    });
    const gap = gapAfter < 0 ? null : { x: LEFT + gapAfter * PITCH, hidden: forwardLength - forward.length };
    return { places, gap, width: x + LEFT };
  }

  // An arrow from (x1, y) to (x2, y) of the given kind, with the value of
  // the node it leaves, so that the chain can be read back from the arrows.
  function arrow(kind, x1, x2, y, fromValue) {
    return make("line", {
      class: `link ${kind}`, x1, y1: y, x2, y2: y, "marker-end": `url(#arrow-${kind})`,
      "data-from-value": fromValue,
    });
  }

  // Draws the null that a link points at, at x.
  function nullMark(x, y, kind) {
    return make("text", { class: `null ${kind}`, x, y: y + 4, "text-anchor": "middle" }, "null");
  }

  // Draws the arrows of one chain: `nodes` in the order the chain was
  // walked, each linked to the next one drawn, to the gap where nodes are
  // left out, and the last to null.
  function chainArrows(svg, nodes, places, gap, kind) {
    const forward = kind === "next";
    const y = forward ? TOP + 12 : TOP + BOX.height - 12;
    const half = nodes.length / 2;
    nodes.forEach((node, i) => {
      const x = places.get(node.id) ?? (gap ? gap.x : LEFT);
      const from = forward ? x + BOX.width : x;
      let to;
      if (gap && i + 1 === half) {
        to = forward ? gap.x : gap.x + GAP_WIDTH;
      } else if (i + 1 < nodes.length) {
        const next = places.get(nodes[i + 1].id) ?? from;
        to = forward ? next : next + BOX.width;
      } else {
        to = forward ? from + 36 : from - 36;
        svg.append(nullMark(forward ? to + 22 : to - 22, y, kind));
      }
      svg.append(arrow(kind, from, to, y, node.value));
    });
    if (gap) {
      // Out of the gap, into the first node drawn after it.
      const next = places.get(nodes[half]?.id);
      if (next !== undefined) {
        const from = forward ? gap.x + GAP_WIDTH : gap.x;
        svg.append(make("line", {
          class: `link ${kind} from-gap`, x1: from, y1: y, x2: forward ? next : next + BOX.width, y2: y,
          "marker-end": `url(#arrow-${kind})`,
        }));
      }
    }
  }

  // A pointer named `name` (head or tail) down to the node `node`, or to null.
  function pointer(svg, name, node, places, x) {
    const target = node ? places.get(node.id) : undefined;
    const at = target !== undefined ? target + BOX.width / 2 : x;
    const g = make("g", { class: `pointer ${name}`, "data-target-value": node ? node.value : "null" });
    g.append(make("text", { x: at, y: 16, "text-anchor": "middle" }, name));
    if (node) {
      g.append(make("line", { x1: at, y1: 22, x2: at, y2: TOP - 4, "marker-end": "url(#arrow-pointer)" }));
    } else {
      g.append(make("line", { x1: at, y1: 22, x2: at, y2: TOP + 6, "marker-end": "url(#arrow-pointer)" }),
        make("text", { class: "null", x: at, y: TOP + 22, "text-anchor": "middle" }, "null"));
    }
    svg.append(g);
  }

  function definitions() {
    const marker = (id) => make("marker", {
      id, viewBox: "0 0 10 10", refX: 9, refY: 5, markerWidth: 7, markerHeight: 7, orient: "auto-start-reverse",
    }, make("path", { d: "M 0 0 L 10 5 L 0 10 z" }));
    return make("defs", {}, marker("arrow-next"), marker("arrow-prev"), marker("arrow-pointer"));
  }

  // What a screen reader is told of the list.
  function describe(list) {
    const { forward, forwardLength: length } = list;
    if (length === 0) {
      return "The list is empty: head and tail are both null.";
    }
    const values = forward.map((node) => node.value);
    const listed = length > forward.length
      ? `${values.slice(0, forward.length / 2).join(", ")}, and ${format(length - forward.length)} more, then ` +
        values.slice(forward.length / 2).join(", ")
      : values.join(", ");
    return `The list holds ${format(length)} ${length === 1 ? "node" : "nodes"}: ${listed}. ` +
      `head points at ${values[0]}, tail at ${values[values.length - 1]}.`;
  }

  // Draws `list` (the chains dlist handed over) into the SVG element `svg`.
  function render(svg, list) {
    const { forward, backward, forwardLength, change } = list;
    const { places, gap, width } = layout(forward, forwardLength);
    svg.replaceChildren(definitions());
    const height = TOP + BOX.height + 44;
    const shownWidth = Math.max(width, 320);
    svg.setAttribute("viewBox", `0 0 ${shownWidth} ${height}`);
    // Drawn at its size, or smaller to fit the pane.
    svg.style.width = "100%";
    svg.style.maxWidth = `${shownWidth}px`;
    svg.style.height = "auto";
    svg.setAttribute("aria-label", describe(list));
    svg.dataset.length = String(forwardLength);

    if (change === 2) {
      // Where the deleted first node was.
      svg.append(make("text", { class: "deleted", x: 8, y: TOP + BOX.height + 36 }, "first node deleted"));
    }
    forward.forEach((node, i) => {
      const x = places.get(node.id);
      const added = change === 1 && i === forward.length - 1;
      svg.append(make("g", { class: `node${added ? " added" : ""}`, "data-value": node.value },
        make("rect", { x, y: TOP, width: BOX.width, height: BOX.height, rx: 5 }),
        make("text", { x: x + BOX.width / 2, y: TOP + BOX.height / 2 + 5, "text-anchor": "middle" },
          String(node.value))));
      if (added) {
        svg.append(make("text", { class: "added", x: x + BOX.width / 2, y: TOP + BOX.height + 36,
          "text-anchor": "middle" }, "just added"));
      }
    });
    if (gap) {
      svg.append(make("g", { class: "gap", "data-hidden": gap.hidden },
        make("rect", { x: gap.x, y: TOP, width: GAP_WIDTH, height: BOX.height, rx: 5 }),
        make("text", { x: gap.x + GAP_WIDTH / 2, y: TOP + BOX.height / 2 + 5,
          "text-anchor": "middle" }, `… ${format(gap.hidden)} more …`)));
    }
    chainArrows(svg, forward, places, gap, "next");
    chainArrows(svg, backward, places, gap, "prev");
    pointer(svg, "head", forward[0], places, LEFT + 20);
    pointer(svg, "tail", backward[0], places, LEFT + 110);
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

  return { render, readBack };
})();
