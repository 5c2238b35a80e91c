/*
 * Puts the external-table check in front of both ways into a family table, sizing and cell
 * loading, so a refused element changes nothing through either.
 */
#include "families/common/assumptions_family.h"

#include <stdexcept>


void AssumptionsFamily::RejectExternalTable(const std::string& name, const TableRead& element) const {
    if (!IsFamilyTable(name)) return;
    if (element.externalFile)
        throw std::runtime_error("CONFIG," + name + ": an external table is not supported by this model");
}

void AssumptionsFamily::SizeMatrix(const std::string& name, int code, const TableRead& element) {
    RejectExternalTable(name, element);
    SizeFamilyMatrix(name, code, element);
}

void AssumptionsFamily::LoadCells(const std::string& name, int code, const TableRead& element) {
    RejectExternalTable(name, element);
    // The qualified name calls the base version; unqualified, this override would call itself.
    Assumptions::LoadCells(name, code, element);
}
