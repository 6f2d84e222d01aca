// Playing with the fingers on a phone: a drag on the joystick starts play and moves the arm, and
// a first cycle played by touch alone comes to its end, whose screen a tap leads on from.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serve, launch, openGame, status, waitForFrames, finger, waitForEvent } from "./harness.mjs";

let server, browser, game, touch;
before(async () => {
  server = await serve();
  browser = await launch();
  game = await openGame(browser.context, server.url + "?trace=1");
  touch = await finger(game.page);
});
after(async () => {
  await browser.context.close();
  browser.dispose();
  await server.close();
});

const level = (state) => (e) => e.event === "level" && e.state === state;

test("a touch drag on the joystick starts play and moves the arm", async () => {
  // The first-play hint takes a drag once it shows (it rests the joystick when it appears).
  await waitForFrames(game.page, 200, 60000);
  const { joystick, joystickRange } = await status(game.page);
  assert.ok(joystick, "the joystick is on screen");
  const started = game.events().length;
  await touch.drag(joystick, [joystick[0], joystick[1] - 0.8 * joystickRange]);
  await waitForEvent(game, level("Started"), 20000);
  // Steering the watering pipe over the field grows trees: the arm moved.
  await touch.down(joystick);
  for (let i = 0; i < 400 && !game.events().slice(started).some((e) => e.event === "tree" && e.state === "Growing"); ++i) {
    const a = i * 0.07;
    await touch.move([joystick[0] + joystickRange * Math.sin(a), joystick[1] - joystickRange * Math.sin(1.7 * a)]);
    await game.page.waitForTimeout(16);
  }
  await touch.up();
  assert.ok(game.events().some((e) => e.event === "tree" && e.state === "Growing"), "no tree was watered");
});

test("a first cycle played by touch alone ends, and a tap on its button leads on", async (t) => {
  const { joystick, joystickRange } = await status(game.page);
  const ended = (e) => e.event === "level" && (e.state === "CycleEnd" || e.state === "Completed");
  const until = Date.now() + 150000;
  let i = 0;
  // Sweep the field; take every tool the game offers (the saw once the trees are grown, the
  // vacuum once they are chopped): the cycle ends when the vacuum's tank runs dry or all is done.
  while (!game.events().some(ended) && Date.now() < until) {
    const swap = (await status(game.page)).swapButton;
    if (swap) {
      await touch.tap(swap);
      await game.page.waitForTimeout(100);
      continue;
    }
    await touch.down(joystick);
    for (let k = 0; k < 60; ++k, ++i) {
      const a = i * 0.05;
      await touch.move([joystick[0] + joystickRange * Math.sin(a), joystick[1] - joystickRange * Math.sin(1.37 * a + 0.5)]);
      await game.page.waitForTimeout(16);
    }
    await touch.up();
  }
  const end = game.events().find(ended);
  assert.ok(end, "the cycle did not end by touch");
  t.diagnostic(`the cycle ended in ${end.state} at frame ${end.frame}`);
  const button = end.state === "CycleEnd" ? "continueButton" : "nextButton";
  await game.page.waitForFunction((name) => globalThis.harvestStatus[name], button, { timeout: 30000 });
  const where = (await status(game.page))[button];
  const before = game.events().length;
  await touch.tap(where);
  // Continue goes back to Idle for the next cycle; next loads the next level's scene.
  await waitForEvent(game, (e) => (e.event === "level" && e.state === "Idle") || e.event === "scene", 30000, before);
  assert.deepEqual(game.errors, []);
});
