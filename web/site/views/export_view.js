// Taking the session away: a link that replays it (replay_link.js), the
// drawing as SVG or PNG, and the transcript. None of these is the program's
// business: whatever goes wrong here is said on the status line, and the
// run goes on.
import pageStyles from "../dlist.css";
import { MOST_INPUT } from "../models/replay_link.js";

const encoder = new TextEncoder();
const SVG = "http://www.w3.org/2000/svg";

// The page's own style rules, from its stylesheet as the build bundled it:
// a page opened from disk may not read its stylesheets' rules.
let pageSheet = null;
function pageRules() {
  if (pageSheet === null) {
    pageSheet = new CSSStyleSheet();
    pageSheet.replaceSync(pageStyles);
  }
  return pageSheet.cssRules;
}

// The caption under a PNG drawing, in the drawing's pixels.
const CAPTION_FONT = 15;
const CAPTION_LINE = 21;
const CAPTION_MARGIN = 10;

// `text` in lines no wider than `width` in `context`'s font, broken at
// spaces.
function wrap(context, text, width) {
  const lines = [];
  let line = "";
  for (const word of text.split(/\s+/).filter((w) => w !== "")) {
    const longer = line === "" ? word : `${line} ${word}`;
    if (line !== "" && context.measureText(longer).width > width) {
      lines.push(line);
      line = word;
    } else {
      line = longer;
    }
  }
  return line === "" ? lines : [...lines, line];
}

// Offers `blob` to download as `name`.
function download(blob, name) {
  const address = URL.createObjectURL(blob);
  const anchor = document.createElement("a");
  anchor.href = address;
  anchor.download = name;
  document.body.append(anchor);
  anchor.click();
  anchor.remove();
  setTimeout(() => URL.revokeObjectURL(address), 10000);
}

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

  // The drawing as an SVG file that stands on its own: its styles, with the
  // page's colours, inside it, on the page's background.
  drawingFile() {
    const copy = this.svg.cloneNode(true);
    const { width, height } = this.svg.viewBox.baseVal;
    copy.setAttribute("xmlns", SVG);
    copy.setAttribute("width", String(width));
    copy.setAttribute("height", String(height));
    copy.removeAttribute("style");
    copy.removeAttribute("class");
    const colours = getComputedStyle(document.documentElement);
    const resolve = (text) => text.replace(/var\((--[a-z-]+)\)/g, (_, name) => colours.getPropertyValue(name).trim());
    const rules = [];
    for (const rule of pageRules()) {
      if (rule.selectorText?.startsWith("svg.drawing")) {
        rules.push(resolve(rule.cssText.replaceAll("svg.drawing", "svg")));
      }
    }
    const style = document.createElementNS(SVG, "style");
    style.textContent = rules.join("\n");
    const background = document.createElementNS(SVG, "rect");
    background.setAttribute("width", "100%");
    background.setAttribute("height", "100%");
    background.setAttribute("fill", colours.getPropertyValue("--page").trim());
    copy.prepend(style, background);
    return { text: new XMLSerializer().serializeToString(copy), width, height };
  }

  exportSvg() {
    download(new Blob([this.drawingFile().text], { type: "image/svg+xml" }), "dlist-drawing.svg");
  }

  // The drawing as a PNG file for a slide: at twice its size, or the
  // screen's pixel ratio if more, with what the page says of it (a stop's
  // narration, or the list in words) as a caption under it.
  exportPng() {
    const { text, width, height } = this.drawingFile();
    const scale = Math.max(2, window.devicePixelRatio || 1);
    const colours = getComputedStyle(document.documentElement);
    const narration = this.elements.narration.textContent.trim();
    const caption = narration !== "" ? narration : this.svg.getAttribute("aria-label") ?? "";
    return new Promise((resolve, reject) => {
      const image = new Image();
      image.onload = () => {
        const canvas = document.createElement("canvas");
        const context = canvas.getContext("2d");
        context.font = `${CAPTION_FONT}px system-ui, sans-serif`;
        const lines = wrap(context, caption, width - 2 * CAPTION_MARGIN);
        const captionHeight = lines.length * CAPTION_LINE + CAPTION_MARGIN;
        canvas.width = Math.ceil(width * scale);
        canvas.height = Math.ceil((height + captionHeight) * scale);
        context.scale(scale, scale);
        context.fillStyle = colours.getPropertyValue("--page").trim();
        context.fillRect(0, 0, width, height + captionHeight);
        context.drawImage(image, 0, 0, width, height);
        context.font = `${CAPTION_FONT}px system-ui, sans-serif`;  // Sizing the canvas reset it.
        context.fillStyle = colours.getPropertyValue("--ink").trim();
        lines.forEach((line, i) => context.fillText(line, CAPTION_MARGIN, height + (i + 1) * CAPTION_LINE - 5));
        canvas.toBlob((blob) => {
          if (blob === null) {
            reject(new Error("the drawing could not be made a picture"));
          } else {
            download(blob, "dlist-drawing.png");
            resolve();
          }
        }, "image/png");
      };
      image.onerror = () => reject(new Error("the drawing could not be made a picture"));
      image.src = `data:image/svg+xml;base64,${btoa(String.fromCharCode(...encoder.encode(text)))}`;
    });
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
