// Parsing the engine's XML files. For the engine's source files only.
#pragma once

#include <fmt/core.h>

#include <pugixml.hpp>

#include "engine/core/faults.h"

namespace engine {

/// Throws unless the text is XML with that root element.
inline pugi::xml_document parseXml(std::string_view text, std::string_view rootName) {
    pugi::xml_document document;
    if (const auto result = document.load_buffer(text.data(), text.size()); !result) throw Error(result.description());
    if (document.document_element().name() != rootName) throw Error(fmt::format("no <{}> element", rootName));
    return document;
}

}  // namespace engine
