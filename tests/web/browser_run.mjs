// Plays the browser build in headless Chromium (software WebGL2 through SwiftShader) on a
// phone-sized page served from 127.0.0.1, driving it through the DevTools protocol.
//
//   node --experimental-websocket tests/web/browser_run.mjs smoke SITE OUT [SCREENSHOT]
//     loads the page, drags the joystick with a finger towards level 1's dig zone, waits for
//     the dug soil in the save and for the save to reach IndexedDB, takes a portrait screenshot,
//     reloads and checks the save came back from IndexedDB; copies the save files to OUT.
//   node --experimental-websocket tests/web/browser_run.mjs autoplay SITE OUT
//     lets the bot play the whole game and checks every level was completed without an error.
//
// Exits 0 on success, 1 with the reason and the page's last lines otherwise.
import { spawn } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";

const kWidth = 390;
const kHeight = 844;
const kPixelRatio = 2;

const [mode, site, out, screenshot] = process.argv.slice(2);
if (!["smoke", "autoplay"].includes(mode) || !site || !out) {
  console.error("usage: browser_run.mjs smoke|autoplay SITE OUT [SCREENSHOT]");
  process.exit(64);
}

// ---- A static server for the site, on a free port of 127.0.0.1 ----

const kTypes = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png",
};

function serve(root) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    const file = path.join(root, name.endsWith("/") ? name + "index.html" : name);
    if (!file.startsWith(path.resolve(root)) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": kTypes[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// ---- Chromium and its DevTools connection ----

function launchChromium(profile) {
  const args = [
    "--headless=new", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
    "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0", `--user-data-dir=${profile}`,
    `--window-size=${kWidth},${kHeight}`, "--no-first-run", "--no-default-browser-check",
    "--autoplay-policy=no-user-gesture-required", "about:blank",
  ];
  // Chromium's sandbox refuses to run as root (a container, a CI machine).
  if (process.getuid && process.getuid() === 0) args.unshift("--no-sandbox");
  const browser = spawn("chromium", args, { stdio: ["ignore", "ignore", "pipe"] });
  return new Promise((resolve, reject) => {
    let text = "";
    const timer = setTimeout(() => reject(new Error("chromium printed no DevTools address:\n" + text)), 30000);
    browser.stderr.on("data", (chunk) => {
      text += chunk;
      const found = /DevTools listening on (ws:\/\/\S+)/.exec(text);
      if (found) {
        clearTimeout(timer);
        resolve({ browser, address: found[1] });
      }
    });
    browser.on("exit", (code) => reject(new Error(`chromium exited with ${code}:\n${text}`)));
  });
}

class DevTools {
  constructor(address) {
    this.socket = new WebSocket(address);
    this.next = 1;
    this.waiting = new Map();
    this.socket.onmessage = (message) => {
      const reply = JSON.parse(message.data);
      const pending = this.waiting.get(reply.id);
      if (!pending) return;
      this.waiting.delete(reply.id);
      if (reply.error) pending.reject(new Error(`${pending.method}: ${reply.error.message}`));
      else pending.resolve(reply.result);
    };
  }

  open() {
    return new Promise((resolve, reject) => {
      this.socket.onopen = resolve;
      this.socket.onerror = () => reject(new Error("no DevTools connection"));
    });
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.next++;
    this.socket.send(JSON.stringify({ id, method, params, sessionId }));
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject, method }));
  }
}

class Page {
  constructor(tools, sessionId) {
    this.tools = tools;
    this.sessionId = sessionId;
  }

  send(method, params = {}) {
    return this.tools.send(method, params, this.sessionId);
  }

  async evaluate(expression) {
    const result = await this.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (result.exceptionDetails) throw new Error(`${expression}: ${result.exceptionDetails.text}`);
    return result.result.value;
  }

  // The game's lines so far (print and printErr) that match `pattern`, or the last `count`;
  // none before the page's script ran. Filtered in the page: a verbose game prints many.
  lines(pattern = ".", count = Infinity) {
    const last = Number.isFinite(count) ? `.slice(-${count})` : "";
    return this.evaluate(`(() => {
      if (typeof Module !== 'object' || !Module.trowelLog) return [];
      const wanted = new RegExp(${JSON.stringify(pattern)});
      return Module.trowelLog.filter((line) => wanted.test(line))${last};
    })()`);
  }

  async until(what, test, seconds) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
      const value = await test();
      if (value) return value;
      const [stopped] = (await this.lines("Aborted|RuntimeError|exception thrown")).concat(
        await this.evaluate("window.trowelStopped ? [window.trowelStopped] : []"));
      if (stopped) throw new Error(`the game stopped (${stopped}) while waiting for ${what}`);
      if (Date.now() > deadline) throw new Error(`no ${what} within ${seconds} s`);
      await new Promise((resolve) => setTimeout(resolve, 250));
    }
  }

  async open(url) {
    await this.send("Page.navigate", { url });
    await this.until("start of the game", async () => (await this.lines("GameStarted")).length > 0, 120);
  }

  touch(type, x, y) {
    const touchPoints = type === "touchEnd" ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
    return this.send("Input.dispatchTouchEvent", { type, touchPoints });
  }

  // A save file of the page's data directory, or null while there is none.
  readSave(name) {
    return this.evaluate(`(() => { try { return FS.readFile('/data/${name}', { encoding: 'utf8' }); }
                           catch (e) { return null; } })()`);
  }
}

// The first tab, or the one given.
async function openPage(tools, targetId = undefined) {
  if (!targetId) {
    const { targetInfos } = await tools.send("Target.getTargets");
    targetId = targetInfos.find((info) => info.type === "page").targetId;
  }
  const { sessionId } = await tools.send("Target.attachToTarget", { targetId, flatten: true });
  const page = new Page(tools, sessionId);
  page.targetId = targetId;
  await page.send("Page.enable");
  await page.send("Runtime.enable");
  await page.send("Emulation.setDeviceMetricsOverride",
    { width: kWidth, height: kHeight, deviceScaleFactor: kPixelRatio, mobile: true });
  await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  return page;
}

// ---- The runs ----

function inventory(saveText) {
  if (!saveText) return "";
  const save = JSON.parse(saveText);
  return save.inventory || "";
}

async function storageWritten(page) {
  return page.evaluate("Module.trowelStorageCopies > 0 && Module.trowelStorageIdle()");
}

async function smoke(page, origin) {
  await page.open(`${origin}/?seed=1&verbose`);
  const ratio = await page.evaluate("[window.devicePixelRatio, canvas.width, canvas.height, innerWidth, innerHeight]");
  console.log(`page ${ratio[3]} x ${ratio[4]}, device pixel ratio ${ratio[0]}, canvas ${ratio[1]} x ${ratio[2]}`);
  if (ratio[1] !== kWidth * kPixelRatio || ratio[2] !== kHeight * kPixelRatio)
    throw new Error("the canvas does not follow the device pixel ratio");

  // Level 1's dig zone lies straight ahead of the player, up the screen: a finger lands low on
  // the page and slides up, then holds until the soil dug there is in the save.
  const x = kWidth / 2;
  const y = kHeight * 0.75;
  await page.touch("touchStart", x, y);
  for (let step = 1; step <= 10; ++step) {
    await page.touch("touchMove", x, y - 8 * step);
    await new Promise((resolve) => setTimeout(resolve, 30));
  }
  let held = 0;
  await page.until("soil in the saved inventory after the drag", async () => {
    // Keep the finger alive: some pages time out a touch that never moves.
    await page.touch("touchMove", x, y - 80 - (held++ % 2));
    return /soil/i.test(inventory(await page.readSave("SaveData")));
  }, 90);
  console.log("the player walked into the dig zone: the save holds " + inventory(await page.readSave("SaveData")));
  // The picture with the finger still on the stick.
  if (screenshot) {
    const shot = await page.send("Page.captureScreenshot", { format: "png" });
    fs.writeFileSync(screenshot, Buffer.from(shot.data, "base64"));
    console.log("screenshot " + screenshot);
  }
  await page.touch("touchEnd", x, y);

  await page.until("the save copied to IndexedDB", () => storageWritten(page), 30);
  const before = await page.readSave("SaveData");
  await page.open(`${origin}/?seed=1&verbose`);
  if ((await page.lines("QUORVANTA LITE: Save data valid: True")).length === 0)
    throw new Error("after the reload the save was not read back as valid");
  const after = await page.readSave("SaveData");
  if (!/soil/i.test(inventory(after))) throw new Error("after the reload the dug soil was gone");
  console.log("after a reload the save came back from IndexedDB and its hash held");

  // A second tab on the same storage waits for the first instead of playing over its saves.
  const second = await openPage(page.tools, (await page.tools.send("Target.createTarget", { url: "about:blank" })).targetId);
  await second.send("Page.navigate", { url: `${origin}/?seed=1` });
  await second.until("the second tab to wait for the first",
    () => second.evaluate("typeof Module === 'object' && Module.trowelWaitsForTab === true"), 60);
  if (await second.evaluate("Module.calledRun === true")) throw new Error("a second tab started a game");
  console.log("a second tab waits: " + (await second.evaluate("document.getElementById('status').textContent")));
  await page.tools.send("Target.closeTarget", { targetId: second.targetId });

  fs.mkdirSync(out, { recursive: true });
  fs.writeFileSync(path.join(out, "SaveData"), before);
  fs.writeFileSync(path.join(out, "SaveData_hash"), await page.readSave("SaveData_hash"));
}

async function autoplay(page, origin) {
  const started = Date.now();
  await page.open(`${origin}/?autoplay&seed=1&speed=20&mute&verbose`);
  await page.until("the bot's fifth level", async () => (await page.lines("Level 5 complete")).length > 0, 1500);
  const completed = await page.lines("Level [1-5] complete");
  for (let level = 1; level <= 5; ++level)
    if (!completed.some((line) => line.startsWith(`Level ${level} complete`)))
      throw new Error(`level ${level} was not completed`);
  console.log(completed.join("\n"));
  const errors = await page.lines("\\[error\\]");
  if (errors.length) throw new Error("the run logged errors:\n" + errors.join("\n"));
  console.log(`the bot completed all five levels in the browser in ${Math.round((Date.now() - started) / 1000)} s`);
  await page.until("the save copied to IndexedDB", () => storageWritten(page), 30);
  fs.mkdirSync(out, { recursive: true });
  fs.writeFileSync(path.join(out, "SaveData"), await page.readSave("SaveData"));
  fs.writeFileSync(path.join(out, "SaveData_hash"), await page.readSave("SaveData_hash"));
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), "trowel-chromium-"));
const server = await serve(path.resolve(site));
const origin = `http://127.0.0.1:${server.address().port}`;
let browser = null;
let page = null;
let status = 0;
try {
  const launched = await launchChromium(profile);
  browser = launched.browser;
  const tools = new DevTools(launched.address);
  await tools.open();
  page = await openPage(tools);
  await (mode === "smoke" ? smoke(page, origin) : autoplay(page, origin));
} catch (error) {
  console.error(`browser ${mode} run failed: ${error.message}`);
  if (page) {
    const lines = await page.lines(".", 40).catch(() => []);
    console.error(lines.join("\n"));
    // What the page showed when it failed.
    const shot = await page.send("Page.captureScreenshot", { format: "png" }).catch(() => null);
    if (shot) {
      fs.mkdirSync(out, { recursive: true });
      fs.writeFileSync(path.join(out, "failure.png"), Buffer.from(shot.data, "base64"));
      console.error("the page as it was: " + path.join(out, "failure.png"));
    }
  }
  status = 1;
}
if (browser) {
  // The profile can go only once Chromium has stopped writing to it.
  const exited = new Promise((resolve) => browser.once("exit", resolve));
  browser.kill();
  await Promise.race([exited, new Promise((resolve) => setTimeout(resolve, 10000))]);
}
server.close();
fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
process.exit(status);
