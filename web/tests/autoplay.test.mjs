// One run of the autoplay bot in the page, with vibration switched on, seen from three sides: its
// summary equals the same wasm build's under node; chopping a tree vibrates; and what it achieved
// survives a reload and a restart of the browser with the same profile. A second, shorter run
// with vibration off never vibrates.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serve, launch, openGame, status, waitForEvent, runToSummary, recordVibrations, nodeSummary,
         comparable, SAVE_SLOT } from "./harness.mjs";

const SEED = 7;
const FRAMES = 2400; // the bot has chopped trees and earned money by then (a first cycle takes ~2000)
let server, browser, run;
before(async () => {
  server = await serve();
  browser = await launch();
  await recordVibrations(browser.context, true);
  // A fixed render scale: the dynamic one would change the screen's size during the run.
  run = await runToSummary(browser.context,
                           server.url + `?autoplay=1&trace=1&seed=${SEED}&frames=${FRAMES}&scale=0.34`);
});
after(async () => {
  await browser.context.close();
  browser.dispose();
  await server.close();
});

test("the page's autoplay summary equals the node run's for the same seed, frames and screen", async () => {
  const { width, height } = await status(run.game.page);
  const dpi = run.game.lines.find((l) => l.startsWith("harvest-arm: drawing")).match(/at (\d+) dpi/)[1];
  const headless = nodeSummary(["--autoplay", "--seed", String(SEED), "--frames", String(FRAMES),
                                "--screen", `${width}x${height}`, "--dpi", dpi]);
  assert.ok(run.summary.money > 0, "the run should get somewhere");
  assert.deepEqual(comparable(run.summary), comparable(headless));
});

test("chopping a tree with vibration on calls navigator.vibrate", async () => {
  assert.ok(run.game.events().some((e) => e.event === "tree" && e.state === "Chopped"));
  const vibrations = await run.game.page.evaluate(() => globalThis.vibrations);
  assert.ok(vibrations.length > 0, "nothing vibrated");
  assert.ok(vibrations.every((p) => p === 15 || Array.isArray(p)), JSON.stringify(vibrations.slice(0, 5)));
});

test("progress survives a reload and a browser restart with the same profile", async () => {
  const saved = await run.game.page.evaluate((slot) => localStorage.getItem(slot), SAVE_SLOT);
  assert.ok(saved);
  const reloaded = await runToSummary(browser.context, server.url + "?frames=1");
  assert.equal(reloaded.summary.levelNumber, run.summary.levelNumber);
  // A level's reward owed since its completion would be paid once the next level is in.
  assert.ok(reloaded.summary.money >= run.summary.money, `${reloaded.summary.money} < ${run.summary.money}`);
  const afterReload = await reloaded.game.page.evaluate((slot) => localStorage.getItem(slot), SAVE_SLOT);

  await browser.context.close();
  browser = await launch({ profile: browser.profile });
  const restarted = await runToSummary(browser.context, server.url + "?frames=1");
  assert.equal(restarted.summary.levelNumber, reloaded.summary.levelNumber);
  assert.equal(restarted.summary.money, reloaded.summary.money, "the reward is paid only once");
  assert.equal(await restarted.game.page.evaluate((slot) => localStorage.getItem(slot), SAVE_SLOT), afterReload);
});

test("with vibration off nothing vibrates, not even a chopped tree", async () => {
  const quiet = await launch();
  try {
    await recordVibrations(quiet.context, false);
    const game = await openGame(quiet.context, server.url + `?autoplay=1&trace=1&seed=${SEED}`);
    const chopped = await waitForEvent(game, (e) => e.event === "tree" && e.state === "Chopped", 120000);
    await game.page.waitForFunction((frame) => globalThis.harvestStatus.frames > frame + 30, chopped.frame);
    assert.deepEqual(await game.page.evaluate(() => globalThis.vibrations), []);
  } finally {
    await quiet.context.close();
    quiet.dispose();
  }
});
