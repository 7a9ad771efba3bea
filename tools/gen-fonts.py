#!/usr/bin/python3
# Writes the language fonts of bundle/fonts from Debian's font packages.
#   /usr/bin/python3 tools/gen-fonts.py      (from the repository root)
# Needs fonts-noto-core, fonts-noto-cjk-extra and python3-fonttools (all in
# tools/install-deps). Run it again whenever a text table changes: the CJK
# fonts keep only the letters the tables use.
#
# - NotoSansCJKjp-Black.otf: Noto Sans CJK JP Black, cut down to the letters
#   of the Korean and Japanese tables (the pan-CJK font has Hangul, kana and
#   kanji alike), plus printable ASCII and the kana and CJK punctuation.
# - NotoSansCJKsc-Black.otf: Noto Sans CJK SC Black, cut down to the letters
#   of both Chinese tables (the font has traditional and simplified forms).
# - NotoSansArabic-Bold.ttf: Noto Sans Arabic Bold with the Latin letters,
#   digits and punctuation of Noto Sans Bold added, so that names, numbers
#   and signs such as "/" inside Arabic text do not draw as empty boxes.
# - FranklinGothic.ttf: Noto Sans Bold, cut down to Latin-1, Latin
#   Extended-A, the general punctuation and the letters of the tables drawn
#   in the screens' own fonts: the alert pop-up's font when its settings
#   name none.

import glob
import os
import sys

from fontTools import subset
from fontTools.merge import Merger
from fontTools.ttLib import TTCollection, TTFont

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
TABLES = os.path.join(ROOT, "bundle", "localization")
FONTS = os.path.join(ROOT, "bundle", "fonts")

CJK_BLACK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Black.ttc"
CJK_FACES = {"JP": 0, "SC": 2}  # face order inside the collection
ARABIC = "/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf"
LATIN = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf"

ASCII = set(range(0x20, 0x7F))
# Kana, CJK symbols and punctuation, full-width forms: small, and what a
# translator reaches for first.
CJK_EXTRA = set(range(0x3000, 0x3100)) | set(range(0xFF00, 0xFFF0))
# Latin-1, general punctuation and the arrows and signs texts use.
LATIN_EXTRA = set(range(0xA0, 0x180)) | set(range(0x2010, 0x2070)) | {0x20AC, 0x2122}


def table_letters(*codes):
    letters = set()
    for code in codes:
        path = os.path.join(TABLES, "Localized_" + code)
        if not os.path.exists(path):
            print("gen-fonts: no table %s" % path, file=sys.stderr)
            continue
        with open(path, encoding="utf-8") as f:
            for line in f:
                if "=" in line:
                    letters.update(ord(c) for c in line.split("=", 1)[1])
    return {c for c in letters if c >= 0x20}


def cut(font, letters, out):
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    options.hinting = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(letters))
    subsetter.subset(font)
    # The source's dates stay, so that a run without changes writes the same bytes.
    font.recalcTimestamp = False
    font.save(out)
    print("gen-fonts: wrote %s (%d letters, %d bytes)" %
          (os.path.relpath(out, ROOT), len(font.getBestCmap()), os.path.getsize(out)))


def cjk(face, codes, name):
    collection = TTCollection(CJK_BLACK)
    font = collection.fonts[CJK_FACES[face]]
    cut(font, table_letters(*codes) | ASCII | CJK_EXTRA, os.path.join(FONTS, name))


def arabic():
    # The merger needs both fonts cut to what they bring and saved: the
    # Arabic font first, so that its own space, digits and signs win.
    work = os.path.join(FONTS, ".gen-fonts")
    os.makedirs(work, exist_ok=True)
    arabic_font = TTFont(ARABIC)
    latin_font = TTFont(LATIN)
    have = set(arabic_font.getBestCmap())
    wanted = (ASCII | LATIN_EXTRA) - have
    options = subset.Options()
    options.layout_features = []
    options.hinting = False
    options.glyph_names = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(wanted))
    subsetter.subset(latin_font)
    # The merger refuses differing line metrics tables; the Arabic ones hold.
    latin_font["hhea"] = arabic_font["hhea"]
    latin_font["OS/2"] = arabic_font["OS/2"]
    for table in ("GSUB", "GPOS", "GDEF"):
        if table in latin_font:
            del latin_font[table]
    first = os.path.join(work, "arabic.ttf")
    second = os.path.join(work, "latin.ttf")
    arabic_font.save(first)
    latin_font.save(second)
    merged = Merger().merge([first, second])
    source = TTFont(ARABIC)
    merged["name"] = source["name"]
    merged["head"].created = source["head"].created
    merged["head"].modified = source["head"].modified
    merged.recalcTimestamp = False
    out = os.path.join(FONTS, "NotoSansArabic-Bold.ttf")
    merged.save(out)
    for path in glob.glob(os.path.join(work, "*")):
        os.remove(path)
    os.rmdir(work)
    print("gen-fonts: wrote %s (%d letters, %d bytes)" %
          (os.path.relpath(out, ROOT), len(merged.getBestCmap()), os.path.getsize(out)))


# The tables whose language draws in the font a screen names (the others
# have fonts of their own, GVUtils::getFontPath).
LATIN_TABLES = ("en", "en-gb", "sp", "de", "fr", "fr-ca", "it", "pt-br", "nl")


def franklin():
    font = TTFont(LATIN)
    cut(font, table_letters(*LATIN_TABLES) | ASCII | LATIN_EXTRA,
        os.path.join(FONTS, "FranklinGothic.ttf"))


def main():
    for path in (CJK_BLACK, ARABIC, LATIN):
        if not os.path.exists(path):
            sys.exit("gen-fonts: %s is missing; run tools/install-deps" % path)
    cjk("JP", ("ko", "ja"), "NotoSansCJKjp-Black.otf")
    cjk("SC", ("zh-tw", "zh-cn"), "NotoSansCJKsc-Black.otf")
    arabic()
    franklin()


if __name__ == "__main__":
    main()
