"""Pieces of a lumorun configuration document, written as text: assumptions
(scalars, vectors, tables, spectrum tables), spectra and lists. Shared by the
scripts that write the example deals and the test fixtures, so that every
configuration they write spells its elements the same way."""


def spectrum(code, bands):
    """A spectrum of (lower bound, band ID) pairs; a band's name is the code
    without its "lst" and the band ID."""
    items = "".join(f"<Item><Name>{code[3:]}{i}</Name><ID>{i}</ID><MinInclusive>{b}</MinInclusive></Item>"
                    for b, i in bands)
    return f"<Spectrum><Code>{code}</Code><Items>{items}</Items></Spectrum>"


def lst(code, items):
    """A list of (ID, name) pairs."""
    entries = "".join(f"<Item><Name>{n}</Name><ID>{i}</ID></Item>" for i, n in items)
    return f"<List><Code>{code}</Code><Items>{entries}</Items></List>"


class Assumptions:
    """Collects assumption elements in order; `out` holds their texts.
    `scenarios` are the column indexes of the tables by scenario."""

    def __init__(self, scenarios):
        self.out = []
        self.scenarios = list(scenarios)

    def scalar(self, code, dtype, value, list_code=None):
        lc = f"<ListCode>{list_code}</ListCode>" if list_code else ""
        self.out.append(
            f"<Assumption><Code>{code}</Code><Datatype>{dtype}</Datatype>{lc}<Value>{value}</Value></Assumption>")

    def vector(self, code, cells):
        """cells: (index, value) pairs."""
        text = "".join(f"<Cell><IDX1>{i}</IDX1><Value>{v}</Value></Cell>" for i, v in cells)
        self.out.append(
            f"<Assumption><Code>{code}</Code><Datatype>MATRIX1D</Datatype><Matrix1D>{text}</Matrix1D></Assumption>")

    def by_scenario(self, code, values):
        """One value per scenario, in the order of `scenarios`."""
        self.vector(code, list(zip(self.scenarios, values)))

    def table(self, code, rows):
        """rows: (row index, [(column index, value), ...]) pairs."""
        text = "".join(f"<Cell><IDX1>{i}</IDX1><IDX2>{j}</IDX2><Value>{v}</Value></Cell>"
                       for i, row in rows for j, v in row)
        self.out.append(
            f"<Assumption><Code>{code}</Code><Datatype>MATRIX2D</Datatype><Matrix2D>{text}</Matrix2D></Assumption>")

    def scen_table(self, code, classes):
        """classes: (row index, one value per scenario) pairs."""
        self.table(code, [(c, list(zip(self.scenarios, vals))) for c, vals in classes])

    def spectrum_table(self, code, spectra):
        """spectra: (row index, [(lower bound, value), ...]) pairs."""
        text = "".join(f"<Cell><IDX1>{i}</IDX1><MinInclusive>{b}</MinInclusive><Value>{v}</Value></Cell>"
                       for i, bands in spectra for b, v in bands)
        self.out.append(f"<Assumption><Code>{code}</Code><Datatype>MATRIX1DSPECTRUM</Datatype>"
                        f"<Matrix1DSpectrum>{text}</Matrix1DSpectrum></Assumption>")
