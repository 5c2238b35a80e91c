#include "families/common/assumptions_family.h"

#include <stdexcept>

#include "core/xml_dom.h"

void AssumptionsFamily::RejectExternalTable(const std::string& name, const xercesc::DOMElement* element) const {
    if (element == nullptr || !IsFamilyTable(name)) return;
    if (xmldom::FirstChild(element, "ExternalSource") != nullptr)
        throw std::runtime_error("CONFIG," + name + ": an external table is not supported by this model");
}

void AssumptionsFamily::SizeMatrix(const std::string& name, int code, const xercesc::DOMElement* element) {
    RejectExternalTable(name, element);
    SizeFamilyMatrix(name, code, element);
}

void AssumptionsFamily::LoadCells(const std::string& name, int code, const xercesc::DOMElement* element) {
    RejectExternalTable(name, element);
    Assumptions::LoadCells(name, code, element);
}
