#!/usr/bin/env python3
"""Writes a loan tape for the Partell example: generate_tape.py [lines] [file]
(default 150000 data lines into tape.csv), a header line and then one line
per loan part. The sixth column is the borrower: a borrower's one to four
loan parts come on consecutive lines, the run that Partell keeps in one part
file. The fifth column is an address in double quotes with a comma inside,
which Partell does not take as a separator. The same count always gives the
same tape."""

import random
import sys

TOWNS = ["Leeds", "Bristol", "Glasgow", "Norwich", "Cardiff", "Belfast", "Reading", "York"]
REGIONS = ["Yorkshire and The Humber", "South West", "Scotland", "East of England", "Wales", "Northern Ireland",
           "South East", "Yorkshire and The Humber"]


def main():
    lines = int(sys.argv[1]) if len(sys.argv) > 1 else 150000
    path = sys.argv[2] if len(sys.argv) > 2 else "tape.csv"
    rng = random.Random(6)  # fixed: the same count always gives the same tape
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write("loanID,loanPartID,loanDateOrig,loanBalCurr,propAddress,borrowerID,propRegion\n")
        written, borrower = 0, 0
        while written < lines:
            borrower += 1
            town = rng.randrange(len(TOWNS))
            address = f'"{rng.randint(1, 240)} High Street, {TOWNS[town]}"'
            year = rng.randint(2004, 2023)
            for part in range(1, min(rng.choice([1, 1, 1, 2, 2, 3, 4]), lines - written) + 1):
                balance = rng.randint(20000, 450000)
                out.write(f"UK{borrower:07d}-{part},{part},{year}-{rng.randint(1, 12):02d}-{rng.randint(1, 28):02d},"
                          f"{balance}.00,{address},B{borrower:07d},{REGIONS[town]}\n")
                written += 1


if __name__ == "__main__":
    main()
