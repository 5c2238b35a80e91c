#pragma once
// The elements that the readers of the run configuration know, section by
// section, for the report of elements that take no effect.

#include <xercesc/util/XercesDefs.hpp>
XERCES_CPP_NAMESPACE_BEGIN
class DOMElement;
XERCES_CPP_NAMESPACE_END

// Reports (config/name_findings.h) every element that no reader knows: a
// child of the root other than General and Country, and, in General and in
// the Countries of the model `modelCode` (as the readers select them), every
// element under a section whose children the readers read by name. Also
// reports the switch texts of the sections read outside the configuration
// readers (CalculatedFields' IsVisible and IsRIVisible, a report's Run) that
// are neither TRUE nor FALSE.
void ReportUnknownElements(const xercesc::DOMElement* root, int modelCode);
