#pragma once
// Test helpers of the EDW family: an EDW deal (assumption set, run state and
// algorithm) filled from configuration fragments, and chunks of tape rows
// run through AlgoManagerEDW.

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/codes.h"
#include "engine/run_test_support.h"
#include "families/common/algo_manager_edw.h"
#include "families/edw/algo_country_base_edw.h"
#include "families/edw/register_edw.h"

namespace edwtest {

// The EDW tape columns with the types the steps read them by.
inline const std::vector<std::pair<std::string, std::string>>& TapeFields() {
    static const std::vector<std::pair<std::string, std::string>> fields = [] {
        std::vector<std::pair<std::string, std::string>> f = {{"rowNumber", "INTEGER"}};
        for (const char* n : {"iOrig_bal", "iCurr_bal", "iCurr_val_Amt", "iOrig_val_amt", "iArrearsBalance",
                              "iPrimary_inc", "iSecondary_inc", "iPmt_due", "iCurr_int_rate", "iFinal_margin",
                              "iCurr_margin", "iPrior_balances", "iMax_Bal", "iSubsidy_received", "iRev_margin1",
                              "iRev_margin2", "iRev_margin3", "iPari_passu", "iGross_rental_income",
                              "iMortgage_mandate", "iMortgage_inscription", "iDefault_or_foreclosure",
                              "iSale_price_lower_limit"})
            f.emplace_back(n, "DECIMAL");
        for (const char* n : {"iOrigination_Channel", "iProp_type", "iPurpose", "iOrig_val_type", "iCurr_val_type",
                              "iGeo_region", "iRestructure_arrangement", "iOccupancy_type", "iBorr_empl_status",
                              "iForeign_national", "iPmt_freq", "iPmt_type", "iInt_rate_type", "iSubsidy",
                              "iPrimary_Inc_Verif", "iBankruptcy_arrangment_flag", "iAccount_status",
                              "iType_of_gurantee_provider", "iLast_county_court_judgements_year"})
            f.emplace_back(n, "INTEGER");
        for (const char* n : {"iLoan_origination_date", "iLoan_maturity_date", "iCurr_val_date", "iLast_arrears_date",
                              "iPool_Cut_Off_Date", "iInt_Rev_Date1", "iOrig_val_date", "iDefault_foreclosure_date",
                              "iBKR1To10_reg_date", "iSale_date"})
            f.emplace_back(n, "DATE");
        for (const char* n : {"iLoan_other_1", "iLoan_other_2", "iLoan_other_3", "iLoan_other_4", "iLoan_other_5"})
            f.emplace_back(n, "BOOLEAN");
        for (const char* n : {"iProp_postcode", "iBorr_id", "iGuarantee_provider", "iProperty_id", "iOriginator",
                              "iLoan_id"})
            f.emplace_back(n, "TEXT");
        return f;
    }();
    return fields;
}

using Row = std::map<std::string, std::string>;

// An EDW deal whose assumptions the test gives element by element.
class Deal {
public:
    Deal() {
        // Links the family's registration (model codes 5, 15 to 23, 26, 28).
        (void)EdwCountryClasses();
        assumptions.dataFileInputs_ = {"tape.csv"};
        // No required-assumption check unless a test asks for it.
        assumptions.countryName_ = "Bespoke";
    }

    void Value(const std::string& name, const std::string& type, const std::string& value,
               const std::string& listCode = "") {
        assumptions.SetValueAssumption(name, DataTypeCode(type), value, listCode);
    }
    // (index, value) cells of a MATRIX1D.
    void Vector(const std::string& name, const std::vector<std::pair<int, double>>& cells) {
        std::string body;
        for (const auto& [i, v] : cells)
            body += "<Cell><IDX1>" + std::to_string(i) + "</IDX1><Value>" + Number(v) + "</Value></Cell>";
        Load("<Assumption><Code>" + name + "</Code><Datatype>MATRIX1D</Datatype><Matrix1D>" + body +
             "</Matrix1D></Assumption>");
    }
    // (row, column, value) cells of a MATRIX2D.
    void Table(const std::string& name, const std::vector<std::tuple<int, int, double>>& cells) {
        std::string body;
        for (const auto& [i, j, v] : cells)
            body += "<Cell><IDX1>" + std::to_string(i) + "</IDX1><IDX2>" + std::to_string(j) + "</IDX2><Value>" +
                    Number(v) + "</Value></Cell>";
        Load("<Assumption><Code>" + name + "</Code><Datatype>MATRIX2D</Datatype><Matrix2D>" + body +
             "</Matrix2D></Assumption>");
    }
    void Load(const std::string& element, bool overrideMode = false) {
        assumptions.LoadAssumption(xml(element), overrideMode);
    }
    // (ID, name) items.
    void List(const std::string& code, const std::vector<std::pair<int, std::string>>& items) {
        std::string body;
        for (const auto& [id, name] : items)
            body += "<Item><Name>" + name + "</Name><ID>" + std::to_string(id) + "</ID></Item>";
        assumptions.AddLookupList(xml("<List><Code>" + code + "</Code><Items>" + body + "</Items></List>"));
    }
    // (lower bound, band ID) bands; a band's name is "Class" and its ID.
    void Spectrum(const std::string& code, const std::vector<std::pair<double, int>>& bands) {
        std::string body;
        for (const auto& [bound, id] : bands)
            body += "<Item><Name>Class " + std::to_string(id) + "</Name><ID>" + std::to_string(id) +
                    "</ID><MinInclusive>" + Number(bound) + "</MinInclusive></Item>";
        assumptions.SetSpectrum(xml("<Spectrum><Code>" + code + "</Code><Items>" + body + "</Items></Spectrum>"));
    }

    static std::string Number(double v) {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", v);
        return text;
    }

    runtest::Xml xml;
    AssumptionsEDW assumptions;
    AlgoState state;
    AlgoCountryBaseEDW algo{&assumptions, &state};
};

// A chunk of rows of the deal, filed by an AlgoManagerEDW. Cells a row does
// not give are empty.
class Chunk {
public:
    // `missing` names tape columns the configuration does not define.
    Chunk(Deal& deal, const std::vector<Row>& rows, const std::vector<std::string>& missing = {}, int modelCode = 5) {
        manager = std::make_unique<AlgoManagerEDW>(&deal.assumptions, &deal.algo, static_cast<int>(rows.size()),
                                                   modelCode);
        std::vector<std::string> defined;
        for (const auto& [name, type] : TapeFields())
            if (std::find(missing.begin(), missing.end(), name) == missing.end()) {
                manager->AddInputField(DataTypeCode(type), name, "", "");
                defined.push_back(name);
            }
        deal.algo.SetDataContainer(manager->GetDataContainer());
        for (const Row& row : rows) {
            std::string line;
            for (std::size_t k = 0; k < defined.size(); ++k) {
                if (k) line += ",";
                auto it = row.find(defined[k]);
                if (it != row.end()) line += it->second;
            }
            manager->AddDataRow(line + "\n");
        }
    }

    DataContainerEDW& Table() const { return *static_cast<DataContainerEDW*>(manager->GetDataContainer()); }

    std::unique_ptr<AlgoManagerEDW> manager;
};

}  // namespace edwtest
