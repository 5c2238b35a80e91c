#pragma once
// What the loan table needs of the assumption set: the lookup list a column
// decodes with, and the run mode that decides the investor row. The
// assumption set implements it; the loan table sits below it and sees only
// this.

#include <string>

class LookupList;

class ListSource {
public:
    virtual ~ListSource() = default;
    // The list registered under the code, or null.
    virtual LookupList* FindLookupList(const std::string& code) const = 0;
    // The same for the ListCode of a field definition, whose reader names a
    // code of no list.
    virtual LookupList* FindFieldList(const std::string& code) const = 0;
    virtual int RunMode() const = 0;
};
