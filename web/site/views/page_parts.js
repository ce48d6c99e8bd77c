// The parts the program's view and the bench's have alike (the question
// box, the step controls, the code pane), each written once in index.html
// as a <template> and made where an element names it, as
// <div data-made-from="source" data-prefix="bench-">: the element gives
// way to the part, each of whose elements with a data-id gets that id with
// the prefix before it. An element of the part with data-text="name" or
// data-label="name" takes its text, or its aria-label, from the element's
// data-name.
export function makeParts(root = document) {
  for (const slot of root.querySelectorAll("[data-made-from]")) {
    if (!(slot instanceof HTMLElement)) {
      continue;
    }
    const template = /** @type {HTMLTemplateElement} */ (root.getElementById(`${slot.dataset.madeFrom}-template`));
    const part = /** @type {DocumentFragment} */ (template.content.cloneNode(true));
    const prefix = slot.dataset.prefix ?? "";
    for (const element of part.querySelectorAll("[data-id]")) {
      if (!(element instanceof HTMLElement || element instanceof SVGElement)) {
        continue;
      }
      element.id = `${prefix}${element.dataset.id}`;
      delete element.dataset.id;
    }
    for (const element of part.querySelectorAll("[data-text]")) {
      if (!(element instanceof HTMLElement)) {
        continue;
      }
      element.textContent = slot.dataset[element.dataset.text];
      delete element.dataset.text;
    }
    for (const element of part.querySelectorAll("[data-label]")) {
      if (!(element instanceof HTMLElement)) {
        continue;
      }
      element.setAttribute("aria-label", slot.dataset[element.dataset.label]);
      delete element.dataset.label;
    }
    slot.replaceWith(part);
  }
}
