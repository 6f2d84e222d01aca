// The page hidden (another app, the phone locked) pauses the game with its save up to date;
// shown again, the game plays on.
import { test } from "node:test";
import assert from "node:assert/strict";
import { serve, launch, openGame, status, waitForFrames, SAVE_SLOT } from "./harness.mjs";

function setHidden(page, hidden) {
  return page.evaluate((value) => {
    Object.defineProperty(document, "hidden", { value, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: value ? "hidden" : "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

test("hiding the page pauses and saves; showing it resumes", async () => {
  const server = await serve();
  const browser = await launch();
  try {
    const game = await openGame(browser.context, server.url + "?autoplay=1");
    await waitForFrames(game.page, 240, 60000);
    await setHidden(game.page, true);
    const paused = await status(game.page);
    assert.equal(paused.paused, true);
    assert.ok(game.lines.some((l) => l.includes("the page is hidden: paused")));
    // Nothing waits to be written: what the game has stored is in localStorage already.
    const stored = JSON.parse(await game.page.evaluate((slot) => localStorage.getItem(slot), SAVE_SLOT));
    assert.ok(Object.keys(stored).length > 0);
    await game.page.waitForTimeout(500);
    assert.equal((await status(game.page)).frames, paused.frames, "frames ran while hidden");

    await setHidden(game.page, false);
    await waitForFrames(game.page, paused.frames + 30, 30000);
    assert.equal((await status(game.page)).paused, false);
    assert.deepEqual(game.errors, []);
  } finally {
    await browser.context.close();
    browser.dispose();
    await server.close();
  }
});
