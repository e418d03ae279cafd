// A Socket.IO server from npm, driven by the network tests and benchmarks.
// Prints one JSON object per line on stdout; reads commands, one per line, on stdin.
//   node server.js [--port N] [--ping-interval MS] [--ping-timeout MS] [--quiet]
// Commands: {"emit": name, "args": [...]} to every socket; {"kick": true} disconnects every socket.
const { Server } = require("socket.io");
const readline = require("readline");

const opts = { port: 0, pingInterval: 25000, pingTimeout: 20000, quiet: false };
for (let i = 2; i < process.argv.length; i++) {
  const a = process.argv[i];
  if (a === "--port") opts.port = Number(process.argv[++i]);
  else if (a === "--ping-interval") opts.pingInterval = Number(process.argv[++i]);
  else if (a === "--ping-timeout") opts.pingTimeout = Number(process.argv[++i]);
  else if (a === "--quiet") opts.quiet = true;
}
const say = (o) => process.stdout.write(JSON.stringify(o) + "\n");

const io = new Server({
  transports: ["websocket"],
  pingInterval: opts.pingInterval,
  pingTimeout: opts.pingTimeout,
  maxHttpBufferSize: 1e6,
});

io.on("connection", (socket) => {
  // Benchmarks: echo only.
  socket.on("echo", (...args) => socket.emit("echo", ...args));
  if (opts.quiet) return;
  const query = { ...socket.handshake.query };
  delete query.EIO;
  delete query.transport;
  say({ connection: socket.id, query });
  socket.emit("welcome", { id: socket.id, query });
  let pongs = 0;
  socket.conn.on("packet", (p) => {
    if (p.type === "pong") say({ pong: ++pongs });
  });
  socket.onAny((event, ...args) => say({ event, args }));
  socket.on("disconnect", (reason) => say({ disconnect: reason }));
});

const httpServer = require("http").createServer();
io.attach(httpServer);
httpServer.listen(opts.port, "127.0.0.1", () => say({ listening: httpServer.address().port }));

readline.createInterface({ input: process.stdin }).on("line", (line) => {
  let cmd;
  try {
    cmd = JSON.parse(line);
  } catch (e) {
    return;
  }
  if (cmd.emit) io.emit(cmd.emit, ...(cmd.args || []));
  if (cmd.kick) io.disconnectSockets(true);
});
process.stdin.on("end", () => process.exit(0));
