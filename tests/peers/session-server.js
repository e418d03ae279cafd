// A small game server on the npm Socket.IO server: answers the session messages the way ours does, with
// the accounts kept in memory. For the session tests and the server benchmark.
// Prints one JSON object per line on stdout; reads commands, one per line, on stdin.
//   node session-server.js [--port N] [--quiet]
// Commands: {"kick": true} disconnects every socket.
const { Server } = require("socket.io");
const crypto = require("crypto");
const readline = require("readline");

const opts = { port: 0, quiet: false };
for (let i = 2; i < process.argv.length; i++) {
  const a = process.argv[i];
  if (a === "--port") opts.port = Number(process.argv[++i]);
  else if (a === "--quiet") opts.quiet = true;
}
const say = (o) => {
  if (!opts.quiet) process.stdout.write(JSON.stringify(o) + "\n");
};

const accounts = new Map(); // code -> { token, sequence, clientData }
let nextCode = 1;
const logs = {};

const pad = (n) => String(n).padStart(2, "0");
const localTime = () => {
  const d = new Date();
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())} ` +
    `${pad(d.getHours())}:${pad(d.getMinutes())}:${pad(d.getSeconds())}`;
};
const stamped = (body) => ({ ...body, status: 0, message: "Success", timeServer: Date.now(), localTimeString: localTime() });
const isObject = (v) => v !== null && typeof v === "object" && !Array.isArray(v);

// The account `accountData` names when its token is the account's.
function checked(accountData) {
  const sd = isObject(accountData) && isObject(accountData.serverData) ? accountData.serverData : null;
  if (!sd || typeof sd.code !== "number" || typeof sd.token !== "string" || sd.token === "") return null;
  const stored = accounts.get(sd.code);
  return stored && stored.token === sd.token ? { code: sd.code, stored } : null;
}

const io = new Server({ transports: ["websocket"], maxHttpBufferSize: 1e6 });

io.on("connection", (socket) => {
  const query = { ...socket.handshake.query };
  delete query.EIO;
  delete query.transport;
  say({ connection: socket.id, query });
  socket.onAny((event, ...args) => say({ event, args }));
  socket.on("disconnect", (reason) => say({ disconnect: reason }));

  socket.on("cs_init_session", (body) => {
    if (!isObject(body)) return;
    const ad = isObject(body.accountData) ? body.accountData : {};
    let client = isObject(ad.clientData) ? { ...ad.clientData } : {};
    if (!(client.sequence >= 1)) client.sequence = 1;
    const asked = isObject(ad.serverData) && typeof ad.serverData.code === "number" ? ad.serverData.code : -1;
    const own = checked(ad);
    let type;
    let server;
    if (own) {
      server = { code: own.code, token: ad.serverData.token };
      if (client.sequence < own.stored.sequence) {
        type = 2;
        client = { ...own.stored.clientData, sequence: own.stored.sequence };
      } else {
        type = 0;
        own.stored.sequence = client.sequence;
        own.stored.clientData = client;
      }
    } else if (asked >= 0 && accounts.has(asked)) {
      type = -1;
      server = { code: -1 };
    } else {
      type = 1;
      server = { code: nextCode++, token: crypto.randomBytes(32).toString("hex") };
      accounts.set(server.code, { token: server.token, sequence: client.sequence, clientData: client });
    }
    socket.emit("sc_init_session", stamped({ type, account: { clientData: client, serverData: server } }));
    if (type !== -1) {
      const on = { logAd: true, logLevel: true, logInapp: true, logResource: true, logTimeLoadGame: true, updateAccount: true };
      socket.emit("sc_client_config", stamped(on));
    }
  });

  socket.on("cs_update_account", (body) => {
    if (!isObject(body) || !isObject(body.accountData) || !isObject(body.accountData.clientData)) return;
    const own = checked(body.accountData);
    if (!own) return;
    const client = body.accountData.clientData;
    if (client.sequence > own.stored.sequence) {
      own.stored.sequence = client.sequence;
      own.stored.clientData = client;
    }
    socket.emit("sc_update_account_rsp", stamped({ sequence: client.sequence }));
  });

  const answers = {
    cs_level_log: null,
    cs_resource_log: null,
    cs_ad_log: "sc_ad_log",
    cs_update_ad_log: "sc_update_ad_log",
    cs_load_game_log: "sc_load_game_log",
  };
  for (const [event, answer] of Object.entries(answers)) {
    socket.on(event, (body) => {
      if (!isObject(body)) return;
      logs[event] = (logs[event] || 0) + 1;
      if (!answer) return;
      const ack = event === "cs_ad_log" && typeof body.sessionId === "string" ? { sessionId: body.sessionId } : {};
      socket.emit(answer, stamped(ack));
    });
  }
});

const httpServer = require("http").createServer();
io.attach(httpServer);
httpServer.listen(opts.port, "127.0.0.1", () =>
  process.stdout.write(JSON.stringify({ listening: httpServer.address().port }) + "\n"));

readline.createInterface({ input: process.stdin }).on("line", (line) => {
  let cmd;
  try {
    cmd = JSON.parse(line);
  } catch (e) {
    return;
  }
  if (cmd.kick) io.disconnectSockets(true);
});
process.stdin.on("end", () => process.exit(0));
