// Where the page's CPU time goes: the CPU time of every thread of every Chromium process over
// 5 s of autoplay (after 120 frames and 6 s more), by process type and thread, and the CPU
// milliseconds a frame of each process type. On a software rasteriser the GPU process's share
// is the drawing; the renderer's main thread runs the wasm. Run it under `taskset -c 0` to
// compare two builds: on one core the frame rate stays under 60 and follows the work a frame.
//
//     node cpu-profile.mjs [SCALE] [DSF]     # QUIET=1: the totals only; QUERY="&seed=3": more switches
//     PERF=gpu-process PERF_OUT=gpu.data node cpu-profile.mjs 0.35   # also `perf record` that process
import { readFileSync, readdirSync } from "node:fs";
import { spawn } from "node:child_process";
import { serve, launch, openGame, status, waitForFrames } from "./tests/harness.mjs";

const scale = process.argv[2];
const dsf = Number(process.argv[3] || 1);
const TICK = 100; // clock ticks a second

function descendants(root) {
  const parent = new Map();
  for (const p of readdirSync("/proc")) {
    if (!/^\d+$/.test(p)) continue;
    try {
      const stat = readFileSync(`/proc/${p}/stat`, "utf8");
      parent.set(Number(p), Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]));
    } catch {}
  }
  const out = [];
  const walk = (pid) => { for (const [c, pp] of parent) if (pp === pid) { out.push(c); walk(c); } };
  walk(root);
  return out;
}

function sample() {
  const rows = new Map();
  for (const pid of descendants(process.pid)) {
    let type = "browser";
    try {
      const cmd = readFileSync(`/proc/${pid}/cmdline`, "utf8").split(/[\0 ]/);
      const t = cmd.find((a) => a.startsWith("--type="));
      if (t) type = t.slice(7) + (cmd.find((a) => a.startsWith("--utility-sub-type=")) || "").slice(19);
      if (!cmd[0].includes("chrom")) continue;
    } catch { continue; }
    let tasks = [];
    try { tasks = readdirSync(`/proc/${pid}/task`); } catch { continue; }
    for (const tid of tasks) {
      try {
        const stat = readFileSync(`/proc/${pid}/task/${tid}/stat`, "utf8");
        const name = stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")"));
        const f = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
        const cpu = Number(f[11]) + Number(f[12]);
        const key = `${type} ${pid} / ${name.replace(/\d+$/, "N")}`;
        rows.set(key, (rows.get(key) || 0) + cpu);
      } catch {}
    }
  }
  return rows;
}

const server = await serve();
const browser = await launch({ deviceScaleFactor: dsf });
try {
  const game = await openGame(browser.context, server.url + "?autoplay=1" + (scale ? `&scale=${scale}` : "") + (process.env.QUERY || ""));
  await waitForFrames(game.page, 120, 60000);
  await game.page.waitForTimeout(6000);
  const a = sample();
  let perf = null;
  if (process.env.PERF) { // PERF=gpu-process or renderer: perf record of that process, into PERF_OUT
    const pid = [...a.keys()].find((k) => k.startsWith(process.env.PERF + " ")).split(" ")[1];
    perf = spawn("perf", ["record", "-F", "499", "-g", "-p", pid, "-o", process.env.PERF_OUT || "perf.data",
                          "--", "sleep", "5"], { stdio: "inherit" });
  }
  const s0 = await status(game.page);
  const t0 = Date.now();
  await game.page.waitForTimeout(5000);
  const b = sample();
  if (perf) await new Promise((r) => perf.on("exit", r));
  const s1 = await status(game.page);
  const seconds = (Date.now() - t0) / 1000;
  const fps = (s1.frames - s0.frames) / seconds;
  console.log(`drawing ${s1.width}x${s1.height}: ${fps.toFixed(1)} fps over ${seconds.toFixed(1)} s`);
  const diff = [...b].map(([k, v]) => [k, (v - (a.get(k) || 0)) / TICK]).filter(([, v]) => v > 0.02);
  diff.sort((x, y) => y[1] - x[1]);
  let total = 0;
  const byType = {};
  for (const [k, v] of diff) {
    total += v;
    const type = k.split(" ")[0];
    byType[type] = (byType[type] || 0) + v;
    if (!process.env.QUIET) console.log(`  ${(v / seconds * 100).toFixed(1).padStart(5)} %  ${k}`);
  }
  const perFrame = (v) => (v * 1000 / (s1.frames - s0.frames)).toFixed(2);
  console.log(`  ${(total / seconds * 100).toFixed(1).padStart(5)} %  in all (of one core); CPU ms a frame: ` +
              Object.entries(byType).map(([t, v]) => `${t} ${perFrame(v)}`).join(", ") + `, in all ${perFrame(total)}`);
} finally {
  await browser.context.close();
  browser.dispose();
  await server.close();
}
