#pragma once
// The lists and spectra of the run's Country whose shape is not read as it
// is written: an item without its Name, ID or bound, which the list or
// spectrum leaves out (core/lookup_list.h, core/spectrum.h); bounds that do
// not ascend; inclusive and exclusive bounds mixed in one spectrum; an ID or
// a bound that is not wholly a number. Each is kept as a finding on a value
// (name_findings::AddValue) naming the list or spectrum and the item, with
// what the run takes instead.

#include <xercesc/util/XercesDefs.hpp>
XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

// The "Lists" of the Country of `modelCode` in the configuration `root`.
void ReportListShapes(const xercesc::DOMElement* root, int modelCode);
