// A Socket.IO client from npm, driven by the network tests.
// Prints one JSON object per line on stdout; reads commands, one per line, on stdin.
//   node client.js URL [--query JSON]
// Commands: {"emit": name, "args": [...]}; {"close": true}; {"roundtrips": N} (answers {"roundtrip_us": mean}).
const { io } = require("socket.io-client");
const readline = require("readline");

const url = process.argv[2];
let query = {};
for (let i = 3; i < process.argv.length; i++) {
  if (process.argv[i] === "--query") query = JSON.parse(process.argv[++i]);
}
const say = (o) => process.stdout.write(JSON.stringify(o) + "\n");

const socket = io(url, {
  transports: ["websocket"],
  query,
  reconnectionDelay: 100,
  reconnectionDelayMax: 300,
  timeout: 5000,
});
socket.on("connect", () => say({ connect: socket.id }));
socket.on("disconnect", (reason) => say({ disconnect: reason }));
socket.on("connect_error", (err) => say({ connect_error: String(err && err.message) }));
let timing = false; // no line per event while round trips are timed
socket.onAny((event, ...args) => {
  if (!timing) say({ event, args });
});
socket.io.on("reconnect", (attempt) => say({ reconnect: attempt }));
let pings = 0;
socket.io.on("ping", () => say({ ping: ++pings }));

readline.createInterface({ input: process.stdin }).on("line", (line) => {
  let cmd;
  try {
    cmd = JSON.parse(line);
  } catch (e) {
    return;
  }
  if (cmd.emit) socket.emit(cmd.emit, ...(cmd.args || []));
  if (cmd.close) socket.close();
  if (cmd.roundtrips) roundTrips(cmd.roundtrips);
});
process.stdin.on("end", () => process.exit(0));

// Benchmarks: `n` echoes one after another, each sent when the last came back; timed here, so that the
// commands' own pipe is not part of the figure.
function roundTrips(n) {
  let left = n;
  timing = true;
  const start = process.hrtime.bigint();
  const next = () => {
    if (left-- === 0) {
      socket.off("echo", next);
      timing = false;
      say({ roundtrip_us: Number(process.hrtime.bigint() - start) / 1000 / n });
      return;
    }
    socket.emit("echo", { seq: left, x: 1.5, name: "fighter" });
  };
  socket.on("echo", next);
  next();
}
