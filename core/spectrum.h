#pragma once
// Value bands given by their lower bounds, each with an ID and a name, with an
// optional null band for values below the first bound. The band search only
// reads: any number of threads may search one spectrum at once.

#include <optional>
#include <string>
#include <vector>

#include "core/serialised_stream.h"

// One "Item" of a "Spectrum" element read whole, each part the value of its
// last element of that tag; a part the item does not give is absent.
struct SpectrumItem {
    std::optional<std::string> name, id, bound;
    // The bound is a "MinExclusive" rather than a "MinInclusive".
    bool exclusive = false;
    // "IsNull" reads TRUE: the item is the null band.
    bool isNull = false;
    // How many names, IDs and bounds (of either kind) the item holds.
    int names = 0, ids = 0, bounds = 0;
    // Whether the spectrum takes the item: the null band needs its ID, a
    // band its ID and, in a spectrum whose items have bounds
    // (`spectrumHasBounds`), its bound. An item without them is left out, so
    // that the bands after it keep their own IDs and names.
    bool Taken(bool spectrumHasBounds) const { return id && (isNull || bound || !spectrumHasBounds); }
};

// A "Spectrum" element as its reader (config/list_reading.h) took it.
struct SpectrumDefinition {
    std::string code;
    // Every "Item", in document order.
    std::vector<SpectrumItem> items;
};

class SpectrumClass : public rmbs::global::Serialisable {
public:
    // Bounds closer than this to a value count as reached by it.
    static constexpr double kTolerance = 1e-14;
    // The bound of a band added with an empty bound text (open to the left).
    static constexpr double kOpenLowerBound = -9999999.0;

    // Builds from a "Spectrum" element as it was read: "Code", "Items"/"Item"
    // with "Name", "ID", "MinInclusive" or "MinExclusive", and "IsNull"
    // "TRUE". An item the spectrum does not take is left out, and a band
    // without a name gets the empty one.
    explicit SpectrumClass(const SpectrumDefinition& definition);
    // Room for n bands (bounds 0.0, empty names, IDs 0.0), filled by AddBand.
    explicit SpectrumClass(int bands);
    SpectrumClass(const SpectrumClass&) = default;
    SpectrumClass& operator=(const SpectrumClass&) = default;

    // Fills the next band with inclusive bounds; an empty bound text opens the
    // band to the left.
    void AddBand(const std::string& lowerBoundText, const std::string& idText);

    // The band of a value; 0 (or the empty name) for a spectrum without bands.
    double GetBandID(double value) const;
    int GetBandIDInt(double value) const;
    const std::string& GetBandName(double value) const;

    const std::string& GetCode() const { return code_; }
    int GetNumberOfBounds() const { return static_cast<int>(lowerBounds_.size()); }
    // std::out_of_range "invalid vector<T> subscript" outside 0..bounds-1.
    double GetLowerBound(int position) const;
    const std::vector<double>& LowerBounds() const { return lowerBounds_; }
    const std::vector<std::string>& Names() const { return names_; }
    const std::vector<double>& IDs() const { return ids_; }
    bool HasNullBand() const { return hasNullBand_; }
    double NullBandID() const { return nullBandId_; }
    bool IsInclusive() const { return inclusive_; }
    int BandCount() const { return bandCount_; }

    // Bounds, names, IDs, null-band flag and ID, inclusive flag, band count;
    // the code is not written.
    void serialise(rmbs::global::OutputSerialisedStream& stream) const override;

private:
    // Position in the names/IDs of the band of a value, for entries of `size`.
    // -1 when there is no entry.
    int EntryOf(double value, std::size_t size) const;

    std::string code_;
    std::vector<double> lowerBounds_;
    std::vector<std::string> names_;
    std::vector<double> ids_;
    bool hasNullBand_ = false;
    double nullBandId_ = 0.0;
    bool inclusive_ = false;
    int bandCount_ = 0;
};
