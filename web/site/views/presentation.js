// The presentation size: the values, addresses, code and narration large
// enough to read from the back of a room. A checkbox, the key P (where
// typing is not going on) and &big in a link turn it on; the page's style
// sheet does the rest, under the class "big".
export class Presentation {
  // `box`: the checkbox; `typing(target)`: whether a key at `target` is
  // typed text (the terminal while it takes input, a text field).
  constructor(box, typing) {
    this.box = box;
    this.typing = typing;
  }

  open() {
    this.box.addEventListener("change", () => this.set(this.box.checked));
    window.addEventListener("keydown", (event) => {
      if ((event.key === "p" || event.key === "P") && !event.altKey && !event.ctrlKey && !event.metaKey &&
        !event.defaultPrevented && !this.typing(event.target)) {
        event.preventDefault();
        event.stopPropagation();
        this.set(!this.on);
      }
    }, true);  // Before the terminal has the key.
    this.set(this.box.checked);
  }

  get on() {
    return document.documentElement.classList.contains("big");
  }

  set(on) {
    this.box.checked = on;
    document.documentElement.classList.toggle("big", on);
  }
}
