#pragma once
// How the family loan tables expand their column lists (the lists of
// data_container_<family>_fields.h): a member per column in the class, a
// binding per tape name, and the creation of each calculated column in its
// order. The kinds of a calculated column: D decimal (filled and reset), I
// integer (reset), A date, B boolean (filled), L list, C the inclusion mark
// (an integer never reset); NONE where the table declares no member of its
// own (the base table holds it).

// Members of the table class.
#define LUMO_FAMILY_DECLARE_INPUT(name) DataFieldBase* name = nullptr;
#define LUMO_FAMILY_DECLARE_D(name, text) DataFieldDecimal* name = nullptr;
#define LUMO_FAMILY_DECLARE_I(name, text) DataFieldInteger* name = nullptr;
#define LUMO_FAMILY_DECLARE_A(name, text) DataFieldDate* name = nullptr;
#define LUMO_FAMILY_DECLARE_B(name, text) DataFieldBoolean* name = nullptr;
#define LUMO_FAMILY_DECLARE_L(name, text) DataFieldList* name = nullptr;
#define LUMO_FAMILY_DECLARE_NONE(name, text)
// A series keeps its columns by year.
#define LUMO_FAMILY_DECLARE_SERIES(name) YearColumns name{};

// In BindInputField, with `name` the tape name and `column` its column: one
// test per member, chained, ending in the statement that follows the list.
#define LUMO_FAMILY_BIND(member) \
    if (name == #member) {       \
        member = column;         \
    } else

// In CreateCalculatedFields.
#define LUMO_FAMILY_ADD_D(name, text) name = AddCalculatedFieldDecimal(true, true, #name, text);
#define LUMO_FAMILY_ADD_I(name, text) name = AddCalculatedFieldInteger(true, #name, text);
#define LUMO_FAMILY_ADD_A(name, text) name = AddCalculatedFieldDate(true, #name, text);
#define LUMO_FAMILY_ADD_B(name, text) name = AddCalculatedFieldBoolean(true, #name, text);
#define LUMO_FAMILY_ADD_L(name, text) name = AddCalculatedFieldList(false, #name, text);
// The inclusion mark keeps its value through the resets between scenarios.
#define LUMO_FAMILY_ADD_C(name, text) name = AddCalculatedFieldInteger(false, #name, text);
// A series' column of year index `y`, named with the year's text `suffix`.
#define LUMO_FAMILY_ADD_SERIES(name) name[y] = AddCalculatedFieldDecimal(true, true, #name + suffix, "0.0");
