#include "models/uk/data_container_uk.h"

#include <string>

void DataContainerUK::BindCountryInputField(const std::string& name, int position) {
#define LUMO_UK_BIND(member)                  \
    if (name == #member) {                    \
        member = GetInputField(position);     \
        return;                               \
    }
    LUMO_UK_INPUT_FIELDS(LUMO_UK_BIND)
#undef LUMO_UK_BIND
}

void DataContainerUK::CreateCountryCalculatedFields(int /*runMode*/) {
#define LUMO_UK_ADD_D(name, text) name = AddCalculatedFieldDecimal(true, true, #name, text);
#define LUMO_UK_ADD_N(name, text) name = AddCalculatedFieldDecimal(false, true, #name, text);
#define LUMO_UK_ADD_T(name, text) name = AddCalculatedFieldDate(true, #name, text);
#define LUMO_UK_ADD_I(name, text) name = AddCalculatedFieldInteger(true, #name, text);
#define LUMO_UK_ADD_L(name, text) name = AddCalculatedFieldList(true, #name, text);
#define LUMO_UK_ADD_B(name, text) name = AddCalculatedFieldBoolean(true, #name, text);
    LUMO_UK_CALC_FIELDS_HEAD(LUMO_UK_ADD_D, LUMO_UK_ADD_T, LUMO_UK_ADD_I, LUMO_UK_ADD_L, LUMO_UK_ADD_B)
    for (int year = 0; year < kVectorYears; ++year) {
        const std::string suffix = std::to_string(year);
        cPropertyRRVectorSce[year] = AddCalculatedFieldDecimal(true, true, "cPropertyRRVectorSce" + suffix, "0.0");
        cLoanCurrBalRRVectorSce[year] =
            AddCalculatedFieldDecimal(true, true, "cLoanCurrBalRRVectorSce" + suffix, "0.0");
        cLoanCurrBalRRVectorSceWA[year] =
            AddCalculatedFieldDecimal(true, true, "cLoanCurrBalRRVectorSceWA" + suffix, "0.0");
        cLoanRRVectorSce[year] = AddCalculatedFieldDecimal(true, true, "cLoanRRVectorSce" + suffix, "0.0");
    }
    LUMO_UK_CALC_FIELDS_TAIL(LUMO_UK_ADD_D, LUMO_UK_ADD_N, LUMO_UK_ADD_L, LUMO_UK_ADD_B)
#undef LUMO_UK_ADD_D
#undef LUMO_UK_ADD_N
#undef LUMO_UK_ADD_T
#undef LUMO_UK_ADD_I
#undef LUMO_UK_ADD_L
#undef LUMO_UK_ADD_B
}
