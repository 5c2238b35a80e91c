#include "config/config_parser.h"

#include "config/config_document.h"

const ConfigDocument& ConfigParser::RunDocument() const {
    if (!runDocument_) runDocument_ = std::make_shared<ConfigDocument>(ConfigDocument::FromFile(configPath_));
    return *runDocument_;
}
