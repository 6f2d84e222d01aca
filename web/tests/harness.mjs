// What the browser tests share: the built page served from 127.0.0.1, Debian's Chromium through
// playwright-core on a phone's viewport, touches through the DevTools protocol, and the game's
// console lines (trace events, the summary) collected per page.
import { spawn, execFileSync } from "node:child_process";
import { createServer } from "node:http";
import { mkdtempSync, rmSync, readFileSync, existsSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";

export const PAGE_DIR = process.env.HARVEST_WEB_PAGE || path.resolve("../build-web/page");
export const SKY = [148, 209, 250]; // the renderer's clear colour, the game's sky

const TYPES = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream", ".svg": "image/svg+xml",
                ".webmanifest": "application/manifest+json" };

// A static server for the page on 127.0.0.1 and a free port.
export async function serve(dir = PAGE_DIR) {
  const server = createServer((request, response) => {
    const url = new URL(request.url, "http://127.0.0.1");
    const name = url.pathname === "/" ? "/index.html" : decodeURIComponent(url.pathname);
    const file = path.join(dir, path.normalize(name));
    if (!file.startsWith(dir) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    const body = readFileSync(file);
    response.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
                              "Content-Length": body.length, "Cache-Control": "no-store" });
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((r) => server.close(r)) };
}

export function chromiumPath() {
  if (process.env.HARVEST_CHROMIUM) return process.env.HARVEST_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    const candidate = path.join(dir, "chromium");
    if (dir && existsSync(candidate)) return candidate;
  }
  return "/usr/bin/chromium";
}

export const PHONE = { width: 390, height: 844 };

// A browser with a profile folder of its own (kept across restarts until `dispose`).
export async function launch({ profile, deviceScaleFactor = 3, viewport = PHONE } = {}) {
  const dir = profile || mkdtempSync(path.join(tmpdir(), "harvest-profile-"));
  const context = await chromium.launchPersistentContext(dir, {
    executablePath: chromiumPath(),
    headless: true,
    viewport,
    deviceScaleFactor,
    hasTouch: true,
    isMobile: true,
    args: ["--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
  return { context, profile: dir, dispose: () => rmSync(dir, { recursive: true, force: true }) };
}

// Opens the game; `lines` gathers its console output, `events` the parsed trace lines.
export async function openGame(context, url) {
  const page = context.pages()[0] || (await context.newPage());
  const lines = [];
  const errors = [];
  page.on("console", (message) => lines.push(message.text()));
  page.on("pageerror", (error) => errors.push(String(error)));
  const started = Date.now();
  await page.goto(url);
  return { page, lines, errors, started,
           events: () => lines.filter((l) => l.startsWith('{"frame"')).map((l) => JSON.parse(l)) };
}

// Opens the game and waits until its run has ended; gives the game and the summary it printed.
export async function runToSummary(context, url, timeout = 180000) {
  const game = await openGame(context, url);
  await game.page.waitForFunction(() => globalThis.harvestStatus && globalThis.harvestStatus.ended, null,
                                  { timeout, polling: 100 });
  return { game, summary: summaryOf(game.lines) };
}

// Records navigator.vibrate's calls in globalThis.vibrations and, on a fresh profile, stores the
// settings switch for vibration (the game starts with it off).
export async function recordVibrations(context, on) {
  await context.addInitScript(([slot, on]) => {
    globalThis.vibrations = [];
    navigator.vibrate = (pattern) => { globalThis.vibrations.push(pattern); return true; };
    if (!localStorage.getItem(slot)) localStorage.setItem(slot, JSON.stringify({ chs_: { int: on ? 1 : 0 } }));
  }, [SAVE_SLOT, on]);
}

export async function status(page) {
  return page.evaluate(() => globalThis.harvestStatus || null);
}

export async function waitForFrames(page, frames, timeout = 20000) {
  await page.waitForFunction((n) => globalThis.harvestStatus && globalThis.harvestStatus.frames >= n, frames,
                             { timeout, polling: 50 });
}

// The share of the screenshot's pixels that are the sky colour (within a small tolerance).
export function skyShare(png) {
  const { width, height, data } = decodePng(png);
  let sky = 0;
  for (let i = 0; i < width * height; ++i) {
    const r = data[i * 4], g = data[i * 4 + 1], b = data[i * 4 + 2];
    if (Math.abs(r - SKY[0]) <= 6 && Math.abs(g - SKY[1]) <= 6 && Math.abs(b - SKY[2]) <= 6) ++sky;
  }
  return sky / (width * height);
}

// A small PNG reader (8-bit RGB or RGBA, no interlace: what Chromium writes).
import { inflateSync } from "node:zlib";
export function decodePng(buffer) {
  let at = 8, width = 0, height = 0, channels = 4;
  const idat = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString("ascii", at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") {
      idat.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? line[x - channels] : 0, b = previous[x], c = x >= channels ? previous[x - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) { const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
                               add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      line[x] = (line[x] + add) & 255;
    }
    for (let x = 0; x < width; ++x) {
      out[(y * width + x) * 4] = line[x * channels];
      out[(y * width + x) * 4 + 1] = line[x * channels + 1];
      out[(y * width + x) * 4 + 2] = line[x * channels + 2];
      out[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    previous = line;
  }
  return { width, height, data: out };
}

// One finger through the DevTools protocol, as a phone's touch screen reports it (CSS pixels).
export async function finger(page) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, p) => cdp.send("Input.dispatchTouchEvent",
                                     { type, touchPoints: p ? [{ x: p[0], y: p[1], id: 1 }] : [] });
  return {
    down: (p) => send("touchStart", p),
    move: (p) => send("touchMove", p),
    up: () => send("touchEnd"),
    async tap(p) { await send("touchStart", p); await page.waitForTimeout(60); await send("touchEnd"); },
    // A drag of `steps` moves 16 ms apart.
    async drag(from, to, steps = 20) {
      await send("touchStart", from);
      for (let i = 1; i <= steps; ++i) {
        const t = i / steps;
        await send("touchMove", [from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t]);
        await page.waitForTimeout(16);
      }
      await send("touchEnd");
    },
    detach: () => cdp.detach(),
  };
}

// Waits for a trace event that `match` accepts, among those from the `from`th on; returns it.
export async function waitForEvent(game, match, timeout = 30000, from = 0) {
  const until = Date.now() + timeout;
  for (;;) {
    const found = game.events().slice(from).find(match);
    if (found) return found;
    if (Date.now() > until) throw new Error("no such trace event within " + timeout + " ms");
    await game.page.waitForTimeout(50);
  }
}

// The same build headless under node: its summary line for these arguments.
export function nodeSummary(args) {
  const out = execFileSync("node", ["--no-experimental-fetch", "harvest-arm.js", ...args],
                           { cwd: PAGE_DIR, encoding: "utf8", maxBuffer: 64 << 20 });
  return summaryOf(out.split("\n"));
}

// Everything of a summary but the wall-clock time, which no two runs share.
export function comparable(summary) {
  const { wallSeconds, ...rest } = summary;
  return rest;
}

export const SAVE_SLOT = "harvest-arm/save";

export function summaryOf(lines) {
  const line = lines.find((l) => l.startsWith('{"levelsCompleted"'));
  return line ? JSON.parse(line) : null;
}
