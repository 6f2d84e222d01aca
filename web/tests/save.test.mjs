// A damaged save in the browser is handled as the desktop handles a damaged file: text that is not
// a save is moved aside (kept, never deleted) and the game starts afresh; a value the game did
// not write is reported and read as absent, and the rest of the save is kept.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serve, launch, runToSummary, SAVE_SLOT } from "./harness.mjs";

let server;
before(async () => { server = await serve(); });
after(async () => { await server.close(); });

test("a damaged save is handled as the desktop handles a damaged file", async () => {
  const cases = [
    { name: "text that is not a save", text: '{"CURRENCY_IN_ACCOUNT":{"int":5', movedAside: true },
    { name: "a value the game did not write", text: '{"CURRENCY_IN_ACCOUNT":{"int":"lots"},"cli_":{"int":2},"cln_":{"int":3}}',
      movedAside: false },
  ];
  for (const c of cases) {
    const browser = await launch();
    try {
      const page = browser.context.pages()[0];
      await page.goto(server.url + "manifest.webmanifest"); // same origin, before the game runs
      await page.evaluate(([slot, text]) => localStorage.setItem(slot, text), [SAVE_SLOT, c.text]);
      const { game, summary } = await runToSummary(browser.context, server.url + "?frames=30");
      assert.equal(summary.money, 0, c.name);
      const kept = await game.page.evaluate(() => Object.keys(localStorage).filter((k) => k.includes(".corrupt-")));
      if (c.movedAside) {
        assert.ok(game.lines.some((l) => l.includes("moved it to " + SAVE_SLOT + ".corrupt-")), c.name);
        assert.equal(kept.length, 1, c.name);
        assert.equal(await game.page.evaluate((k) => localStorage.getItem(k), kept[0]), c.text, c.name);
        assert.equal(summary.levelNumber, 1, c.name);
      } else {
        assert.ok(game.lines.some((l) => l.includes("'CURRENCY_IN_ACCOUNT'") && l.includes("does not store")), c.name);
        assert.deepEqual(kept, [], c.name);
        assert.equal(summary.levelNumber, 3, c.name + ": what could be read is kept");
      }
      assert.deepEqual(game.errors, [], c.name);
    } finally {
      await browser.context.close();
      browser.dispose();
    }
  }
});
