// A drawing taken away for slides: as an SVG file that stands on its own,
// or as a PNG at twice its size with a caption, for the program's drawing
// and the bench's alike.
import pageStyles from "../dlist.css";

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
export function download(blob, name) {
  const address = URL.createObjectURL(blob);
  const anchor = document.createElement("a");
  anchor.href = address;
  anchor.download = name;
  document.body.append(anchor);
  anchor.click();
  anchor.remove();
  setTimeout(() => URL.revokeObjectURL(address), 10000);
}

// The drawing `svg` as an SVG file that stands on its own: its styles, with
// the page's colours, inside it, on the page's background.
function drawingFile(svg) {
  const copy = /** @type {SVGSVGElement} */ (svg.cloneNode(true));
  const { width, height } = svg.viewBox.baseVal;
  copy.setAttribute("xmlns", SVG);
  copy.setAttribute("width", String(width));
  copy.setAttribute("height", String(height));
  copy.removeAttribute("style");
  copy.removeAttribute("class");
  const colours = getComputedStyle(document.documentElement);
  const resolve = (text) => text.replace(/var\((--[a-z-]+)\)/g, (_, name) => colours.getPropertyValue(name).trim());
  const rules = [];
  for (const rule of pageRules()) {
    if (rule instanceof CSSStyleRule && rule.selectorText.startsWith("svg.drawing")) {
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

// Offers the drawing `svg` to download as the SVG file `name`.
export function exportSvg(svg, name) {
  download(new Blob([drawingFile(svg).text], { type: "image/svg+xml" }), name);
}

// Offers the drawing `svg` to download as the PNG file `name`, for a slide:
// at twice its size, or the screen's pixel ratio if more, with `caption`
// under it (what the page says of it: a stop's narration, or the list in
// words).
export function exportPng(svg, caption, name) {
  const { text, width, height } = drawingFile(svg);
  const scale = Math.max(2, window.devicePixelRatio || 1);
  const colours = getComputedStyle(document.documentElement);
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
          download(blob, name);
          resolve();
        }
      }, "image/png");
    };
    image.onerror = () => reject(new Error("the drawing could not be made a picture"));
    image.src = `data:image/svg+xml;base64,${btoa(String.fromCharCode(...encoder.encode(text)))}`;
  });
}

// What the page says of the drawing `svg` now: the narration shown in
// `narration`, at a stop, or else the list in words.
export const captionOf = (svg, narration) => narration.textContent.trim() || (svg.getAttribute("aria-label") ?? "");
