#pragma once
// The shape of Tapevet's configuration document, stated once: under each
// element its readers open, the children they know, whether a child may
// stand more than once, and the section its own children form. The one
// accessor of the configurations (config/config_element.h) reads the
// document by it, as it reads lumorun's by config/config_schema.h: a child
// it does not know is named and left out, a leaf that stands once is read
// once however often it is written, a section written twice is read whole.
//
//   <any root>
//     General: SampleSize, MaxDetailErrors, MaxDetailWarnings
//     Lists: List ... (read as lumorun's lists are: config/list_reading.h)
//     FieldsAndBaseValidation: fields of any tag, named by their Code
//       Code, Name, ListCode, Datatype
//       Transformation: one element per transformation rule, of the rule's name
//       ValidationError, ValidationWarning: the rule elements below
//     AutoLists: FieldRef ... (Code)
//     BusinessValidationErrors, BusinessValidationWarnings: rules of any tag,
//       named by their Code
//       Code, Fields (FieldRef ...), ValueParameters (Parameter ...: Code,
//       Datatype, Value)

#include <string_view>

#include "config/config_schema.h"
#include "tapevet/field_types.h"

const config_schema::Section& TapevetConfigurationShape();

// The finding kind a rule element of ValidationError and ValidationWarning
// reports under; -1 for a tag that is no rule element.
FindingKind ValidationElementKind(std::string_view tag);
