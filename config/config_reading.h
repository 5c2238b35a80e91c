#pragma once
// What every reader of one document shares through the accessor
// (config/config_element.h): the document's shape, where its findings go,
// and the elements whose children have been looked over, so that each
// unknown child is named once however often its parent is asked.

#include <mutex>
#include <unordered_set>

#include "config/config_findings.h"

namespace config_schema {
struct Section;
}  // namespace config_schema

class ConfigReading {
public:
    // `lookOnce`: each element's children are looked over at its first ask
    // only. Elements freed and others made at their address (fragments of
    // the tests) need every ask looked over.
    ConfigReading(const config_schema::Section& shape, ConfigFindings& findings, bool lookOnce)
        : shape_(&shape), findings_(&findings), lookOnce_(lookOnce) {}
    ConfigReading(const ConfigReading&) = delete;
    ConfigReading& operator=(const ConfigReading&) = delete;

    const config_schema::Section& Shape() const { return *shape_; }
    ConfigFindings& Findings() const { return *findings_; }

    // Whether the children of `element` are to be looked over now: the
    // first time it is asked, or every time without lookOnce.
    bool FirstLook(const void* element) const {
        if (!lookOnce_) return true;
        std::lock_guard guard(lock_);
        return looked_.insert(element).second;
    }

    // Fragments of the run configuration's shape (the unit tests' and the
    // copy the deal result writer fills), their findings in RunFindings.
    static const ConfigReading& Fragments();

private:
    const config_schema::Section* shape_;
    ConfigFindings* findings_;
    bool lookOnce_;
    mutable std::mutex lock_;
    mutable std::unordered_set<const void*> looked_;
};
