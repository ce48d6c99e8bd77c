// How the page writes a number and an address, and names a node. No page
// state.

// A number with its thousands grouped (1,234). Not toLocaleString(): its
// first call loads the locale's number formats, some 50 ms.
const format = (n) => String(n).replace(/\B(?=(\d{3})+(?!\d))/g, ",");

// An address in hexadecimal, as the drawing writes it, or "null".
const hex = (address) => (address === null ? "null" : `0x${address.toString(16)}`);

// How a node is named: by its value, then its address; by its address
// alone where it is not known (undefined).
const nodeName = (node, address) => (node === undefined ? hex(address) : `${node.value} (${hex(address)})`);

export { format, hex, nodeName };
