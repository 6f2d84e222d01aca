// The page's speed on a phone's viewport: the first frame after navigation and the frames per
// second while the bot plays, at device scale factors 1 and 3, with the default render scale (or
// ?scale=F given as the first argument). Run by `make test-web` and `make bench-web` (which also
// runs it limited to two cores with taskset).
//
//     node bench.mjs [SCALE]      # DSF=1 for one device scale only, QUERY="&seed=3" for more switches
import { serve, launch, openGame, status, waitForFrames } from "./tests/harness.mjs";

const scale = process.argv[2];
const server = await serve();
const rows = [];
for (const deviceScaleFactor of (process.env.DSF ? [Number(process.env.DSF)] : [1, 3])) {
  const browser = await launch({ deviceScaleFactor });
  try {
    const game = await openGame(browser.context, server.url + "?autoplay=1" + (scale ? `&scale=${scale}` : "") + (process.env.QUERY || ""));
    await waitForFrames(game.page, 120, 60000); // past the start-up and into play
    await game.page.waitForTimeout(8000); // the dynamic resolution finds its scale
    const first = await status(game.page);
    const t0 = Date.now();
    await game.page.waitForTimeout(5000);
    const last = await status(game.page);
    const fps = (last.frames - first.frames) / ((Date.now() - t0) / 1000);
    rows.push({ deviceScaleFactor, pixels: `${last.width}x${last.height}`, firstFrameMs: Math.round(first.firstFrameMs),
                fps: Math.round(fps * 10) / 10 });
  } finally {
    await browser.context.close();
    browser.dispose();
  }
}
await server.close();
for (const r of rows) {
  console.log(`device scale ${r.deviceScaleFactor}: drawing ${r.pixels}, first frame ${r.firstFrameMs} ms, ${r.fps} fps`);
}
