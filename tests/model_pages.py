"""How the page checks read the model pages (docs/models/*.md): a page's
one table under a header, the model pages with their first model code, and
a section that stands either in a page or in its companion page
(<name>-configuration.md)."""

import glob
import os
import re


def table_rows(text, header):
    """The rows of the one table of `text` headed `header`, each as its
    cells, stripped; None when not one table has that header."""
    lines = text.splitlines()
    starts = [i for i, line in enumerate(lines) if line.strip() == header]
    if len(starts) != 1:
        return None
    rows = []
    for line in lines[starts[0] + 2:]:
        if not line.startswith("|"):
            break
        rows.append([cell.strip() for cell in line.strip()[1:-1].split("|")])
    return rows


def model_pages(source, problems):
    """(page, path, text, first model code) of every model page, the
    companion pages and the index left out; a page without its "Model
    codes:" line is a problem."""
    for path in sorted(glob.glob(os.path.join(source, "docs", "models", "*.md"))):
        if path.endswith("-configuration.md") or os.path.basename(path) == "README.md":
            continue
        page = os.path.relpath(path, source)
        text = open(path, encoding="utf-8").read()
        codes = re.search(r"^Model codes: `([^`]+)`", text, re.M)
        if codes is None:
            problems.append(f"{page}: no \"Model codes:\" line")
            continue
        yield page, path, text, codes.group(1)


def section_body(path, text, title):
    """The body of the section `title` of the page at `path` (whose text
    is `text`) or of its companion page: (body, None), or (None, what is
    wrong) when not one of the two holds it."""
    def section(page_text):
        match = re.search(rf"^{re.escape(title)}\n(.*?)(?=^## |\Z)", page_text, re.S | re.M)
        return match.group(1) if match else None

    bodies = [section(text)]
    companion = path[:-3] + "-configuration.md"
    if os.path.exists(companion):
        bodies.append(section(open(companion, encoding="utf-8").read()))
    bodies = [body for body in bodies if body is not None]
    if len(bodies) != 1:
        return None, f"{len(bodies)} sections \"{title}\" in the page and its companion"
    return bodies[0], None
