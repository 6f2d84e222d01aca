#!/usr/bin/env python3
"""The browser build's fonts, cut to what the game can show.

    subset-fonts.py SOURCE_DIR OUT_DIR

text.ttf: WenQuanYi Micro Hei face 0 with printable ASCII, Latin-1 and every other character
that appears in the game's data (assets/) and code (engine/, game/, app/), escapes included.
icons.ttf: Font Awesome with the icons the code names (private-use characters, U+F000 up).
"""
import pathlib
import re
import subprocess
import sys

TEXT_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
ICON_FONT = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf"
ESCAPE = re.compile(r"\\[uU]([0-9a-fA-F]{4,8})")


def characters(root):
    found = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100))
    for folder in ("assets", "engine", "game", "app"):
        for path in (root / folder).rglob("*"):
            if path.suffix not in (".json", ".cpp", ".h") or not path.is_file():
                continue
            text = path.read_text(encoding="utf-8", errors="ignore")
            found.update(ord(c) for c in text if ord(c) > 0x7F)
            found.update(int(m.group(1), 16) for m in ESCAPE.finditer(text))
    return found


def subset(font, codepoints, out):
    unicodes = ",".join(f"U+{c:04X}" for c in sorted(codepoints))
    subprocess.run(
        # Only what the game's rasteriser reads: outlines, metrics and kerning; no hinting, names
        # or substitutions.
        ["pyftsubset", font, "--font-number=0", f"--unicodes={unicodes}", "--layout-features=kern",
         "--no-hinting", "--name-IDs=", "--no-glyph-names", "--drop-tables+=GSUB,FFTM", "--notdef-outline",
         f"--output-file={out}"],
        check=True)


def main():
    root = pathlib.Path(sys.argv[1])
    out = pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    found = characters(root)
    icons = {c for c in found if 0xF000 <= c <= 0xF8FF}
    subset(TEXT_FONT, found - icons, out / "text.ttf")
    subset(ICON_FONT, icons, out / "icons.ttf")


if __name__ == "__main__":
    main()
