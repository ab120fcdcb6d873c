#!/usr/bin/env python3
"""Writes the bet systems that ship with the program (data/betpattern/*_syspattern.txt).

Run by hand after changing a system below; the build only copies the committed files.

    python3 data/tools/make_patterns.py          # rewrite the pattern files
    python3 data/tools/make_patterns.py --check  # fail when a committed file differs

A pattern file is an INI file in code page 932 with CR LF line ends, written as the bet
system editor saves it: the keys of one mode only and no [INFO] section.
"""

import pathlib
import sys

# Fields of a card: stake, then the next card after result classes 2, 3, 4, 5 (wins: even
# money, blackjack, double, other) and 6, 7, 8 (losses: one stake, double, other).
CARDS_IN_EDITOR = 20  # the editor holds 20 cards and writes every one ("" = unused: ",,")


def cards(stakes_and_next):
    """CardNo1.. as the editor writes them: used cards, then ",," up to the 20th card."""
    keys = []
    for number in range(1, max(CARDS_IN_EDITOR, len(stakes_and_next)) + 1):
        if number <= len(stakes_and_next):
            stake, wins, losses = stakes_and_next[number - 1]
            value = ",".join(str(field) for field in [stake, *wins, *losses])
        else:
            value = ",,"
        keys.append((f"CardNo{number}", value))
    return keys


def martingale(base, steps):
    """Card n stakes base * 2^(n-1); a win goes back to card 1, a loss to the next card,
    a loss on the last card back to card 1."""
    result = []
    for number in range(1, steps + 1):
        after_loss = number + 1 if number < steps else 1
        result.append((base * 2 ** (number - 1), [1, 1, 1, 1], [after_loss] * 3))
    return result


def count_condition(value, comparison, factor):
    """A Jyoken value as the editor writes it: count value text ("+2", "0", "-1"),
    comparison index (0 equal, 1 greater, 2 less, 3 at or above, 4 at or below), factor
    text ("1.5")."""
    text = f"+{value}" if value > 0 else str(value)
    return f"{text},{comparison},{factor:.1f}"


AT_OR_ABOVE = 3

SYSTEMS = [
    ("フラットベット", [
        ("BETTYPE", [("Mode", "Nomal")]),
        ("BETPATTERN", cards([(10, [1, 1, 1, 1], [1, 1, 1])])),
    ]),
    ("マーチンゲール", [
        ("BETTYPE", [("Mode", "Nomal")]),
        ("BETPATTERN", cards(martingale(10, 6))),
    ]),
    ("ココモ法", [
        ("BETTYPE", [("Mode", "Special"), ("SubMode", "Cocomo")]),
        ("BETPATTERN", [("DefBet", "10"), ("MaxBet", "1000"), ("IsTruncMaxBet", "True")]),
    ]),
    ("ユニット法", [
        ("BETTYPE", [("Mode", "Special"), ("SubMode", "Unit")]),
        ("BETPATTERN", [("BaseUnit", "10,10,10,10"), ("MaxBet", "1000"),
                        ("IsTruncMaxBet", "True")]),
    ]),
    ("ユニットココモ法", [
        ("BETTYPE", [("Mode", "Special"), ("SubMode", "UnitCocomo")]),
        # Empty: a loss that would pass MaxBet stakes MaxBet once, then starts over.
        ("BETPATTERN", [("BaseUnit", "10,10"), ("MaxBet", "1000"), ("IsTruncMaxBet", "")]),
    ]),
    ("HiLoカウントランプ", [
        ("BETTYPE", [("Mode", "Count")]),
        # The first condition that matches sets the factor, so the ramp starts at the top;
        # below +1 the stake is DefBet.
        ("COUNTPATTERN", [("CountType", "HILO"), ("DefBet", "10")] + [
            (f"Jyoken{number}", count_condition(value, AT_OR_ABOVE, factor))
            for number, (value, factor) in enumerate(
                [(5, 8.0), (4, 6.0), (3, 4.0), (2, 2.0), (1, 1.5)], start=1)
        ]),
    ]),
]


def pattern_bytes(sections):
    lines = []
    for section, keys in sections:
        lines.append(f"[{section}]")
        lines.extend(f"{key}={value}" for key, value in keys)
    return "".join(line + "\r\n" for line in lines).encode("cp932")


def main():
    check_only = "--check" in sys.argv[1:]
    folder = pathlib.Path(__file__).resolve().parent.parent / "betpattern"
    differing = []
    for name, sections in SYSTEMS:
        data = pattern_bytes(sections)
        path = folder / f"{name}_syspattern.txt"
        if check_only:
            if not path.exists() or path.read_bytes() != data:
                differing.append(path.name)
        else:
            path.write_bytes(data)
            print(f"wrote {path}")
    if differing:
        print("out of date: " + ", ".join(differing), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
