// For a phone, where typing into the terminal is awkward: a number field
// with Append and Delete-the-first-node buttons, each typing into the
// program what the keyboard would, a line and its Enter.
export class QuickInput {
  // `elements`: the form, its number field and the delete button; `type`
  // types text into the program, as window.dlist.type() does.
  constructor(elements, type) {
    this.elements = elements;
    this.type = type;
  }

  open() {
    const { form, value, remove } = this.elements;
    form.addEventListener("submit", (event) => {
      event.preventDefault();
      if (value.value.trim() !== "") {
        this.type(`${value.value.trim()}\n`);
        value.value = "";
      }
    });
    remove.addEventListener("click", () => this.type("-2\n"));
  }
}
