// Predict, then run: the program stops at the start of each append and
// deletion until the learner has said what it will do (or skipped), then
// the answer is checked against what the program wrote and did. In step
// mode, a question is asked inside the operation too (stop_questions.js),
// at most one a pass, and checked against memory at its stop.
import { hex } from "../models/words.js";
import { questionAt, isRightAtStop } from "../models/stop_questions.js";
import { forwardLine, isRight, whatItDid, whatWasSaid, whyItDid } from "../models/predictions.js";

// What the program is about to do, as a question says it, for each
// operation whose first mark asks one: the dialogue's passes call two of
// them, the bench all four. Every one but deleteFromHead asks for the
// forward listing after it or its walk's hops; deleteFromHead for where
// head will point.
const ABOUT_TO = {
  addToTail: (value) => `append ${value}`,
  addToHead: (value) => `put ${value} in front of the first node`,
  deleteFromTail: () => "delete the last node",
};
// The most output of one pass kept for checking an answer.
const MOST_OUTPUT = 1 << 20;

const decoder = new TextDecoder();

// What predict mode keeps of one run.
class RunQuestions {
  constructor() {
    this.hops = 0;         // The walk's hops in this pass, since the question.
    this.asked = false;    // Whether this pass's question has been asked.
    this.question = null;  // The open question, or the answered one until the pass ends.
    this.atStop = null;    // The question open at a stop of step mode: {question, resume}.
    this.askedAtStop = false;  // Whether this pass has had a question at a stop.
    this.lastAtStop = null;    // The kind of the last one asked: the next is of another kind.
  }

  // Whether a question waits for its answer.
  get open() {
    return this.question !== null && this.question.resume !== undefined;
  }
}

export class PredictView {
  // `elements`: the option, the question and its fields and buttons, the
  // result and the count; `svg` the drawing, whose nodes answer a deletion's
  // question; `session` the runs (session.js); `afterAnswer()` takes the
  // focus where the learner goes on once a question that had it is
  // answered and no other has taken it (Step, the terminal).
  // `asked` names the operations it asks about (by default, those the
  // dialogue's passes call).
  constructor(elements, svg, session, afterAnswer = () => {}, asked = ["addToTail", "deleteFromHead"]) {
    this.elements = elements;
    this.svg = svg;
    this.session = session;
    this.afterAnswer = afterAnswer;
    this.asked = new Set(asked);
    this.answeredWithFocus = false;  // Whether the question answered last had the focus.
    this.on = false;
    this.answered = 0;      // Questions answered, and of those, right.
    this.right = 0;
    this.questions = null;  // What predict mode keeps of the current run.
  }

  open() {
    const { box, listingField, hopsField, submit, empty, skip, stopAnswer } = this.elements;
    box.addEventListener("change", () => this.setPredicting(box.checked));
    submit.addEventListener("click", () => {
      const hops = hopsField.value.trim();
      this.answer(hops !== "" && listingField.value.trim() === "" ? Number(hops) : listingField.value);
    });
    // Enter in either field answers, as the button does.
    for (const field of [listingField, hopsField]) {
      field.addEventListener("keydown", (event) => {
        if (event.key === "Enter" && !event.isComposing) {
          event.preventDefault();
          submit.click();
        }
      });
    }
    empty.addEventListener("click", () => this.answer(null));
    skip.addEventListener("click", () => this.answer(undefined));
    stopAnswer.addEventListener("click", (event) => {
      const index = event.target.closest?.("button")?.dataset.choice;
      if (index !== undefined && this.questions.atStop !== null) {
        this.answer(this.questions.atStop.question.choices[Number(index)].value);
      }
    });
    // A deletion's question, and one at a stop about where a pointer
    // points, are answered by choosing a node in the drawing.
    const chooseNode = (event) => {
      const node = event.target.closest?.("g.node");
      if (node !== null && node !== undefined && this.choosesNode()) {
        this.answer(Number(node.dataset.address));
      }
    };
    this.svg.addEventListener("click", chooseNode);
    this.svg.addEventListener("keydown", (event) => {
      if (event.key === "Enter" || event.key === " ") {
        event.preventDefault();
        chooseNode(event);
      }
    });
    this.on = box.checked;
  }

  attach(run) {
    const questions = new RunQuestions();
    this.questions = questions;
    this.hide();
    // A new run (Start again, the bench cleared, an exercise opened) keeps
    // nothing of the answers to the run before.
    this.elements.result.textContent = "";
    run.stoppers.push({
      wants: (kind) => this.on && !questions.asked && kind.opens && this.asked.has(kind.operation),
      stop: (record) => this.ask(questions, record),
    });
    run.on("mark", (kind) => {
      if (kind.does === "hop" && kind.operation !== "the listing") {
        questions.hops += 1;
      }
    });
    run.on("output", (stream, bytes) => {
      const question = questions.question;
      if (stream === "output" && question !== null && !questions.open && question.output.length < MOST_OUTPUT) {
        question.output += decoder.decode(bytes);
        this.tellListing(question, run.headings.forwardHeading);
      }
    });
    run.on("list", (list) => {
      if (list.read !== null) {
        this.check(questions, list, run.headings.forwardHeading);
        // A pass with no question at a stop lets the next ask any kind.
        questions.lastAtStop = questions.askedAtStop ? questions.lastAtStop : null;
        questions.askedAtStop = false;
      }
    });
  }

  detach() {
    this.hide();
  }

  holds() {
    return this.questions?.open === true || (this.questions?.atStop ?? null) !== null;
  }

  // Whether the open question is answered by choosing a node in the drawing.
  choosesNode() {
    const { open, question, atStop } = this.questions;
    return (open && question.operation === "deleteFromHead") || (atStop !== null && atStop.question.kind !== "field");
  }

  // A question inside the operation, at the stop `view` that step mode
  // shows (see stop_questions.js): at most one a pass, of another kind than
  // the last, but for a tail left dangling, which is always asked about.
  // Returns a promise that resolves once it is answered or
  // skipped, or null when none is asked.
  askAtStop(view) {
    const questions = this.questions;
    if (!this.on || questions === null || questions.askedAtStop || questions.open || questions.atStop !== null) {
      return null;
    }
    const question = questionAt(view);
    if (question === null || (question.kind === questions.lastAtStop && !view.dangling.includes("tail"))) {
      return null;
    }
    questions.askedAtStop = true;
    questions.lastAtStop = question.kind;
    return new Promise((resume) => {
      questions.atStop = { question: { ...question, operation: view.operation }, resume };
      this.showAtStop(questions.atStop.question);
      this.session.check();
    });
  }

  // Skips the question open at a stop, if one is.
  skipAtStop() {
    if ((this.questions?.atStop ?? null) !== null) {
      this.answer(undefined);
    }
  }

  showAtStop(question) {
    const { question: element, text, appendAnswer, deleteAnswer, stopAnswer } = this.elements;
    element.hidden = false;
    appendAnswer.hidden = true;
    deleteAnswer.hidden = true;
    stopAnswer.hidden = false;
    text.textContent = question.text;
    stopAnswer.replaceChildren(...question.choices.map((choice, i) => {
      const button = document.createElement("button");
      button.type = "button";
      button.dataset.choice = String(i);
      button.textContent = choice.label;
      return button;
    }));
    if (question.kind !== "field") {
      this.letNodesAnswer();
    }
    stopAnswer.querySelector("button")?.focus();
  }

  // The drawing's nodes answer the open question, by click or by key.
  letNodesAnswer() {
    this.svg.classList.add("choosing");
    for (const node of this.svg.querySelectorAll("g.node")) {
      node.setAttribute("tabindex", "0");
      node.setAttribute("role", "button");
      node.setAttribute("aria-label",
        `The node at ${hex(Number(node.dataset.address))}, holding ${node.dataset.value}`);
    }
  }

  // The answer to the question open at a stop: checked at once, against
  // memory there; undefined skips it. The learner steps on.
  answerAtStop(value) {
    const questions = this.questions;
    const { question, resume } = questions.atStop;
    questions.atStop = null;
    this.hide();
    const { result, count } = this.elements;
    let right;
    if (value === undefined) {
      result.textContent = "Skipped.";
    } else {
      right = isRightAtStop(question, value);
      this.answered += 1;
      this.right += right ? 1 : 0;
      result.textContent = `${right ? "Right" : "Not this time"}: ${question.explain()}`;
      count.textContent = `Right answers: ${this.right} of ${this.answered}.`;
    }
    resume();
    return this.session.settled().then(() => {
      this.keepFocus();
      return right;
    });
  }

  // The page has settled: the focus goes on from an answered question.
  quiet() {
    this.keepFocus();
  }

  // Once the page has settled after an answer that had the focus, the
  // focus goes on where the learner does, unless a new question took it.
  keepFocus() {
    const { question } = this.elements;
    if (this.answeredWithFocus && question.hidden && (document.activeElement === document.body ||
      question.contains(document.activeElement))) {
      this.answeredWithFocus = false;
      this.afterAnswer();
    }
  }

  needsStops() {
    return this.on;
  }

  // Asks the pass's question, and resolves once it is answered or skipped.
  ask(questions, record) {
    questions.asked = true;
    const { operation } = record.kind;
    const listing = operation !== "deleteFromHead";
    return new Promise((resume) => {
      questions.question = {
        operation,
        value: record.value,
        asks: listing ? ["listing", "hops"] : ["head"],
        resume,
        asked: null, answer: undefined, settle: null, output: "", told: false,
      };
      this.show(questions.question);
      this.session.check();
    });
  }

  show(question) {
    const { question: element, text, appendAnswer, deleteAnswer, stopAnswer, listingField, hopsField, empty } =
      this.elements;
    element.hidden = false;
    const listing = question.operation !== "deleteFromHead";
    appendAnswer.hidden = !listing;
    deleteAnswer.hidden = listing;
    stopAnswer.hidden = true;
    listingField.value = "";
    hopsField.value = "";
    // The last answer's result stays until this one is checked: typed
    // ahead, the next question comes at once.
    text.textContent = listing
      ? `The program is about to ${ABOUT_TO[question.operation](question.value)}. What will the forward listing ` +
        "be after it, or how many hops will the walk from head make?"
      : "The program is about to delete the first node. Which node will head point at then? Choose it in the " +
        "drawing, or say the list will be empty.";
    if (question.operation === "deleteFromHead") {
      this.letNodesAnswer();
    }
    // The question has the focus, so that it can be answered at once.
    (listing ? listingField : empty).focus();
  }

  // Takes the question away, and the drawing's nodes' part in answering it.
  hide() {
    const { question } = this.elements;
    this.answeredWithFocus = !question.hidden && (question.contains(document.activeElement) ||
      this.svg.contains(document.activeElement));
    this.elements.question.hidden = true;
    this.elements.stopAnswer.replaceChildren();
    this.svg.classList.remove("choosing");
    for (const node of this.svg.querySelectorAll("g.node[tabindex]")) {
      node.removeAttribute("tabindex");
      node.removeAttribute("role");
    }
  }

  // The learner's answer to the open question: a forward listing (text) or
  // hops (a number) for an append; an address, or null for an empty list,
  // for a deletion; undefined skips it. The pass runs on. Resolves, after
  // the pass, with whether the answer was right (undefined for a skip).
  answer(value) {
    const questions = this.questions;
    if (questions.atStop !== null) {
      return this.answerAtStop(value);
    }
    if (!questions.open) {
      return Promise.reject(new Error("no question is open"));
    }
    const question = questions.question;
    if (value !== undefined) {
      question.asked = question.operation === "deleteFromHead" ? "head" : typeof value === "number" ? "hops" : "listing";
      question.answer = value;
    }
    const resume = question.resume;
    question.resume = undefined;
    this.hide();
    questions.hops = 0;
    const checked = new Promise((settle) => {
      question.settle = settle;
    });
    resume();
    return checked;
  }

  // A forward listing asked for is right or wrong as soon as the program
  // has written its line (in step mode, the listing's walks may still be
  // under way): said then, and said again, with why, after the pass.
  tellListing(question, heading) {
    if (question.asked !== "listing" || question.told || forwardLine(question.output, heading) === null) {
      return;
    }
    question.told = true;
    const done = { output: question.output, heading };
    const correct = isRight("listing", question.answer, done);
    const said = correct ? "" : `, where you said ${whatWasSaid("listing", question.answer)}`;
    this.elements.result.textContent = `${correct ? "Right" : "Not this time"}: ${whatItDid("listing", done)}${said}.`;
  }

  // After the pass of an answered question: right or wrong, against what
  // the program wrote (its listing after `heading`) and did.
  check(questions, list, heading) {
    const { question, hops } = questions;
    questions.question = null;
    questions.asked = false;
    questions.hops = 0;
    if (question === null || question.settle === null) {
      return;
    }
    const { result, count } = this.elements;
    if (question.asked === null) {
      result.textContent = "Skipped.";
      question.settle(undefined);
      return;
    }
    const done = { output: question.output, heading, hops, list };
    const correct = isRight(question.asked, question.answer, done);
    this.answered += 1;
    this.right += correct ? 1 : 0;
    const why = whyItDid(question.asked, done);
    const said = correct ? "" : `, where you said ${whatWasSaid(question.asked, question.answer)}`;
    result.textContent = `${correct ? "Right" : "Not this time"}: ${whatItDid(question.asked, done)}${said}.` +
      `${why ? ` ${why}` : ""}`;
    count.textContent = `Right answers: ${this.right} of ${this.answered}.`;
    question.settle(correct);
  }

  setPredicting(on) {
    this.on = on;
    this.elements.box.checked = on;
    this.session.tellStopping();
    if (!on && (this.questions.open || this.questions.atStop !== null)) {
      this.answer(undefined);
    }
  }

  // The open question, for scripts, or null.
  current() {
    const questions = this.questions;
    if ((questions?.atStop ?? null) !== null) {
      const { question } = questions.atStop;
      return { operation: question.operation, value: null, asks: [question.kind], text: question.text,
        choices: question.choices.map((choice) => ({ ...choice })) };
    }
    return questions?.open
      ? { operation: questions.question.operation, value: questions.question.value, asks: [...questions.question.asks] }
      : null;
  }
}
