#pragma once
// The reader of the lists and spectra of the run's Country. Each item is read
// whole, its parts in any order; what is not read as it is written is named
// as it is read (name_findings::AddValue), with the list or spectrum and the
// item, and what the run takes instead: an item without its Name, ID or
// bound, which the list or spectrum leaves out (core/lookup_list.h,
// core/spectrum.h); a part given twice; bounds that do not ascend; inclusive
// and exclusive bounds mixed in one spectrum; an ID or a bound that is not
// wholly a number. Two items of one name with other IDs are refused: the
// later would take the earlier's texts in silence.

#include "config/config_element.h"
#include "core/lookup_list.h"
#include "core/spectrum.h"

// A "List" element of Lists.
ListDefinition ReadList(const ConfigElement& list);
// A "Spectrum" element of Lists.
SpectrumDefinition ReadSpectrum(const ConfigElement& spectrum);
