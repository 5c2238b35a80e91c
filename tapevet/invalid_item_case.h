#pragma once
// A list whose item is written in another letter case than the tape writes
// it (an item Repay against the tape's REPAY) takes none of the item's
// values: every row of it is an Error of the field's Datatype, as a value of
// no item is, and that alone would not say why. The run names each such
// value in the log, beside the findings of the configuration.

class TapeEngine;

// Names, after the data pass, each value a list field refused that differs
// from one of its list's names or aliases only in letter case, when no cell
// of the field held that name or alias as the list writes it (then the
// value is a fault of its rows, not a slip of the list).
void NameItemsInAnotherCase(const TapeEngine& engine);
