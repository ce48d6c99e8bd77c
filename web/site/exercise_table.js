// The exercises, as the build makes them from their one table
// (src/web/faults.json, by tools/make_faults.js), for the page's modules.
import { faults } from "dlist-faults";
import { exerciseIn } from "./models/exercises.js";

export const EXERCISES = Object.freeze(faults);

// The exercise `id` names, or undefined.
export const exerciseNamed = (id) => exerciseIn(EXERCISES, id);
