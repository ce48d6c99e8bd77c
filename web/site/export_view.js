// Taking the session away: a link that replays it (replay_link.js), the
// drawing as SVG or PNG, and the transcript. None of these is the program's
// business: whatever goes wrong here is said on the status line, and the
// run goes on.
import pageStyles from "./dlist.css";
import { MOST_INPUT } from "./replay_link.js";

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
  }

  open() {
    const { copy, svg, png, text } = this.elements;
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
      if (rule.selectorText?.startsWith("#drawing")) {
        rules.push(resolve(rule.cssText.replaceAll("#drawing", "svg")));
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

  // The drawing as a PNG file of the drawing's size.
  exportPng() {
    const { text, width, height } = this.drawingFile();
    return new Promise((resolve, reject) => {
      const image = new Image();
      image.onload = () => {
        const canvas = document.createElement("canvas");
        canvas.width = Math.ceil(width);
        canvas.height = Math.ceil(height);
        canvas.getContext("2d").drawImage(image, 0, 0, canvas.width, canvas.height);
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
}
