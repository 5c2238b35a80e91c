#pragma once
// What the assumption sets of the three template families share: they bind
// their tables from the cells of the configuration only. A family table
// given as an external CSV table ("ExternalSource") has no hook to land in,
// so it would be read as empty; it is refused as soon as its element is
// loaded instead, whether the external tables come from their files or from
// the binary cache.

#include <string>

#include "config/assumptions.h"

class AssumptionsFamily : public Assumptions {
public:
    // Refuses an external family table, then sizes the member
    // (SizeFamilyMatrix).
    void SizeMatrix(const std::string& name, int code, const TableRead& element) final;
    // Refuses an external family table (a deal override reaches the cells
    // without sizing), then loads the cells as the base does.
    void LoadCells(const std::string& name, int code, const TableRead& element) override;

protected:
    // The family's SizeMatrix: sizes the table member of the name.
    virtual void SizeFamilyMatrix(const std::string& name, int code, const TableRead& element) = 0;
    // Whether the name is a table (vector, matrix or map) the family binds;
    // the external tables of other names are left to the base.
    virtual bool IsFamilyTable(const std::string& name) const = 0;

    // Throws std::runtime_error "CONFIG,<name>: an external table is not
    // supported by this model" when the element of a family table names an
    // external file.
    void RejectExternalTable(const std::string& name, const TableRead& element) const;
};
