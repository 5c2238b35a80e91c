#pragma once
// The reader of lists and spectra: those of the run's Country, and the lists
// of another program's configuration. Each item is read whole, its parts in
// any order; what is not read as it is written is named as it is read (a
// value finding of the element's document, config/config_findings.h), with
// the list or spectrum and the item, and what the run takes instead: an
// item without its Name, ID or bound, which the list or spectrum leaves out
// (core/lookup_list.h, core/spectrum.h); a part given twice; bounds that do
// not ascend; inclusive and exclusive bounds mixed in one spectrum; an ID or
// a bound that is not wholly a number. Two items of one name with other IDs
// are refused (std::runtime_error): the later would take the earlier's texts
// in silence; so is a list item whose Name is empty (or holds a comment
// alone), and a Code or Name that holds an invisible character
// (config/config_element.h).

#include "config/config_element.h"
#include "core/lookup_list.h"
#include "core/spectrum.h"

// A "List" element of Lists: an element of the run configuration, or of any
// document whose shape takes config_schema::List() for its lists (another
// program's configuration), so that a list reads alike wherever it stands.
// Its findings go where that document keeps them (ConfigElement::Note).
ListDefinition ReadList(const ConfigElement& list);
// A "Spectrum" element of Lists.
SpectrumDefinition ReadSpectrum(const ConfigElement& spectrum);
