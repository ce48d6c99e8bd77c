// The page's views, as tabs: the program (the dialogue in its terminal),
// the bench and practice. One is shown at a time; the other goes on as it
// stands (a run waits, a call stays stopped). ← and → move between the
// tabs, as tabs do, unless step mode takes them (step_view.js).
export class ViewTabs {
  // `tabs`: {name: {tab, panel}}; `shown(name)` is called when a view is
  // shown.
  constructor(tabs, shown) {
    this.tabs = tabs;
    this.shown = shown;
    this.current = "program";
  }

  open() {
    const names = Object.keys(this.tabs);
    for (const [name, { tab }] of Object.entries(this.tabs)) {
      tab.addEventListener("click", () => this.show(name));
      tab.addEventListener("keydown", (event) => {
        const step = { ArrowRight: 1, ArrowLeft: -1 }[event.key];
        if (step !== undefined && !event.defaultPrevented) {
          event.preventDefault();
          const next = names[(names.indexOf(name) + step + names.length) % names.length];
          this.show(next);
          this.tabs[next].tab.focus();
        }
      });
    }
  }

  show(name) {
    if (!(name in this.tabs)) {
      throw new Error(`the page has no view "${name}"`);
    }
    this.current = name;
    for (const [each, { tab, panel }] of Object.entries(this.tabs)) {
      const on = each === name;
      tab.setAttribute("aria-selected", String(on));
      tab.tabIndex = on ? 0 : -1;
      panel.hidden = !on;
    }
    document.documentElement.classList.toggle("bench-shown", name === "bench");
    document.documentElement.classList.toggle("practice-shown", name === "practice");
    this.shown(name);
  }
}
