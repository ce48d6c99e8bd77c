// Taking the session away: a link that replays it (replay_link.js), the
// drawing as SVG or PNG (drawing_export.js), and the transcript. None of
// these is the program's business: whatever goes wrong here is said on the status line, and the
// run goes on.
import { MOST_INPUT } from "../models/replay_link.js";
import { captionOf, download, exportPng, exportSvg } from "./drawing_export.js";

export class ExportView {
  // `elements`: the buttons, the link's field and message; `svg` the
  // drawing; `session` the runs; `link()` gives the link of the session so
  // far, or null when it is more than a link carries; `report(message)`
  // says what went wrong.
  constructor(elements, svg, session, link, report) {
    this.elements = elements;
    this.svg = svg;
    this.session = session;
    this.link = link;
    this.report = report;
    this.reads = [];  // What the program read of the typed input, where its output stood then: {at, bytes}.
  }

  // Follows `run`: what it reads, for the session's log.
  attach(run) {
    const reads = [];
    this.reads = reads;
    run.on("read", (bytes) => reads.push({ at: run.output.written, bytes: bytes.slice() }));
  }

  open() {
    const { copy, svg, png, text, log } = this.elements;
    const guarded = (what, action) => async () => {
      try {
        await action();
      } catch (error) {
        this.report(`${what} failed: ${error.message}`);
      }
    };
    copy.addEventListener("click", guarded("Copying the link", () => this.copyLink()));
    svg.addEventListener("click", guarded("Downloading the drawing", () => this.exportSvg()));
    png.addEventListener("click", guarded("Downloading the drawing", () => this.exportPng()));
    text.addEventListener("click", guarded("Downloading the transcript", () => this.exportText()));
    log.addEventListener("click", guarded("Downloading the session", () => this.exportLog()));
  }

  async copyLink() {
    const { field, message } = this.elements;
    const made = this.link();
    field.hidden = true;
    if (made === null) {
      message.textContent = `What was typed is more than the ${MOST_INPUT / 1024} KiB a link carries.`;
      return;
    }
    try {
      await navigator.clipboard.writeText(made);
      message.textContent = "The link is copied.";
    } catch {
      // No clipboard here, or it refused: the link to copy by hand.
      field.value = made;
      field.hidden = false;
      field.focus();
      field.select();
      message.textContent = "Copy the link from the field.";
    }
  }

  exportSvg() {
    exportSvg(this.svg, "dlist-drawing.svg");
  }

  exportPng() {
    return exportPng(this.svg, captionOf(this.svg, this.elements.narration), "dlist-drawing.png");
  }

  exportText() {
    download(new Blob([this.session.run.output.text()], { type: "text/plain;charset=utf-8" }), "dlist-transcript.txt");
  }

  // The session as a console shows it: the transcript with each piece of
  // the typed input where the program read it.
  sessionLog() {
    const { output } = this.session.run;
    const bytes = output.bytes();
    const start = output.leftOut;
    const pieces = [];
    let from = 0;
    for (const { at, bytes: typed } of this.reads) {
      if (at >= start) {
        pieces.push(bytes.subarray(from, at - start), typed);
        from = at - start;
      }
    }
    pieces.push(bytes.subarray(from));
    return new Blob(pieces, { type: "text/plain;charset=utf-8" });
  }

  exportLog() {
    download(this.sessionLog(), "dlist-session.txt");
  }
}
