// What the browser test and the page's figures share: serving the built page on 127.0.0.1,
// starting Debian's Chromium through playwright-core, and driving the game the way a player
// does (real clicks and taps at the buttons' places, read from the game itself).
import { spawn, execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { inflateSync } from "node:zlib";
import { chromium } from "playwright-core";

const here = path.dirname(new URL(import.meta.url).pathname);
export const sourceDir = path.resolve(here, "../..");

// The page's folder served by scripts/web_server.py on a free loopback port.
export async function servePage(folder) {
  const server = spawn("python3", [path.join(sourceDir, "scripts/web_server.py"), folder, "--port", "0"], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  const url = await new Promise((resolve, reject) => {
    let text = "";
    server.stdout.on("data", (chunk) => {
      text += chunk;
      const line = text.split("\n")[0];
      if (text.includes("\n")) resolve(line.trim());
    });
    server.on("exit", (code) => reject(new Error(`the page server ended (${code})`)));
  });
  return { url, stop: () => server.kill() };
}

// The browser: SHAPEGATE_CHROMIUM, or chromium on PATH (Debian's /usr/bin/chromium). WebGL2
// comes from SwiftShader, the software renderer, so no graphics card is needed.
export function findChromium() {
  if (process.env.SHAPEGATE_CHROMIUM) return process.env.SHAPEGATE_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {
      // try the next name
    }
  }
  throw new Error("no chromium on PATH (Debian: apt-get install chromium), or set SHAPEGATE_CHROMIUM");
}

export async function startBrowser() {
  const profile = mkdtempSync(path.join(tmpdir(), "shapegate-chromium-"));
  const args = [
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    "--ignore-gpu-blocklist",
    // No calls home: this machine's network is closed, and a test talks to its own server only.
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-quic",
    "--no-first-run",
    "--no-default-browser-check",
  ];
  // Chromium will not start as root with its sandbox; playwright passes --no-sandbox itself.
  const browser = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    args,
    viewport: { width: 540, height: 960 },
    hasTouch: true,
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Everything the page says in its console, and its uncaught errors.
export function watchConsole(page) {
  const lines = [];
  page.on("console", (m) => lines.push({ type: m.type(), text: m.text(), url: m.location().url || "" }));
  page.on("pageerror", (e) => lines.push({ type: "error", text: `uncaught: ${e.message}`, url: "" }));
  return lines;
}

// The game's trace lines so far (the page is opened with ?trace).
export async function trace(page) {
  const lines = await page.evaluate(() => (window.Module && Module.shapegateTraceLines) || []);
  return lines.map((l) => JSON.parse(l));
}

export async function waitForTrace(page, predicate, what, timeoutMs = 30000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const found = (await trace(page)).find(predicate);
    if (found) return found;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await page.waitForTimeout(100);
  }
}

// Where a press would reach the shown button of that name now, in the page's CSS pixels; null
// when no such button can be pressed (hidden, covered, fading in).
export async function buttonPoint(page, name) {
  return page.evaluate((buttonName) => {
    if (!window.Module || !Module._shapegate_button_point || !Module.calledRun) return null;
    const text = stringToNew(buttonName);
    const out = Module._malloc(8);
    const found = Module._shapegate_button_point(text, out, out + 4);
    const x = HEAPF32[out >> 2], y = HEAPF32[(out >> 2) + 1];
    Module._free(out);
    Module._free(text);
    if (!found) return null;
    const canvas = Module.canvas;
    const box = canvas.getBoundingClientRect();
    // Drawable pixels with the origin bottom-left, to CSS pixels from the top-left.
    return { x: box.left + (x * box.width) / canvas.width, y: box.top + ((canvas.height - y) * box.height) / canvas.height };

    function stringToNew(s) {
      const bytes = new TextEncoder().encode(s);
      const p = Module._malloc(bytes.length + 1);
      HEAPU8.set(bytes, p);
      HEAPU8[p + bytes.length] = 0;
      return p;
    }
  }, name);
}

export async function waitForButton(page, name, timeoutMs = 30000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const at = await buttonPoint(page, name);
    if (at) return at;
    if (Date.now() > until) throw new Error(`timed out waiting for the ${name} button`);
    await page.waitForTimeout(100);
  }
}

// A real mouse click where the button is, once it can be pressed.
export async function clickButton(page, name, timeoutMs = 30000) {
  const at = await waitForButton(page, name, timeoutMs);
  await page.mouse.click(at.x, at.y);
  return at;
}

// A tap in the middle of the page: a touch, as on a phone.
export async function tap(page) {
  const size = page.viewportSize();
  await page.touchscreen.tap(size.width / 2, size.height * 0.6);
}

// The page as a PNG, decoded: { width, height, pixel(x, y) -> [r, g, b, a] }.
export async function screenshotPixels(page, file) {
  const png = await page.screenshot(file ? { path: file } : {});
  return decodePng(png);
}

export function decodePng(buffer) {
  let at = 8;
  let width = 0, height = 0, colourType = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString("latin1", at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8) throw new Error("only 8-bit PNG");
      colourType = body[9];
    } else if (type === "IDAT") data.push(body);
    at += 12 + length;
  }
  const channels = colourType === 6 ? 4 : colourType === 2 ? 3 : 0;
  if (!channels) throw new Error(`PNG colour type ${colourType}`);
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = v & 255;
    }
  }
  return {
    width,
    height,
    pixel: (x, y) => {
      const i = y * stride + x * channels;
      return [pixels[i], pixels[i + 1], pixels[i + 2], channels === 4 ? pixels[i + 3] : 255];
    },
  };
}
