#!/usr/bin/env python3
"""Writes the edge-case pools that scripts/edge_pools.sh runs at two builds:
for every model code lumorun serves, the code's fixture configuration over a
set of pools derived from that model's fixture tape.

    tests/edge_pools/make_edge_pools.py <folder>

writes <folder>/<code>/<pool>/ with config.xml (the fixture's template, its
placeholders filled as the model's table says), tape.csv and the files the
run reads beside them. What a model's columns mean (keys, balances,
property values, incomes, arrears and default) is data, one table a fixture
folder: tests/edge_pools/models/<fixture>.toml, which names
  codes, code_placeholder  the codes the configuration serves, and the
                       placeholder that takes each in turn (if any)
  tape                 the fixture tape the pools start from
  settings, files, snippets, visible
                       the placeholders, as tests/fixtures/fill_config.py
                       fills them: a text, a fixture file, a file beside the
                       table, the visible calculated columns
  copy                 fixture files the run reads, by the name it reads
  zeroed               the scenario multipliers (assumptions set to 0)
  columns              the tape's row number, loan, borrower and property
                       keys, current balances, property values and incomes
  states               the cells of a performing loan, one in arrears and a
                       defaulted one

The pools (each from the model's base pool: the fixture tape, its loans
copied under new keys until there are at least four):
  base                 the base pool as it is
  performing           every loan performing
  arrears              every loan in arrears
  defaulted            every loan defaulted
  defaulted_borrowers  each borrower's first loan defaulted, the others performing
  one_loan             the first loan alone
  one_borrower         every loan under the first loan's borrower
  one_property         every loan under the first loan's borrower and property
  zero_balances        every current balance 0
  one_zero_balance     the first loan's current balance 0, the others' kept
  negative_balance     the first loan's current balance below 0
  zero_values          every property value 0
  one_zero_value       the first loan's property values 0, the others' kept
  zero_incomes         every income 0
  empty_values         balances, property values, incomes and arrears empty
  empty_loan           every cell of the first loan but its keys empty
  zero_multipliers     the base pool, the model's scenario multipliers 0
  performing_zero_multipliers
                       every loan performing, the scenario multipliers 0
  one_scenario         the base pool, only the first scenario that runs
"""

import os
import re
import shutil
import sys
import tomllib

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.normpath(os.path.join(HERE, "..", "fixtures"))
CODES = os.path.normpath(os.path.join(HERE, "..", "..", "core", "codes.cpp"))
MODELS = os.path.join(HERE, "models")
sys.path.insert(0, FIXTURES)
import fill_config  # noqa: E402
# Fewer loans than this and the fixture's loans are copied under new keys.
MIN_LOANS = 4


def read_model(path):
    with open(path, "rb") as f:
        model = tomllib.load(f)
    model["name"] = os.path.splitext(os.path.basename(path))[0]
    model["folder"] = os.path.join(FIXTURES, model.get("fixture", model["name"]))
    return model


def settings_of(model, code):
    """The NAME=value settings of the shared filler for one model code: the
    table's own, its fixture files, its snippets and visible columns, the
    tape and the code."""
    settings = {"TAPE": "tape.csv"}
    settings.update(model.get("settings", {}))
    for name, path in model.get("files", {}).items():
        settings[name] = "file:" + path
    # Longer texts of the table's own, beside it.
    for name, path in model.get("snippets", {}).items():
        settings[name] = "file:" + os.path.relpath(os.path.join(MODELS, path), model["folder"])
    visible = model.get("visible")
    if visible:
        settings[visible["placeholder"]] = "visible:" + ",".join(visible["columns"])
    if "code_placeholder" in model:
        settings[model["code_placeholder"]] = code
    return [f"{name}={value}" for name, value in settings.items()]


def field_names(config):
    start = config.index("<FieldsAndBaseValidation>")
    end = config.index("</FieldsAndBaseValidation>", start)
    return re.findall(r"<Field>\s*<Code>([^<]+)</Code>", config[start:end])


class Pool:
    """The tape's lines as cell lists, read and written through the column
    names of the configuration."""

    def __init__(self, names, rows):
        self.names = names
        self.rows = [list(r) + [""] * (len(names) - len(r)) for r in rows]

    def at(self, column):
        if column not in self.names:
            raise KeyError(f"no tape column {column}")
        return self.names.index(column)

    def set(self, row, cells):
        for column, value in cells.items():
            self.rows[row][self.at(column)] = value

    def copy(self, rows=None):
        return Pool(self.names, [list(r) for r in (self.rows if rows is None else rows)])

    def text(self):
        return "".join(",".join(r) + "\n" for r in self.rows)


def scaled(cell, factor):
    """A number cell times `factor`, written as plainly as it was."""
    try:
        value = float(cell)
    except ValueError:
        return cell
    if re.fullmatch(r"-?\d+", cell):
        return str(round(value * factor))
    return repr(value * factor)


def base_pool(model, names):
    with open(os.path.join(model["folder"], model["tape"]), encoding="utf-8") as f:
        lines = [line.rstrip("\r\n") for line in f if line.strip()]
    pool = Pool(names, [line.split(",") for line in lines])
    columns = model["columns"]
    keys = [columns["loan"]] + columns.get("borrower", []) + columns.get("property", [])
    original = [list(r) for r in pool.rows]
    copy = 1
    while len(pool.rows) < MIN_LOANS:
        for row in original:
            row = list(row)
            for key in keys:
                i = pool.at(key)
                if row[i]:
                    row[i] = f"{row[i]}C{copy}"
            # Copies owe less than the loan they copy, so that no two loans weigh the same.
            for column in columns.get("balance", []):
                i = pool.at(column)
                row[i] = scaled(row[i], 1 - 0.1 * copy)
            pool.rows.append(row)
        copy += 1
    row_number = pool.at(columns["row"])
    for n, row in enumerate(pool.rows, start=1):
        row[row_number] = str(n)
    return pool


def every(pool, cells):
    out = pool.copy()
    for r in range(len(out.rows)):
        out.set(r, cells)
    return out


def derived_pools(model, pool):
    columns = model["columns"]
    states = model["states"]

    def columns_to(kind, value):
        return {c: value for c in columns.get(kind, [])}

    first = pool.rows[0]
    borrowers = {c: first[pool.at(c)] for c in columns.get("borrower", [])}
    properties = {c: first[pool.at(c)] for c in columns.get("property", [])}

    defaulted_borrowers = every(pool, states["performing"])
    seen = set()
    for r, row in enumerate(defaulted_borrowers.rows):
        borrower = tuple(row[pool.at(c)] for c in columns.get("borrower", [])) or (r,)
        if borrower not in seen:
            seen.add(borrower)
            defaulted_borrowers.set(r, states["defaulted"])

    def first_only(cells):
        out = pool.copy()
        out.set(0, cells)
        return out

    negative = pool.copy()
    for column in columns.get("balance", []):
        i = pool.at(column)
        cell = negative.rows[0][i]
        negative.rows[0][i] = cell[1:] if cell.startswith("-") else "-" + (cell or "1000")

    empty_loan = pool.copy()
    keep = {pool.at(columns["row"]), pool.at(columns["loan"])}
    keep |= {pool.at(c) for c in columns.get("borrower", []) + columns.get("property", [])}
    empty_loan.rows[0] = [cell if i in keep else "" for i, cell in enumerate(empty_loan.rows[0])]

    emptied = {}
    for kind in ("balance", "value", "income"):
        emptied.update(columns_to(kind, ""))
    emptied.update({c: "" for c in states["arrears"]})

    pools = {
        "base": pool,
        "performing": every(pool, states["performing"]),
        "arrears": every(pool, states["arrears"]),
        "defaulted": every(pool, states["defaulted"]),
        "defaulted_borrowers": defaulted_borrowers,
        "one_loan": pool.copy(pool.rows[:1]),
        "zero_balances": every(pool, columns_to("balance", "0")),
        "one_zero_balance": first_only(columns_to("balance", "0")),
        "negative_balance": negative,
        "zero_values": every(pool, columns_to("value", "0")),
        "one_zero_value": first_only(columns_to("value", "0")),
        "zero_incomes": every(pool, columns_to("income", "0")),
        "empty_values": every(pool, emptied),
        "empty_loan": empty_loan,
    }
    # A model whose tape has no borrower or property key has no such pools.
    if borrowers:
        pools["one_borrower"] = every(pool, borrowers)
    if borrowers or properties:
        pools["one_property"] = every(pool, {**borrowers, **properties})
    return pools


def zero_assumptions(config, codes):
    """Every value of the named assumptions set to 0."""
    for code in codes:
        pattern = re.compile(r"(<Assumption>\s*<Code>" + re.escape(code) + r"</Code>.*?</Assumption>)", re.S)
        if not pattern.search(config):
            raise KeyError(f"no assumption {code} in the configuration")
        config = pattern.sub(lambda m: re.sub(r"<Value>[^<]*</Value>", "<Value>0</Value>", m.group(1)), config)
    return config


def first_scenario_only(config):
    """Only the first stress scenario that runs still runs."""
    seen = [False]

    def keep_first(match):
        scenario = match.group(0)
        if re.search(r"<Run>\s*TRUE\s*</Run>", scenario):
            if seen[0]:
                return re.sub(r"<Run>\s*TRUE\s*</Run>", "<Run>FALSE</Run>", scenario)
            seen[0] = True
        return scenario

    return re.sub(r"<StressScenario>.*?</StressScenario>", keep_first, config, flags=re.S)


def copy_beside(model, folder):
    for source, target in model.get("copy", {}).items():
        path = os.path.join(model["folder"], source)
        if os.path.isdir(path):
            shutil.copytree(path, os.path.join(folder, target))
        else:
            shutil.copyfile(path, os.path.join(folder, target))


def write_model(model, out):
    with open(os.path.join(model["folder"], "config.xml"), encoding="utf-8") as f:
        template = f.read()
    written = []
    for code in model["codes"]:
        try:
            config = fill_config.fill(template, settings_of(model, code), model["folder"])
        except ValueError as problem:
            sys.exit(f"{model['name']}: {problem}")
        names = field_names(config)
        pool = base_pool(model, names)
        cases = {name: (config, p) for name, p in derived_pools(model, pool).items()}
        zeroed = zero_assumptions(config, model["zeroed"])
        cases["zero_multipliers"] = (zeroed, pool)
        cases["performing_zero_multipliers"] = (zeroed, cases["performing"][1])
        cases["one_scenario"] = (first_scenario_only(config), pool)
        for name, (text, tape) in sorted(cases.items()):
            folder = os.path.join(out, code, name)
            os.makedirs(folder)
            with open(os.path.join(folder, "config.xml"), "w", encoding="utf-8") as f:
                f.write(text)
            with open(os.path.join(folder, "tape.csv"), "w", encoding="utf-8") as f:
                f.write(tape.text())
            copy_beside(model, folder)
            written.append(f"{code}/{name}")
    return written


def served_codes():
    """The model names of lumorun's country table by the code each chooses."""
    with open(CODES, encoding="utf-8") as f:
        text = f.read()
    table = text[text.index("kCountries"):]
    table = table[:table.index("}};")]
    return {name: int(code) for name, code in re.findall(r'\{"([A-Z_]+)", (\d+)\}', table)}


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_edge_pools.py <folder>")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    models = sorted(os.path.join(MODELS, n) for n in os.listdir(MODELS) if n.endswith(".toml"))
    codes = set()
    count = 0
    for path in models:
        model = read_model(path)
        clash = codes & set(model["codes"])
        if clash:
            sys.exit(f"{path}: codes served twice: {sorted(clash)}")
        codes |= set(model["codes"])
        count += len(write_model(model, out))
    served = served_codes()
    unknown = codes - set(served)
    missing = set(served.values()) - {served[c] for c in codes if c in served}
    if unknown or missing:
        names = sorted(n for n, c in served.items() if c in missing)
        sys.exit(f"codes without a table: {names}; codes lumorun does not serve: {sorted(unknown)}")
    print(f"{count} runs of {len(codes)} model codes written to {out}")


if __name__ == "__main__":
    main()
