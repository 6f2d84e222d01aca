// The page on a phone: its first frame comes quickly and shows the 3D field; without WebGL 2 it
// says so instead of staying blank.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serve, launch, openGame, status, waitForFrames, skyShare } from "./harness.mjs";

let server;
before(async () => { server = await serve(); });
after(async () => { await server.close(); });

test("the first frame arrives within 2 s and shows the field, not only the sky and the UI", async () => {
  const browser = await launch();
  try {
    const game = await openGame(browser.context, server.url);
    await waitForFrames(game.page, 1, 10000);
    const first = (await status(game.page)).firstFrameMs; // since navigation
    assert.ok(first < 2000, `first frame after ${first} ms`);
    await waitForFrames(game.page, 30);
    assert.equal(await game.page.locator("#loading").isVisible(), false);
    // The miscompiled build drew only the UI over the clear colour: nearly every pixel sky.
    const sky = skyShare(await game.page.screenshot());
    assert.ok(sky < 0.2, `${(sky * 100).toFixed(1)} % of the screen is bare sky`);
    const manifest = await (await game.page.request.get(server.url + "manifest.webmanifest")).json();
    assert.equal(manifest.orientation, "portrait");
    assert.deepEqual(game.errors, []);
  } finally {
    await browser.context.close();
    browser.dispose();
  }
});

test("a browser without WebGL 2 gets a message instead of a blank page", async () => {
  const browser = await launch();
  try {
    await browser.context.addInitScript(() => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        return type === "webgl2" ? null : original.call(this, type, ...rest);
      };
    });
    const game = await openGame(browser.context, server.url);
    const message = game.page.locator("#message");
    await message.waitFor({ state: "visible", timeout: 5000 });
    assert.match(await message.innerText(), /WebGL 2/);
  } finally {
    await browser.context.close();
    browser.dispose();
  }
});
