#!/usr/bin/env python3
"""Generates rules/pinyin_table.cpp: the initial letter of every GB2312 level-2 character.

Source: the Unihan readings of Debian's package unicode-data (kMandarin, falling back to
kHanyuPinyin and kXHC1983); the characters of rows 0xD8..0xF7 are enumerated with iconv.
Run from the project root:  python3 scripts/gen-pinyin-table.py > rules/pinyin_table.cpp
"""
import bz2
import re
import subprocess
import sys
import unicodedata

UNIHAN_READINGS = "/usr/share/unicode/Unihan_Readings.txt.bz2"
FIRST_ROW, LAST_ROW = 0xD8, 0xF7
CELLS = range(0xA1, 0xFF)  # 94 cells per row

# The radical forms of level 2 are not characters one reads; they give no letter.
RADICAL_FORMS = {
    0xD8AD, 0xD8AF, 0xD8BC, 0xD8CE, 0xD8D6, 0xD8E7, 0xD8E9, 0xD9E8, 0xD9EF, 0xD9FB, 0xDAA2,
    0xDAA5, 0xDAE0, 0xDAE2, 0xDBC8, 0xDBC9, 0xDCB3, 0xDEC3, 0xDED0, 0xE0ED, 0xE1EA, 0xE1EB,
    0xE2BA, 0xE2BB, 0xE2E0, 0xE3DC, 0xE3DF, 0xE5B2, 0xE5C1, 0xE5E6, 0xE5F8, 0xE6F9, 0xE7DD,
    0xEBB6, 0xECE1, 0xECEA, 0xEDB1, 0xEEC4, 0xF0DA, 0xF1C2, 0xF2AE, 0xF4E9,
}

# Letters the table must give; each pair is (GB2312 code, letter).
EXPECTED = [
    (0xD8A1, "c"), (0xD8A2, "j"), (0xD8A3, "w"), (0xD8A4, "g"), (0xD8A5, "n"), (0xD8A6, "s"),
    (0xD8AC, "e"), (0xD8AA, "g"), (0xE8AF, "x"), (0xE8B0, "z"), (0xF7F6, "a"), (0xF7FD, "h"),
    (0xF7FE, "z"),
]

# Level 1 by code range, only to compare the source with the ranges the program uses.
LEVEL1 = [
    ("a", 45217, 45252), ("b", 45253, 45760), ("c", 45761, 46317), ("d", 46318, 46825),
    ("e", 46826, 47009), ("f", 47010, 47296), ("g", 47297, 47613), ("h", 47614, 48118),
    ("j", 48119, 49061), ("k", 49062, 49323), ("l", 49324, 49895), ("m", 49896, 50370),
    ("n", 50371, 50613), ("o", 50614, 50621), ("p", 50622, 50905), ("q", 50906, 51386),
    ("r", 51387, 51445), ("s", 51446, 52217), ("t", 52218, 52697), ("w", 52698, 52979),
    ("x", 52980, 53688), ("y", 53689, 54480), ("z", 54481, 55289),
]


def gb2312_chars(codes):
    """Decodes each two-byte code with iconv; returns {code: character}."""
    raw = b"\n".join(bytes([c >> 8, c & 0xFF]) for c in codes)
    text = subprocess.run(["iconv", "-f", "GB2312", "-t", "UTF-8"], input=raw, check=True,
                          capture_output=True).stdout.decode("utf-8")
    chars = text.split("\n")
    if len(chars) != len(codes) or any(len(ch) != 1 for ch in chars):
        sys.exit("iconv did not give one character per code")
    return dict(zip(codes, chars))


def load_readings():
    """{character: first reading}, preferring kMandarin."""
    order = {"kMandarin": 0, "kHanyuPinyin": 1, "kXHC1983": 2}
    best = {}
    with bz2.open(UNIHAN_READINGS, "rt", encoding="utf-8") as f:
        for line in f:
            m = re.match(r"U\+([0-9A-F]+)\t(\w+)\t(.*)", line)
            if not m or m.group(2) not in order:
                continue
            ch, rank, value = chr(int(m.group(1), 16)), order[m.group(2)], m.group(3)
            reading = value.split()[0]
            if ":" in reading:  # "10009.010:jī,qí" or "0161.060:chù"
                reading = reading.split(":", 1)[1]
            reading = reading.split(",")[0]
            if ch not in best or rank < best[ch][0]:
                best[ch] = (rank, reading)
    return {ch: reading for ch, (_, reading) in best.items()}


def initial(reading):
    """First letter of a pinyin syllable without its tone mark; zh/ch/sh give z/c/s by themselves."""
    base = unicodedata.normalize("NFD", reading)
    letters = [c for c in base.lower() if "a" <= c <= "z"]
    return letters[0] if letters else ""


def main():
    readings = load_readings()

    # The ranges are numeric, so they also span byte pairs that are no character.
    level1 = [(c, letter) for letter, first, last in LEVEL1
              for c in range(first, last + 1) if 0xA1 <= (c & 0xFF) <= 0xFE]
    level1_chars = gb2312_chars([c for c, _ in level1])
    mismatches = 0
    for code, letter in level1:
        if initial(readings.get(level1_chars[code], "")) != letter:
            mismatches += 1
    print(f"level 1: {mismatches} characters whose first source reading differs from their range "
          "(other readings of polyphonic characters)", file=sys.stderr)

    codes = [r * 256 + c for r in range(FIRST_ROW, LAST_ROW + 1) for c in CELLS]
    chars = gb2312_chars(codes)
    letters = {}
    for code in codes:
        if code in RADICAL_FORMS:
            letters[code] = "-"
            continue
        ch = chars[code]
        if ch not in readings:
            sys.exit(f"no reading for {ch} ({code:04X})")
        letter = initial(readings[ch])
        if not letter or letter in "iuv":
            sys.exit(f"unexpected initial {letter!r} for {ch} ({code:04X})")
        letters[code] = letter
    for code, letter in EXPECTED:
        if letters[code] != letter:
            sys.exit(f"{chars[code]} ({code:04X}) gives {letters[code]}, expected {letter}")
    count = sum(1 for v in letters.values() if v != "-")
    if count != 2966:
        sys.exit(f"{count} entries, expected 2966")

    out = sys.stdout
    out.write("// Generated by scripts/gen-pinyin-table.py from the Unihan readings (Debian unicode-data).\n")
    out.write("// Do not edit by hand.\n\n")
    out.write("namespace pinyin_detail {\n\n")
    out.write("// Initial letter of each GB2312 level-2 character (rows 0xD8..0xF7, cells 0xA1..0xFE);\n")
    out.write("// '-' marks the radical forms, which give no letter.\n")
    out.write("// clang-format off\n")
    out.write("extern const char kLevel2Initials[32 * 94 + 1] =\n")
    for r in range(FIRST_ROW, LAST_ROW + 1):
        row = [r * 256 + c for c in CELLS]
        out.write(f"    // {r:02X}: {''.join(chars[c] for c in row)}\n")
        out.write(f"    \"{''.join(letters[c] for c in row)}\"")
        out.write(";\n" if r == LAST_ROW else "\n")
    out.write("// clang-format on\n\n")
    out.write("} // namespace pinyin_detail\n")

if __name__ == "__main__":
    main()
